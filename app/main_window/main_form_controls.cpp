// The main window's tool bars and pop-up menus, built from tables of commands,
// and the table of the commands' handlers.
#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <stdexcept>

#include "app/main_window/control_ids.h"
#include "app/main_window/main_form.h"
#include "app/widgets/picture_strip.h"
#include "platform/text/text_convert.h"
#include "resources/picture_ids.h"

namespace kelp {
namespace {

using C = Command;

// A command's handlers, run on the window that owns the command's control.
using ClickHandler = void (*)(MainForm&);
using ChooseHandler = void (*)(MainForm&, Command);  // a handler shared by the items of a group
using RightClickHandler = void (*)(MainForm&, POINT);

template <auto method>
void Click(MainForm& form) {
  (form.*method)();
}
// A command whose handler belongs to one of the window's parts.
template <auto part, auto method>
void Click(MainForm& form) {
  ((form.*part)().*method)();
}
template <auto part, auto method>
void Choose(MainForm& form, Command command) {
  ((form.*part)().*method)(command);
}
template <auto method>
void RightClick(MainForm& form, POINT point) {
  (form.*method)(point);
}

// One row per command, in the enum's order.
struct HandlerRow {
  Command command;
  ClickHandler click = nullptr;
  ChooseHandler choose = nullptr;
  RightClickHandler rightClick = nullptr;
};

constexpr HandlerRow kHandlers[] = {
    {C::NewBt, Click<&MainForm::Doc, &Document::NewBtClick>},
    {C::OpenBt, Click<&MainForm::Doc, &Document::OpenBtClick>, nullptr, RightClick<&MainForm::RecentFilesPopupAt>},
    {C::SaveBt, Click<&MainForm::Doc, &Document::SaveBtClick>},
    {C::SaveAsBt, Click<&MainForm::Doc, &Document::SaveAsBtClick>},
    {C::PrintBt, Click<&MainForm::Printer, &DocumentPrinter::PrintBtClick>},
    {C::CutBt, Click<&MainForm::Edit, &EditCommands::CutBtClick>},
    {C::CopyBt, Click<&MainForm::Edit, &EditCommands::CopyBtClick>},
    {C::PasteBt, Click<&MainForm::Edit, &EditCommands::PasteBtClick>, nullptr, RightClick<&MainForm::ClipboardPopupAt>},
    {C::DeleteBt, Click<&MainForm::Edit, &EditCommands::DeleteBtClick>},
    {C::SearchBt, Click<&MainForm::Search, &SearchSession::SearchBtClick>},
    {C::SearchAgainBt, Click<&MainForm::Search, &SearchSession::SearchAgainBtClick>},
    {C::ReplaceBt, Click<&MainForm::Search, &SearchSession::ReplaceBtClick>},
    {C::AboutBt, Click<&MainForm::AboutBtClick>},
    {C::WrapBt, Click<&MainForm::WrapBtClick>},
    {C::AutocopyBt, Click<&MainForm::Edit, &EditCommands::AutocopyBtClick>},
    {C::MultiClpBt, Click<&MainForm::Edit, &EditCommands::MultiClpBtClick>, nullptr, RightClick<&MainForm::ClipboardPopupAt>},
    {C::FontBt, Click<&MainForm::FontBtClick>},
    {C::FormatBt, Click<&MainForm::FormatBtClick>},
    {C::UtilitiesBt, Click<&MainForm::UtilitiesBtClick>},
    {C::OntopBt, Click<&MainForm::OntopBtClick>},
    {C::OpenKelpBt, Click<&MainForm::Launch, &Launchers::OpenKelpBtClick>},
    {C::OpenCalcBt, Click<&MainForm::Launch, &Launchers::OpenCalcBtClick>},
    {C::SendMailBt, Click<&MainForm::Launch, &Launchers::SendMailBtClick>},
    {C::OpenBrowserBt, Click<&MainForm::Launch, &Launchers::OpenBrowserBtClick>},
    {C::OpenExplorerBt, Click<&MainForm::Launch, &Launchers::OpenExplorerBtClick>},
    {C::ConfigBt, Click<&MainForm::ConfigBtClick>},
    {C::MPopSelectAllBt, Click<&MainForm::Edit, &EditCommands::MPopSelectAllBtClick>},
    {C::FmtWindows, nullptr, Choose<&MainForm::Doc, &Document::FormatTextClick>},
    {C::FmtUnix, nullptr, Choose<&MainForm::Doc, &Document::FormatTextClick>},
    {C::FmtMacintosh, nullptr, Choose<&MainForm::Doc, &Document::FormatTextClick>},
    {C::EncAscii, nullptr, Choose<&MainForm::Doc, &Document::EncClick>},
    {C::EncUtf8, nullptr, Choose<&MainForm::Doc, &Document::EncClick>},
    {C::EncUtf16Le, nullptr, Choose<&MainForm::Doc, &Document::EncClick>},
    {C::EncUtf16Be, nullptr, Choose<&MainForm::Doc, &Document::EncClick>},
    {C::EncUtf32Le, nullptr, Choose<&MainForm::Doc, &Document::EncClick>},
    {C::EncUseBom, Click<&MainForm::Doc, &Document::EncUseBomClick>},
    {C::FmtOem, Click<&MainForm::Doc, &Document::FmtOemClick>},
    {C::FmtUseTab, Click<&MainForm::Doc, &Document::FmtUseTabClick>},
    {C::FmtUseSpc, Click<&MainForm::Doc, &Document::FmtUseSpcClick>},
    {C::CoInstallSendto, Click<&MainForm::Shell, &ShellOptions::CoInstallSendtoClick>},
    {C::CoInstallDesktop, Click<&MainForm::Shell, &ShellOptions::CoInstallDesktopClick>},
    {C::CoInstallStartmenu, Click<&MainForm::Shell, &ShellOptions::CoInstallStartmenuClick>},
    {C::CoAssociateicon, Click<&MainForm::Shell, &ShellOptions::CoAssociateiconClick>},
    {C::CoAssociateappl, Click<&MainForm::Shell, &ShellOptions::CoAssociateapplClick>},
    {C::CoRememberlastdirectory, Click<&MainForm::Doc, &Document::CoRememberlastdirectoryClick>},
    {C::CoRememberrecentlyfiles, Click<&MainForm::Doc, &Document::CoRememberrecentlyfilesClick>},
    {C::CoRecoverunsaved, Click<&MainForm::CoRecoverunsavedClick>},
    {C::CoSettablength, Click<&MainForm::Prefs, &Preferences::CoSettablengthClick>},
    {C::CoSetmulticlpdepth, Click<&MainForm::Prefs, &Preferences::CoSetmulticlpdepthClick>},
    {C::CoChangetextareacolor, Click<&MainForm::Prefs, &Preferences::CoChangetextareacolorClick>},
    {C::CoHotkeyshelp, Click<&MainForm::CoHotkeyshelpClick>},
    {C::UtlTrimLeft, Click<&MainForm::Tools, &ToolRunner::UtlTrimLeftClick>},
    {C::UtlTrimRight, Click<&MainForm::Tools, &ToolRunner::UtlTrimRightClick>},
    {C::UtlClearBlank, Click<&MainForm::Tools, &ToolRunner::UtlClearBlankClick>},
    {C::UtlUpperCase, Click<&MainForm::Tools, &ToolRunner::UtlUpperCaseClick>},
    {C::UtlLowerCase, Click<&MainForm::Tools, &ToolRunner::UtlLowerCaseClick>},
    {C::UtlNameCase, Click<&MainForm::Tools, &ToolRunner::UtlNameCaseClick>},
    {C::UtlTextFormatter, Click<&MainForm::Tools, &ToolRunner::UtlTextFormatterClick>},
    {C::UtlHtmlToPlain, Click<&MainForm::Tools, &ToolRunner::UtlHtmlToPlainClick>},
    {C::UtlConvertTab2Spc, Click<&MainForm::Tools, &ToolRunner::UtlConvertTab2SpcClick>},
    {C::UtlConvertSpc2Tab, Click<&MainForm::Tools, &ToolRunner::UtlConvertSpc2TabClick>},
    {C::UtlSortlines, Click<&MainForm::Tools, &ToolRunner::UtlSortlinesClick>},
    {C::UtlUTF8encode, Click<&MainForm::Tools, &ToolRunner::UtlUTF8encodeClick>},
    {C::UtlUTF8decode, Click<&MainForm::Tools, &ToolRunner::UtlUTF8decodeClick>},
    {C::UtlEncodeB64fromfile, Click<&MainForm::Base64, &Base64Files::UtlEncodeB64fromfileClick>},
    {C::UtlEncodeB64fromkelp, Click<&MainForm::Tools, &ToolRunner::UtlEncodeB64fromkelpClick>},
    {C::UtlDecodeB64tofile, Click<&MainForm::Base64, &Base64Files::UtlDecodeB64tofileClick>},
    {C::UtlDecodeB64tokelp, Click<&MainForm::Tools, &ToolRunner::UtlDecodeB64tokelpClick>},
    {C::UtlEncodeURLformat, Click<&MainForm::Tools, &ToolRunner::UtlEncodeURLformatClick>},
    {C::UtlDecodeURLformat, Click<&MainForm::Tools, &ToolRunner::UtlDecodeURLformatClick>},
    {C::UtlClearclipboard, Click<&MainForm::Edit, &EditCommands::UtlClearclipboardClick>},
    {C::UtlDeletefile, Click<&MainForm::Doc, &Document::UtlDeletefileClick>},
    {C::UtlWipefile, Click<&MainForm::Doc, &Document::UtlWipefileClick>},
    {C::UtlRenamefile, Click<&MainForm::Doc, &Document::UtlRenamefileClick>},
};

static_assert(std::size(kHandlers) == kCommandCount, "one handler row per command");

constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < std::size(kHandlers); ++i)
    if (IndexOf(kHandlers[i].command) != i) return false;
  return true;
}
static_assert(InEnumOrder(), "rows in the enum's order, so that a command finds its handler by index");

const HandlerRow& HandlerOf(Command command) { return kHandlers[IndexOf(command)]; }

// A menu's layout: commands in order; a row without a command is a separator.
struct MenuRow {
  std::optional<Command> command;
  bool radio = false;
};
constexpr MenuRow kSeparator{};
constexpr MenuRow Radio(Command command) { return {command, true}; }


}  // namespace

void MainForm::Perform(Command command) {
  const HandlerRow& row = HandlerOf(command);
  if (row.click) row.click(*this);
  if (row.choose) row.choose(*this, command);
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
      if (const RightClickHandler handler = HandlerOf(command).rightClick)
        b.onRightClick = [this, handler](POINT p) { handler(*this, p); };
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
  if (document_.RecentFilesOnOpenBt()) RecentFilesPopup_->Popup(hwnd_, screenPoint);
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
  memo_.onDblClick = [this] { edit_.MemoDblClick(); };
  memo_.onMouseDown = [this](unsigned shift) { edit_.MemoMouseDown(shift); };
  memo_.onMouseUp = [this](unsigned shift) { edit_.MemoMouseUp(shift); };
  memo_.onKeyDown = [this](WORD& key, unsigned shift) { edit_.MemoKeyDown(key, shift); };
  memo_.onKeyUp = [this](WORD& key, unsigned shift) { edit_.MemoKeyUp(key, shift); };
  clipboard_.OnChangeClipBrd = [this] { MemoChangeClipBrd(); };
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

// The shell options are the system's: read back each time the menu opens.
void MainForm::ConfigPopupPopup() {
  shell_.ReadFromSystem();
  RefreshCommands();
  DrawMenu(*ConfigPopup_);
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
