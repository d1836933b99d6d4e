// A file read block by block for a streamed load, opened with write access
// denied to others from the first byte to the last.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/encoding/streamed_decoding.h"
#include "platform/handles.h"

namespace kelp {

// For reading, with write access denied to others while the handle is open.
FileHandle OpenDenyWrite(const std::wstring& path);

class FileByteSource final : public ByteSource {
 public:
  // Nothing when the file cannot be opened.
  static std::optional<FileByteSource> Open(const std::wstring& path);

  std::optional<std::size_t> Read(char* into, std::size_t room) override;
  // The size when it was opened, as the load's estimate.
  std::uint64_t Size() const { return size_; }

 private:
  FileByteSource(FileHandle file, std::uint64_t size) : file_(std::move(file)), size_(size) {}

  FileHandle file_;
  std::uint64_t size_;
};

}  // namespace kelp
