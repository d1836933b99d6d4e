/*
 * Converts between UTF-16 and UTF-8, and, through an ANSI code page, writes UTF-8 bytes as
 * characters and reads such characters back.
 */
#include "core/utf8_tools.h"

#include <array>

#include "core/unicode.h"

namespace kelp {

ByteString Utf16ToUtf8(std::u16string_view text) {
  ByteString utf8;
  utf8.reserve(text.size());
  CodePointJoiner joiner([&utf8](char32_t codePoint) { AppendUtf8(utf8, codePoint); });
  for (const char16_t unit : text) joiner.Put(unit);
  joiner.Finish();
  return utf8;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step step = DecodeUtf8Step(bytes, i);
    AppendUtf16(text, step.codePoint);
    i += step.length;
  }
  return text;
}

std::u16string EncodeUtf8Text(std::u16string_view text, const AnsiCodePage& codePage) {
  // Each byte value is decoded once, alone, so the loop below only looks up and appends.
  std::array<std::u16string, 256> byteChars;
  for (std::size_t b = 0; b < byteChars.size(); ++b)
    byteChars[b] = codePage.Decode(ByteString(1, static_cast<char>(b)));
  std::u16string encoded;
  const ByteString utf8 = Utf16ToUtf8(text);
  encoded.reserve(utf8.size());
  // Where char is signed, bytes from 0x80 up would index below the table without the cast.
  for (const char b : utf8) encoded += byteChars[static_cast<unsigned char>(b)];
  return encoded;
}

std::u16string DecodeUtf8Text(std::u16string_view text, const AnsiCodePage& codePage) {
  const ByteString bytes = codePage.Encode(text);
  std::u16string decoded;
  decoded.reserve(bytes.size());
  // Adjacent ill-formed bytes gather in [illFormedStart, illFormedEnd) and go to the code page as
  // one run; equal marks mean no run.
  std::size_t illFormedStart = 0;
  std::size_t illFormedEnd = 0;
  auto flushIllFormed = [&] {
    if (illFormedEnd > illFormedStart)
      decoded += codePage.Decode(std::string_view(bytes).substr(illFormedStart, illFormedEnd - illFormedStart));
  };
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step step = DecodeUtf8Step(bytes, i);
    if (step.wellFormed) {
      flushIllFormed();
      AppendUtf16(decoded, step.codePoint);
      // Both marks move past the sequence, which empties the run just flushed.
      illFormedStart = illFormedEnd = i + step.length;
    } else {
      illFormedEnd = i + step.length;
    }
    i += step.length;
  }
  // A run that reaches the end has no well-formed sequence after it to flush it.
  flushIllFormed();
  return decoded;
}

}  // namespace kelp
