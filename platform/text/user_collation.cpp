#include "platform/text/user_collation.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace kelp {
namespace {

constexpr DWORD kIgnoreCase = NORM_IGNORECASE;
// A key of a line of some hundred characters fits.
constexpr std::size_t kShortKeyBytes = 1024;

const wchar_t* Wide(std::u16string_view text) { return reinterpret_cast<const wchar_t*>(text.data()); }
int Length(std::u16string_view text) { return static_cast<int>(text.size()); }

}  // namespace

int UserLocaleCollation::Compare(std::u16string_view a, std::u16string_view b) const {
  const int order = ::CompareStringW(LOCALE_USER_DEFAULT, kIgnoreCase, Wide(a), Length(a), Wide(b), Length(b));
  return order == 0 ? 0 : order - CSTR_EQUAL;
}

LineCollation::KeyPart UserLocaleCollation::OrderKey(std::u16string_view line, std::size_t part) const {
  if (line.empty()) return {};  // below every other line's key, as the empty line sorts first
  const DWORD flags = LCMAP_SORTKEY | kIgnoreCase;
  // Keys are made on several threads at once: each call has its own room, on
  // the stack for a line of common length.
  std::array<unsigned char, kShortKeyBytes> shortKey;
  std::vector<unsigned char> longKey;
  unsigned char* key = shortKey.data();
  auto makeKey = [&](int room) {
    return ::LCMapStringW(LOCALE_USER_DEFAULT, flags, Wide(line), Length(line), reinterpret_cast<wchar_t*>(key), room);
  };
  int bytes = makeKey(static_cast<int>(shortKey.size()));
  if (bytes == 0) {
    // The room was too small: ask the key's size, then make it.
    bytes = ::LCMapStringW(LOCALE_USER_DEFAULT, flags, Wide(line), Length(line), nullptr, 0);
    if (bytes <= 0) return {};  // no key (the system failed): the line sorts with the empty ones
    longKey.resize(static_cast<std::size_t>(bytes));
    key = longKey.data();
    bytes = makeKey(bytes);
    if (bytes <= 0) return {};
  }
  // The part's bytes, most significant first, so the parts compare as the key's bytes do.
  KeyPart keyPart{};
  const std::size_t from = std::min(part * sizeof keyPart, static_cast<std::size_t>(bytes));
  const std::size_t used = std::min(static_cast<std::size_t>(bytes) - from, sizeof keyPart);
  for (std::size_t i = 0; i < used; ++i) keyPart[i / 8] |= std::uint64_t{key[from + i]} << (8 * (7 - i % 8));
  return keyPart;
}

}  // namespace kelp
