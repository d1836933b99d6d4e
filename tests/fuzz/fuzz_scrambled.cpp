// The scrambled-string decoder on any text, and the round trip of any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/about/scrambled.h"
#include "tests/fuzz/fuzz_support.h"

// The decoder meets the raw input first, where malformed text is likely, and then the encoder's
// own output, which must decode exactly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kelp::fuzz::Require;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Dividing first ignores an incomplete group: 7 characters allow at most 3 bytes.
  Require(kelp::DecodeScrambled(bytes).size() <= size / 4 * 3, "three bytes at most from each group of four");
  const std::string scrambled = kelp::EncodeScrambled(bytes);
  Require(scrambled.size() == kelp::ScrambledSize(size), "the scrambled size");
  // The pad is accepted separately; other characters need an index of zero or more.
  for (char c : scrambled) Require(c == kelp::kScramblePad || kelp::ScrambleIndex(c) >= 0, "only the alphabet and the pad");
  Require(kelp::DecodeScrambled(scrambled) == bytes, "bytes come back");
  return 0;
}
