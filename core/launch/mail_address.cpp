/*
 * Composes a mail address and falls back to a shorter one when it is too long. BuildMailAddress
 * puts the full form together and measures it with EscapedAddressLength, since a recipient may
 * hold characters that grow when passed on. The fallback needs no such measuring: it holds only
 * characters that count as one, and EncodeFitting keeps its subject within the room left.
 */
#include "core/launch/mail_address.h"

#include "core/encoding/unicode.h"
#include "core/encoding/utf8_tools.h"
#include "core/tools/line_filters.h"

namespace kelp {
namespace {

constexpr std::u16string_view kHexDigits = u"0123456789ABCDEF";
constexpr std::u16string_view kMailto = u"mailto:";
constexpr std::u16string_view kSubjectOnly = u"mailto:?subject=";

void AppendEscape(std::u16string& out, unsigned byte) {
  out += u'%';
  out += kHexDigits[(byte >> 4) & 0xF];
  out += kHexDigits[byte & 0xF];
}

bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Printable ASCII that a URL holds as it is.
bool StaysRawInUrl(unsigned char byte) {
  // `%` is not in the list and counts as one character, so escapes already made are not counted as
  // if they were escaped again.
  return byte > 0x20 && byte < 0x7F && std::u16string_view(u"\"<>\\^`{|}").find(byte) == std::u16string_view::npos;
}

// Only what would change the address's meaning or split it.
std::u16string EncodeRecipient(std::u16string_view recipient) {
  std::u16string encoded;
  for (const char16_t c : recipient) {
    if (c < 0x20 || c == 0x7F || c == u'"' || c == u' ') {
      // The characters chosen here are all below 0x80, so one escape holds each of them.
      AppendEscape(encoded, c);
    } else {
      encoded += c;
    }
  }
  return encoded;
}

std::u16string_view FileTitle(std::u16string_view path) {
  // The folder goes first, so that a dot in it is not taken for the extension's: `C:\a.b\c` gives
  // "c". Only the last extension is cut: "a.tar.gz" gives "a.tar", and ".profile" gives an empty
  // title.
  const std::size_t delimiter = path.find_last_of(u"\\:");
  std::u16string_view name = delimiter == std::u16string_view::npos ? path : path.substr(delimiter + 1);
  if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) name = name.substr(0, dot);
  return name;
}

// The encoded text up to the last whole character that fits in `room`: a
// character's escapes are never split, nor a surrogate pair.
std::u16string EncodeFitting(std::u16string_view text, std::size_t room) {
  std::u16string encoded;
  for (std::size_t at = 0; at < text.size();) {
    // The two halves of a pair must be encoded together, as they form one UTF-8 sequence; a
    // surrogate without its partner is taken alone.
    const bool pair = IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
    const std::u16string character = EncodeMailtoText(text.substr(at, pair ? 2 : 1));
    // Stops at the first character that does not fit, even if a shorter one follows: "€" needs 9
    // places, so it ends the subject when 8 are left.
    if (encoded.size() + character.size() > room) break;
    encoded += character;
    at += pair ? 2 : 1;
  }
  return encoded;
}

std::u16string SubjectOnlyAddress(std::u16string_view fileName) {
  // The prefix takes 16 of the 720 characters, which leaves 704 for the encoded title.
  return std::u16string(kSubjectOnly) + EncodeFitting(FileTitle(fileName), kMaxMailAddressLength - kSubjectOnly.size());
}

}  // namespace

std::u16string EncodeMailtoText(std::u16string_view text) {
  std::u16string encoded;
  encoded.reserve(text.size());
  for (const char c : Utf16ToUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && IsAsciiLetterOrDigit(static_cast<char16_t>(byte))) {
      encoded += static_cast<char16_t>(byte);
    } else {
      AppendEscape(encoded, byte);
    }
  }
  return encoded;
}

std::size_t EscapedAddressLength(std::u16string_view address) {
  std::size_t length = 0;
  // Counts UTF-8 bytes, not UTF-16 units: a raw "€" is one unit but three bytes, so it adds 9.
  for (const char c : Utf16ToUtf8(address)) length += StaysRawInUrl(static_cast<unsigned char>(c)) ? 1 : 3;
  return length;
}

std::u16string MailSubject(std::u16string_view path) { return EncodeMailtoText(FileTitle(path)); }

std::u16string BuildMailAddress(std::u16string_view fileName, std::u16string_view selection,
                                std::u16string_view text) {
  const std::u16string recipient = TrimLeftSpaces(TrimRightSpaces(selection));
  std::u16string address;
  if (!recipient.empty()) {
    address = recipient.starts_with(kMailto) ? u"" : std::u16string(kMailto);
    address += EncodeRecipient(recipient);
    address += u"?subject=" + MailSubject(fileName);
  } else {
    // Each character becomes at least one, so a longer text cannot fit.
    if (text.size() > kMaxMailAddressLength) return SubjectOnlyAddress(fileName);
    address = std::u16string(kSubjectOnly) + MailSubject(fileName) + u"&body=" + EncodeMailtoText(text);
  }
  // Measured on the finished address, because recipient, subject and body share one limit.
  return EscapedAddressLength(address) > kMaxMailAddressLength ? SubjectOnlyAddress(fileName) : address;
}

}  // namespace kelp
