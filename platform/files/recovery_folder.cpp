/*
 * Makes the recovery folder, claims copies through lock files, lists them and renames unreadable
 * ones. Names are appended straight to the folder string, so it must end in a backslash, as
 * RecoveryFolder returns it.
 */
#include "platform/files/recovery_folder.h"

#include "core/files/recovery_plan.h"
#include "platform/files/file_paths.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// Tried before an unreadable copy is left where it is.
constexpr int kSetAsideAttempts = 100;

}  // namespace

std::wstring RecoveryFolder(const std::wstring& settingsFile) {
  const std::wstring settingsFolder = ExtractFileDir(settingsFile);
  if (settingsFolder.empty()) return {};
  const std::wstring folder = settingsFolder + L"Recovery\\";
  // Only the last level is created; a folder left from an earlier run counts as success.
  if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return {};
  return folder;
}

FileHandle ClaimUnsavedCopy(const std::wstring& folder, const std::wstring& copyName) {
  const std::wstring lock = folder + ToWide(LockNameOf(ToU16(copyName)));
  // Share mode 0 makes a second claim fail while the first handle is open. OPEN_ALWAYS takes over
  // a lock file that outlived its owner, as after a power cut. The caller must keep the handle:
  // closing it deletes the lock.
  return FileHandle(::CreateFileW(lock.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
}

std::vector<CopyOnDisk> ListUnsavedCopies(const std::wstring& folder) {
  std::vector<CopyOnDisk> copies;
  WIN32_FIND_DATAW found;
  FindFileHandle search(::FindFirstFileW((folder + ToWide(kUnsavedCopyPattern)).c_str(), &found));
  if (!search) return copies;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsUnsavedCopyName(ToU16(found.cFileName))) continue;
    // The two halves join into one count of 100-nanosecond ticks, so a larger value is a later
    // write.
    const std::uint64_t written =
        (static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) | found.ftLastWriteTime.dwLowDateTime;
    copies.push_back({found.cFileName, written});
  } while (::FindNextFileW(search.get(), &found));
  return copies;
}

std::optional<std::wstring> SetCopyAside(const std::wstring& folder, const std::wstring& copyName) {
  for (int attempt = 1; attempt <= kSetAsideAttempts; ++attempt) {
    const std::wstring aside = ToWide(SetAsideName(ToU16(copyName), attempt));
    // Without MOVEFILE_REPLACE_EXISTING a taken name makes the move fail, so an earlier set-aside
    // copy is not overwritten.
    if (::MoveFileExW((folder + copyName).c_str(), (folder + aside).c_str(), MOVEFILE_WRITE_THROUGH)) return aside;
    // Only a taken name is worth another attempt.
    if (::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_FILE_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace kelp
