// How large a file a load takes at all. The editor holds the text as UTF-16
// in one block and its messages carry positions as 32-bit ints: a file beyond
// these limits is refused before it is read, rather than running out of
// memory half-way or leaving positions that wrap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelp {

struct LoadLimits {
  std::int64_t fileBytes = 0;   // the largest file read
  std::uint64_t textUnits = 0;  // the longest text the editor is given, in UTF-16 units
};

// The highest position a 32-bit int carries.
inline constexpr std::uint64_t kMostEditorUnits = 2147483647;

// For a process with this much user address space: 2 GiB for a 32-bit
// program, 4 GiB when it is large-address-aware, terabytes for a 64-bit one.
LoadLimits LoadLimitsFor(std::uint64_t addressSpaceBytes);

// A size below zero (no file matched) is left to the reading to fail.
bool FileTooLargeToLoad(std::int64_t fileSize, const LoadLimits& limits);

// Every decoder gives at most one unit per byte, but a lone CR or LF becomes
// CR LF: a text within the file limit can still be too long, by up to twice.
bool TextTooLongToLoad(std::size_t units, const LoadLimits& limits);

}  // namespace kelp
