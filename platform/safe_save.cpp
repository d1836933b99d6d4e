#include "platform/safe_save.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/handles.h"
#include "platform/support.h"

namespace kelp {
namespace {

constexpr DWORD kWriteChunk = 1u << 20;
// What a replaced file hands on to its successor; read-only is cleared before a save.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::wstring FullPathOf(const std::wstring& path) {
  DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::vector<wchar_t> buffer(size);
  DWORD length = ::GetFullPathNameW(path.c_str(), size, buffer.data(), nullptr);
  if (length == 0 || length >= size) return {};
  return std::wstring(buffer.data(), length);
}

// A new, empty, uniquely named file in the target's folder, so that the final
// rename stays on one volume.
std::wstring CreateTemporaryBeside(const std::wstring& target) {
  std::wstring folder = ExtractFileDir(target);
  if (folder.empty()) return {};
  std::vector<wchar_t> name(folder.size() + MAX_PATH + 1);
  if (::GetTempFileNameW(folder.c_str(), L"~kl", 0, name.data()) == 0) return {};
  return name.data();
}

bool WriteAndFlush(const std::wstring& temporary, std::string_view bytes, const FileWriter& write) {
  FileHandle file(
      ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  if (!write(file.get(), bytes) || !::FlushFileBuffers(file.get())) return false;
  return ::CloseHandle(file.release()) != FALSE;
}

// A target another program holds open without sharing, or a folder, is
// refused before anything is written: a replace would fail on it anyway, and
// some systems leave a stray file behind when it does.
bool CanReplace(const std::wstring& target, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
  FileHandle probe(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(probe);
}

bool MoveIntoPlace(const std::wstring& temporary, const std::wstring& target, std::optional<DWORD> targetAttributes) {
  if (!targetAttributes)
    return ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
  // The system's replace keeps them too, but not every implementation does.
  const DWORD kept = *targetAttributes & kKeptAttributes;
  ::SetFileAttributesW(temporary.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
  if (::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
    return true;
  // The target has already been moved aside and the new content still sits
  // under its temporary name: finishing the move is the only way to keep it.
  if (::GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
    return ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
           FALSE;
  return false;
}

}  // namespace

bool WriteWholeFile(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kWriteChunk));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool SaveFileSafely(const std::wstring& path, std::string_view bytes, const FileWriter& write) {
  const std::wstring target = FullPathOf(path);
  if (target.empty()) return false;
  std::optional<DWORD> targetAttributes;
  if (const DWORD attributes = ::GetFileAttributesW(target.c_str()); attributes != INVALID_FILE_ATTRIBUTES) {
    if (!CanReplace(target, attributes)) return false;
    targetAttributes = attributes;
  }
  const std::wstring temporary = CreateTemporaryBeside(target);
  if (temporary.empty()) return false;
  if (WriteAndFlush(temporary, bytes, write) && MoveIntoPlace(temporary, target, targetAttributes)) return true;
  ::DeleteFileW(temporary.c_str());
  return false;
}

}  // namespace kelp
