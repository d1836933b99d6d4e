/*
 * Writes and reads shortcut files through the shell's COM link object. CreateShellLink returns one
 * object under two interfaces: IShellLinkW carries the fields and IPersistFile saves or loads
 * them, so writing sets the fields before Save and reading calls Load before the getters. A ComUse
 * must be alive for as long as those interfaces are held.
 */
#include "platform/shell/shortcuts.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "platform/files/file_paths.h"
#include "platform/handles.h"

namespace kelp {
namespace {

// COM for the length of one call, on a thread that may or may not have it already.
class ComUse {
 public:
  // S_FALSE, for a thread that already has COM, is a success too and needs its own CoUninitialize.
  // A failure, as when the thread already uses the other threading mode, must not be balanced; COM
  // is usable there all the same.
  ComUse() : initialized_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComUse() {
    if (initialized_) ::CoUninitialize();
  }
  ComUse(const ComUse&) = delete;
  ComUse& operator=(const ComUse&) = delete;

 private:
  bool initialized_;
};

struct ShellLink {
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;
};

// Either both pointers are set or both are empty.
ShellLink CreateShellLink() {
  ShellLink shell;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                shell.link.put_void())) ||
      FAILED(shell.link->QueryInterface(IID_IPersistFile, shell.file.put_void())))
    return {};
  return shell;
}

}  // namespace

bool FolderExists(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void CreateShortcut(const std::wstring& workingFolder, const std::wstring& target, const std::wstring& arguments,
                    const std::wstring& linkFile, const std::wstring& description, const std::wstring& iconFile,
                    int iconIndex) {
  const std::wstring folder = ExtractFileDir(linkFile);
  {
    // Declared before the link, so destroyed after it: the interfaces go before COM does.
    ComUse com;
    ShellLink shell = CreateShellLink();
    if (shell.link && shell.file) {
      shell.link->SetArguments(arguments.c_str());
      shell.link->SetPath(target.c_str());
      shell.link->SetWorkingDirectory(workingFolder.c_str());
      shell.link->SetDescription(description.c_str());
      shell.link->SetIconLocation(iconFile.c_str(), iconIndex);
      if (!folder.empty() && FolderExists(folder)) shell.file->Save(linkFile.c_str(), FALSE);
    }
  }
  ::SHChangeNotify(SHCNE_MKDIR, SHCNF_PATHW, folder.c_str(), nullptr);
}

ShortcutInfo ReadShortcut(const std::wstring& linkFile) {
  ComUse com;
  ShellLink shell = CreateShellLink();
  ShortcutInfo info;
  if (!shell.link || !shell.file || FAILED(shell.file->Load(linkFile.c_str(), STGM_READ))) return info;
  wchar_t text[INFOTIPSIZE + 1] = {};
  if (SUCCEEDED(shell.link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) info.target = text;
  // Cleared between getters, so that one which succeeds without writing cannot leave the previous
  // field's text behind.
  text[0] = 0;
  if (SUCCEEDED(shell.link->GetArguments(text, INFOTIPSIZE))) info.arguments = text;
  text[0] = 0;
  if (SUCCEEDED(shell.link->GetWorkingDirectory(text, MAX_PATH))) info.workingFolder = text;
  text[0] = 0;
  if (SUCCEEDED(shell.link->GetDescription(text, INFOTIPSIZE))) info.description = text;
  text[0] = 0;
  if (SUCCEEDED(shell.link->GetIconLocation(text, MAX_PATH, &info.iconIndex))) info.iconFile = text;
  return info;
}

std::wstring ProgramFilePath() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A length equal to the buffer size means a cut-off path; the loop then doubles the buffer,
    // 260 to 520 at first.
    if (length < path.size()) return std::wstring(path.data(), length);
    path.resize(path.size() * 2);
  }
}

}  // namespace kelp
