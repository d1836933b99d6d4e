/*
 * Escapes text with percent codes and reads them back, one UTF-16 code unit at a time. The two
 * functions that return a string reserve a buffer and pass it to the appending forms, which do the
 * work and keep no state between calls.
 */
#include "core/tools/url_codec.h"

namespace kelp {
namespace {

constexpr std::u16string_view kHexDigits = u"0123456789ABCDEF";

bool IsKeptByUrlEncoding(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

void AppendUrlEncoded(std::u16string_view text, std::u16string& out) {
  for (const char16_t c : text) {
    if (IsKeptByUrlEncoding(c)) {
      out += c;
      continue;
    }
    out += u'%';
    // U+20AC takes four digits, so the shift runs 12, 8, 4, 0 and picks 2, 0, A, C.
    const int digits = c > 0xFFF ? 4 : (c > 0xFF ? 3 : 2);
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
  }
}

std::u16string EncodeUrlText(std::u16string_view text) {
  std::u16string encoded;
  encoded.reserve(text.size());
  AppendUrlEncoded(text, encoded);
  return encoded;
}

void AppendUrlDecoded(std::u16string_view text, std::u16string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'+') {
      out += u' ';
    } else if (c == u'%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char16_t>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      // The loop's own step passes the "%", this one its two digits.
      i += 2;
    } else {
      // A "%" without two hexadecimal digits after it is copied too, and what follows is read
      // afresh.
      out += c;
    }
  }
}

std::u16string DecodeUrlText(std::u16string_view text) {
  std::u16string decoded;
  decoded.reserve(text.size());
  AppendUrlDecoded(text, decoded);
  return decoded;
}

}  // namespace kelp
