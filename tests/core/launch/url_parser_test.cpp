#include "core/launch/url_parser.h"

#include <gtest/gtest.h>

namespace kelp {
namespace {

TEST(ParseUrl, FindsASchemeOnlyWhereATextBeginsWithOne) {
  const struct {
    std::u16string_view text;
    std::u16string_view protocol;
  } cases[] = {
      {u"http://example.com", u"http"},
      {u"x://y", u"x"},  // "://" after at least one character
      {u"://y", u""},
      {u"/index.html", u"http"},
      {u"HTTP:example.com", u"HTTP"},
      {u"MailTo:a@b.org", u"MailTo"},
      {u"example.com", u""},
      {u"ftp:example.com", u""},
      {u"c:\\dir\\file.exe", u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUrl(c.text).protocol, c.protocol) << testing::PrintToString(c.text);
}

TEST(ParseUrl, SplitsTheAuthorityAndThePath) {
  const struct {
    std::u16string_view text;
    UrlParts parts;
  } cases[] = {
      {u"http://user:secret@host.org:8080/a/b?c#d", {u"http", u"user", u"secret", u"host.org", u"8080", u"/a/b?c#d"}},
      {u"example.com/x", {u"", u"", u"", u"example.com", u"", u"/x"}},
      {u"example.com?q=1", {u"", u"", u"", u"example.com", u"", u"?q=1"}},
      {u"/only/a/path", {u"http", u"", u"", u"", u"", u"/only/a/path"}},  // a single "/" names no host
      {u"//server/share", {u"http", u"", u"", u"server", u"", u"/share"}},
      {u"mailto:someone@example.org", {u"mailto", u"someone", u"", u"example.org", u"", u""}},
      {u"http://[::1]:80/", {u"http", u"", u"", u"[::1]", u"80", u"/"}},
      {u"http://", {u"http", u"", u"", u"", u"", u""}},
      {u"http:///path", {u"http", u"", u"", u"", u"", u"/path"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUrl(c.text), c.parts) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace kelp
