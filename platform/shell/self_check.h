// The integrity check of the program's own executable: the PE image checksum
// the build stamps into the optional header must match the file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelp {

// Where the optional header's CheckSum field lies; nullopt when the bytes are no PE image.
std::optional<std::size_t> PeChecksumOffset(std::string_view image);

// The checksum as the system's CheckSumMappedFile computes it: the file's
// 16-bit little-endian words (an odd last byte padded with zero) summed with
// the carries folded back in, the CheckSum field counted as zero, plus the
// file's length. nullopt for bytes that are no PE image.
std::optional<std::uint32_t> PeImageChecksum(std::string_view image);

// True when the file's stamped checksum is non-zero and equals the one the
// system's MapFileAndCheckSumW computes from its bytes.
bool ImageChecksumMatches(const std::wstring& path);

// The check of the running program's executable.
bool ProgramImageIsIntact();

}  // namespace kelp
