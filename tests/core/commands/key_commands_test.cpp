/*
 * Checks the calculations behind three keyboard commands: filling up to a tab stop, deleting the
 * previous word and going to a line. All of them work on plain numbers and strings, so no editor
 * is needed.
 */
#include "core/commands/key_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace kelp {
namespace {

// Columns count from 0. At column 5 with length 8 three spaces reach the stop at 8; at column 8,
// already on a stop, a full eight are added. A length of 0 or -3 is taken as 8.
TEST(SpacesToNextTabStop, FillsUpToTheNextStopAndCountsALengthBelowOneAsEight) {
  struct Case {
    int column, tabLength, spaces;
  };
  const Case cases[] = {
      {0, 8, 8}, {5, 8, 3}, {7, 8, 1}, {8, 8, 8}, {9, 8, 7}, {17, 8, 7},
      {0, 1, 1}, {3, 1, 1}, {2, 4, 2}, {4, 4, 4},
      {5, 0, 3}, {5, -3, 3}, {0, 0, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpacesToNextTabStop(c.column, c.tabLength), c.spaces) << c.column << " / " << c.tabLength;
}

struct WordCase {
  const char* label;
  std::u16string_view line;
  std::size_t column;
  // The first column to delete and the one after the last, so {3, 7} in u"one two" covers the
  // space and "two". Equal ends delete nothing.
  ColumnRange deleted;
};

class PreviousWordRangeTest : public testing::TestWithParam<WordCase> {};

TEST_P(PreviousWordRangeTest, DeletesTheWordBeforeOrAroundTheCaretWithItsLeadingDelimiters) {
  const WordCase& c = GetParam();
  EXPECT_EQ(PreviousWordRange(c.line, c.column), c.deleted);
}

INSTANTIATE_TEST_SUITE_P(
    DeletePrevWord, PreviousWordRangeTest,
    testing::Values(
        // "one two  ": the delimiters between "two" and the caret stay.
        WordCase{"AfterTrailingSpaces", u"one two  ", 9, {3, 7}},
        WordCase{"InTheMiddleOfAWord", u"alpha", 2, {0, 5}},
        WordCase{"AtTheEndOfAWord", u"one two", 7, {3, 7}},
        WordCase{"AtLineStartTheFirstWordGoes", u"one two", 0, {0, 3}},
        WordCase{"AtLineStartBehindDelimiters", u"  one", 0, {0, 0}},
        WordCase{"TabIsADelimiter", u"a\tb", 3, {1, 3}},
        WordCase{"HyphenJoinsAWord", u"x well-known", 12, {1, 12}},
        WordCase{"PunctuationRunBeforeTheWord", u"f(a, b)", 6, {3, 6}},
        WordCase{"OnlyDelimiters", u"  ,, ", 5, {0, 0}},
        WordCase{"EmptyLine", u"", 0, {0, 0}},
        WordCase{"CaretPastTheLineCountsAsItsEnd", u"ab cd", 99, {2, 5}},
        WordCase{"NonLatinLettersAreWordCharacters", u"\u0434\u0430 \u043D\u0435\u0442", 6, {2, 6}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GoToLine, PromptNamesTheLineCount) {
  EXPECT_EQ(GoToLinePrompt(42), u"Please enter line number (1 to 42):");
}

TEST(GoToLine, NumbersAreClampedToTheLinesAndOtherTextIsRefused) {
  struct Case {
    std::u16string_view entered;
    std::optional<int> line;
  };
  const Case cases[] = {
      {u"3", 3}, {u" 3 ", 3}, {u"0", 1}, {u"-5", 1}, {u"10", 10}, {u"11", 10}, {u"2147483647", 10},
      {u"abc", std::nullopt}, {u"3a", std::nullopt}, {u"", std::nullopt}, {u"99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(GoToLineTarget(c.entered, 10), c.line) << std::string(c.entered.begin(), c.entered.end());
}

}  // namespace
}  // namespace kelp
