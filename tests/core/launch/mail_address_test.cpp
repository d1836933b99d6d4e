#include "core/launch/mail_address.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(EscapedAddressLength, CountsWhatASystemWouldPercentEncodeAsItsEscapes) {
  const struct {
    std::u16string_view address;
    std::size_t length;
  } cases[] = {
      {u"mailto:a.b@example.org,c@d.org?subject=x&body=%20!$'()*+;~_-#[]/", 64},
      {u"a b", 5},
      {u"\"<>\\^`{|}", 27},
      {u"\t\r\n\x7F", 12},
      {u"\u00E9", 6},
      {u"\u65E5", 9},
      {u"\U0001F600", 12},
      {u"\xD800", 9},  // an unpaired surrogate goes as U+FFFD
      {u"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapedAddressLength(c.address), c.length) << testing::PrintToString(c.address);
}

TEST(BuildMailAddress, KeepsOnlyTheSubjectBeyondTheLimit) {
  const std::u16string_view head = u"mailto:?subject=&body=";
  const std::u16string fits(kMaxMailAddressLength - head.size(), u'a');
  EXPECT_EQ(BuildMailAddress(u"", u"", fits).size(), kMaxMailAddressLength);
  EXPECT_EQ(BuildMailAddress(u"", u"", fits + u"a"), u"mailto:?subject=");
  const struct {
    std::u16string selection;
    std::u16string text;
    std::u16string address;
  } cases[] = {
      {u"", std::u16string(400, u' '), u"mailto:?subject=y"},  // 1200 once escaped
      {u"", std::u16string(325, u'\t'), u"mailto:?subject=y"},  // 998: Wine's shell overruns from 997
      {std::u16string(1020, u'r'), u"", u"mailto:?subject=y"},
      {u"a" + std::u16string(330, u' ') + u"b", u"", u"mailto:?subject=y"},  // 1008 once escaped
      // A recipient keeps its characters, but is measured as a system may escape them.
      {std::u16string(78, u'\u65E5'), u"", u"mailto:" + std::u16string(78, u'\u65E5') + u"?subject=y"},  // 718
      {std::u16string(80, u'\u65E5'), u"", u"mailto:?subject=y"},  // 736
  };
  for (const auto& c : cases) {
    const std::u16string address = BuildMailAddress(u"C:\\y.txt", c.selection, c.text);
    EXPECT_EQ(address, c.address) << testing::PrintToString(c.selection.substr(0, 20));
    EXPECT_LE(EscapedAddressLength(address), kMaxMailAddressLength);
  }
}

TEST(BuildMailAddress, CutsATooLongSubjectAfterItsLastWholeCharacter) {
  const std::size_t room = kMaxMailAddressLength - std::u16string_view(u"mailto:?subject=").size();
  const auto repeated = [](std::u16string_view unit, std::size_t count) {
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) text += unit;
    return text;
  };
  const struct {
    std::u16string_view character;  // the file name is made of it, 300 times
    std::u16string_view escaped;
  } cases[] = {
      {u"-", u"%2D"},
      {u"\u20AC", u"%E2%82%AC"},
      {u"\U0001F600", u"%F0%9F%98%80"},
  };
  for (const auto& c : cases) {
    const std::u16string fileName = u"C:\\docs\\" + repeated(c.character, 300) + u".txt";
    const std::size_t whole = room / c.escaped.size();
    EXPECT_EQ(BuildMailAddress(fileName, u"", u"body"), u"mailto:?subject=" + repeated(c.escaped, whole))
        << testing::PrintToString(c.escaped);
    EXPECT_EQ(BuildMailAddress(fileName, u"someone", u""), u"mailto:?subject=" + repeated(c.escaped, whole));
  }
}

}  // namespace
}  // namespace kelp
