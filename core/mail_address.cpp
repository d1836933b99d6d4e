/*
 * Builds a mailto address from a file name, a selection and a text. BuildMailAddress uses the
 * selection as the recipient unless trimming leaves it empty, and otherwise puts the text in the
 * body; the file name gives the subject either way. When the result is too long it falls back to
 * the subject alone, without recipient or body.
 */
#include "core/mail_address.h"

#include "core/line_filters.h"
#include "core/utf8_tools.h"

namespace kelp {
namespace {

constexpr std::u16string_view kHexDigits = u"0123456789ABCDEF";
constexpr std::u16string_view kMailto = u"mailto:";

void AppendEscape(std::u16string& out, unsigned byte) {
  out += u'%';
  out += kHexDigits[(byte >> 4) & 0xF];
  out += kHexDigits[byte & 0xF];
}

bool IsAsciiLetterOrDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Only what would change the address's meaning or split it.
std::u16string EncodeRecipient(std::u16string_view recipient) {
  std::u16string encoded;
  for (const char16_t c : recipient) {
    if (c < 0x20 || c == 0x7F || c == u'"' || c == u' ') {
      // Units that get here are below 0x80, so two digits hold them; a space becomes %20.
      AppendEscape(encoded, c);
    } else {
      encoded += c;
    }
  }
  return encoded;
}

}  // namespace

std::u16string EncodeMailtoText(std::u16string_view text) {
  std::u16string encoded;
  encoded.reserve(text.size());
  // Escapes go by UTF-8 byte, not by UTF-16 unit, so U+00E9 becomes %C3%A9.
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

std::u16string MailSubject(std::u16string_view path) {
  const std::size_t delimiter = path.find_last_of(u"\\:");
  std::u16string_view name = delimiter == std::u16string_view::npos ? path : path.substr(delimiter + 1);
  // Only the last dot and what follows it are cut: plan.v2.txt gives plan.v2, escaped as
  // plan%2Ev2.
  if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) name = name.substr(0, dot);
  return EncodeMailtoText(name);
}

std::u16string BuildMailAddress(std::u16string_view fileName, std::u16string_view selection,
                                std::u16string_view text) {
  const std::u16string subjectOnly = u"mailto:?subject=" + MailSubject(fileName);
  const std::u16string recipient = TrimLeftSpaces(TrimRightSpaces(selection));
  std::u16string address;
  if (!recipient.empty()) {
    address = recipient.starts_with(kMailto) ? u"" : std::u16string(kMailto);
    address += EncodeRecipient(recipient);
    address += u"?subject=" + MailSubject(fileName);
  } else {
    // Each character becomes at least one, so a longer text cannot fit.
    if (text.size() > kMaxMailAddressLength) return subjectOnly;
    address = subjectOnly + u"&body=" + EncodeMailtoText(text);
  }
  // One unit of the text can grow to nine, so the limit is checked again on the finished address.
  return address.size() > kMaxMailAddressLength ? subjectOnly : address;
}

}  // namespace kelp
