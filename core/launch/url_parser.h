// A small URL parser for the browser button, which needs two answers of it:
// whether a text begins with a scheme, and whether it names a host.
#pragma once

#include <string>
#include <string_view>

namespace kelp {

struct UrlParts {
  std::u16string protocol;  // without ":"; empty when the text begins with no scheme
  std::u16string user;
  std::u16string password;
  std::u16string host;  // empty when the text names no host
  std::u16string port;
  std::u16string path;  // from the "/", "?" or "#" after the host on, as written

  friend bool operator==(const UrlParts&, const UrlParts&) = default;
};

// A text has a scheme when it holds "://" after at least one character, or
// begins with "/" (a path of the web, so "http"), "http:" or "mailto:" in
// any letter case. A text that begins with a single "/" names no host.
UrlParts ParseUrl(std::u16string_view text);

}  // namespace kelp
