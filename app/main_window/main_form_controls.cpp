// The main window's tool bars, built from tables of commands, the wiring of
// its pop-up menus (command_menus.h), and the table of the commands' handlers.
#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <stdexcept>

#include "app/main_window/control_ids.h"
#include "app/main_window/main_form.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

using C = Command;

// A command's handlers, run on the window that owns the command's control.
using ClickHandler = void (*)(MainForm&);
using ChooseHandler = void (*)(MainForm&, Command);  // a handler shared by the items of a group
using RightClickHandler = void (*)(MainForm&, POINT);

// Makes a plain function out of a member function named at compile time, so that its address fits
// a ClickHandler in the constant table. With two arguments the first fetches the part:
// Click<&MainForm::Doc, &Document::NewBtClick> runs form.Doc().NewBtClick(). These templates stand
// outside the class, so whatever a row names must be public in MainForm or in the part.
template <auto method>
void Click(MainForm& form) {
  (form.*method)();
}
// A command whose handler belongs to one of the window's parts.
template <auto part, auto method>
void Click(MainForm& form) {
  ((form.*part)().*method)();
}
// Hands the command on, so that one method can tell the items of its group apart: FormatTextClick
// serves FmtWindows, FmtUnix and FmtMacintosh and learns from the argument which was chosen.
template <auto part, auto method>
void Choose(MainForm& form, Command command) {
  ((form.*part)().*method)(command);
}
// Has no variant for parts: the right-click handlers are methods of the form itself, taking the
// point at which their menu opens.
template <auto method>
void RightClick(MainForm& form, POINT point) {
  (form.*method)(point);
}

// One row per command, in the enum's order.
struct HandlerRow {
  // Not used to find the row, which goes by position; it lets InEnumOrder check that the position
  // is right.
  Command command;
  // Null in the rows of a group, which fill in `choose` instead; a row has one of the two.
  ClickHandler click = nullptr;
  ChooseHandler choose = nullptr;
  // Null for a command whose button has no menu of its own on a right click; ButtonOf then sets no
  // handler.
  RightClickHandler rightClick = nullptr;
};

// A new command needs its row at the same place as its entry in the enum, or the assertions below
// stop the build. A row with a right click but no group handler writes nullptr for `choose`,
// because the fields are filled by position.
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
    {C::AboutBt, Click<&MainForm::Help, &HelpWindows::AboutBtClick>},
    {C::WrapBt, Click<&MainForm::View, &ViewOptions::WrapBtClick>},
    {C::AutocopyBt, Click<&MainForm::Edit, &EditCommands::AutocopyBtClick>},
    {C::MultiClpBt, Click<&MainForm::Edit, &EditCommands::MultiClpBtClick>, nullptr,
     RightClick<&MainForm::ClipboardPopupAt>},
    {C::FontBt, Click<&MainForm::View, &ViewOptions::FontBtClick>},
    {C::FormatBt, Click<&MainForm::FormatBtClick>},
    {C::UtilitiesBt, Click<&MainForm::UtilitiesBtClick>},
    {C::OntopBt, Click<&MainForm::View, &ViewOptions::OntopBtClick>},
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
    {C::CoHotkeyshelp, Click<&MainForm::Help, &HelpWindows::CoHotkeyshelpClick>},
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

// Checks the number of rows alone; two rows exchanged, or one doubled in place of another, would
// pass here and are caught by the order check.
static_assert(std::size(kHandlers) == kCommandCount, "one handler row per command");

// Runs at compile time. NewBt, OpenBt and SaveBt have the indexes 0, 1 and 2; with the last two
// rows exchanged, i = 1 would meet SaveBt, whose index is 2, and the result would be false.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < std::size(kHandlers); ++i)
    if (IndexOf(kHandlers[i].command) != i) return false;
  return true;
}
static_assert(InEnumOrder(), "rows in the enum's order, so that a command finds its handler by index");

// A direct lookup without a search or a range test: the command must be one of the enum's real
// entries. The reference stays good for the whole run, as the table is static.
const HandlerRow& HandlerOf(Command command) { return kHandlers[IndexOf(command)]; }

// A command's tool button as the window shows the command now.
ToolButton ButtonOf(MainForm& form, Command command) {
  // Reads the shown state, not a fresh one, so shown_ must be filled before a button is built.
  const CommandState& state = form.Shown(command);
  ToolButton button;
  button.command = command;
  button.picture = state.picture;
  button.hint = ToWide(state.hint);
  button.enabled = state.enabled;
  button.pressed = state.pressed;
  // Goes through Perform instead of keeping the handler, so a click and a call from code take the
  // same path. The form is captured by reference; it owns the tool bars and cannot be copied, so
  // it stays in place behind them.
  button.onClick = [&form, command] { form.Perform(command); };
  if (const RightClickHandler handler = HandlerOf(command).rightClick)
    button.onRightClick = [&form, handler](POINT p) { handler(form, p); };
  return button;
}



}  // namespace

// Does not look at the command's state: a handler that must not run while its command is disabled
// has to test that itself. For FmtUnix `click` is null and `choose` gets the command; for SaveBt
// it is the other way round.
void MainForm::Perform(Command command) {
  const HandlerRow& row = HandlerOf(command);
  if (row.click) row.click(*this);
  if (row.choose) row.choose(*this, command);
}

void MainForm::BuildToolBars() {
  // Has to come before Create, whose callback builds the buttons from shown_ through ButtonOf.
  shown_ = StatesOf(Context());
  toolBars_.Create(hwnd_, dpi_, [this](Command command) { return ButtonOf(*this, command); });
}

// The command names the button under which the menu opens, and the main window is the menu's
// owner; the two methods below work alike.
void MainForm::FormatBtClick() { toolBars_.PopupBelow(menus_.FormatPopup(), C::FormatBt, hwnd_); }

void MainForm::UtilitiesBtClick() { toolBars_.PopupBelow(menus_.UtilsPopup(), C::UtilitiesBt, hwnd_); }

void MainForm::ConfigBtClick() { toolBars_.PopupBelow(menus_.ConfigPopup(), C::ConfigBt, hwnd_); }

// Serves the right click on both PasteBt and MultiClpBt, so the two buttons open the same menu.
void MainForm::ClipboardPopupAt(POINT screenPoint) { menus_.ClipboardPopup().Popup(hwnd_, screenPoint); }

void MainForm::RecentFilesPopupAt(POINT screenPoint) {
  // Without recent files offered on the Open button, a right click there does nothing.
  if (document_.RecentFilesOnOpenBt()) menus_.RecentFilesPopup().Popup(hwnd_, screenPoint);
}

void MainForm::BuildMenus() {
  // The menus are built before the lines below fetch them to set their onPopup.
  menus_.Build();
  // The callbacks from here on capture this form, which stays valid for them because the editor,
  // the clipboard watcher and the menus are its own members.
  memo_.onContextMenu = [this](POINT p) { menus_.MemoPopup().Popup(hwnd_, p); };
  memo_.onDblClick = [this] { edit_.MemoDblClick(); };
  memo_.onMouseDown = [this](unsigned shift) { edit_.MemoMouseDown(shift); };
  memo_.onMouseUp = [this](unsigned shift) { edit_.MemoMouseUp(shift); };
  // The key is passed by reference all the way, so a change made by the handler reaches the
  // editor's caller.
  memo_.onKeyDown = [this](WORD& key, unsigned shift) { edit_.MemoKeyDown(key, shift); };
  memo_.onKeyUp = [this](WORD& key, unsigned shift) { edit_.MemoKeyUp(key, shift); };
  // A change of the clipboard ends in RefreshCommands, which keeps Paste in step with what can be
  // pasted.
  clipboard_.OnChangeClipBrd = [this] { MemoChangeClipBrd(); };
  // Filled when it opens, not here, because the clipboard and the history change between openings;
  // the recent files are handled the same way.
  menus_.ClipboardPopup().onPopup = [this] { edit_.ClipboardPopupPopup(menus_.ClipboardPopup()); };
  menus_.ConfigPopup().onPopup = [this] { ConfigPopupPopup(); };
  menus_.RecentFilesPopup().onPopup = [this] { document_.RecentFilesPopupPopup(menus_.RecentFilesPopup()); };
}

// The shell options are the system's: read back each time the menu opens.
void MainForm::ConfigPopupPopup() {
  // The order matters: the system's values are read first, RefreshCommands then computes the
  // states from them, and DrawMenu draws those states. Drawing earlier would show the menu as it
  // was before this opening.
  shell_.ReadFromSystem();
  RefreshCommands();
  menus_.DrawMenu(menus_.ConfigPopup());
}

}  // namespace kelp
