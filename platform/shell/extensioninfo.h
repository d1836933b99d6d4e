// The programs the system associates with a kind of file, read from the
// registry, and the one way the program opens a web address. Starting a
// program goes through a ProgramStarter, so that tests can record what would
// have been started instead of starting it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace kelp {

// One ShellExecuteW call with the verb "open".
struct ProgramStart {
  HWND owner = nullptr;
  std::wstring file{};
  std::wstring parameters{};  // empty for none
  std::wstring folder{};      // working folder; empty for none
  int show = SW_SHOWDEFAULT;

  friend bool operator==(const ProgramStart&, const ProgramStart&) = default;
};

// True when the start succeeded.
using ProgramStarter = std::function<bool(const ProgramStart&)>;

// The system's shell; nothing starts for an empty file.
bool StartWithShell(const ProgramStart& start);

// Starts the program that opens ".htm" files on the address, or on its start
// page when the address is empty; false when there is no such program or it
// did not start. The address is one argument whatever it holds.
bool OpenInBrowser(const std::wstring& address);
bool OpenInBrowser(const std::wstring& address, const ProgramStarter& start);

// The command line of the program that opens files with the extension
// (".htm"), and whether the registry knows the extension at all.
struct AssociatedCommand {
  std::wstring command{};
  bool known = false;
};
AssociatedCommand FindAssociatedCommand(const std::wstring& extension);

// The command line of the default verb of the key under HKEY_CLASSES_ROOT; empty when it has none.
std::wstring GetOpenCommand(const std::wstring& key);

// The file in the system folder, else in the Windows folder, else empty.
std::wstring FindInSystemFolders(const std::wstring& fileName);

// Environment variables expanded and the result trimmed; unchanged when the expansion fails.
std::wstring ExpandEnvironmentText(const std::wstring& text);

}  // namespace kelp
