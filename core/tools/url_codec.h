// Percent escapes of the URL commands and the mail launcher.
#pragma once

#include <string>
#include <string_view>

namespace kelp {

// Letters and digits stay; any other code unit c becomes "%" and c in capital
// hexadecimal, at least two digits («%20», «%E9», «%100», «%20AC»).
std::u16string EncodeUrlText(std::u16string_view text);
// The same appended to `out`, so the line frame builds its text in one buffer.
void AppendUrlEncoded(std::u16string_view text, std::u16string& out);

// "%" and two hexadecimal digits become the one character of that value
// (0 to 255); "+" becomes a space; everything else is copied.
std::u16string DecodeUrlText(std::u16string_view text);
void AppendUrlDecoded(std::u16string_view text, std::u16string& out);

}  // namespace kelp
