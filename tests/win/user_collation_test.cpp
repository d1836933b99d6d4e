// "Sort lines" settles most comparisons on the start of each line's sort key:
// wherever two such keys differ, the system's comparison must not order the
// lines the other way, or the sort would not follow the user's collation.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/tools/line_filters.h"
#include "platform/text/user_collation.h"

namespace kelp {
namespace {

class UserCollationTest : public testing::Test {
 protected:
  // Letters in both cases, accented and not, digits, blanks, punctuation that
  // collations weigh apart from letters, a combining accent and a NUL.
  std::u16string RandomLine(std::size_t maxLength) {
    static constexpr std::u16string_view kAlphabet =
        u"aAbBeE\u00E9\u00C9zZ\u00DF09 \t-'.,\u0301\u00E6\u0141\u4E00";
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size());
    std::u16string line(length(random_), u'a');
    for (char16_t& unit : line) {
      const std::size_t at = pick(random_);
      unit = at == kAlphabet.size() ? u'\0' : kAlphabet[at];
    }
    return line;
  }

  std::mt19937 random_{11};
  UserLocaleCollation collation_;
};

TEST_F(UserCollationTest, DifferentKeysOrderLinesAsTheComparisonDoes) {
  int decidedByKeys = 0;
  for (int round = 0; round < 20000; ++round) {
    // Long lines too, and lines that share their start, so later key parts decide.
    const std::u16string a = RandomLine(round % 2 == 0 ? 6 : 30);
    const std::u16string b = round % 4 == 1 ? a.substr(0, 20) + RandomLine(12) : RandomLine(round % 2 == 0 ? 6 : 30);
    for (std::size_t part = 0; part < 4; ++part) {
      const auto keyA = collation_.OrderKey(a, part);
      const auto keyB = collation_.OrderKey(b, part);
      if (keyA == keyB) continue;
      ++decidedByKeys;
      // Lines the comparison finds equal may stand in either order, so their keys may differ.
      const int order = collation_.Compare(a, b);
      ASSERT_TRUE(keyA < keyB ? order <= 0 : order >= 0)
          << testing::PrintToString(a) << " " << testing::PrintToString(b) << " part " << part;
      break;
    }
  }
  // Most pairs are settled by their keys, or the keys would spare nothing.
  EXPECT_GT(decidedByKeys, 15000);
}

TEST_F(UserCollationTest, ALineLongerThanTheKeyBufferGetsItsKeyToo) {
  // The short line's key first, so the long one finds the buffer too small.
  const auto shortKey = collation_.OrderKey(u"b", 0);
  const std::u16string longLine = std::u16string(5000, u'a') + u"z";
  EXPECT_LT(collation_.OrderKey(longLine, 0), shortKey);
  // A part far into the long line's key still holds the weights of its letters.
  EXPECT_NE(collation_.OrderKey(longLine, 100), LineCollation::KeyPart{});
  EXPECT_LT(shortKey, collation_.OrderKey(u"c", 0));
  EXPECT_EQ(collation_.OrderKey(u"Case", 0), collation_.OrderKey(u"cASE", 0));
}

TEST_F(UserCollationTest, SortedLinesFollowTheComparison) {
  // Some lines share a start longer than a key part, so the sort reads on;
  // enough lines that their keys are made on several threads at once.
  const std::u16string shared = u"The same long start of many lines, ";
  std::u16string text;
  for (int i = 0; i < 40000; ++i) text += (i % 3 == 0 ? shared : u"") + RandomLine(12) + u"\r\n";
  const TextEdit edit = SortLines(text, {}, collation_);
  const std::vector<std::u16string_view> lines = TextLines(edit.replacement);
  ASSERT_EQ(lines.size(), 40000u);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    ASSERT_LE(collation_.Compare(lines[i - 1], lines[i]), 0)
        << testing::PrintToString(std::u16string(lines[i - 1])) << " "
        << testing::PrintToString(std::u16string(lines[i]));
  }
}

}  // namespace
}  // namespace kelp
