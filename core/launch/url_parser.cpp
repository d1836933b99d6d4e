/*
 * Cuts a text into the parts of a URL without judging whether they are valid; a part that is not
 * there stays empty. ParseUrl settles the scheme, and ParseAuthorityAndPath splits what follows
 * it.
 */
#include "core/launch/url_parser.h"

#include <algorithm>

namespace kelp {
namespace {

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Only `text` is folded, so the prefix must be in lower case.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char16_t a, char16_t b) { return a == AsciiLower(b); });
}

// user:password@host:port, then the path.
void ParseAuthorityAndPath(std::u16string_view rest, UrlParts& parts) {
  // The path is cut off first, so that an "@" or ":" in it is not taken for a part of the
  // authority.
  const std::size_t pathStart = std::min(rest.find_first_of(u"/?#"), rest.size());
  std::u16string_view authority = rest.substr(0, pathStart);
  parts.path = rest.substr(pathStart);
  // The last "@" counts: "u:p@q@h" gives user "u", password "p@q" and host "h".
  if (const std::size_t at = authority.rfind(u'@'); at != std::u16string_view::npos) {
    const std::u16string_view userInfo = authority.substr(0, at);
    const std::size_t colon = userInfo.find(u':');
    parts.user = userInfo.substr(0, colon);
    if (colon != std::u16string_view::npos) parts.password = userInfo.substr(colon + 1);
    authority.remove_prefix(at + 1);
  }
  // A bracketed IPv6 address holds colons of its own.
  const std::size_t hostEnd = authority.starts_with(u'[') ? authority.find(u']') : 0;
  // In "[::1]:80" the search starts at the "]", which gives host "[::1]" and port "80". Without a
  // closing bracket it starts at the front.
  const std::size_t colon = authority.find(u':', hostEnd == std::u16string_view::npos ? 0 : hostEnd);
  parts.host = authority.substr(0, colon);
  if (colon != std::u16string_view::npos) parts.port = authority.substr(colon + 1);
}

}  // namespace

UrlParts ParseUrl(std::u16string_view text) {
  UrlParts parts;
  if (text.starts_with(u'/')) {
    parts.protocol = u"http";
    if (text.starts_with(u"//")) {
      ParseAuthorityAndPath(text.substr(2), parts);
    } else {
      parts.path = text;
    }
    return parts;
  }
  if (const std::size_t separator = text.find(u"://"); separator != std::u16string_view::npos && separator > 0) {
    parts.protocol = text.substr(0, separator);
    ParseAuthorityAndPath(text.substr(separator + 3), parts);
    return parts;
  }
  for (const std::u16string_view scheme : {std::u16string_view(u"http:"), std::u16string_view(u"mailto:")}) {
    if (StartsWithNoCase(text, scheme)) {
      parts.protocol = text.substr(0, scheme.size() - 1);
      ParseAuthorityAndPath(text.substr(scheme.size()), parts);
      return parts;
    }
  }
  // "localhost:80" ends here: no scheme, host "localhost", port "80".
  ParseAuthorityAndPath(text, parts);
  return parts;
}

}  // namespace kelp
