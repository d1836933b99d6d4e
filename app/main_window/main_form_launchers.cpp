// The tool buttons that start other programs: another Kelp, the calculator,
// the mail program, the browser and the explorer. Whatever comes from the
// selection reaches them as one argument or one address; none of them
// reports a failure to start.
#include "app/application.h"
#include "app/main_window/main_form.h"
#include "core/launch/browser_launch.h"
#include "core/launch/explorer_target.h"
#include "core/launch/mail_address.h"
#include "platform/files/file_paths.h"
#include "platform/shell/shortcuts.h"
#include "platform/text/text_convert.h"

namespace kelp {

void MainForm::OpenKelpBtClick() {
  Application::Instance().ProcessMessages();
  const std::wstring program = ProgramFilePath();
  startProgram({.owner = hwnd_, .file = program, .parameters = L"/r", .folder = ExtractFileDir(program)});
}

void MainForm::OpenCalcBtClick() {
  Application::Instance().ProcessMessages();
  const std::wstring calculator = FindInSystemFolders(L"calc.exe");
  if (calculator.empty()) return;
  startProgram({.owner = hwnd_, .file = calculator, .folder = ExtractFileDir(calculator)});
}

void MainForm::SendMailBtClick() {
  Application::Instance().ProcessMessages();
  const std::wstring selection = memo_.SelLength() > 0 ? memo_.SelText() : std::wstring();
  startProgram({.owner = hwnd_, .file = ToWide(BuildMailAddress(ToU16(FileName_), ToU16(selection),
                                                                ToU16(memo_.Text())))});
}

void MainForm::OpenBrowserBtClick() {
  Application::Instance().ProcessMessages();
  const std::u16string address = memo_.SelLength() > 0 ? BrowserAddress(ToU16(memo_.SelText())) : u"";
  OpenInBrowser(ToWide(address), startProgram);
}

void MainForm::OpenExplorerBtClick() {
  Application::Instance().ProcessMessages();
  ProgramStart start{.owner = hwnd_, .file = FindInSystemFolders(L"explorer.exe")};
  const std::u16string folder = memo_.SelLength() > 0 ? SelectedFolder(ToU16(memo_.SelText())) : u"";
  if (!folder.empty() && FolderExists(ToWide(folder))) {
    // One argument, so that a folder with spaces is not several.
    start.parameters = ToWide(QuoteArgument(folder));
  } else {
    start.parameters = L"/e";
    start.folder = L"%HOMEDRIVE%%HOMEPATH%";
  }
  if (!start.file.empty()) startProgram(start);
}

}  // namespace kelp
