/*
 * Checks the UTF-16 and UTF-8 primitives at the values where their behaviour changes: the ends of
 * the surrogate range, the first code point that needs a pair and the last that a pair can hold.
 * Utf16Of turns the appending call into a value, so a whole result fits in one comparison. The
 * joiner reports through a callback, so its output is collected in a vector.
 */
#include "core/encoding/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelp {
namespace {

TEST(Surrogates, EndsOfBothHalves) {
  struct Case {
    char32_t unit;
    bool high;
    bool low;
  } cases[] = {{0xD7FF, false, false}, {0xD800, true, false}, {0xDBFF, true, false},
               {0xDC00, false, true},  {0xDFFF, false, true}, {0xE000, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsHighSurrogate(c.unit), c.high) << std::hex << static_cast<unsigned>(c.unit);
    EXPECT_EQ(IsLowSurrogate(c.unit), c.low) << std::hex << static_cast<unsigned>(c.unit);
    EXPECT_EQ(IsSurrogate(c.unit), c.high || c.low) << std::hex << static_cast<unsigned>(c.unit);
  }
}

std::u16string Utf16Of(char32_t codePoint) {
  std::u16string text;
  AppendUtf16(text, codePoint);
  return text;
}

TEST(PutUtf16, SplitsAstralCodePointsIntoPairsThatJoinBack) {
  EXPECT_EQ(Utf16Of(0xFFFF), u"\xFFFF");
  EXPECT_EQ(Utf16Of(0x10000), u"\xD800\xDC00");
  EXPECT_EQ(Utf16Of(0x10FFFF), u"\xDBFF\xDFFF");
  EXPECT_EQ(JoinSurrogates(0xDBFF, 0xDFFF), char32_t{0x10FFFF});
  EXPECT_EQ(Utf16Of(0xD800), u"\xD800");  // passes as the unit it is
  // Above U+10FFFF only the bits a pair can hold remain.
  EXPECT_EQ(Utf16Of(0x110000), u"\xD800\xDC00");
  // 0x12345678 less 0x10000 is 0x12335678, whose low 20 bits are 0x35678, so both sides must give
  // the pair for 0x45678.
  EXPECT_EQ(Utf16Of(0x12345678), Utf16Of(0x10000 + (0x12345678 - 0x10000) % 0x100000));
}

TEST(PutUtf8, WritesTheReplacementCharacterForASurrogate) {
  ByteString bytes;
  for (char32_t codePoint : {0xD800u, 0xDFFFu}) AppendUtf8(bytes, codePoint);
  EXPECT_EQ(bytes, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(CodePointJoiner, JoinsPairsAndPassesLoneHalvesAsTheyAre) {
  std::vector<char32_t> codePoints;
  CodePointJoiner joiner([&codePoints](char32_t codePoint) { codePoints.push_back(codePoint); });
  // A high half can be settled only by the unit after it: the D800 before D801 is lone, yet D801
  // must still pair with DC37. The final DBFF has no next unit, so Finish has to come before the
  // comparison.
  for (char16_t unit : std::u16string_view(u"a\xD83D\xDE00\xDC00\xD800x\xD800\xD801\xDC37\xDBFF")) joiner.Put(unit);
  joiner.Finish();
  EXPECT_EQ(codePoints, (std::vector<char32_t>{u'a', 0x1F600, 0xDC00, 0xD800, u'x', 0xD800, 0x10437, 0xDBFF}));
}

}  // namespace
}  // namespace kelp
