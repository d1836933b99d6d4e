/*
 * Converts between bytes and UTF-16 units, one for one in Windows-1252, so sizes are known
 * beforehand. There Decode makes the room and DecodeInto fills it, while the base class's
 * DecodeInto works the other way and calls Decode. A code page whose Decode relied on the
 * inherited DecodeInto would recurse without end.
 */
#include "core/encoding/ansi_code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kelp {
namespace {

// 0x80..0x9F of Windows-1252; the five holes map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t ByteToChar(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80];
  return b;
}

char CharToByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  // The substitute is per unit, so a surrogate pair becomes two question marks.
  return '?';
}

}  // namespace

std::size_t AnsiCodePage::DecodeInto(std::string_view bytes, char16_t* out) const {
  const std::u16string text = Decode(bytes);
  std::copy(text.begin(), text.end(), out);
  return text.size();
}

std::u16string Windows1252CodePage::Decode(std::string_view bytes) const {
  std::u16string text(bytes.size(), u'\0');
  DecodeInto(bytes, text.data());
  return text;
}

std::size_t Windows1252CodePage::DecodeInto(std::string_view bytes, char16_t* out) const {
  // Where char is signed, a byte from 0x80 up would be negative without the cast.
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = ByteToChar(static_cast<unsigned char>(bytes[i]));
  return bytes.size();
}

ByteString Windows1252CodePage::Encode(std::u16string_view text) const {
  ByteString bytes(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = CharToByte(text[i]);
  return bytes;
}

}  // namespace kelp
