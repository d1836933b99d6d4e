// The main window's tool bars and pop-up menus, built from tables.
#include <windows.h>
#include <commctrl.h>

#include "app/control_ids.h"
#include "app/main_form.h"
#include "resources/picture_ids.h"

namespace kelp {
namespace {

using Handler = void (MainForm::*)();

// One tool bar button as it stands at start-up. BuildToolBars copies the rows into ToolButton
// objects, so later changes of state or hint never reach the tables.
struct ButtonRow {
  // The key for Button() lookups, here and in the command handlers; a changed name must be changed
  // there as well.
  const wchar_t* name;
  // Position in the bar's picture strip, independent of the row's place: the right table goes from
  // 6 to 8.
  int picture;
  const wchar_t* hint;
  // State at start-up; Cut, Copy and Paste, for example, begin disabled until the window's state
  // allows them.
  bool enabled;
  // Null leaves the button without a click action unless BuildToolBars assigns one after creation.
  Handler onClick;
};

// Commands whose behaviour has not landed yet are listed without a handler.
const ButtonRow kLeftButtons[] = {
    {L"NewBt", 0, L"New (Ctrl+N)", false, &MainForm::NewBtClick},
    {L"OpenBt", 1, L"Open (Ctrl+O)", true, &MainForm::OpenBtClick},
    {L"SaveBt", 2, L"Save (Ctrl+S)", false, &MainForm::SaveBtClick},
    {L"SaveAsBt", 3, L"Save as...", true, &MainForm::SaveAsBtClick},
    {L"PrintBt", 4, L"Print... (Ctrl+P)", false, nullptr},
    {L"CutBt", 5, L"Cut (Ctrl+X)", false, &MainForm::CutBtClick},
    {L"CopyBt", 6, L"Copy (Ctrl+C)", false, &MainForm::CopyBtClick},
    {L"PasteBt", 7, L"Paste (Ctrl+V)\r\nright click to check clipboard content", false, &MainForm::PasteBtClick},
    {L"DeleteBt", 8, L"Delete", false, &MainForm::DeleteBtClick},
    {L"SearchBt", 9, L"Find... (Ctrl+F)", false, nullptr},
    {L"SearchAgainBt", 10, L"Search again (F3)", false, nullptr},
    {L"ReplaceBt", 11, L"Replace... (Ctrl+R)", false, nullptr},
    {L"AboutBt", 12, L"About...", true, &MainForm::AboutBtClick},
};

// FormatBt, UtilitiesBt and ConfigBt have no handler here because they open menus, and
// BuildToolBars gives them their actions. The hints of the switches start with "(Deactivated)", in
// step with the off texts that the click handlers set later.
const ButtonRow kRightButtons[] = {
    {L"WrapBt", 0, L"Word wrap\r\n(Deactivated)", true, &MainForm::WrapBtClick},
    {L"AutocopyBt", 1, L"Automatic copy selection to clipboard\r\n(Deactivated)", true,
     &MainForm::AutocopyBtClick},
    {L"MultiClpBt", 2, L"Multiple clipboard\r\n(Deactivated)\r\nright click to check clipboard content", true,
     &MainForm::MultiClpBtClick},
    {L"FontBt", 3, L"Font...", true, nullptr},
    {L"FormatBt", 4, L"Text format", true, nullptr},
    {L"UtilitiesBt", 5, L"Tools", true, nullptr},
    {L"OntopBt", 6, L"Stay on-top\r\n(Deactivated)", true, &MainForm::OntopBtClick},
    {L"OpenKelpBt", 8, L"Open another Kelp (Ctrl+Enter)", true, nullptr},
    {L"OpenCalcBt", 9, L"Open calculator", true, nullptr},
    {L"SendMailBt", 10, L"Send e-mail", true, nullptr},
    {L"OpenBrowserBt", 11, L"Open browser", true, nullptr},
    {L"OpenExplorerBt", 12, L"Open explorer", true, nullptr},
    {L"ConfigBt", 13, L"Configuration", true, nullptr},
};

using ItemHandler = void (MainForm::*)(MenuItem&);

// One menu entry for AddRows. The defaults let a row stop after its caption, which gives an
// enabled, unticked entry without a handler.
struct ItemRow {
  const wchar_t* name;
  const wchar_t* caption;  // "-" for a separator
  // Entries sharing a nonzero number exclude one another; 0 is used for independent ticks such as
  // "Include BOM".
  int radioGroup = 0;
  bool autoCheck = false;
  bool checked = false;
  bool enabled = true;
  // Receives the clicked item, so one method can serve several rows, as FormatTextClick and
  // EncClick do.
  ItemHandler onClick = nullptr;
};

// Loads a bitmap resource as an image list whose pictures are `size` pixels wide. Pixels of pure
// magenta become transparent. The caller owns the list and gets null if loading fails.
HIMAGELIST LoadStrip(int resource, int size) {
  return ::ImageList_LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), size, 0,
                                RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION);
}

}  // namespace

// Has to run before BuildToolBars, which passes these handles on. The members own the lists, so
// they must stay alive as long as the tool bars draw from them.
void MainForm::CreateImageLists() {
  LNormList_.reset(LoadStrip(IDB_LEFT_NORMAL, 16));
  LDisaList_.reset(LoadStrip(IDB_LEFT_DISABLED, 16));
  LOverList_.reset(LoadStrip(IDB_LEFT_HOT, 16));
  RNormList_.reset(LoadStrip(IDB_RIGHT_NORMAL, 16));
  ROverList_.reset(LoadStrip(IDB_RIGHT_HOT, 16));
  StateList_.reset(LoadStrip(IDB_STATE, 10));
}

// Needs the main window and the image lists to exist. The pop-up menus are reached through members
// at the time of a click, so they need not be built yet, but must be before the user can click.
void MainForm::BuildToolBars() {
  // Taking the table as a reference to an array keeps its length, so a row added to either table
  // is picked up without a count to adjust.
  auto fromTable = [this](const auto& table) {
    std::vector<ToolButton> buttons;
    for (const ButtonRow& row : table) {
      ToolButton b;
      b.name = row.name;
      b.picture = row.picture;
      b.hint = row.hint;
      b.enabled = row.enabled;
      // The method pointer is copied into the closure, which therefore does not depend on the
      // loop's row. A null handler must not be wrapped, since calling through it would be
      // undefined.
      if (row.onClick) b.onClick = [this, handler = row.onClick] { (this->*handler)(); };
      buttons.push_back(std::move(b));
    }
    return buttons;
  };
  leftToolBar_.Create(hwnd_, kLeftToolBarId, kLeftFirstCommand, fromTable(kLeftButtons), LNormList_.get(),
                      LDisaList_.get(), LOverList_.get());
  // The right bar has no strip for disabled pictures, hence the null list.
  rightToolBar_.Create(hwnd_, kRightToolBarId, kRightFirstCommand, fromTable(kRightButtons), RNormList_.get(),
                       nullptr, ROverList_.get());
  // Assigned after Create, because Button() finds the button in the finished bar. The lookup is
  // repeated at the click instead of keeping a reference.
  rightToolBar_.Button(L"FormatBt").onClick = [this] {
    PopupBelow(*FormatPopup_, rightToolBar_, rightToolBar_.Button(L"FormatBt"));
  };
  rightToolBar_.Button(L"UtilitiesBt").onClick = [this] {
    PopupBelow(*UtilsPopup_, rightToolBar_, rightToolBar_.Button(L"UtilitiesBt"));
  };
  rightToolBar_.Button(L"ConfigBt").onClick = [this] {
    PopupBelow(*ConfigPopup_, rightToolBar_, rightToolBar_.Button(L"ConfigBt"));
  };
  // One closure serves both buttons, so a right click on Paste or on Multiple clipboard opens the
  // same menu at the given point.
  auto clipboardMenu = [this](POINT p) { ClipboardPopup_->Popup(hwnd_, p); };
  leftToolBar_.Button(L"PasteBt").onRightClick = clipboardMenu;
  rightToolBar_.Button(L"MultiClpBt").onRightClick = clipboardMenu;
  leftToolBar_.Button(L"OpenBt").onRightClick = [this](POINT p) {
    // Tested at each right click, so a change of the setting takes effect without rebuilding the
    // bar.
    if (recentFilesOnOpenBt_) RecentFilesPopup_->Popup(hwnd_, p);
  };
}

namespace {

// Appends the rows in order below whatever the menu already holds. Callers rely on this to place
// rows after a submenu. The handlers keep a reference to the form, so it must outlive the menu.
void AddRows(MainForm& form, PopupMenu& menu, std::initializer_list<ItemRow> rows) {
  for (const ItemRow& row : rows) {
    // The conversion to a string makes this a comparison of text; two plain pointers would be
    // compared by address. A separator takes the row's name and ignores its other fields.
    if (row.caption == std::wstring(L"-")) {
      menu.AddSeparator(row.name);
      continue;
    }
    MenuItem item;
    item.name = row.name;
    item.caption = row.caption;
    item.radioGroup = row.radioGroup;
    item.autoCheck = row.autoCheck;
    item.checked = row.checked;
    item.enabled = row.enabled;
    // Left unset for a row without a handler, as a null method pointer must not be called.
    if (row.onClick) item.onClick = [&form, handler = row.onClick](MenuItem& clicked) { (form.*handler)(clicked); };
    menu.Add(std::move(item));
  }
}

}  // namespace

// The menus are created first, then filled, then connected. The fill methods dereference the
// members set here, so none of them may run before its menu is made.
void MainForm::BuildMenus() {
  auto make = [this](const wchar_t* name) {
    // Each menu lives in its own allocation, so the raw pointers handed out stay valid when the
    // vector grows. The vector is the owner; the members are not.
    menus_.push_back(std::make_unique<PopupMenu>(name));
    return menus_.back().get();
  };
  FormatPopup_ = make(L"FormatPopup");
  ConfigPopup_ = make(L"ConfigPopup");
  UtilsPopup_ = make(L"UtilsPopup");
  ClipboardPopup_ = make(L"ClipboardPopup");
  RecentFilesPopup_ = make(L"RecentFilesPopup");
  MemoPopup_ = make(L"MemoPopup");
  BuildFormatMenu();
  BuildConfigMenu();
  BuildUtilsMenu();
  BuildSmallMenus();
  // The editor's events reach the form through these closures, which hold the form's pointer.
  // Until they are set, automatic copy and the updates of the paste controls do not take place.
  memo_.onContextMenu = [this](POINT p) { MemoPopup_->Popup(hwnd_, p); };
  memo_.onDblClick = [this] { MemoDblClick(); };
  memo_.onMouseDown = [this](unsigned shift) { MemoMouseDown(shift); };
  memo_.onMouseUp = [this](unsigned shift) { MemoMouseUp(shift); };
  memo_.onKeyDown = [this](WORD& key, unsigned shift) { MemoKeyDown(key, shift); };
  memo_.onKeyUp = [this](WORD& key, unsigned shift) { MemoKeyUp(key, shift); };
  memo_.OnChangeClipBrd = [this] { MemoChangeClipBrd(); };
  // These menus are brought up to date as they open. The tools menu has a similar handler, set in
  // BuildUtilsMenu.
  FormatPopup_->onPopup = [this] { FormatPopupPopup(); };
  ClipboardPopup_->onPopup = [this] { ClipboardPopupPopup(); };
  RecentFilesPopup_->onPopup = [this] { RecentFilesPopupPopup(); };
}

// Groups 1, 2 and 4 hold line ends, encodings and the TAB choice, with one ticked row in each:
// CRLF, ASCII and "Use TABs". "Include BOM" starts disabled, in line with ASCII being the first
// choice. The character sets follow in a submenu.
void MainForm::BuildFormatMenu() {
  AddRows(*this, *FormatPopup_,
          {
              {L"FmtWindows", L"Windows (CRLF)", 1, true, true, true, &MainForm::FormatTextClick},
              {L"FmtUnix", L"UNIX (LF)", 1, true, false, true, &MainForm::FormatTextClick},
              {L"FmtMacintosh", L"Macintosh (CR)", 1, true, false, true, &MainForm::FormatTextClick},
              {L"N3", L"-"},
              {L"EncAscii", L"ASCII", 2, true, true, true, &MainForm::EncClick},
              {L"EncUtf8", L"UTF-8", 2, true, false, true, &MainForm::EncClick},
              {L"EncUtf16Le", L"UTF-16 LE", 2, true, false, true, &MainForm::EncClick},
              {L"EncUtf16Be", L"UTF-16 BE", 2, true, false, true, &MainForm::EncClick},
              {L"EncUtf32Le", L"UTF-32 LE", 2, true, false, true, &MainForm::EncClick},
              {L"EncUseBom", L"Include BOM", 0, true, false, false, &MainForm::EncUseBomClick},
              {L"N12", L"-"},
              {L"FmtOem", L"Force OEM", 0, true, false, true, &MainForm::FmtOemClick},
              {L"UseTABs1", L"-"},
              {L"FmtUseTab", L"Use TABs", 4, true, true, true, &MainForm::FmtUseTabClick},
              {L"FmtUseSpc", L"Use Spaces", 4, true, false, true, &MainForm::FmtUseSpcClick},
              {L"N2", L"-"},
          });
  PopupMenu& charsets = FormatPopup_->AddSubmenu(L"FmtCharacterset", L"Character set");
  // The order matters: a caption's position becomes part of its item's name and decides which one
  // is ticked at the start.
  static const wchar_t* const kCharsetCaptions[] = {
      L"ANSI characters",
      L"Default",
      L"Standard symbol set",
      L"Macintosh characters",
      L"Japanese shift-JIS characters",
      L"Korean characters (Wansung)",
      L"Korean characters (Johab)",
      L"Simplified Chinese characters (mainland china)",
      L"Traditional Chinese characters (Taiwanese)",
      L"Greek characters",
      L"Turkish characters",
      L"Vietnamese characters",
      L"Hebrew characters",
      L"Arabic characters",
      L"Baltic characters",
      L"Cyrillic characters",
      L"Thai characters",
      L"Includes diacritical marks for eastern european countries",
      L"Depends on the codepage of the operating system",
  };
  int index = 0;
  for (const wchar_t* caption : kCharsetCaptions) {
    MenuItem item;
    // The 19 captions give CharSet0 to CharSet18. Putting a new one in the middle would rename
    // those after it.
    item.name = L"CharSet" + std::to_wstring(index);
    item.caption = caption;
    item.radioGroup = 5;
    item.autoCheck = true;
    // Index 1 is the "Default" caption; it starts out ticked and is also marked as the menu's
    // default item.
    item.checked = index == 1;
    item.isDefault = index == 1;
    item.onClick = [this](MenuItem& clicked) { CharSetClick(clicked); };
    charsets.Add(std::move(item));
    ++index;
  }
  FormatPopup_->AddSeparator(L"N1");
}

// The ticks all use group 0, so setting one leaves the others alone. Rows whose captions end in
// dots have no automatic tick.
void MainForm::BuildConfigMenu() {
  AddRows(*this, *ConfigPopup_,
          {
              {L"CoInstallSendto", L"Install \"Send to\" shortcut", 0, true},
              {L"CoInstallDesktop", L"Install \"Desktop\" shortcut", 0, true},
              {L"CoInstallStartmenu", L"Install \"Start menu\" shortcut", 0, true},
              {L"CoAssociateicon", L"Associate icon to \"txt\" file type", 0, true},
              {L"CoAssociateappl", L"Associate Kelp to \"txt\" file type", 0, true},
              {L"N7", L"-"},
              {L"CoRememberlastdirectory", L"Remember last open/save directory", 0, true},
              {L"CoRememberrecentlyfiles", L"Remember recently open/save files", 0, true, false, true,
               &MainForm::CoRememberrecentlyfilesClick},
              {L"CoSettablength", L"Set TAB length (spaces)..."},
              {L"CoSetmulticlpdepth", L"Set Multiclipboard depth..."},
              {L"CoChangetextareacolor", L"Change text area color..."},
              {L"N6", L"-"},
              {L"CoHotkeyshelp", L"Hot keys quick help..."},
          });
}

// Builds the two submenus first and then the rows below them, as entries appear in the order they
// are added.
void MainForm::BuildUtilsMenu() {
  PopupMenu& filters = UtilsPopup_->AddSubmenu(L"Filters1", L"Filters");
  AddRows(*this, filters,
          {
              {L"UtlTrimLeft", L"Trim left spaces"},
              {L"UtlTrimRight", L"Trim right spaces"},
              {L"UtlClearBlank", L"Clear blank lines"},
              {L"UtlUpperCase", L"Convert to Uppercase"},
              {L"UtlLowerCase", L"Convert to Lowercase"},
              {L"UtlNameCase", L"Convert to Namecase"},
              {L"UtlTextFormatter", L"Text Formatter"},
              {L"UtlHtmlToPlain", L"Convert HTML to plain text"},
              {L"UtlConvertTab2Spc", L"Convert TABs to Spaces"},
              {L"UtlConvertSpc2Tab", L"Convert Spaces to TABs"},
              {L"UtlSortlines", L"Sort lines"},
          });
  PopupMenu& coders = UtilsPopup_->AddSubmenu(L"EncodersDecoders1", L"Encoders / Decoders");
  AddRows(*this, coders, {{L"UtlUTF8encode", L"Encode UTF-8"}, {L"UtlUTF8decode", L"Decode UTF-8"}});
  // Nested inside the encoders' submenu. The rows of `coders` are split over two calls so that
  // Base64 stands between the UTF-8 and the URL entries.
  PopupMenu& base64 = coders.AddSubmenu(L"EncodeBase641", L"Base64");
  AddRows(*this, base64,
          {
              {L"UtlEncodeB64fromfile", L"Encode from file to Kelp"},
              {L"UtlEncodeB64fromkelp", L"Encode from Kelp to Kelp"},
              {L"UtlDecodeB64tofile", L"Decode from Kelp to file"},
              {L"UtlDecodeB64tokelp", L"Decode from Kelp to Kelp"},
          });
  AddRows(*this, coders,
          {{L"UtlEncodeURLformat", L"Encode URL format"}, {L"UtlDecodeURLformat", L"Decode URL format"}});
  AddRows(*this, *UtilsPopup_,
          {
              {L"N9", L"-"},
              {L"UtlClearclipboard", L"Clear clipboard content", 0, false, false, true, &MainForm::UtlClearclipboardClick},
              {L"N8", L"-"},
              {L"UtlDeletefile", L"Delete current file"},
              {L"UtlWipefile", L"Wipe securely current file"},
              {L"UtlRenamefile", L"Rename current file"},
          });
  // Evaluated at each opening, so the file name and clipboard are judged as they are at that
  // moment. Deleting, wiping and renaming need a named file.
  UtilsPopup_->onPopup = [this] {
    bool named = !FileName_.empty();
    for (const wchar_t* name : {L"UtlDeletefile", L"UtlWipefile", L"UtlRenamefile"}) Item(name).enabled = named;
    // Either source is enough: stored history entries count even when the clipboard itself holds
    // no text.
    Item(L"UtlClearclipboard").enabled = memo_.HasMultiItems() || memo_.IsClpTextFormat();
  };
}

// Creates the fixed heads of the clipboard and recent files menus, and the editor's context menu.
// The heads come first because the clipboard menu's refill keeps its first two entries and cuts
// off the rest.
void MainForm::BuildSmallMenus() {
  MenuItem title;
  title.name = L"Clipboard1";
  title.caption = L"       Clipboard content                      ";
  title.isDefault = true;
  // Must be the first entry: ClipboardPopupPopup writes the current title into the menu's front
  // item.
  ClipboardPopup_->Add(std::move(title));
  ClipboardPopup_->AddSeparator(L"N4");

  MenuItem header;
  header.name = L"Recentfiles1";
  header.caption = L"       Recent files                           ";
  header.isDefault = true;
  RecentFilesPopup_->Add(std::move(header));
  RecentFilesPopup_->AddSeparator(L"N10");

  AddRows(*this, *MemoPopup_,
          {
              {L"MPopCutBt", L"Cut"},
              {L"MPopCopyBt", L"Copy"},
              {L"MPopPasteBt", L"Paste"},
              {L"MPopDeleteBt", L"Delete"},
              {L"MPopSelectAllBt", L"Select all", 0, false, false, true, &MainForm::MPopSelectAllBtClick},
          });
  // The tool bar methods take no item, so they do not fit a row's handler type and are wrapped
  // here. "Select all" takes the item itself, because it checks whether that item is visible.
  Item(L"MPopCutBt").onClick = [this](MenuItem&) { CutBtClick(); };
  Item(L"MPopCopyBt").onClick = [this](MenuItem&) { CopyBtClick(); };
  Item(L"MPopPasteBt").onClick = [this](MenuItem&) { PasteBtClick(); };
  Item(L"MPopDeleteBt").onClick = [this](MenuItem&) { DeleteBtClick(); };
  // Hidden until the state of the editor and clipboard is known. MemoChangeClipBrd, for one, shows
  // the Paste entry when pasting becomes possible.
  for (const wchar_t* name : {L"MPopCutBt", L"MPopCopyBt", L"MPopPasteBt", L"MPopDeleteBt", L"MPopSelectAllBt"})
    Item(name).visible = false;
}

}  // namespace kelp
