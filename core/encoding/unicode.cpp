#include "core/encoding/unicode.h"

#include <cstdint>
#include <cstring>

namespace kelp {
namespace {

constexpr std::size_t kWordBytes = sizeof(std::uint64_t);

bool IsAsciiWord(const char* bytes) noexcept {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, kWordBytes);
  return (word & 0x8080808080808080) == 0;
}

}  // namespace

Utf8Validation ValidateUtf8(std::string_view bytes) noexcept {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Runs of ASCII, most of a typical text, pass a word at a time.
    while (bytes.size() - i >= kWordBytes && IsAsciiWord(bytes.data() + i)) i += kWordBytes;
    if (i == bytes.size()) break;
    const Utf8Step step = DecodeUtf8Step(bytes, i);
    if (!step.wellFormed) return {false, i};
    i += step.length;
  }
  return {true, bytes.size()};
}

}  // namespace kelp
