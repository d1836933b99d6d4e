#include "core/utf8_tools.h"

#include <array>

namespace kelp {
namespace {

constexpr char32_t kReplacementChar = 0xFFFD;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUtf8(char32_t cp, ByteString& out) {
  auto byte = [&out](char32_t b) { out += static_cast<char>(b); };
  if (cp < 0x80) {
    byte(cp);
  } else if (cp < 0x800) {
    byte(0xC0 | (cp >> 6));
    byte(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    byte(0xE0 | (cp >> 12));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  } else {
    byte(0xF0 | (cp >> 18));
    byte(0x80 | ((cp >> 12) & 0x3F));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16(char32_t cp, std::u16string& out) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  }
}

// One step of reading UTF-8: a well-formed character, or the maximal part of
// an ill-formed one (at least one byte), by the table of well-formed sequences.
struct Utf8Step {
  std::size_t length;
  char32_t codePoint;
  bool wellFormed;
};

Utf8Step ReadUtf8(std::string_view bytes, std::size_t i) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  if (lead < 0x80) return {1, lead, true};
  std::size_t trail = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return {1, kReplacementChar, false};
  }
  for (std::size_t k = 1; k <= trail; ++k) {
    if (i + k >= bytes.size()) return {k, kReplacementChar, false};
    const auto b = static_cast<unsigned char>(bytes[i + k]);
    if (b < low || b > high) return {k, kReplacementChar, false};
    cp = (cp << 6) | (b & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {trail + 1, cp, true};
}

}  // namespace

ByteString Utf16ToUtf8(std::u16string_view text) {
  ByteString utf8;
  utf8.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[i + 1] - 0xDC00), utf8);
      ++i;
    } else {
      AppendUtf8(IsHighSurrogate(c) || IsLowSurrogate(c) ? kReplacementChar : c, utf8);
    }
  }
  return utf8;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step step = ReadUtf8(bytes, i);
    AppendUtf16(step.codePoint, text);
    i += step.length;
  }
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
  auto flushIllFormed = [&] {
    if (illFormedEnd > illFormedStart)
      decoded += codePage.Decode(std::string_view(bytes).substr(illFormedStart, illFormedEnd - illFormedStart));
  };
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step step = ReadUtf8(bytes, i);
    if (step.wellFormed) {
      flushIllFormed();
      AppendUtf16(step.codePoint, decoded);
      illFormedStart = illFormedEnd = i + step.length;
    } else {
      illFormedEnd = i + step.length;
    }
    i += step.length;
  }
  flushIllFormed();
  return decoded;
}

}  // namespace kelp
