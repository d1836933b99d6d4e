/*
 * Checks a program file against the checksum in its PE header, by two separate routes.
 * ProgramImageIsIntact finds the running executable's path and passes it to ImageChecksumMatches,
 * which lets the system compute the sum from the file. PeImageChecksum does the sum itself over
 * bytes in memory, using PeChecksumOffset to find the field it leaves out.
 */
#include "platform/shell/self_check.h"

#include <windows.h>
#include <imagehlp.h>

#include <vector>

namespace kelp {
namespace {

constexpr std::size_t kNewHeaderPointer = 0x3C;
// "PE\0\0", the 20-byte file header, then 64 bytes of the optional header.
constexpr std::size_t kChecksumFromNewHeader = 4 + 20 + 64;

// The caller must make sure that four bytes lie at `at`; 80 00 00 00 reads as 0x80.
std::uint32_t ReadLe32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

}  // namespace

std::optional<std::size_t> PeChecksumOffset(std::string_view image) {
  if (image.size() < kNewHeaderPointer + 4 || image.substr(0, 2) != "MZ") return std::nullopt;
  const std::size_t newHeader = ReadLe32(image, kNewHeaderPointer);
  // Comparing first keeps the subtraction from wrapping. A header at 128 puts the field at 128 +
  // 88 = 216.
  if (newHeader > image.size() || image.size() - newHeader < kChecksumFromNewHeader + 4) return std::nullopt;
  if (image.substr(newHeader, 4) != std::string_view("PE\0\0", 4)) return std::nullopt;
  return newHeader + kChecksumFromNewHeader;
}

std::optional<std::uint32_t> PeImageChecksum(std::string_view image) {
  const auto field = PeChecksumOffset(image);
  if (!field) return std::nullopt;
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < image.size(); at += 2) {
    if (at >= *field && at < *field + 4) continue;
    std::uint32_t word = static_cast<unsigned char>(image[at]);
    if (at + 1 < image.size()) word |= static_cast<std::uint32_t>(static_cast<unsigned char>(image[at + 1])) << 8;
    sum += word;
    // Folding each time keeps the sum within 16 bits: 0xFFFF + 2 = 0x10001 becomes 0x0002.
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return (sum & 0xFFFF) + static_cast<std::uint32_t>(image.size());
}

bool ImageChecksumMatches(const std::wstring& path) {
  DWORD stamped = 0, computed = 0;
  if (::MapFileAndCheckSumW(path.c_str(), &stamped, &computed) != CHECKSUM_SUCCESS) return false;
  return stamped != 0 && stamped == computed;
}

bool ProgramImageIsIntact() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return false;
    // A length equal to the buffer size means the path was cut off.
    if (length < path.size()) return ImageChecksumMatches(std::wstring(path.data(), length));
    path.resize(path.size() * 2);
  }
}

}  // namespace kelp
