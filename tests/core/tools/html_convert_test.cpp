/*
 * Checks the HTML conversion against results written out by hand. HtmlToText runs through a table
 * of inputs, and the character reference functions it builds on are tested separately, down to the
 * message of the error they throw. ConvertHtmlToPlain returns an edit, not a text, so Apply
 * carries that edit out before the result is compared.
 */
#include "core/tools/html_convert.h"

#include <gtest/gtest.h>

#include <set>

namespace kelp {
namespace {

struct HtmlCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  std::u16string_view html;
  std::u16string_view text;
};

class HtmlToTextTest : public testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlToTextTest, GivesThePlainText) { EXPECT_EQ(HtmlToText(GetParam().html), GetParam().text); }

// Decoding chains: "&#38;#38;#65;" becomes "&#38;#65;", then "&#65;", then "A". The length limit
// lies between "&#0000065;" with ten characters, which decodes, and the same with one more zero,
// which stays.
INSTANTIATE_TEST_SUITE_P(
    Html, HtmlToTextTest,
    testing::Values(
        HtmlCase{"BreaksBeforeParagraphsAndBreaks", u"<p>Hello<br>World</p>", u"\r\nHello\r\nWorld"},
        HtmlCase{"OnlyFourTagSpellingsBreak", u"<B>bold</B><Br>x<pre>y", u"boldx\r\ny"},
        HtmlCase{"UnclosedBreakTagKeepsItsName", u"x<br y", u"x\r\n<br y"},
        HtmlCase{"LoneLessThanStays", u"a < b <i>c</i>", u"a < b c"},
        HtmlCase{"NoClosingBracketKeepsTheRest", u"x<y", u"x<y"},
        HtmlCase{"CommentEndsAtItsFirstBracket", u"<!-- a > b -->", u" b -->"},
        HtmlCase{"ScriptTextStays", u"<script>f(1)</script>", u"f(1)"},
        HtmlCase{"SeveralInnerTagsGoFirst", u"<a <b> <c> d>e", u"e"},
        HtmlCase{"SourceLinesJoinWithSpaces", u"one\r\ntwo\nthree\rfour", u"one two three\rfour"},
        HtmlCase{"SpaceRunsCollapseBeforeTabs", u"a  \t b", u"a   b"},
        HtmlCase{"TabRunsBecomeOneSpace", u"a\t\t\tb", u"a b"},
        HtmlCase{"ReferencesDecodeAfterCollapsing", u"&nbsp;&nbsp;x", u"  x"},
        HtmlCase{"NamedDecimalAndHexAgree", u"&eacute;&#233;&#xE9;&#xe9;", u"\u00E9\u00E9\u00E9\u00E9"},
        HtmlCase{"AstralCharacterAsSurrogates", u"&#x1F600;", u"\U0001F600"},
        HtmlCase{"UnknownNamesStay", u"AT&T; more &apos; &NBSP;", u"AT&T; more &apos; &NBSP;"},
        HtmlCase{"NoSemicolonStays", u"&copy and &#12345678 x", u"&copy and &#12345678 x"},
        HtmlCase{"ReferenceLongerThanTenStays", u"&#00000065;", u"&#00000065;"},
        HtmlCase{"TenCharacterReferenceDecodes", u"&#0000065;", u"A"},
        HtmlCase{"DecodedCharactersChain", u"&amp;#169;", u"\u00A9"},
        HtmlCase{"DecodedAmpersandJoinsAnEarlierHash", u"&#38;#38;#65;", u"A"},
        HtmlCase{"EscapedMarkupStays", u"&lt;b&gt;", u"<b>"},
        HtmlCase{"AsciiStandIns", u"&bull;&minus;&trade;&euro;", u"*-\u2122\u20AC"}),
    [](const auto& info) { return info.param.name; });

TEST(HtmlToText, BadNumericReferencesRaiseTheErrorWithTheReference) {
  // These are no XML characters (1114112 is 0x110000, one past the last code point), or have a
  // capital X, or lack digits.
  const std::u16string_view bad[] = {u"&#0;", u"&#xFFFE;", u"&#xD800;", u"&#1114112;", u"&#X41;", u"&#;", u"&#x;"};
  for (auto reference : bad) {
    try {
      HtmlToText(u"ok " + std::u16string(reference) + u" ok");
      ADD_FAILURE() << "no error for " << testing::PrintToString(reference);
    } catch (const XmlCharRefError& error) {
      EXPECT_EQ(error.Message(), std::u16string(reference) + u" is not a valid XmlCharRef value.");
    }
  }
}

TEST(XmlCharRef, FormValueAndText) {
  EXPECT_TRUE(IsXmlCharRef(u"&#1;"));
  EXPECT_TRUE(IsXmlCharRef(u"&#xaF;"));
  EXPECT_FALSE(IsXmlCharRef(u"&#x;"));
  EXPECT_FALSE(IsXmlCharRef(u"&#1a;"));
  EXPECT_FALSE(IsXmlCharRef(u"&#1"));
  EXPECT_EQ(XmlCharRefValue(u"&#x10FFFF;"), 0x10FFFFu);
  EXPECT_EQ(XmlCharRefToText(u"&#65536;"), u"\U00010000");
  EXPECT_EQ(XmlCharRefToText(u"&#9;"), u"\t");
  // Digits far beyond any code point must not overflow into a valid value.
  EXPECT_THROW(XmlCharRefValue(u"&#4294967361;"), XmlCharRefError);
  // Both numbers are 2^32 + 65. Kept in 32 bits they would wrap to 65 and pass for "A".
  EXPECT_THROW(XmlCharRefValue(u"&#x100000041;"), XmlCharRefError);
}

TEST(XmlCharRefError, WhatIsTheMessageInUtf8) {
  const XmlCharRefError error(u"&#\u00E9;");
  EXPECT_STREQ(error.what(), "&#\xC3\xA9; is not a valid XmlCharRef value.");
}

// The values are the edges of the allowed ranges and their neighbours just outside, where a wrong
// comparison would show.
TEST(IsXmlChar, FollowsTheXmlCharacterRanges) {
  for (std::uint32_t v : {0x9u, 0xAu, 0xDu, 0x20u, 0xD7FFu, 0xE000u, 0xFFFDu, 0x10000u, 0x10FFFFu})
    EXPECT_TRUE(IsXmlChar(v)) << v;
  for (std::uint32_t v : {0x0u, 0x8u, 0xBu, 0x1Fu, 0xD800u, 0xDFFFu, 0xFFFEu, 0xFFFFu, 0x110000u})
    EXPECT_FALSE(IsXmlChar(v)) << v;
}

TEST(HtmlEntities, EveryNameOnceAndEveryReferenceDecodes) {
  // A set drops duplicates, so an equal count means that no name occurs twice.
  std::set<std::u16string_view> names(HtmlEntityNames.begin(), HtmlEntityNames.end());
  EXPECT_EQ(names.size(), kHtmlEntityCount);
  for (std::size_t k = 0; k < kHtmlEntityCount; ++k) {
    EXPECT_TRUE(HtmlEntityNames[k].starts_with(u'&') && HtmlEntityNames[k].ends_with(u';'));
    EXPECT_EQ(HtmlToText(HtmlEntityNames[k]), XmlCharRefToText(HtmlEntityRefs[k]));
  }
  EXPECT_EQ(HtmlToText(u"&nbsp;&Agrave;&agrave;&shy;&zwj;"), u" \u00C0\u00E0\u00AD\u200D");
}

// An edit not marked as changed leaves the text alone, whatever its other fields hold.
std::u16string Apply(std::u16string_view text, const TextEdit& edit) {
  std::u16string result(text);
  if (edit.changed) result.replace(edit.start, edit.length, edit.replacement);
  return result;
}

TEST(ConvertHtmlToPlain, SelectionComesOutAsClosedLines) {
  // The pair is start and length: {1, 4} covers x, CR, LF and y. That converts to "x y", and a
  // space and CR LF close it. A selection that converts to nothing still gets this ending, as the
  // last case shows.
  EXPECT_EQ(Apply(u"[x\r\ny]", ConvertHtmlToPlain(u"[x\r\ny]", {1, 4})), u"[x y \r\n]");
  EXPECT_EQ(Apply(u"a<p>b", ConvertHtmlToPlain(u"a<p>b", {0, 5})), u"a\r\nb \r\n");
  EXPECT_EQ(Apply(u"<i></i>!", ConvertHtmlToPlain(u"<i></i>!", {0, 7})), u" \r\n!");
}

TEST(ConvertHtmlToPlain, WholeTextChangesOnlyWhenConverted) {
  EXPECT_FALSE(ConvertHtmlToPlain(u"plain", {}).changed);
  // An empty selection stands for the whole text, here all 8 units, and the result gets no closing
  // space and CR LF.
  EXPECT_EQ(ConvertHtmlToPlain(u"<b>x</b>", {}), (TextEdit{0, 8, u"x", 0, true}));
  EXPECT_FALSE(ConvertHtmlToPlain(u"", {}).changed);
}

TEST(ConvertHtmlToPlain, ErrorLeavesNoEdit) {
  EXPECT_THROW(ConvertHtmlToPlain(u"a &#0; b", {}), XmlCharRefError);
  // The selection covers exactly "&#0;", so the error comes up on this path as well.
  EXPECT_THROW(ConvertHtmlToPlain(u"a &#0; b", {2, 4}), XmlCharRefError);
}

}  // namespace
}  // namespace kelp
