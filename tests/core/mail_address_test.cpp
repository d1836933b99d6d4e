#include "core/mail_address.h"

#include <gtest/gtest.h>

#include "tests/core/text_cases.h"

namespace kelp {
namespace {

TEST(EncodeMailtoText, EscapesTheUtf8BytesOfAllButLettersAndDigits) {
  ExpectTextCases(EncodeMailtoText, {
      {u"Abc 123", u"Abc%20123"},
      {u"\u20AC", u"%E2%82%AC"},
      {u"\u00E9", u"%C3%A9"},
      {u"\U0001F600", u"%F0%9F%98%80"},
      {u"&=?#%+\r\n", u"%26%3D%3F%23%25%2B%0D%0A"},
      {u"", u""},
  });
}

TEST(MailSubject, IsTheEncodedFileNameWithoutFolderAndExtension) {
  ExpectTextCases(MailSubject, {
      {u"C:\\docs\\report.txt", u"report"},
      {u"C:\\docs\\r&bcc=x@example.org.txt", u"r%26bcc%3Dx%40example%2Eorg"},
      {u"C:\\a#b%c.txt", u"a%23b%25c"},
      {u"D:\u20AC", u"%E2%82%AC"},
      {u"C:\\dir.d\\noext", u"noext"},
      {u"", u""},
  });
}

TEST(BuildMailAddress, AddressesTheSelectedRecipient) {
  const auto toSelection = [](std::u16string_view selection) {
    return BuildMailAddress(u"C:\\notes.txt", selection, u"ignored");
  };
  ExpectTextCases(toSelection, {
      {u"someone", u"mailto:someone?subject=notes"},
      {u"  mailto:a@example.org\r\n", u"mailto:a@example.org?subject=notes"},
      {u"MAILTO:x", u"mailto:MAILTO:x?subject=notes"},  // the test is case-sensitive
      {u"a b\"c\td", u"mailto:a%20b%22c%09d?subject=notes"},
  });
}

TEST(BuildMailAddress, SendsTheTextAsTheBodyWithoutARecipient) {
  EXPECT_EQ(BuildMailAddress(u"", u"", u"1 \u20AC\r\n"), u"mailto:?subject=&body=1%20%E2%82%AC%0D%0A");
  EXPECT_EQ(BuildMailAddress(u"C:\\x.txt", u" \t ", u"hi"), u"mailto:?subject=x&body=hi");
}

TEST(BuildMailAddress, KeepsOnlyTheSubjectBeyond1024Characters) {
  const std::u16string_view head = u"mailto:?subject=&body=";
  const std::u16string fits(kMaxMailAddressLength - head.size(), u'a');
  EXPECT_EQ(BuildMailAddress(u"", u"", fits).size(), kMaxMailAddressLength);
  EXPECT_EQ(BuildMailAddress(u"", u"", fits + u"a"), u"mailto:?subject=");
  EXPECT_EQ(BuildMailAddress(u"", u"", std::u16string(400, u' ')), u"mailto:?subject=");  // 1200 once escaped
  EXPECT_EQ(BuildMailAddress(u"C:\\y.txt", std::u16string(1020, u'r'), u""), u"mailto:?subject=y");
}

}  // namespace
}  // namespace kelp
