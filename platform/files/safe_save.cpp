#include "platform/files/safe_save.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include <aclapi.h>

#include "core/files/save_temporary_name.h"
#include "platform/files/file_paths.h"
#include "platform/handles.h"

namespace kelp {
namespace {

constexpr DWORD kWriteChunk = 1u << 20;
// Names tried before a save gives up on making its temporary file.
constexpr int kNamingAttempts = 1000;
// What a replaced file hands on to its successor; read-only is cleared before a save.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The code of the call that just failed; never ERROR_SUCCESS, so that no
// failure can pass for a success.
DWORD LastErrorOr(DWORD fallback) {
  const DWORD error = ::GetLastError();
  return error != ERROR_SUCCESS ? error : fallback;
}

DWORD FullPathOf(const std::wstring& path, std::wstring& full) {
  DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return LastErrorOr(ERROR_INVALID_NAME);
  std::vector<wchar_t> buffer(size);
  DWORD length = ::GetFullPathNameW(path.c_str(), size, buffer.data(), nullptr);
  if (length == 0) return LastErrorOr(ERROR_INVALID_NAME);
  if (length >= size) return ERROR_INVALID_NAME;
  full.assign(buffer.data(), length);
  return ERROR_SUCCESS;
}

// A new, empty file in the target's folder, so that the final rename stays on
// one volume. Its name says which process made it (see RemoveLeftoverTemporaries).
DWORD CreateTemporaryBeside(const std::wstring& target, std::wstring& temporary) {
  static std::atomic<std::uint32_t> counter{0};
  const std::wstring folder = ExtractFileDir(target);
  if (folder.empty()) return ERROR_PATH_NOT_FOUND;
  const DWORD process = ::GetCurrentProcessId();
  for (int attempt = 0; attempt < kNamingAttempts; ++attempt) {
    const std::u16string name = SaveTemporaryName(process, counter++);
    temporary = folder + std::wstring(name.begin(), name.end());
    FileHandle file(
        ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return ERROR_SUCCESS;
    // A name a dead process of the same number left behind is passed over.
    if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
      return LastErrorOr(ERROR_CANNOT_MAKE);
  }
  return ERROR_CANNOT_MAKE;
}

DWORD WriteAndFlush(const std::wstring& temporary, const BlockProducer& produce, const FileWriter& write) {
  FileHandle file(
      ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return LastErrorOr(ERROR_OPEN_FAILED);
  DWORD written = ERROR_SUCCESS;
  produce([&](std::string_view block) {
    written = write(file.get(), block);
    return written == ERROR_SUCCESS;
  });
  if (written != ERROR_SUCCESS) return written;
  if (!::FlushFileBuffers(file.get())) return LastErrorOr(ERROR_WRITE_FAULT);
  // Closed here, where its failure (a lost share) can still stop the replace.
  if (!::CloseHandle(file.release())) return LastErrorOr(ERROR_WRITE_FAULT);
  return ERROR_SUCCESS;
}

// A target another program holds open without sharing, a read-only one or a
// folder is refused before anything is written: the rename would fail on it
// anyway, after the whole write.
DWORD CheckReplaceable(const std::wstring& target, DWORD attributes) {
  // What opening a folder or a read-only file for writing answers; said here
  // too because a user whom the system lets write anywhere would get through.
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return ERROR_ACCESS_DENIED;
  FileHandle probe(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return probe ? ERROR_SUCCESS : LastErrorOr(ERROR_ACCESS_DENIED);
}

// What the old file hands on to the new one: its attributes, its creation
// time and its access list. Each is best effort, as on a volume that keeps no
// such thing; the text is what must arrive.
void InheritFromTarget(const std::wstring& temporary, const std::wstring& target,
                       const WIN32_FILE_ATTRIBUTE_DATA& targetData) {
  const DWORD kept = targetData.dwFileAttributes & kKeptAttributes;
  if (FileHandle file{::CreateFileW(temporary.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr)})
    ::SetFileTime(file.get(), &targetData.ftCreationTime, nullptr, nullptr);
  ::SetFileAttributesW(temporary.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
  // Last: the list may take away our own right to change the rest.
  PACL accessList = nullptr;
  LocalMemory<PSECURITY_DESCRIPTOR> descriptor;
  if (::GetNamedSecurityInfoW(target.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &accessList, nullptr, descriptor.put()) == ERROR_SUCCESS &&
      accessList) {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor.get(), &control, &revision);
    // Unprotected, the entries the folder passes down are taken from it
    // afresh rather than copied as the target's own.
    const SECURITY_INFORMATION which =
        DACL_SECURITY_INFORMATION | ((control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                    : UNPROTECTED_DACL_SECURITY_INFORMATION);
    ::SetNamedSecurityInfoW(const_cast<wchar_t*>(temporary.c_str()), SE_FILE_OBJECT, which, nullptr, nullptr,
                            accessList, nullptr);
  }
}

// One rename, which the file system does at once: the target's name always
// names a whole file, the old one or the new. (The system's ReplaceFileW is
// not that everywhere: one implementation moves the old file away first,
// and a process ended in between leaves no file under the name.)
DWORD MoveIntoPlace(const std::wstring& temporary, const std::wstring& target,
                    const std::optional<WIN32_FILE_ATTRIBUTE_DATA>& targetData) {
  if (targetData) InheritFromTarget(temporary, target, *targetData);
  const DWORD replace = targetData ? MOVEFILE_REPLACE_EXISTING : 0;
  if (::MoveFileExW(temporary.c_str(), target.c_str(), replace | MOVEFILE_WRITE_THROUGH)) return ERROR_SUCCESS;
  return LastErrorOr(ERROR_WRITE_FAULT);
}

bool ProcessIsRunning(DWORD processId) {
  if (processId == ::GetCurrentProcessId()) return true;
  KernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
  // A process we may not look at is still a process.
  if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
  return ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

// A save cut short by the process ending (killed, power lost) leaves its
// temporary file behind, a save that never took the target's place: the next
// save in that folder removes it. Only a file of our names is touched, only
// when the process that made it has ended, and only when nothing holds it
// open: it is opened without sharing and goes as that handle closes.
void RemoveLeftoverTemporaries(const std::wstring& target) {
  const std::wstring folder = ExtractFileDir(target);
  if (folder.empty()) return;
  WIN32_FIND_DATAW found;
  const std::wstring pattern = folder + std::wstring(kSaveTemporaryPattern.begin(), kSaveTemporaryPattern.end());
  FindFileHandle search(::FindFirstFileW(pattern.c_str(), &found));
  if (!search) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::wstring_view name(found.cFileName);
    const auto owner = SaveTemporaryOwner(std::u16string(name.begin(), name.end()));
    if (!owner || ProcessIsRunning(*owner)) continue;
    FileHandle leftover(::CreateFileW((folder + found.cFileName).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  } while (::FindNextFileW(search.get(), &found));
}

}  // namespace

DWORD WriteWholeFile(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kWriteChunk));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) return LastErrorOr(ERROR_WRITE_FAULT);
    if (written == 0) return ERROR_WRITE_FAULT;
    bytes.remove_prefix(written);
  }
  return ERROR_SUCCESS;
}

SaveResult SaveFileSafely(const std::wstring& path, std::string_view bytes, const FileWriter& write) {
  return SaveFileSafely(path, [bytes](const auto& writeBlock) { writeBlock(bytes); }, write);
}

SaveResult SaveFileSafely(const std::wstring& path, const BlockProducer& produce, const FileWriter& write) {
  std::wstring target;
  if (const DWORD error = FullPathOf(path, target)) return {error};
  std::optional<WIN32_FILE_ATTRIBUTE_DATA> targetData;
  if (WIN32_FILE_ATTRIBUTE_DATA data; ::GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data)) {
    if (const DWORD error = CheckReplaceable(target, data.dwFileAttributes)) return {error};
    targetData = data;
  }
  std::wstring temporary;
  if (const DWORD error = CreateTemporaryBeside(target, temporary)) return {error};
  DWORD error = ERROR_SUCCESS;
  try {
    error = WriteAndFlush(temporary, produce, write);
  } catch (...) {
    // Making the bytes failed (memory ran out): the target is untouched, and so is nothing else.
    ::DeleteFileW(temporary.c_str());
    throw;
  }
  if (error == ERROR_SUCCESS) error = MoveIntoPlace(temporary, target, targetData);
  if (error != ERROR_SUCCESS) {
    ::DeleteFileW(temporary.c_str());
    return {error};
  }
  RemoveLeftoverTemporaries(target);
  return {error};
}

}  // namespace kelp
