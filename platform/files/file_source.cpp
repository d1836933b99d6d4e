/*
 * Opens files for reading from front to back and hands out their bytes in blocks. The handle moves
 * into the FileByteSource, so writers stay shut out for as long as that object holds it.
 */
#include "platform/files/file_source.h"

#include <algorithm>
#include <utility>

namespace kelp {

FileHandle OpenDenyWrite(const std::wstring& path) {
  // This also fails while another program has the file open for writing, because only reading is
  // shared.
  return FileHandle(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

std::optional<FileByteSource> FileByteSource::Open(const std::wstring& path) {
  FileHandle file = OpenDenyWrite(path);
  if (!file) return std::nullopt;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return std::nullopt;
  return FileByteSource(std::move(file), static_cast<std::uint64_t>(size.QuadPart));
}

std::optional<std::size_t> FileByteSource::Read(char* into, std::size_t room) {
  // Capped at 1 GiB to fit a DWORD, so a call may fill less than room; 0 read means the end of the
  // file.
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
  DWORD read = 0;
  if (!::ReadFile(file_.get(), into, wanted, &read, nullptr)) return std::nullopt;
  return read;
}

}  // namespace kelp
