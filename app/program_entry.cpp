// The program: one main window, its message loop, then the end of the process.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <exception>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/dialogs/user_dialogs.h"
#include "app/main_window/main_form.h"
#include "platform/guards.h"
#include "platform/handles.h"

namespace {

std::vector<std::wstring> CommandLineArguments() {
  int count = 0;
  // The whole array is one block from the system that must be released with LocalFree, so the
  // strings are copied out before the holder goes.
  kelp::LocalMemory<wchar_t**> argv(::CommandLineToArgvW(::GetCommandLineW(), &count));
  std::vector<std::wstring> arguments;
  if (!argv) return arguments;
  // Starts at 1 because the first element is the program itself.
  for (int i = 1; i < count; ++i) arguments.emplace_back(argv.get()[i]);
  return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  // Declared outside the try block, so it outlives the form, which is destroyed when that block
  // ends, even by an exception.
  kelp::OleSession ole;
  int exitCode = 0;
  try {
    kelp::SystemDialogs dialogs;
    kelp::MainForm form(dialogs, CommandLineArguments());
    form.Create();
    form.Show(showCommand);
    exitCode = kelp::Application::Instance().Run();
  } catch (const std::exception& error) {
    std::string what = error.what();
    // Widens byte by byte, which suits ASCII messages.
    kelp::Application::ShowError(nullptr, std::wstring(what.begin(), what.end()));
    exitCode = 1;
  }
  return exitCode;
}
