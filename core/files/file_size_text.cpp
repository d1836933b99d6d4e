/*
 * Turns a byte count into display text: the first unit whose limit the size reaches gives a number
 * with two decimals, and a size that reaches none is written as whole bytes.
 */
#include "core/files/file_size_text.h"

#include <array>
#include <charconv>
#include <string_view>

namespace kelp {
namespace {

struct SizeUnit {
  std::int64_t limit;
  double divisor;
  std::u16string_view name;
};

// Largest first, because FormatFileSize stops at the first limit reached. A limit lies below its
// divisor, so a unit starts under one: 999999 gives 976.56KB, 1000000 gives 0.95MB.
constexpr std::array<SizeUnit, 3> kUnits{{
    {1000000000, 1073741824.0, u"GB"},
    {1000000, 1048576.0, u"MB"},
    {1000, 1024.0, u"KB"},
}};

// to_chars rounds as printf does and ignores the C locale, whose separator is
// not the user's anyway.
std::u16string Widen(const char* first, const char* last, char16_t decimalSeparator) {
  std::u16string text;
  for (const char* c = first; c != last; ++c) text.push_back(*c == '.' ? decimalSeparator : static_cast<char16_t>(*c));
  return text;
}

// The buffer holds a sign and the 19 digits of the largest 64-bit size, so to_chars cannot run out
// of room.
std::u16string WholeBytes(std::int64_t size) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), size).ptr;
  return Widen(digits.data(), end, u'.') + u"Bytes";
}

std::u16string TwoDecimals(double value, char16_t decimalSeparator) {
  std::array<char, 32> digits{};
  const auto end =
      std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 2).ptr;
  return Widen(digits.data(), end, decimalSeparator);
}

}  // namespace

std::u16string FormatFileSize(bool withBytes, std::int64_t size, char16_t decimalSeparator) {
  for (const SizeUnit& unit : kUnits) {
    if (size < unit.limit) continue;
    std::u16string text = TwoDecimals(static_cast<double>(size) / unit.divisor, decimalSeparator);
    text += unit.name;
    if (withBytes) text += u" (" + WholeBytes(size) + u")";
    return text;
  }
  return WholeBytes(size);
}

}  // namespace kelp
