/*
 * Wraps a native tool bar and keeps a record of its buttons beside it. Create numbers the buttons,
 * and that number ties a record to its native button, whatever order Arrange gives the native
 * ones. The setters write to both sides, so Draw can compare a command's state with the record and
 * send only the differences. Clicks and tip requests come back through HandleCommand and
 * HandleNotify, which find the record by number. The current grid is shared: Arrange sets it,
 * Width reads it and SetScale clears it.
 */
#include "app/widgets/tool_bar.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "platform/text/text_convert.h"

namespace kelp {

void ToolBar::Create(HWND parent, int controlId, int firstCommand, std::vector<ToolButton> buttons, int dpi,
                     HIMAGELIST normal, HIMAGELIST disabled, HIMAGELIST hot) {
  buttons_ = std::move(buttons);
  dpi_ = dpi;
  hwnd_ = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_NORESIZE | CCS_NOPARENTALIGN |
                                CCS_NODIVIDER | CCS_VERT | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS,
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                            ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(hwnd_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SetPictures(normal, disabled, hot);

  std::vector<TBBUTTON> native;
  int command = firstCommand;
  for (auto& b : buttons_) {
    // Numbers run on from the first: three buttons from 100 get 100, 101 and 102. The parent must
    // keep that range free of other commands.
    b.id = command++;
    TBBUTTON tb{};
    tb.iBitmap = b.picture;
    tb.idCommand = b.id;
    // Each button starts with a row break after it, which makes the single column that the grid
    // below records.
    tb.fsState = static_cast<BYTE>((b.enabled ? TBSTATE_ENABLED : 0) | (b.pressed ? TBSTATE_CHECKED : 0) | TBSTATE_WRAP);
    tb.fsStyle = BTNS_BUTTON;
    // No text: the button shows its picture alone.
    tb.iString = -1;
    native.push_back(tb);
  }
  ::SendMessageW(hwnd_, TB_ADDBUTTONSW, native.size(), reinterpret_cast<LPARAM>(native.data()));
  // Rows end where the buttons say, not where the control would wrap them.
  grid_ = {static_cast<int>(buttons_.size()), 1};
  ::SendMessageW(hwnd_, TB_SETBUTTONSIZE, 0, MAKELPARAM(ButtonWidth(), ButtonHeight()));
  if (HWND tips = reinterpret_cast<HWND>(::SendMessageW(hwnd_, TB_GETTOOLTIPS, 0, 0))) {
    // Hints of two and three lines, shown soon and for a while.
    ::SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, ScaleForDpi(400, dpi_));
    ::SendMessageW(tips, TTM_SETDELAYTIME, TTDT_INITIAL, 100);
    ::SendMessageW(tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, 10000);
    ::SendMessageW(tips, TTM_SETTIPBKCOLOR, RGB(0xE1, 0xEE, 0xF4), 0);
  }
}

void ToolBar::SetPictures(HIMAGELIST normal, HIMAGELIST disabled, HIMAGELIST hot) {
  const int size = PictureSizeForDpi(kPictureSize, dpi_);
  ::SendMessageW(hwnd_, TB_SETBITMAPSIZE, 0, MAKELPARAM(size, size));
  ::SendMessageW(hwnd_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normal));
  // A null list is not sent, so the control keeps the one it had.
  if (disabled) ::SendMessageW(hwnd_, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
  if (hot) ::SendMessageW(hwnd_, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hot));
}

void ToolBar::SetScale(int dpi, HIMAGELIST normal, HIMAGELIST disabled, HIMAGELIST hot) {
  // This comes first because the picture size and the button size are both worked out from it.
  dpi_ = dpi;
  SetPictures(normal, disabled, hot);
  ::SendMessageW(hwnd_, TB_SETBUTTONSIZE, 0, MAKELPARAM(ButtonWidth(), ButtonHeight()));
  if (HWND tips = reinterpret_cast<HWND>(::SendMessageW(hwnd_, TB_GETTOOLTIPS, 0, 0)))
    ::SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, ScaleForDpi(400, dpi_));
  // The next Arrange lays the buttons out anew at their new height.
  grid_ = {};
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

int ToolBar::ButtonWidth() const { return ScaleForDpi(kButtonWidth, dpi_); }

int ToolBar::ButtonHeight() const { return ScaleForDpi(kButtonHeight, dpi_); }

void ToolBar::Arrange(int height) {
  const int count = static_cast<int>(buttons_.size());
  const ToolBarGrid grid = ArrangeToolButtons(count, ButtonHeight(), height);
  // Resizing calls this often; an unchanged grid leaves the control alone, which spares a rebuild
  // and its flicker.
  if (grid == grid_ || !hwnd_) return;
  grid_ = grid;
  // The buttons as the control holds them (picture, states), by command.
  std::vector<TBBUTTON> held(buttons_.size());
  // The buttons are read out before any is deleted, as the control's own states and pictures are
  // carried over from here.
  for (int i = 0; i < count; ++i) ::SendMessageW(hwnd_, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&held[i]));
  // An earlier Arrange may have put the native buttons in another order than the records, so they
  // are matched by command number and not by index.
  auto heldButton = [&](int command) {
    for (const TBBUTTON& tb : held)
      if (tb.idCommand == command) return tb;
    throw std::logic_error("tool button missing from its bar");
  };
  // The new row is built in full before the deletions, so a failed lookup throws while the control
  // still has its buttons.
  std::vector<TBBUTTON> arranged;
  for (const ToolButtonPlace& place : RowByRowPlaces(count, grid)) {
    TBBUTTON tb = heldButton(buttons_[place.button].id);
    // Enabled and checked survive the move. The old row break is replaced by the new one, and a
    // press in progress is dropped, or the button could come back looking held down.
    tb.fsState = static_cast<BYTE>((tb.fsState & ~(TBSTATE_WRAP | TBSTATE_PRESSED)) |
                                   (place.endsRow ? TBSTATE_WRAP : 0));
    arranged.push_back(tb);
  }
  // Added anew, the buttons are laid out by their new order and row breaks;
  // the control does not lay them out again for a changed break alone.
  for (int i = count - 1; i >= 0; --i) ::SendMessageW(hwnd_, TB_DELETEBUTTON, i, 0);
  ::SendMessageW(hwnd_, TB_ADDBUTTONSW, arranged.size(), reinterpret_cast<LPARAM>(arranged.data()));
  ::SendMessageW(hwnd_, TB_SETBUTTONSIZE, 0, MAKELPARAM(ButtonWidth(), ButtonHeight()));
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

// A cleared grid still counts as one column, so the bar does not shrink to nothing. At 96 dpi two
// columns give 2 * 25 + 2 = 52 pixels.
int ToolBar::Width() const { return std::max(grid_.columns, 1) * ButtonWidth() + ScaleForDpi(2, dpi_); }

// For commands that must be on the bar: a missing one throws, whereas ById returns null for a
// number that may belong to another control. Both hand out places inside the vector, which hold
// only while it is not resized.
ToolButton& ToolBar::Button(Command command) {
  for (auto& b : buttons_)
    if (b.command == command) return b;
  throw std::logic_error("no such tool button");
}

ToolButton* ToolBar::ById(int id) {
  for (auto& b : buttons_)
    if (b.id == id) return &b;
  return nullptr;
}

// Asks the control itself, not the record.
bool ToolBar::Enabled(const ToolButton& b) const {
  return ::SendMessageW(hwnd_, TB_ISBUTTONENABLED, b.id, 0) != 0;
}

void ToolBar::SetEnabled(ToolButton& b, bool enabled) {
  // The record changes with the control; if it lagged behind, Draw would compare with a stale
  // value and skip a needed update.
  b.enabled = enabled;
  ::SendMessageW(hwnd_, TB_ENABLEBUTTON, b.id, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

bool ToolBar::Down(const ToolButton& b) const {
  return ::SendMessageW(hwnd_, TB_ISBUTTONCHECKED, b.id, 0) != 0;
}

void ToolBar::SetDown(ToolButton& b, bool down) {
  b.pressed = down;
  ::SendMessageW(hwnd_, TB_CHECKBUTTON, b.id, MAKELPARAM(down ? TRUE : FALSE, 0));
}

void ToolBar::SetPicture(ToolButton& b, int picture) {
  b.picture = picture;
  ::SendMessageW(hwnd_, TB_CHANGEBITMAP, b.id, picture);
}

// The rectangle is looked up by command number, so it stays right after a new arrangement; it
// stays empty if the control does not fill it.
RECT ToolBar::ButtonRect(const ToolButton& b) const {
  RECT r{};
  ::SendMessageW(hwnd_, TB_GETRECT, b.id, reinterpret_cast<LPARAM>(&r));
  return r;
}

void ToolBar::Draw(ToolButton& b, const CommandState& state) {
  if (b.enabled != state.enabled) SetEnabled(b, state.enabled);
  if (b.pressed != state.pressed) SetDown(b, state.pressed);
  // A negative picture means the command has none of its own, and the button keeps the one it
  // shows.
  if (state.picture >= 0 && b.picture != state.picture) SetPicture(b, state.picture);
  // The hint is stored only; the tip reads it the next time it asks.
  if (b.hint != ToWide(state.hint)) SetHint(b, ToWide(state.hint));
}

bool ToolBar::HandleCommand(int command) {
  ToolButton* b = ById(command);
  if (!b) return false;
  // A button without a handler still counts as handled, since the number is the bar's.
  if (b->onClick) b->onClick();
  return true;
}

bool ToolBar::HandleNotify(NMHDR* header, LRESULT& result) {
  // This request comes from the tip window, not from the bar, so it must be tested before the
  // sender check below would turn it away.
  if (header->code == TTN_GETDISPINFOW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    if (ToolButton* b = ById(static_cast<int>(header->idFrom))) {
      // The tip gets a pointer into the record, not a copy, so the hint must not change while that
      // text is in use.
      info->lpszText = const_cast<wchar_t*>(b->hint.c_str());
      result = 0;
      return true;
    }
    return false;
  }
  if (header->hwndFrom != hwnd_) return false;
  if (header->code == NM_RCLICK) {
    auto* mouse = reinterpret_cast<NMMOUSE*>(header);
    ToolButton* b = ById(static_cast<int>(mouse->dwItemSpec));
    if (b && b->onRightClick) {
      // The handler wants a screen point, while the notification carries a client one.
      POINT p;
      ::GetCursorPos(&p);
      b->onRightClick(p);
      // TRUE tells the control that the click was dealt with, so it does no default handling.
      result = TRUE;
      return true;
    }
  }
  return false;
}

}  // namespace kelp

