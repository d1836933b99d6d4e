/*
 * Looks up the command registered for a file extension, and opens an address in the browser with
 * the one found for .htm. FindAssociatedCommand gathers names from the user's key and the classes
 * key, and GetOpenCommand turns each into a command line. OpenInBrowser has that line split into
 * program and parameters, with SystemProgramLookup answering the splitter's questions about
 * environment variables and system folders, and passes the parts to a starter, StartWithShell by
 * default. The registry is read afresh on each call.
 */
#include "platform/shell/extensioninfo.h"

#include <shellapi.h>

#include <span>

#include "core/launch/browser_launch.h"
#include "core/launch/environment_text.h"
#include "platform/files/file_reading.h"
#include "platform/shell/registry.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

constexpr wchar_t kFileExtsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";
constexpr UINT kFolderRoom = MAX_PATH;

const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

std::wstring ReadValue(HKEY root, const std::wstring& path, const std::wstring& name) {
  RegKey key = OpenRegistryKey(root, path, KEY_READ);
  return key ? ReadRegistryText(key.get(), name) : std::wstring();
}

std::wstring InFolder(UINT(WINAPI* folderOf)(LPWSTR, UINT), const std::wstring& fileName) {
  wchar_t folder[kFolderRoom + 1] = {};
  const UINT length = folderOf(folder, kFolderRoom);
  // When the room is too small, the system returns the size it needs, which is larger than
  // kFolderRoom, and the buffer holds no path.
  if (length == 0 || length > kFolderRoom) return {};
  std::wstring path(folder, length);
  if (path.back() != L'\\') path += L'\\';
  path += fileName;
  return FileExists(path) ? path : std::wstring();
}

class SystemProgramLookup final : public ProgramLookup {
 public:
  std::u16string ExpandEnvironmentText(std::u16string_view text) const override {
    // The qualifier is needed: the member of the same name hides the namespace's function here.
    return ToU16(kelp::ExpandEnvironmentText(ToWide(text)));
  }
  std::u16string FindInSystemFolders(std::u16string_view fileName) const override {
    return ToU16(kelp::FindInSystemFolders(ToWide(fileName)));
  }
};

}  // namespace

bool StartWithShell(const ProgramStart& start) {
  if (start.file.empty()) return false;
  const HINSTANCE result = ::ShellExecuteW(start.owner, L"open", start.file.c_str(), OrNull(start.parameters),
                                           OrNull(start.folder), start.show);
  // ShellExecuteW returns no real handle: a value above 32 means success, anything lower is an
  // error code.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool OpenInBrowser(const std::wstring& address) { return OpenInBrowser(address, StartWithShell); }

bool OpenInBrowser(const std::wstring& address, const ProgramStarter& start) {
  const AssociatedCommand browser = FindAssociatedCommand(L".htm");
  if (!browser.known || browser.command.empty()) return false;
  const CommandLineParts parts = SplitCommandLine(ToU16(browser.command), ToU16(address), SystemProgramLookup{});
  if (parts.program.empty()) return false;
  return start({.owner = nullptr,
                .file = ToWide(parts.program),
                .parameters = ToWide(parts.parameters),
                .folder = {},
                .show = SW_SHOW});
}

AssociatedCommand FindAssociatedCommand(const std::wstring& extension) {
  AssociatedCommand found;
  // The slots are in order of preference: the user's Application, the user's ProgID, the
  // extension's file type, its perceived type. A name whose command comes back empty leaves its
  // slot empty, so the next one gets its turn.
  std::wstring candidates[4];
  if (RegKey user = OpenRegistryKey(HKEY_CURRENT_USER, kFileExtsKey + extension, KEY_READ)) {
    // Known means only that a key for the extension was opened; the command may still be empty, so
    // callers test both.
    found.known = true;
    const std::wstring application = ReadRegistryText(user.get(), L"Application");
    const std::wstring progId = ReadRegistryText(user.get(), L"ProgID");
    if (!application.empty()) candidates[0] = GetOpenCommand(L"Applications\\" + application);
    if (!progId.empty()) candidates[1] = GetOpenCommand(progId);
  }
  if (RegKey classes = OpenRegistryKey(HKEY_CLASSES_ROOT, extension, KEY_READ)) {
    found.known = true;
    const std::wstring fileType = ReadRegistryText(classes.get(), L"");
    const std::wstring perceivedType = ReadRegistryText(classes.get(), L"PerceivedType");
    if (!fileType.empty()) candidates[2] = GetOpenCommand(fileType);
    if (!perceivedType.empty()) candidates[3] = GetOpenCommand(L"SystemFileAssociations\\" + perceivedType);
  }
  for (std::wstring& candidate : candidates) {
    if (!candidate.empty()) {
      found.command = std::move(candidate);
      break;
    }
  }
  return found;
}

std::wstring GetOpenCommand(const std::wstring& key) {
  if (!RegistryKeyExists(HKEY_CLASSES_ROOT, key)) return {};
  const std::wstring shell = key + L"\\shell";
  RegKey shellKey = OpenRegistryKey(HKEY_CLASSES_ROOT, shell, KEY_READ);
  if (!shellKey) return {};
  // The default value of the shell key names the preferred verb. Without one, open is tried before
  // opennew: for txtfile with an open subkey, the result is read from txtfile\shell\open\command.
  // A named verb that has no command gives an empty text, with no second try at open.
  std::wstring verb = ReadRegistryText(shellKey.get(), L"");
  if (verb.empty()) {
    if (RegistryKeyExists(HKEY_CLASSES_ROOT, shell + L"\\open"))
      verb = L"open";
    else if (RegistryKeyExists(HKEY_CLASSES_ROOT, shell + L"\\opennew"))
      verb = L"opennew";
    else
      return {};
  }
  return ReadValue(HKEY_CLASSES_ROOT, shell + L"\\" + verb + L"\\command", L"");
}

std::wstring FindInSystemFolders(const std::wstring& fileName) {
  // The system folder wins when both folders hold the file.
  if (std::wstring path = InFolder(::GetSystemDirectoryW, fileName); !path.empty()) return path;
  return InFolder(::GetWindowsDirectoryW, fileName);
}

std::wstring ExpandEnvironmentText(const std::wstring& text) {
  // The system call returns the length with its terminating null, 0 on failure, or the size needed
  // when the room is too small; that number goes back unchanged to the core routine. The casts
  // rely on wchar_t being 16 bits wide on Windows.
  return ToWide(kelp::ExpandEnvironmentText(ToU16(text), [](const std::u16string& source, std::span<char16_t> room) {
    return static_cast<std::size_t>(::ExpandEnvironmentStringsW(reinterpret_cast<const wchar_t*>(source.c_str()),
                                                                reinterpret_cast<wchar_t*>(room.data()),
                                                                static_cast<DWORD>(room.size())));
  }));
}

}  // namespace kelp
