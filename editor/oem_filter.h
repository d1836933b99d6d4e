// Typed characters through the system's OEM code page, as the edit style
// ES_OEMCONVERT does: an edit control cannot take that style once it exists,
// so the owner filters its WM_CHAR messages instead.
#pragma once

#include <string>
#include <string_view>

namespace kelp {

// The text after a trip to the OEM code page and back, then through the ANSI
// code page, as an ANSI edit control would hold it: a character either code
// page cannot hold comes back as its best fit or its substitute.
std::wstring OemRoundTrip(std::wstring_view text);

// Turns the UTF-16 units of WM_CHAR messages into what is to be typed.
class OemCharFilter {
 public:
  // Control characters pass as they are; the first half of a surrogate pair
  // yields nothing and waits, so that the pair converts as one character.
  std::wstring Take(wchar_t unit);

 private:
  wchar_t pendingHigh_ = 0;
};

}  // namespace kelp
