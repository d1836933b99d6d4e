// Base64 decoding of any text, and both round trips: bytes and UTF-16 text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/tools/base64.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelp::fuzz::Require;

// Narrows each unit to one char, which loses nothing only below 0x80. The encoders return UTF-16
// while the decoders take bytes, so both round trips need this step.
std::string Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string decoded = kelp::Base64DecodeBytes(bytes);
  Require(decoded.size() <= bytes.size() / 4 * 3, "three bytes at most from each group of four");
  // The result is dropped: on arbitrary input this call only has to return.
  kelp::Base64DecodeText(bytes);

  const std::u16string encoded = kelp::Base64EncodeBytes(bytes);
  // Adding 2 rounds a partial group up: 4 bytes give 6 / 3 * 4 = 8 characters, and 0 bytes give 0.
  Require(encoded.size() == (size + 2) / 3 * 4, "four characters for each group of three bytes");
  for (char16_t c : encoded)
    Require(c == u'=' || kelp::Base64Alphabet.find(static_cast<char>(c)) != std::string_view::npos,
            "only the alphabet and the pad");
  Require(kelp::Base64DecodeBytes(Ascii(encoded)) == bytes, "bytes come back");

  // An odd last byte is dropped here, so the comparison is with this text, not with the input.
  const std::u16string text = kelp::fuzz::Utf16Units(bytes);
  Require(kelp::Base64DecodeText(Ascii(kelp::Base64EncodeText(text))) == text, "text comes back");
  return 0;
}
