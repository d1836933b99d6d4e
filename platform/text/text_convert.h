// wchar_t is 16-bit on Windows: the system's wide strings and core's UTF-16
// text hold the same code units, so converting is a plain copy.
#pragma once

#include <string>
#include <string_view>

namespace kelp {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide strings are UTF-16");

inline std::wstring ToWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

inline std::u16string ToU16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

}  // namespace kelp
