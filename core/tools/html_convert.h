// HTML source to readable plain text: line breaks before <br> and <p> tags,
// tags removed, white space collapsed, character references decoded.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/tools/text_frames.h"

namespace kelp {

inline constexpr std::size_t kHtmlEntityCount = 132;
// Entry k of the names is replaced by entry k of the numeric references.
extern const std::array<std::u16string_view, kHtmlEntityCount> HtmlEntityNames;
extern const std::array<std::u16string_view, kHtmlEntityCount> HtmlEntityRefs;

// A numeric reference of the wrong form or value; Message() is the text the
// user sees, what() its UTF-8 form.
class XmlCharRefError : public std::runtime_error {
 public:
  explicit XmlCharRefError(std::u16string_view reference);
  const std::u16string& Message() const { return message_; }

 private:
  std::u16string message_;
};

// "&#" decimal digits ";" or "&#x" hexadecimal digits ";".
bool IsXmlCharRef(std::u16string_view reference);
// Tab, LF, CR, U+0020..U+D7FF, U+E000..U+FFFD and U+10000..U+10FFFF.
bool IsXmlChar(std::uint32_t value);
// The code point of a reference; throws XmlCharRefError for a wrong form, a
// value above U+10FFFF, or a value below U+10000 that is no XML character.
std::uint32_t XmlCharRefValue(std::u16string_view reference);
// The character of a reference, a surrogate pair above U+FFFF; throws as above.
std::u16string XmlCharRefToText(std::u16string_view reference);

// Throws XmlCharRefError for the first numeric reference it cannot decode.
std::u16string HtmlToText(std::u16string_view html);

// "Convert HTML to plain text" on the selection (its lines closed by CR LF
// before and after converting) or on the whole text. Throws as HtmlToText,
// before anything would change.
TextEdit ConvertHtmlToPlain(std::u16string_view text, Selection selection);

}  // namespace kelp
