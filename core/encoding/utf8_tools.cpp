/*
 * Converts text between UTF-16 and UTF-8, and between UTF-8 bytes and the characters an ANSI code
 * page gives them. The two plain conversions fill a string sized for the worst case, then cut it
 * to what was written. EncodeUtf8Text builds on Utf16ToUtf8, while DecodeUtf8Text steps through
 * the bytes itself, since it keeps ill-formed ones instead of replacing them.
 */
#include "core/encoding/utf8_tools.h"

#include <array>

#include "core/encoding/unicode.h"

namespace kelp {
namespace {

// The UTF-8 bytes of a text, exactly for the BMP; a surrogate pair counts as
// two three-byte units, two more than its four. One light pass saves growing.
std::size_t Utf8LengthBound(std::u16string_view text) {
  std::size_t bytes = text.size();
  for (const char16_t unit : text) bytes += (unit >= 0x80) + (unit >= 0x800);
  return bytes;
}

}  // namespace

ByteString Utf16ToUtf8(std::u16string_view text) {
  ByteString utf8(Utf8LengthBound(text), '\0');
  char* out = utf8.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t codePoint = text[i];
    // Only a complete pair is joined, and ++i consumes its low half. U+1F600, the units D83D DE00,
    // was counted as six bytes and is written as four; the resize drops the rest.
    if (IsHighSurrogate(codePoint) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
      codePoint = JoinSurrogates(codePoint, text[++i]);
    PutUtf8(codePoint, [&out](char byte) { *out++ = byte; });
  }
  utf8.resize(static_cast<std::size_t>(out - utf8.data()));
  return utf8;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  // No more units than bytes: only four bytes make two units.
  std::u16string text(bytes.size(), u'\0');
  char16_t* out = text.data();
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step step = DecodeUtf8Step(bytes, i);
    PutUtf16(step.codePoint, [&out](char16_t unit) { *out++ = unit; });
    i += step.length;
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

std::u16string EncodeUtf8Text(std::u16string_view text, const AnsiCodePage& codePage) {
  std::array<std::u16string, 256> byteChars;
  for (std::size_t b = 0; b < byteChars.size(); ++b)
    byteChars[b] = codePage.Decode(ByteString(1, static_cast<char>(b)));
  std::u16string encoded;
  const ByteString utf8 = Utf16ToUtf8(text);
  encoded.reserve(utf8.size());
  for (const char b : utf8) encoded += byteChars[static_cast<unsigned char>(b)];
  return encoded;
}

std::u16string DecodeUtf8Text(std::u16string_view text, const AnsiCodePage& codePage) {
  const ByteString bytes = codePage.Encode(text);
  std::u16string decoded;
  decoded.reserve(bytes.size());
  std::size_t illFormedStart = 0;
  std::size_t illFormedEnd = 0;
  // Adjacent ill-formed steps grow one run, decoded in a single call before the next well-formed
  // character. On Windows-1252 the bytes E9 61 are an ill-formed step and an "a", whose arrival
  // first flushes E9 as "é".
  auto flushIllFormed = [&] {
    if (illFormedEnd > illFormedStart)
      decoded += codePage.Decode(std::string_view(bytes).substr(illFormedStart, illFormedEnd - illFormedStart));
  };
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step step = DecodeUtf8Step(bytes, i);
    if (step.wellFormed) {
      flushIllFormed();
      AppendUtf16(decoded, step.codePoint);
      illFormedStart = illFormedEnd = i + step.length;
    } else {
      illFormedEnd = i + step.length;
    }
    i += step.length;
  }
  // A run that reaches the end has no later character to flush it.
  flushIllFormed();
  return decoded;
}

}  // namespace kelp
