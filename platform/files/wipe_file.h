// The secure wipe: the file overwritten in place with random data, three
// times, each pass on the disk before the next, and only then deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/files/safe_save.h"

namespace kelp {

inline constexpr int kWipePasses = 3;
inline constexpr std::size_t kWipeBlockSize = 4096;

// Called after every write: the bytes written so far over all passes, of `total`.
using WipeProgress = std::function<void(std::uint64_t written, std::uint64_t total)>;

// True when every pass reached the disk and the file was deleted. A file that
// cannot be opened exclusively is not touched; one whose write, flush or
// close fails is left in place, since deleting it would leave its old data
// on the disk. The read-only attribute is cleared first.
bool WipeFile(const std::wstring& path, const WipeProgress& progress = {}, const FileWriter& write = WriteWholeFile);

}  // namespace kelp
