// Writing a file so that a failure loses nothing: the new content goes to a
// temporary file beside the target, reaches the disk, and only then takes the
// target's place.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace kelp {

// Writes all of bytes to the open file; ERROR_SUCCESS, or the system's code
// of the write that was refused.
using FileWriter = std::function<DWORD(HANDLE file, std::string_view bytes)>;

DWORD WriteWholeFile(HANDLE file, std::string_view bytes);

// The outcome of a save: the system's code of the step that failed, so that a
// caller can tell a full disk from a file in use.
struct SaveResult {
  DWORD error = ERROR_SUCCESS;

  bool Succeeded() const { return error == ERROR_SUCCESS; }
  explicit operator bool() const { return Succeeded(); }
};

// Replaces (or creates) the file at path with bytes. The target keeps its
// attributes and security. On any failure the target is left byte for byte as
// it was, the temporary file is removed and the result holds the error met.
SaveResult SaveFileSafely(const std::wstring& path, std::string_view bytes, const FileWriter& write = WriteWholeFile);

// Hands the file's bytes to write(block) a block at a time, in order, as
// they are made; stops at the first false answer.
using BlockProducer = std::function<void(const std::function<bool(std::string_view block)>& write)>;

// The same, written as the blocks are made, so the whole file is never held
// in memory; the same safety.
SaveResult SaveFileSafely(const std::wstring& path, const BlockProducer& produce,
                          const FileWriter& write = WriteWholeFile);

}  // namespace kelp
