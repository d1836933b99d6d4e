/*
 * Builds the names of temporary save files and reads the process number back out of them.
 * SaveTemporaryOwner takes a name apart in the order SaveTemporaryName put it together, and any
 * part that does not fit yields nothing.
 */
#include "core/files/save_temporary_name.h"

namespace kelp {
namespace {

constexpr std::u16string_view kPrefix = u"~kelp-save-";
constexpr std::u16string_view kExtension = u".tmp";
// The most digits a 32-bit number has in decimal.
constexpr std::size_t kMaxDigits = 10;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

// Only the text is folded, so the start passed in must already be lower-case.
bool StartsWithFolded(std::u16string_view text, std::u16string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (Lower(text[i]) != start[i]) return false;
  return true;
}

std::u16string Decimal(std::uint32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// A whole number of 1 to 10 digits that fits 32 bits.
std::optional<std::uint32_t> ParseDecimal(std::u16string_view digits) {
  if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - u'0');
  }
  // Ten digits can reach 9999999999, which the 64-bit sum holds; 4294967296 is the first value
  // refused here.
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::u16string SaveTemporaryName(std::uint32_t processId, std::uint32_t counter) {
  return std::u16string(kPrefix) + Decimal(processId) + u"-" + Decimal(counter) + std::u16string(kExtension);
}

std::optional<std::uint32_t> SaveTemporaryOwner(std::u16string_view name) {
  if (!StartsWithFolded(name, kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  // Checked on what remains after the prefix, so prefix and extension cannot share characters.
  if (name.size() < kExtension.size() || !StartsWithFolded(name.substr(name.size() - kExtension.size()), kExtension))
    return std::nullopt;
  name.remove_suffix(kExtension.size());
  const std::size_t dash = name.find(u'-');
  // The counter must be a valid number too, though its value is dropped: "~KELP-SAVE-1234-5.TMP"
  // gives 1234.
  if (dash == std::u16string_view::npos || !ParseDecimal(name.substr(dash + 1))) return std::nullopt;
  return ParseDecimal(name.substr(0, dash));
}

}  // namespace kelp
