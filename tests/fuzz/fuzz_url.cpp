// URL decoding of any text, and the round trip of every text whose code units
// fit the decoder's two hexadecimal digits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/tools/url_codec.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelp::fuzz::Require;

bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const bool wide = provider.ConsumeBool();
  std::u16string text;
  if (wide) {
    text = kelp::fuzz::AnyText(provider, 2048);
  } else {
    for (unsigned char byte : provider.ConsumeRemainingBytesAsString()) text.push_back(byte);
  }
  const std::u16string decoded = kelp::DecodeUrlText(text);
  Require(decoded.size() <= text.size(), "decoding never lengthens");

  const std::u16string encoded = kelp::EncodeUrlText(text);
  for (char16_t c : encoded) Require(c == u'%' || IsAsciiLetterOrDigit(c), "only letters, digits and escapes");
  if (!wide) Require(kelp::DecodeUrlText(encoded) == text, "text of units up to 255 comes back");
  return 0;
}
