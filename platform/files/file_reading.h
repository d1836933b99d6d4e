// Whether a file is there, its size, and its bytes read with writers kept out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/encoding/text_types.h"

namespace kelp {

// Size in bytes of a file; -1 when no file matches (a folder does not).
std::int64_t FileSizeOf(const std::wstring& path);

// True for a file, false for a folder or nothing.
bool FileExists(const std::wstring& path);

// The whole file, opened with write access denied to others while it is read;
// nullopt when it cannot be opened or read.
std::optional<ByteString> ReadFileDenyWrite(const std::wstring& path);
// The first maxBytes bytes at most, opened the same way.
std::optional<ByteString> ReadFileHeadDenyWrite(const std::wstring& path, std::size_t maxBytes);

}  // namespace kelp
