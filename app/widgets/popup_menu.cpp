/*
 * Shows a tree of menu items as a Win32 menu and performs the one chosen. Popup runs onPopup, then
 * Build turns the visible items into a menu whose item data points back at each MenuItem. While
 * TrackPopupMenu runs, a FlatMenuPainter subclasses the owner window and follows those pointers to
 * measure, draw and find items by a typed character. The id that comes back is a one-based
 * position in the list Build filled, and leads to the item to click. No item may be removed
 * between Build and the closing of the menu.
 */
#include "app/widgets/popup_menu.h"

#include <vector>

#include "app/widgets/picture_strip.h"
#include "core/view/dpi_scale.h"
#include "core/view/menu_layout.h"
#include "platform/display/dpi.h"
#include "platform/display/font.h"
#include "platform/guards.h"
#include "platform/handles.h"
#include "platform/text/text_convert.h"
#include "resources/picture_ids.h"

namespace kelp {
namespace {

// The colours and font of the main window's menu design.
constexpr COLORREF kMenuBackground = RGB(213, 213, 213);
constexpr COLORREF kIconColumn = RGB(206, 217, 227);
constexpr COLORREF kSelection = RGB(212, 212, 212);
constexpr COLORREF kSelectionBorder = RGB(128, 128, 255);
constexpr COLORREF kDisabledText = RGB(162, 188, 200);
constexpr UINT_PTR kPainterSubclassId = 0x4B4D;  // "KM"

RECT ToRect(const MenuRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// An opaque ExtTextOutW without text fills the rectangle and needs no brush. It leaves the DC's
// background colour changed, which is why Draw switches to transparent mode before it writes text.
void Fill(HDC dc, const RECT& r, COLORREF color) {
  ::SetBkColor(dc, color);
  ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void Frame(HDC dc, const RECT& r, COLORREF color) {
  BrushHandle brush(::CreateSolidBrush(color));
  ::FrameRect(dc, &r, brush.get());
}

// A tick, or for a radio item a dot, in the middle of the mark's box; drawn at the menu's scale.
void DrawMark(HDC dc, const RECT& box, bool radio, COLORREF color, int dpi) {
  auto s = [dpi](int pixels) { return ScaleForDpi(pixels, dpi); };
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  if (radio) {
    BrushHandle brush(::CreateSolidBrush(color));
    GdiHandle<HPEN> pen(::CreatePen(PS_SOLID, 1, color));
    // Declared after the brush and the pen, so that these selections end first: GDI objects must
    // not be deleted while a DC still has them selected.
    SelectedObject b(dc, brush.get()), p(dc, pen.get());
    ::Ellipse(dc, cx - s(3), cy - s(3), cx + s(4), cy + s(4));
    return;
  }
  GdiHandle<HPEN> pen(::CreatePen(PS_SOLID, s(2), color));
  SelectedObject p(dc, pen.get());
  // With the centre at (8, 8) and no scaling the tick runs from (4, 8) down to (7, 11) and up to
  // (12, 5).
  const POINT tick[] = {{cx - s(4), cy}, {cx - s(1), cy + s(3)}, {cx + s(4), cy - s(3)}};
  ::Polyline(dc, tick, 3);
}

void DrawArrow(HDC dc, const RECT& area, COLORREF color, int dpi) {
  auto s = [dpi](int pixels) { return ScaleForDpi(pixels, dpi); };
  const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
  BrushHandle brush(::CreateSolidBrush(color));
  GdiHandle<HPEN> pen(::CreatePen(PS_SOLID, 1, color));
  SelectedObject b(dc, brush.get()), p(dc, pen.get());
  // The tip is the middle point, so the arrow points right: around (8, 8), unscaled, the corners
  // are (6, 4), (10, 8) and (6, 12).
  const POINT triangle[] = {{cx - s(2), cy - s(4)}, {cx + s(2), cy}, {cx - s(2), cy + s(4)}};
  ::Polygon(dc, triangle, 3);
}

// Draws the items of one open menu and answers its questions, for as long as
// the menu is shown: the owner window hears the menu's owner-draw messages,
// so it is subclassed for that time.
class FlatMenuPainter {
 public:
  // The picture strips are loaded with dpi_, so dpi_ has to stay declared before them: members are
  // initialised in the order of their declaration, not of this list.
  FlatMenuPainter(HWND owner, HMENU menu)
      : owner_(owner),
        dpi_(WindowDpi(owner)),
        background_(::CreateSolidBrush(kMenuBackground)),
        leftNormal_(LoadScaledPictureStrip(IDB_LEFT_NORMAL, kMenuPictureSize, dpi_)),
        leftDisabled_(LoadScaledPictureStrip(IDB_LEFT_DISABLED, kMenuPictureSize, dpi_)),
        rightNormal_(LoadScaledPictureStrip(IDB_RIGHT_NORMAL, kMenuPictureSize, dpi_)) {
    // Tahoma 11 pixels high at 96 dpi.
    regular_.SetHeight(ScaleForDpi(-11, dpi_));
    bold_.SetHeight(ScaleForDpi(-11, dpi_));
    bold_.SetStyle(kFontBold);
    // The brush colours the parts of the menu window that no item paints, in submenus too. The
    // menu keeps only the handle, so background_ must live as long as the menu is shown.
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND | MIM_APPLYTOSUBMENUS;
    info.hbrBack = background_.get();
    ::SetMenuInfo(menu, &info);
    // The painter's address travels as the reference data and comes back in Proc, so the object
    // must not move while subclassed; copying is therefore deleted. The result is kept so that the
    // destructor removes only a subclass that was installed.
    subclassed_ = ::SetWindowSubclass(owner_, &Proc, kPainterSubclassId, reinterpret_cast<DWORD_PTR>(this));
  }
  ~FlatMenuPainter() {
    if (subclassed_) ::RemoveWindowSubclass(owner_, &Proc, kPainterSubclassId);
  }
  FlatMenuPainter(const FlatMenuPainter&) = delete;
  FlatMenuPainter& operator=(const FlatMenuPainter&) = delete;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    const auto* painter = reinterpret_cast<const FlatMenuPainter*>(data);
    if (std::optional<LRESULT> result = painter->Dispatch(message, wParam, lParam)) return *result;
    return ::DefSubclassProc(window, message, wParam, lParam);
  }

  // Each message to its handler; a handler that gives nothing leaves the message to the window.
  std::optional<LRESULT> Dispatch(UINT message, WPARAM wParam, LPARAM lParam) const {
    switch (message) {
      case WM_MEASUREITEM: return OnMeasureItem(wParam, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      case WM_DRAWITEM: return OnDrawItem(wParam, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      // The menu in lParam is the one now active, which may be a submenu rather than the menu
      // given to the constructor.
      case WM_MENUCHAR: return MenuChar(static_cast<char16_t>(LOWORD(wParam)), reinterpret_cast<HMENU>(lParam));
    }
    return std::nullopt;
  }

  // Only the menu's items: the owner's own controls are its own to draw.
  std::optional<LRESULT> OnMeasureItem(WPARAM control, MEASUREITEMSTRUCT& measure) const {
    // Both tests count: an owner-drawn button with id 0 passes the first but has another CtlType,
    // and so goes on to the owner.
    if (control != 0 || measure.CtlType != ODT_MENU) return std::nullopt;
    Measure(measure);
    return TRUE;
  }

  std::optional<LRESULT> OnDrawItem(WPARAM control, const DRAWITEMSTRUCT& draw) const {
    if (control != 0 || draw.CtlType != ODT_MENU) return std::nullopt;
    Draw(draw);
    return TRUE;
  }

  // The data is the pointer Build stored. It stays good when items_ grows, because the vector
  // holds the items through unique_ptr and moves only the pointers.
  static const MenuItem* ItemOf(ULONG_PTR data) { return reinterpret_cast<const MenuItem*>(data); }

  // Measure and Draw both take the font from here, so a bold default item is also given the width
  // that bold text needs.
  HFONT FontOf(const MenuItem& item) const { return item.isDefault ? bold_.Handle() : regular_.Handle(); }

  void Measure(MEASUREITEMSTRUCT& measure) const {
    const MenuItem* item = ItemOf(measure.itemData);
    if (!item) return;
    const bool separator = item->kind == MenuItem::Kind::Separator;
    SIZE text{0, 0}, accelerator{0, 0};
    if (!separator) {
      // A measure message brings no DC, so the text is measured on the screen's, with the font
      // that Draw will use.
      ScreenDC dc(::GetDC(nullptr));
      SelectedObject font(dc.get(), FontOf(*item));
      const std::u16string caption = ToU16(item->caption);
      const MenuCaption parts = SplitMenuCaption(caption);
      text = Extent(dc.get(), parts.text);
      accelerator = Extent(dc.get(), parts.accelerator);
    }
    const MenuSize size = MeasureMenuItem(separator, text.cx, accelerator.cx, text.cy, dpi_);
    measure.itemWidth = static_cast<UINT>(size.width);
    measure.itemHeight = static_cast<UINT>(size.height);
  }

  // Measures with DrawTextW because Draw writes with it too: in "&Open" the ampersand only marks
  // the underlined letter, so the width is that of "Open".
  static SIZE Extent(HDC dc, std::u16string_view text) {
    if (text.empty()) return {0, 0};
    RECT r{0, 0, 0, 0};
    const std::wstring wide = ToWide(text);
    ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
  }

  void Draw(const DRAWITEMSTRUCT& draw) const {
    const MenuItem* item = ItemOf(draw.itemData);
    if (!item) return;
    HDC dc = draw.hDC;
    const RECT& whole = draw.rcItem;
    const MenuItemLayout layout = LayoutMenuItem({whole.left, whole.top, whole.right, whole.bottom}, dpi_);
    // The whole item is painted anew for every state, from back to front, so a selection that has
    // moved on leaves no trace.
    Fill(dc, whole, kMenuBackground);
    Fill(dc, ToRect(layout.iconColumn), kIconColumn);
    if (item->kind == MenuItem::Kind::Separator) {
      Fill(dc, ToRect(layout.separator), ::GetSysColor(COLOR_BTNFACE));
      return;
    }
    const bool disabled = (draw.itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
    // A disabled item gets the selection too, so the keyboard user still sees where they are; its
    // text and mark show that it is disabled.
    if (draw.itemState & ODS_SELECTED) {
      Fill(dc, ToRect(layout.selection), kSelection);
      Frame(dc, ToRect(layout.selection), kSelectionBorder);
    }
    const RECT mark = ToRect(layout.mark);
    // Whether a picture was really drawn decides how a checked item looks: a frame one pixel
    // outside the picture's box, or a tick or dot in the box when it is empty.
    const bool pictured = DrawPicture(dc, *item, mark, disabled);
    if (item->checked) {
      const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
      if (pictured)
        Frame(dc, RECT{mark.left - 1, mark.top - 1, mark.right + 1, mark.bottom + 1}, highlight);
      else
        DrawMark(dc, mark, item->radio, disabled ? kDisabledText : highlight, dpi_);
    }

    const COLORREF textColor = disabled ? kDisabledText : ::GetSysColor(COLOR_MENUTEXT);
    SelectedObject font(dc, FontOf(*item));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, textColor);
    const std::u16string caption = ToU16(item->caption);
    const MenuCaption parts = SplitMenuCaption(caption);
    // ODS_NOACCEL asks for no underlines. DT_HIDEPREFIX drops the line but still swallows the
    // ampersand, so the text keeps its width.
    const UINT prefix = (draw.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
    RECT text = ToRect(layout.text);
    const std::wstring wideText = ToWide(parts.text);
    ::DrawTextW(dc, wideText.c_str(), static_cast<int>(wideText.size()), &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | prefix);
    if (!parts.accelerator.empty()) {
      RECT accelerator = ToRect(layout.accelerator);
      const std::wstring wideAccelerator = ToWide(parts.accelerator);
      ::DrawTextW(dc, wideAccelerator.c_str(), static_cast<int>(wideAccelerator.size()), &accelerator,
                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (item->kind == MenuItem::Kind::Submenu) DrawArrow(dc, ToRect(layout.arrow), textColor, dpi_);
    // The system would draw its own arrow over the item afterwards.
    ::ExcludeClipRect(dc, whole.left, whole.top, whole.right, whole.bottom);
  }

  // False means the box is still free for a tick or dot: the command has no picture, its strip
  // could not be loaded, or drawing failed.
  bool DrawPicture(HDC dc, const MenuItem& item, const RECT& box, bool disabled) const {
    const MenuPicture picture = MenuPictureOf(item.command);
    if (picture.strip == PictureStrip::None) return false;
    HIMAGELIST list = picture.strip == PictureStrip::Left ? (disabled ? leftDisabled_.get() : leftNormal_.get())
                                                          : rightNormal_.get();
    if (!list) return false;
    // There is no disabled version of the right strip, so its normal pictures are blended instead;
    // the left strip has its own disabled pictures and is drawn plainly.
    const UINT style = disabled && picture.strip == PictureStrip::Right ? ILD_BLEND50 : ILD_TRANSPARENT;
    return ::ImageList_Draw(list, picture.index, dc, box.left, box.top, style) != FALSE;
  }

  // A typed character: the item it reaches, as the system would find it if
  // it could read owner-drawn items.
  static LRESULT MenuChar(char16_t typed, HMENU menu) {
    const int count = ::GetMenuItemCount(menu);
    std::vector<std::u16string> captions;
    std::vector<MenuCharItem> items;
    int current = -1;
    // The count is -1 on failure, which as a size would be enormous. Reserving the full room keeps
    // the strings from moving while items is filled from them.
    captions.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_DATA | MIIM_STATE | MIIM_FTYPE;
      ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
      const MenuItem* item = ItemOf(info.dwItemData);
      if (info.fState & MFS_HILITE) current = i;
      // Separators and disabled items are listed as well, though not selectable, so that an index
      // in items equals the position in the menu: behind two items and a separator the next one is
      // 3, as the system counts.
      captions.push_back(item ? ToU16(item->caption) : std::u16string());
      const bool selectable = item && item->kind != MenuItem::Kind::Separator && !(info.fState & MFS_DISABLED);
      items.push_back({captions.back(), selectable});
    }
    const auto target = FindMenuChar(items, current, typed);
    if (!target) return MAKELRESULT(0, MNC_IGNORE);
    // MNC_EXECUTE chooses the item at once, MNC_SELECT only highlights it so that the user can go
    // on typing or confirm.
    return MAKELRESULT(target->index, target->execute ? MNC_EXECUTE : MNC_SELECT);
  }

  HWND owner_;
  int dpi_;  // the owner's: the menu opens over it
  BrushHandle background_;
  ImageListHandle leftNormal_, leftDisabled_, rightNormal_;
  Font regular_;  // Tahoma, 11 pixels
  Font bold_;
  bool subclassed_ = false;
};

}  // namespace

// The returned reference stays valid while further items are added, until the item itself is
// removed.
MenuItem& PopupMenu::Add(MenuItem item) {
  items_.push_back(std::make_unique<MenuItem>(std::move(item)));
  return *items_.back();
}

MenuItem& PopupMenu::AddSeparator() {
  MenuItem item;
  item.caption = L"-";
  item.kind = MenuItem::Kind::Separator;
  return Add(std::move(item));
}

// Gives back the new, empty submenu for the caller to fill. It lives on the heap, so moving the
// item into the list does not move it.
PopupMenu& PopupMenu::AddSubmenu(std::wstring caption) {
  MenuItem item;
  item.submenu = std::make_unique<PopupMenu>();
  item.caption = std::move(caption);
  item.kind = MenuItem::Kind::Submenu;
  return *Add(std::move(item)).submenu;
}

// Only ever shortens: of five items Truncate(3) keeps the first three, and Truncate(8) does
// nothing. Without the test resize would append null pointers, which Build and Find dereference.
void PopupMenu::Truncate(std::size_t index) {
  if (index < items_.size()) items_.resize(index);
}

// Searches depth first and returns the first match, or null. Items without a command never match,
// but their submenus are still searched.
MenuItem* PopupMenu::Find(Command command) {
  for (auto& item : items_) {
    if (item->command == command) return item.get();
    if (item->submenu)
      if (MenuItem* found = item->submenu->Find(command)) return found;
  }
  return nullptr;
}

// The handler receives the item itself, so one function can serve many list entries and tell them
// apart by tag.
void PopupMenu::Click(MenuItem& item) {
  if (item.onClick) item.onClick(item);
}

// The list is shared by the whole recursion, which keeps ids unique across submenus: two items, a
// submenu with one entry and a last item get 1, 2, 3 and 4. The caller owns the menu returned;
// destroying it destroys the attached submenus.
HMENU PopupMenu::Build(std::vector<MenuItem*>& byCommand) const {
  HMENU menu = ::CreatePopupMenu();
  for (const auto& item : items_) {
    // Hidden items take no position and no id, so a position in the menu is not an index into
    // items_.
    if (!item->visible) continue;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    // Every item is drawn by FlatMenuPainter, which finds its item through the data.
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(item.get());
    if (item->kind == MenuItem::Kind::Separator) {
      info.fType = MFT_SEPARATOR | MFT_OWNERDRAW;
    } else {
      info.fMask |= MIIM_STRING | MIIM_STATE;
      // The cast is needed because the structure also serves for reading text back; inserting only
      // reads the caption.
      info.dwTypeData = const_cast<wchar_t*>(item->caption.c_str());
      info.fType = MFT_OWNERDRAW | (item->radio ? MFT_RADIOCHECK : 0);
      info.fState = (item->checked ? MFS_CHECKED : 0) | (item->enabled ? 0 : MFS_DISABLED) |
                    (item->isDefault ? MFS_DEFAULT : 0);
      if (item->kind == MenuItem::Kind::Submenu) {
        // Runs before the submenu's items are read, so it may refill them, and runs even if the
        // submenu is never opened. It must not change this menu's items_, which is being iterated.
        if (item->submenu->onPopup) item->submenu->onPopup();
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = item->submenu->Build(byCommand);
      } else {
        info.fMask |= MIIM_ID;
        byCommand.push_back(item.get());
        // Taken after push_back, so ids start at 1 and 0 stays free for "nothing chosen".
        info.wID = static_cast<UINT>(byCommand.size());
      }
    }
    ::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &info);
  }
  return menu;
}

void PopupMenu::Popup(HWND owner, POINT screenPoint) {
  if (onPopup) onPopup();
  std::vector<MenuItem*> byCommand;
  MenuHandle menu(Build(byCommand));
  UINT chosen = 0;
  {
    // Created before tracking starts, since the first measure messages arrive as the menu opens.
    // The block ends before the click, so the handler runs with the owner no longer subclassed.
    FlatMenuPainter painter(owner, menu.get());
    ::SetForegroundWindow(owner);
    // TPM_RETURNCMD gives the id back instead of sending WM_COMMAND. Bringing the owner to the
    // front before and posting WM_NULL after make the menu close properly when the user clicks
    // elsewhere.
    chosen = ::TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON,
                              screenPoint.x, screenPoint.y, 0, owner, nullptr);
    ::PostMessageW(owner, WM_NULL, 0, 0);
  }
  // Zero means the menu was dismissed or failed to open; otherwise id 3 stands for byCommand[2].
  if (chosen == 0 || chosen > byCommand.size()) return;
  Click(*byCommand[chosen - 1]);
}

}  // namespace kelp
