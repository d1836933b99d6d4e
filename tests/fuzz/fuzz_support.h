// What every fuzz target shares: turning raw bytes into the program's kinds
// of text, and a check that stops the run with the input kept when a
// property of a routine does not hold.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/encoding/unicode.h"

namespace kelp::fuzz {

// abort() rather than an exception: libFuzzer saves the input of a deadly signal.
inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property violated: %s\n", property);
  std::abort();
}

// Pairs of bytes, low byte first, as a UTF-16 file would hold them; any unit may come.
inline std::u16string Utf16Units(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return text;
}

// Short texts over a small alphabet find more of the interesting cases
// (overlaps, line breaks, word edges) than random units do.
inline std::u16string TextFrom(FuzzedDataProvider& data, std::u16string_view alphabet, std::size_t maxLength) {
  std::u16string text;
  const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, maxLength);
  for (std::size_t i = 0; i < length && data.remaining_bytes() > 0; ++i)
    text.push_back(alphabet[data.ConsumeIntegralInRange<std::size_t>(0, alphabet.size() - 1)]);
  return text;
}

// Any units, each from two bytes of the input; surrogates and NULs included.
inline std::u16string AnyText(FuzzedDataProvider& data, std::size_t maxLength) {
  std::u16string text;
  const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, maxLength);
  for (std::size_t i = 0; i < length && data.remaining_bytes() > 0; ++i) text.push_back(data.ConsumeIntegral<char16_t>());
  return text;
}

// Every high surrogate followed by a low one and no low one alone.
inline bool IsWellFormedUtf16(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsLowSurrogate(text[i])) return false;
    if (IsHighSurrogate(text[i])) {
      if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1])) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace kelp::fuzz
