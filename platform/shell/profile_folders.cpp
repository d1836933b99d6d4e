/*
 * Builds profile paths in steps: the system resolves a CSIDL to a folder, then each sub-folder is
 * appended, checked and, when missing, created before the next. Paths are passed on with a
 * trailing backslash, so the next name can be appended directly.
 */
#include "platform/shell/profile_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "core/about/scrambled_store.h"
#include "platform/text/system_code_page.h"

namespace kelp {
namespace {

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Appends a folder and a backslash, creating the folder when it is missing.
bool AppendFolder(std::wstring& path, const std::wstring& folder) {
  path += folder;
  if (path.empty() || path.back() != L'\\') path += L'\\';
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  // The failure value has all its bits set, the directory bit too, so it is ruled out before
  // IsFolder.
  if (attributes != INVALID_FILE_ATTRIBUTES) return IsFolder(attributes);
  return ::CreateDirectoryW(path.c_str(), nullptr) != 0;
}

}  // namespace

std::wstring GetSpecialFolderPath(int csidl) {
  wchar_t buffer[MAX_PATH + 1] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
  std::wstring path(buffer);
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path;
}

std::wstring GetSettingsFolder(int csidl, const std::wstring& name) {
  std::wstring path = GetSpecialFolderPath(csidl);
  if (path.empty()) return {};
  std::u16string maker = DecodeConstantText(ScrambledRole::MakerFolderName, SystemCodePage());
  // CreateDirectoryW makes one level only, so the maker's folder must exist before `name` goes
  // under it.
  if (!AppendFolder(path, std::wstring(maker.begin(), maker.end())) || !AppendFolder(path, name)) return {};
  return path;
}

}  // namespace kelp
