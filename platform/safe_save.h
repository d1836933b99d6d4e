// Writing a file so that a failure loses nothing: the new content goes to a
// temporary file beside the target, reaches the disk, and only then takes the
// target's place.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace kelp {

// Writes all of bytes to the open file; false when the system refuses a write.
using FileWriter = std::function<bool(HANDLE file, std::string_view bytes)>;

bool WriteWholeFile(HANDLE file, std::string_view bytes);

// Replaces (or creates) the file at path with bytes. The target keeps its
// attributes and security. On any failure the target is left byte for byte as
// it was, the temporary file is removed and the result is false.
bool SaveFileSafely(const std::wstring& path, std::string_view bytes, const FileWriter& write = WriteWholeFile);

}  // namespace kelp
