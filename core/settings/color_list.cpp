/*
 * Converts custom colours between three forms: text lines, a single line parted by bars, and an
 * array of slots. FormatColorList and ParseColorList only swap separators through ReplaceAll,
 * while ReadCustomColors and WriteCustomColors go between lines and numbers. Reading skips
 * malformed entries instead of failing.
 */
#include "core/settings/color_list.h"

#include <algorithm>

namespace kelp {
namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";
constexpr std::u16string_view kEntryStart = u"Color";

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to) {
  std::u16string result;
  result.reserve(text.size());
  // from must not be empty, or start would never move on.
  for (std::size_t start = 0;;) {
    const std::size_t found = text.find(from, start);
    // When nothing more is found, the count runs past the end and substr takes the whole tail.
    result += text.substr(start, found - start);
    if (found == std::u16string_view::npos) return result;
    result += to;
    start = found + from.size();
  }
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// "ColorX=hhhhhh" with X a slot letter and one to six hexadecimal digits.
void ReadEntry(std::u16string_view entry, CustomColors& colors) {
  // The 3 covers the slot letter, the equals sign and at least one digit.
  if (!entry.starts_with(kEntryStart) || entry.size() < kEntryStart.size() + 3) return;
  const char16_t slot = entry[kEntryStart.size()];
  if (slot < u'A' || static_cast<std::size_t>(slot - u'A') >= kCustomColorCount) return;
  if (entry[kEntryStart.size() + 1] != u'=') return;
  const std::u16string_view digits = entry.substr(kEntryStart.size() + 2);
  if (digits.size() > 6) return;
  std::uint32_t value = 0;
  for (const char16_t c : digits) {
    const int digit = HexValue(c);
    if (digit < 0) return;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  // Stored only once the digits have passed, so a malformed entry leaves an earlier good one in
  // place; ColorB=ff puts 0xFF in slot 1.
  colors[static_cast<std::size_t>(slot - u'A')] = value;
}

}  // namespace

std::u16string FormatColorList(std::u16string_view lines) { return ReplaceAll(lines, kLineBreak, u"|"); }

std::u16string ParseColorList(std::u16string_view list) { return ReplaceAll(list, u"|", kLineBreak); }

CustomColors ReadCustomColors(std::u16string_view lines) {
  CustomColors colors{};
  for (std::size_t start = 0; start <= lines.size();) {
    // A last line without a break ends at lines.size(), and the step past it then ends the loop.
    const std::size_t end = std::min(lines.find(kLineBreak, start), lines.size());
    ReadEntry(lines.substr(start, end - start), colors);
    start = end + kLineBreak.size();
  }
  return colors;
}

std::u16string WriteCustomColors(const std::array<std::uint32_t, kCustomColorCount>& colors) {
  constexpr std::u16string_view kDigits = u"0123456789abcdef";
  std::u16string lines;
  for (std::size_t slot = 0; slot < kCustomColorCount; ++slot) {
    lines += kEntryStart;
    lines += static_cast<char16_t>(u'A' + slot);
    lines += u'=';
    // The highest digit comes first and leading zeros are kept: 0xF0A1 gives 00f0a1. Bits above
    // the lowest 24 are dropped.
    for (int shift = 20; shift >= 0; shift -= 4) lines += kDigits[(colors[slot] >> shift) & 0xF];
    lines += kLineBreak;
  }
  return lines;
}

}  // namespace kelp
