/*
 * Starts other programs for the tool buttons, using the document's name, text and selection where
 * they matter. Each handler first lets the application process its messages, then reads what it
 * needs and builds a start request. All requests go out through the shared startProgram_, the
 * browser's by way of OpenInBrowser.
 */
#include "app/shell/launchers.h"

#include "app/application.h"
#include "core/launch/browser_launch.h"
#include "core/launch/explorer_target.h"
#include "core/launch/mail_address.h"
#include "platform/files/file_paths.h"
#include "platform/shell/shortcuts.h"
#include "platform/text/text_convert.h"

namespace kelp {

void Launchers::OpenKelpBtClick() {
  Application::Instance().ProcessMessages();
  const std::wstring program = ProgramFilePath();
  startProgram_({.owner = window_.window(), .file = program, .parameters = L"/r", .folder = ExtractFileDir(program)});
}

void Launchers::OpenCalcBtClick() {
  Application::Instance().ProcessMessages();
  const std::wstring calculator = FindInSystemFolders(L"calc.exe");
  // An empty path means the calculator was not found, and the click then does nothing.
  if (calculator.empty()) return;
  startProgram_({.owner = window_.window(), .file = calculator, .folder = ExtractFileDir(calculator)});
}

void Launchers::SendMailBtClick() {
  Application::Instance().ProcessMessages();
  const TMemoEx& memo = window_.memo;
  const std::wstring selection = memo.SelLength() > 0 ? memo.SelText() : std::wstring();
  // The finished mail address takes the place of a file name.
  startProgram_({.owner = window_.window(),
                 .file = ToWide(BuildMailAddress(ToU16(fileName_()), ToU16(selection), memo.TextU16()))});
}

void Launchers::OpenBrowserBtClick() {
  Application::Instance().ProcessMessages();
  const TMemoEx& memo = window_.memo;
  const std::u16string address = memo.SelLength() > 0 ? BrowserAddress(memo.SelTextU16()) : u"";
  // With nothing selected the address is empty, but the browser request is still made.
  OpenInBrowser(ToWide(address), startProgram_);
}

void Launchers::OpenExplorerBtClick() {
  Application::Instance().ProcessMessages();
  const TMemoEx& memo = window_.memo;
  ProgramStart start{.owner = window_.window(), .file = FindInSystemFolders(L"explorer.exe")};
  const std::u16string folder = memo.SelLength() > 0 ? SelectedFolder(memo.SelTextU16()) : u"";
  // The selection counts only if it yields a folder that exists; otherwise the explorer opens with
  // its default arguments.
  if (!folder.empty() && FolderExists(ToWide(folder))) {
    // One argument, so that a folder with spaces is not several.
    start.parameters = ToWide(QuoteArgument(folder));
  } else {
    start.parameters = L"/e";
    // The variables stay unexpanded here; together they form a path such as C: followed by
    // \Users\name.
    start.folder = L"%HOMEDRIVE%%HOMEPATH%";
  }
  if (!start.file.empty()) startProgram_(start);
}

}  // namespace kelp
