/*
 * Looks files up by path and reads their bytes through a handle that keeps writers out. Both
 * reading functions end in ReadOpenFile; the whole-file one passes the largest size_t as its
 * limit, which there also marks a file too large for memory.
 */
#include "platform/files/file_reading.h"

#include <windows.h>

#include <algorithm>
#include <limits>

#include "platform/files/file_source.h"
#include "platform/handles.h"

namespace kelp {
namespace {

constexpr DWORD kReadChunk = 1u << 20;

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Reads up to limit bytes; stops early at the end of the file.
std::optional<ByteString> ReadOpenFile(HANDLE file, std::size_t limit) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size) || size.QuadPart < 0) return std::nullopt;
  const auto fileSize = static_cast<std::uint64_t>(size.QuadPart);
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, limit));
  // A file too large for memory (only possible in a 32-bit process) cannot be read whole.
  ByteString bytes;
  // In a 32-bit process a 5 GB file gives wanted = 4294967295, the largest size_t, and is refused
  // rather than returned cut. With a smaller limit the cut is what the caller asked for.
  if (wanted < fileSize && wanted == std::numeric_limits<std::size_t>::max()) return std::nullopt;
  if (wanted > bytes.max_size()) return std::nullopt;
  bytes.resize(wanted);
  std::size_t done = 0;
  while (done < wanted) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wanted - done, kReadChunk));
    DWORD read = 0;
    if (!::ReadFile(file, bytes.data() + done, chunk, &read, nullptr)) return std::nullopt;
    // The file ended before the size taken at the start; the buffer is then shrunk to what
    // arrived.
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

// Taken from the directory entry, so the file itself is not opened.
std::int64_t FileSizeOf(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  FindFileHandle search(::FindFirstFileW(path.c_str(), &found));
  if (!search) return -1;
  // FindFirstFileW accepts wildcards, so a pattern may match folders first; the first match that
  // is not a folder gives the size.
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

}  // namespace kelp
