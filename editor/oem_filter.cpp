#include "editor/oem_filter.h"

#include <windows.h>

#include "core/encoding/unicode.h"

namespace kelp {
namespace {

// The text as the code page gives it back; as it is when the code page fails.
std::wstring RoundTrip(UINT codePage, std::wstring_view text) {
  if (text.empty()) return {};
  const int wideLength = static_cast<int>(text.size());
  const int byteLength = ::WideCharToMultiByte(codePage, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (byteLength <= 0) return std::wstring(text);
  std::string bytes(static_cast<std::size_t>(byteLength), '\0');
  ::WideCharToMultiByte(codePage, 0, text.data(), wideLength, bytes.data(), byteLength, nullptr, nullptr);
  const int backLength = ::MultiByteToWideChar(codePage, 0, bytes.data(), byteLength, nullptr, 0);
  if (backLength <= 0) return std::wstring(text);
  std::wstring back(static_cast<std::size_t>(backLength), L'\0');
  ::MultiByteToWideChar(codePage, 0, bytes.data(), byteLength, back.data(), backLength);
  return back;
}

// The OEM code page's own substitute, for a character it cannot hold.
std::wstring OemSubstitute() {
  CPINFO info{};
  if (!::GetCPInfo(CP_OEMCP, &info)) return L"?";
  const auto* bytes = reinterpret_cast<const char*>(info.DefaultChar);
  const int byteLength = info.DefaultChar[1] != 0 ? 2 : 1;
  wchar_t unit = L'?';
  ::MultiByteToWideChar(CP_OEMCP, 0, bytes, byteLength, &unit, 1);
  return RoundTrip(CP_ACP, std::wstring(1, unit));
}

}  // namespace

std::wstring OemRoundTrip(std::wstring_view text) {
  return RoundTrip(CP_ACP, RoundTrip(CP_OEMCP, text));
}

std::wstring OemCharFilter::Take(wchar_t unit) {
  if (IsHighSurrogate(unit)) {
    pendingHigh_ = unit;
    return {};
  }
  const wchar_t high = pendingHigh_;
  pendingHigh_ = 0;
  if (IsLowSurrogate(unit)) {
    if (high == 0) return OemRoundTrip(std::wstring_view(&unit, 1));
    // Conversions may substitute each half on its own: one character, one substitute.
    const std::wstring pair{high, unit};
    return OemRoundTrip(pair) == pair ? pair : OemSubstitute();
  }
  // Backspace, Enter, TAB and the Ctrl+letter commands are keys, not text.
  if (unit < 0x20 || unit == 0x7F) return std::wstring(1, unit);
  return OemRoundTrip(std::wstring_view(&unit, 1));
}

}  // namespace kelp
