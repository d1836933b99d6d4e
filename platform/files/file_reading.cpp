#include "platform/files/file_reading.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <limits>

#include "core/about/scrambled_store.h"
#include "platform/handles.h"
#include "platform/text/system_code_page.h"

namespace kelp {
namespace {

constexpr DWORD kReadChunk = 1u << 20;

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

std::size_t LastDelimiter(const std::wstring& path) { return path.find_last_of(L"\\/:"); }

FileHandle OpenDenyWrite(const std::wstring& path) {
  return FileHandle(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

// Reads up to limit bytes; stops early at the end of the file.
std::optional<ByteString> ReadOpenFile(HANDLE file, std::size_t limit) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size) || size.QuadPart < 0) return std::nullopt;
  const auto fileSize = static_cast<std::uint64_t>(size.QuadPart);
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, limit));
  // A file too large for memory (only possible in a 32-bit process) cannot be read whole.
  ByteString bytes;
  if (wanted < fileSize && wanted == std::numeric_limits<std::size_t>::max()) return std::nullopt;
  if (wanted > bytes.max_size()) return std::nullopt;
  bytes.resize(wanted);
  std::size_t done = 0;
  while (done < wanted) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wanted - done, kReadChunk));
    DWORD read = 0;
    if (!::ReadFile(file, bytes.data() + done, chunk, &read, nullptr)) return std::nullopt;
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

std::wstring GetSpecialFolderPath(int csidl) {
  wchar_t buffer[MAX_PATH + 1] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
  std::wstring path(buffer);
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path;
}

namespace {

// Appends a folder and a backslash, creating the folder when it is missing.
bool AppendFolder(std::wstring& path, const std::wstring& folder) {
  path += folder;
  if (path.empty() || path.back() != L'\\') path += L'\\';
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return IsFolder(attributes);
  return ::CreateDirectoryW(path.c_str(), nullptr) != 0;
}

}  // namespace

std::wstring GetSettingsFolder(int csidl, const std::wstring& name) {
  std::wstring path = GetSpecialFolderPath(csidl);
  if (path.empty()) return {};
  std::u16string maker = DecodeConstantText(ScrambledRole::MakerFolderName, SystemCodePage());
  if (!AppendFolder(path, std::wstring(maker.begin(), maker.end())) || !AppendFolder(path, name)) return {};
  return path;
}

std::int64_t FileSizeOf(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  FindFileHandle search(::FindFirstFileW(path.c_str(), &found));
  if (!search) return -1;
  do {
    if (!IsFolder(found.dwFileAttributes))
      return static_cast<std::int64_t>((static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
  } while (::FindNextFileW(search.get(), &found));
  return -1;
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !IsFolder(attributes);
}

std::optional<ByteString> ReadFileDenyWrite(const std::wstring& path) {
  return ReadFileHeadDenyWrite(path, std::numeric_limits<std::size_t>::max());
}

std::optional<ByteString> ReadFileHeadDenyWrite(const std::wstring& path, std::size_t maxBytes) {
  FileHandle file = OpenDenyWrite(path);
  if (!file) return std::nullopt;
  return ReadOpenFile(file.get(), maxBytes);
}

std::wstring ExtractFileName(const std::wstring& path) {
  const std::size_t delimiter = LastDelimiter(path);
  return delimiter == std::wstring::npos ? path : path.substr(delimiter + 1);
}

std::wstring ExtractFileDir(const std::wstring& path) {
  const std::size_t delimiter = LastDelimiter(path);
  return delimiter == std::wstring::npos ? std::wstring() : path.substr(0, delimiter + 1);
}

void FlushKeyboardMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
}

char16_t UserDecimalSeparator() {
  wchar_t separator[4] = {};
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4) < 2) return u'.';
  return static_cast<char16_t>(separator[0]);
}

bool ConfirmClearReadOnly(const std::wstring& path, const std::function<bool(const std::wstring& question)>& confirm) {
  if (!FileExists(path)) return true;
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return true;
  if (!confirm(L"The file \"" + ExtractFileName(path) +
               L"\" is currently Read-Only, do you want to continue by clearing this attribute?"))
    return false;
  ::SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  return true;
}

}  // namespace kelp
