/*
 * Checks conversion between UTF-16 and UTF-8, then the two calls that show UTF-8 bytes as
 * Windows-1252 characters and read them back. The plain conversions replace what is ill-formed
 * with U+FFFD, while DecodeUtf8Text keeps characters whose bytes form no UTF-8.
 */
#include "core/encoding/utf8_tools.h"

#include <gtest/gtest.h>

namespace kelp {
namespace {

TEST(Utf16ToUtf8, EncodesEveryPlaneAndReplacesLoneSurrogates) {
  EXPECT_EQ(Utf16ToUtf8(u"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x\xDC00"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(u"\xDBFF"), "\xEF\xBF\xBD");
}

TEST(Utf8ToUtf16, ReplacesEachMaximalIllFormedPart) {
  // A part is the longest run that could still begin a character. E2 82 could, so it becomes one
  // U+FFFD before the x; A0 cannot follow ED, so ED A0 80 becomes three.
  struct Case {
    std::string_view bytes;
    std::u16string_view text;
  } cases[] = {
      {"\xC3\xA9\xF0\x9F\x98\x80", u"\u00E9\U0001F600"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xE2\x82x", u"\uFFFDx"},                // cut short
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x9F\x98", u"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text) << testing::PrintToString(c.bytes);
}

class Utf8TextTest : public testing::Test {
 protected:
  Windows1252CodePage codePage_;
};

TEST_F(Utf8TextTest, EncodeShowsEachUtf8ByteAsItsAnsiCharacter) {
  EXPECT_EQ(EncodeUtf8Text(u"\u00E9", codePage_), u"\u00C3\u00A9");
  EXPECT_EQ(EncodeUtf8Text(u"plain", codePage_), u"plain");
  // The UTF-8 bytes are E2 82 AC, and Windows-1252 shows 82 as U+201A, so widening each byte to a
  // unit would fail here.
  EXPECT_EQ(EncodeUtf8Text(u"\u20AC", codePage_), u"\u00E2\u201A\u00AC");
}

TEST_F(Utf8TextTest, DecodeUndoesEncode) {
  const std::u16string text = u"a\u00E9\u20AC\u4E2D\U0001F600\r\n";
  EXPECT_EQ(DecodeUtf8Text(EncodeUtf8Text(text, codePage_), codePage_), text);
  EXPECT_EQ(DecodeUtf8Text(u"\u00C3\u00A9", codePage_), u"\u00E9");
}

TEST_F(Utf8TextTest, DecodeKeepsTextThatIsNoUtf8) {
  // The first E9 is followed by a space and stays, while the later C3 A9 is still decoded: one bad
  // part does not stop the rest.
  EXPECT_EQ(DecodeUtf8Text(u"caf\u00E9 \u00C3\u00A9", codePage_), u"caf\u00E9 \u00E9");
  EXPECT_EQ(DecodeUtf8Text(u"\u00C3", codePage_), u"\u00C3");
  // Unrepresentable characters already become "?" on the way to ANSI bytes.
  EXPECT_EQ(DecodeUtf8Text(u"\u4E2D", codePage_), u"?");
}

}  // namespace
}  // namespace kelp
