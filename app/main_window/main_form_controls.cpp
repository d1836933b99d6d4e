// The main window's tool bars and pop-up menus, built from tables of commands,
// and the table of the commands' handlers.
#include <windows.h>
#include <commctrl.h>

#include <stdexcept>

#include "app/main_window/control_ids.h"
#include "app/main_window/main_form.h"
#include "app/widgets/picture_strip.h"
#include "platform/text_convert.h"
#include "resources/picture_ids.h"

namespace kelp {
namespace {

using C = Command;

// One row per command that does something; commands whose behaviour has not
// landed yet have no row, and a click on them does nothing.
struct HandlerRow {
  Command command;
  void (MainForm::*click)() = nullptr;
  void (MainForm::*choose)(Command) = nullptr;  // a handler shared by the items of a group
  void (MainForm::*rightClick)(POINT) = nullptr;
};

const HandlerRow kHandlers[] = {
    {C::NewBt, &MainForm::NewBtClick},
    {C::OpenBt, &MainForm::OpenBtClick, nullptr, &MainForm::RecentFilesPopupAt},
    {C::SaveBt, &MainForm::SaveBtClick},
    {C::SaveAsBt, &MainForm::SaveAsBtClick},
    {C::CutBt, &MainForm::CutBtClick},
    {C::CopyBt, &MainForm::CopyBtClick},
    {C::PasteBt, &MainForm::PasteBtClick, nullptr, &MainForm::ClipboardPopupAt},
    {C::DeleteBt, &MainForm::DeleteBtClick},
    {C::AboutBt, &MainForm::AboutBtClick},
    {C::WrapBt, &MainForm::WrapBtClick},
    {C::AutocopyBt, &MainForm::AutocopyBtClick},
    {C::MultiClpBt, &MainForm::MultiClpBtClick, nullptr, &MainForm::ClipboardPopupAt},
    {C::FormatBt, &MainForm::FormatBtClick},
    {C::UtilitiesBt, &MainForm::UtilitiesBtClick},
    {C::OntopBt, &MainForm::OntopBtClick},
    {C::ConfigBt, &MainForm::ConfigBtClick},
    {C::MPopSelectAllBt, &MainForm::MPopSelectAllBtClick},
    {C::FmtWindows, nullptr, &MainForm::FormatTextClick},
    {C::FmtUnix, nullptr, &MainForm::FormatTextClick},
    {C::FmtMacintosh, nullptr, &MainForm::FormatTextClick},
    {C::EncAscii, nullptr, &MainForm::EncClick},
    {C::EncUtf8, nullptr, &MainForm::EncClick},
    {C::EncUtf16Le, nullptr, &MainForm::EncClick},
    {C::EncUtf16Be, nullptr, &MainForm::EncClick},
    {C::EncUtf32Le, nullptr, &MainForm::EncClick},
    {C::EncUseBom, &MainForm::EncUseBomClick},
    {C::FmtOem, &MainForm::FmtOemClick},
    {C::FmtUseTab, &MainForm::FmtUseTabClick},
    {C::FmtUseSpc, &MainForm::FmtUseSpcClick},
    {C::CoRememberlastdirectory, &MainForm::CoRememberlastdirectoryClick},
    {C::CoRememberrecentlyfiles, &MainForm::CoRememberrecentlyfilesClick},
    {C::CoRecoverunsaved, &MainForm::CoRecoverunsavedClick},
    {C::UtlClearclipboard, &MainForm::UtlClearclipboardClick},
    // search, keys and view options
    {C::SearchBt, &MainForm::SearchBtClick},
    {C::SearchAgainBt, &MainForm::SearchAgainBtClick},
    {C::ReplaceBt, &MainForm::ReplaceBtClick},
    {C::FontBt, &MainForm::FontBtClick},
    {C::PrintBt, &MainForm::PrintBtClick},
    {C::UtlDeletefile, &MainForm::UtlDeletefileClick},
    {C::UtlWipefile, &MainForm::UtlWipefileClick},
    {C::UtlRenamefile, &MainForm::UtlRenamefileClick},
    {C::CoInstallSendto, &MainForm::CoInstallSendtoClick},
    {C::CoInstallDesktop, &MainForm::CoInstallDesktopClick},
    {C::CoInstallStartmenu, &MainForm::CoInstallStartmenuClick},
    {C::CoAssociateicon, &MainForm::CoAssociateiconClick},
    {C::CoAssociateappl, &MainForm::CoAssociateapplClick},
    {C::OpenKelpBt, &MainForm::OpenKelpBtClick},
    {C::OpenCalcBt, &MainForm::OpenCalcBtClick},
    {C::SendMailBt, &MainForm::SendMailBtClick},
    {C::OpenBrowserBt, &MainForm::OpenBrowserBtClick},
    {C::OpenExplorerBt, &MainForm::OpenExplorerBtClick},
    {C::UtlTrimLeft, &MainForm::UtlTrimLeftClick},
    {C::UtlTrimRight, &MainForm::UtlTrimRightClick},
    {C::UtlClearBlank, &MainForm::UtlClearBlankClick},
    {C::UtlUpperCase, &MainForm::UtlUpperCaseClick},
    {C::UtlLowerCase, &MainForm::UtlLowerCaseClick},
    {C::UtlNameCase, &MainForm::UtlNameCaseClick},
    {C::UtlTextFormatter, &MainForm::UtlTextFormatterClick},
    {C::UtlHtmlToPlain, &MainForm::UtlHtmlToPlainClick},
    {C::UtlConvertTab2Spc, &MainForm::UtlConvertTab2SpcClick},
    {C::UtlConvertSpc2Tab, &MainForm::UtlConvertSpc2TabClick},
    {C::UtlSortlines, &MainForm::UtlSortlinesClick},
    {C::UtlUTF8encode, &MainForm::UtlUTF8encodeClick},
    {C::UtlUTF8decode, &MainForm::UtlUTF8decodeClick},
    {C::UtlEncodeB64fromfile, &MainForm::UtlEncodeB64fromfileClick},
    {C::UtlEncodeB64fromkelp, &MainForm::UtlEncodeB64fromkelpClick},
    {C::UtlDecodeB64tofile, &MainForm::UtlDecodeB64tofileClick},
    {C::UtlDecodeB64tokelp, &MainForm::UtlDecodeB64tokelpClick},
    {C::UtlEncodeURLformat, &MainForm::UtlEncodeURLformatClick},
    {C::UtlDecodeURLformat, &MainForm::UtlDecodeURLformatClick},
    {C::CoSettablength, &MainForm::CoSettablengthClick},
    {C::CoSetmulticlpdepth, &MainForm::CoSetmulticlpdepthClick},
    {C::CoChangetextareacolor, &MainForm::CoChangetextareacolorClick},
    {C::CoHotkeyshelp, &MainForm::CoHotkeyshelpClick},
};

const HandlerRow* HandlerOf(Command command) {
  for (const HandlerRow& row : kHandlers)
    if (row.command == command) return &row;
  return nullptr;
}

// A menu's layout: commands in order; a row without a command is a separator.
struct MenuRow {
  std::optional<Command> command;
  bool radio = false;
};
constexpr MenuRow kSeparator{};
constexpr MenuRow Radio(Command command) { return {command, true}; }


}  // namespace

void MainForm::Perform(Command command) {
  const HandlerRow* row = HandlerOf(command);
  if (!row) return;
  if (row->click) (this->*row->click)();
  if (row->choose) (this->*row->choose)(command);
}

MenuItem& MainForm::Item(Command command) {
  for (auto& menu : menus_)
    if (MenuItem* item = menu->Find(command)) return *item;
  throw std::logic_error("the command has no menu item");
}

void MainForm::CreateImageLists() {
  // The pictures drawn for the scale nearest to the window's.
  LNormList_.reset(LoadScaledPictureStrip(IDB_LEFT_NORMAL, ToolBar::kPictureSize, dpi_));
  LDisaList_.reset(LoadScaledPictureStrip(IDB_LEFT_DISABLED, ToolBar::kPictureSize, dpi_));
  LOverList_.reset(LoadScaledPictureStrip(IDB_LEFT_HOT, ToolBar::kPictureSize, dpi_));
  RNormList_.reset(LoadScaledPictureStrip(IDB_RIGHT_NORMAL, ToolBar::kPictureSize, dpi_));
  ROverList_.reset(LoadScaledPictureStrip(IDB_RIGHT_HOT, ToolBar::kPictureSize, dpi_));
  StateList_.reset(LoadScaledPictureStrip(IDB_STATE, 10, dpi_));
}

void MainForm::BuildToolBars() {
  shown_ = StatesOf(Context());
  auto fromTable = [this](const auto& commands) {
    std::vector<ToolButton> buttons;
    for (Command command : commands) {
      const CommandState& state = Shown(command);
      ToolButton b;
      b.command = command;
      b.picture = state.picture;
      b.hint = ToWide(state.hint);
      b.enabled = state.enabled;
      b.pressed = state.pressed;
      b.onClick = [this, command] { Perform(command); };
      if (const HandlerRow* row = HandlerOf(command); row && row->rightClick)
        b.onRightClick = [this, handler = row->rightClick](POINT p) { (this->*handler)(p); };
      buttons.push_back(std::move(b));
    }
    return buttons;
  };
  leftToolBar_.Create(hwnd_, kLeftToolBarId, kLeftFirstCommand, fromTable(kLeftToolBarCommands), dpi_,
                      LNormList_.get(), LDisaList_.get(), LOverList_.get());
  rightToolBar_.Create(hwnd_, kRightToolBarId, kRightFirstCommand, fromTable(kRightToolBarCommands), dpi_,
                       RNormList_.get(), nullptr, ROverList_.get());
}

void MainForm::FormatBtClick() { PopupBelow(*FormatPopup_, rightToolBar_, rightToolBar_.Button(C::FormatBt)); }

void MainForm::UtilitiesBtClick() { PopupBelow(*UtilsPopup_, rightToolBar_, rightToolBar_.Button(C::UtilitiesBt)); }

void MainForm::ConfigBtClick() { PopupBelow(*ConfigPopup_, rightToolBar_, rightToolBar_.Button(C::ConfigBt)); }

void MainForm::ClipboardPopupAt(POINT screenPoint) { ClipboardPopup_->Popup(hwnd_, screenPoint); }

void MainForm::RecentFilesPopupAt(POINT screenPoint) {
  if (recentFilesOnOpenBt_) RecentFilesPopup_->Popup(hwnd_, screenPoint);
}

namespace {

void AddRows(MainForm& form, PopupMenu& menu, std::initializer_list<MenuRow> rows) {
  for (const MenuRow& row : rows) {
    if (!row.command) {
      menu.AddSeparator();
      continue;
    }
    MenuItem item;
    item.command = row.command;
    item.caption = ToWide(RowOf(*row.command).caption);
    item.radio = row.radio;
    item.onClick = [&form, command = *row.command](MenuItem&) { form.Perform(command); };
    menu.Add(std::move(item));
  }
}

}  // namespace

void MainForm::DrawMenu(PopupMenu& menu) {
  for (auto& item : menu.Items()) {
    if (item->command) {
      const CommandState& state = Shown(*item->command);
      item->enabled = state.enabled;
      item->checked = state.checked;
      item->visible = state.visible;
    }
    if (item->submenu) DrawMenu(*item->submenu);
  }
}

void MainForm::BuildMenus() {
  auto make = [this] {
    menus_.push_back(std::make_unique<PopupMenu>());
    return menus_.back().get();
  };
  FormatPopup_ = make();
  ConfigPopup_ = make();
  UtilsPopup_ = make();
  ClipboardPopup_ = make();
  RecentFilesPopup_ = make();
  MemoPopup_ = make();
  BuildFormatMenu();
  BuildConfigMenu();
  BuildUtilsMenu();
  BuildSmallMenus();
  memo_.onContextMenu = [this](POINT p) { MemoPopup_->Popup(hwnd_, p); };
  memo_.onDblClick = [this] { MemoDblClick(); };
  memo_.onMouseDown = [this](unsigned shift) { MemoMouseDown(shift); };
  memo_.onMouseUp = [this](unsigned shift) { MemoMouseUp(shift); };
  memo_.onKeyDown = [this](WORD& key, unsigned shift) { MemoKeyDown(key, shift); };
  memo_.onKeyUp = [this](WORD& key, unsigned shift) { MemoKeyUp(key, shift); };
  memo_.OnChangeClipBrd = [this] { MemoChangeClipBrd(); };
  FormatPopup_->onPopup = [this] { FormatPopupPopup(); };
  UtilsPopup_->onPopup = [this] { UtilsPopupPopup(); };
  for (PopupMenu* menu : {ConfigPopup_, MemoPopup_}) {
    menu->onPopup = [this, menu] {
      RefreshCommands();
      DrawMenu(*menu);
    };
  }
  ClipboardPopup_->onPopup = [this] { ClipboardPopupPopup(); };
  ConfigPopup_->onPopup = [this] { ConfigPopupPopup(); };
  RecentFilesPopup_->onPopup = [this] { RecentFilesPopupPopup(); };
}

void MainForm::BuildFormatMenu() {
  AddRows(*this, *FormatPopup_,
          {
              Radio(C::FmtWindows), Radio(C::FmtUnix), Radio(C::FmtMacintosh), kSeparator,
              Radio(C::EncAscii), Radio(C::EncUtf8), Radio(C::EncUtf16Le), Radio(C::EncUtf16Be),
              Radio(C::EncUtf32Le), {C::EncUseBom}, kSeparator,
              {C::FmtOem}, kSeparator,
              Radio(C::FmtUseTab), Radio(C::FmtUseSpc), kSeparator,
          });
  CharacterSetPopup_ = &FormatPopup_->AddSubmenu(L"Character set");
  for (std::size_t index = 0; index < kCharacterSets.size(); ++index) {
    MenuItem item;
    item.caption = ToWide(kCharacterSets[index].caption);
    item.radio = true;
    item.isDefault = index == kDefaultCharacterSet;
    item.tag = kCharacterSets[index].code;
    item.onClick = [this, index](MenuItem&) { CharSetClick(index); };
    CharacterSetPopup_->Add(std::move(item));
  }
  CharacterSetPopup_->onPopup = [this] {
    auto& items = CharacterSetPopup_->Items();
    for (std::size_t index = 0; index < items.size(); ++index) items[index]->checked = index == charsetItem_;
  };
  FormatPopup_->AddSeparator();
}

void MainForm::BuildConfigMenu() {
  AddRows(*this, *ConfigPopup_,
          {
              {C::CoInstallSendto}, {C::CoInstallDesktop}, {C::CoInstallStartmenu}, {C::CoAssociateicon},
              {C::CoAssociateappl}, kSeparator,
              {C::CoRememberlastdirectory}, {C::CoRememberrecentlyfiles}, {C::CoRecoverunsaved}, {C::CoSettablength},
              {C::CoSetmulticlpdepth}, {C::CoChangetextareacolor}, kSeparator,
              {C::CoHotkeyshelp},
          });
}

void MainForm::BuildUtilsMenu() {
  AddRows(*this, UtilsPopup_->AddSubmenu(L"Filters"),
          {
              {C::UtlTrimLeft}, {C::UtlTrimRight}, {C::UtlClearBlank}, {C::UtlUpperCase}, {C::UtlLowerCase},
              {C::UtlNameCase}, {C::UtlTextFormatter}, {C::UtlHtmlToPlain}, {C::UtlConvertTab2Spc},
              {C::UtlConvertSpc2Tab}, {C::UtlSortlines},
          });
  PopupMenu& coders = UtilsPopup_->AddSubmenu(L"Encoders / Decoders");
  AddRows(*this, coders, {{C::UtlUTF8encode}, {C::UtlUTF8decode}});
  AddRows(*this, coders.AddSubmenu(L"Base64"),
          {{C::UtlEncodeB64fromfile}, {C::UtlEncodeB64fromkelp}, {C::UtlDecodeB64tofile}, {C::UtlDecodeB64tokelp}});
  AddRows(*this, coders, {{C::UtlEncodeURLformat}, {C::UtlDecodeURLformat}});
  AddRows(*this, *UtilsPopup_,
          {
              kSeparator, {C::UtlClearclipboard}, kSeparator,
              {C::UtlDeletefile}, {C::UtlWipefile}, {C::UtlRenamefile},
          });
}

void MainForm::UtilsPopupPopup() {
  RefreshCommands();
  DrawMenu(*UtilsPopup_);
}

void MainForm::BuildSmallMenus() {
  MenuItem title;
  title.caption = L"       Clipboard content                      ";
  title.isDefault = true;
  ClipboardPopup_->Add(std::move(title));
  ClipboardPopup_->AddSeparator();

  MenuItem header;
  header.caption = L"       Recent files                           ";
  header.isDefault = true;
  RecentFilesPopup_->Add(std::move(header));
  RecentFilesPopup_->AddSeparator();

  AddRows(*this, *MemoPopup_, {{C::CutBt}, {C::CopyBt}, {C::PasteBt}, {C::DeleteBt}, {C::MPopSelectAllBt}});
  DrawMenu(*MemoPopup_);
}

}  // namespace kelp
