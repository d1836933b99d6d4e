/*
 * Pins down with fixed examples what a search, a Replace All and the word at the caret give. A
 * table of cases covers forward search with its case and whole-word options, and direct tests
 * cover the class of word characters and the upper-casing that searches fold with. Replace All
 * returns one edit covering the first to the last hit, so those tests apply it to a copy of the
 * text and check the result, the count and the caret. The remaining tests fix the word around a
 * caret and the wording of the not-found message.
 */
#include "core/text/search.h"

#include <gtest/gtest.h>

namespace kelp {
namespace {

constexpr SearchOptions kAnyCase{};
constexpr SearchOptions kMatchCase{.matchCase = true};
constexpr SearchOptions kWholeWord{.wholeWord = true};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores. The hit is an offset into the whole text, not counted from the
// start of the search.
struct FindCase {
  const char* name;
  std::u16string_view text;
  std::size_t from;
  std::u16string_view find;
  SearchOptions options;
  std::optional<std::size_t> hit;
};

class FindForwardTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindForwardTest, SelectsTheFirstHitAfterTheSelection) {
  const FindCase& c = GetParam();
  EXPECT_EQ(FindForward(c.text, c.from, c.find, c.options), c.hit);
}

INSTANTIATE_TEST_SUITE_P(
    Search, FindForwardTest,
    testing::Values(
        FindCase{"SkipsTheSelectedHit", u"cat cat", 3, u"cat", kAnyCase, 4},
        FindCase{"IgnoresCaseByDefault", u"a cat sat", 0, u"CAT", kAnyCase, 2},
        FindCase{"MatchCaseRejectsOtherCase", u"a cat sat", 0, u"CAT", kMatchCase, std::nullopt},
        FindCase{"FoldsLatin1Letters", u"x \u00E9t\u00E9", 0, u"\u00C9T\u00C9", kAnyCase, 2},
        FindCase{"EmptyPatternFindsNothing", u"abc", 0, u"", kAnyCase, std::nullopt},
        FindCase{"NeverWraps", u"cat dog", 1, u"cat", kAnyCase, std::nullopt},
        FindCase{"FromPastTheEnd", u"cat", 9, u"cat", kAnyCase, std::nullopt},
        FindCase{"PatternWithLineBreak", u"a\r\nb a\r\nb", 1, u"a\r\nb", kAnyCase, 5},
        FindCase{"WholeWordNotInsideLongerWord", u"cats", 0, u"cat", kWholeWord, std::nullopt},
        FindCase{"WholeWordBeforePunctuation", u"cat!", 0, u"cat", kWholeWord, 0},
        FindCase{"WholeWordAtTheEnd", u"the cat", 0, u"cat", kWholeWord, 4},
        FindCase{"WholeWordNotAfterLetters", u"bobcat", 0, u"cat", kWholeWord, std::nullopt},
        FindCase{"WholeWordSearchStartHasNoLeftNeighbour", u"bobcat", 3, u"cat", kWholeWord, 3},
        FindCase{"WholeWordTriesOverlappingHits", u"aaa aa", 0, u"aa", kWholeWord, 4},
        FindCase{"WholeWordNoneInRun", u"aaa b", 0, u"aa", kWholeWord, std::nullopt},
        FindCase{"UmlautIsAWordChar", u"\u00E4cat cat", 0, u"cat", kWholeWord, 5},
        FindCase{"AccentedEIsABoundary", u"\u00E9cat", 0, u"cat", kWholeWord, 1},
        FindCase{"AtSignIsAWordChar", u"@cat cat", 0, u"cat", kWholeWord, 5},
        FindCase{"CharsAbove255AreBoundaries", u"\u4E2Dcat", 0, u"cat", kWholeWord, 1},
        // Folding runs before the test: a dotless i becomes the word char I.
        FindCase{"BoundaryTestedOnFoldedText", u"\u0131cat cat", 0, u"cat", kWholeWord, 5}),
    [](const auto& info) { return info.param.name; });

TEST(WholeWordChars, AreDigitsLettersAndTheListedLatin1Characters) {
  // The umlauts are listed in both cases, so folding does not change their answer. Among the
  // bounds, [ and { come directly after Z and z in the code table and U+0100 is the first unit
  // above 255, which tests the ends of the ranges.
  const std::u16string_view words = u"09AZaz@_`\u00B4\u00C4\u00D6\u00DC\u00DF\u00E4\u00F6\u00FC";
  const std::u16string_view bounds = u" -.[^{\t\u00E9\u00C0\u00FF\u0100";
  for (char16_t c : words) EXPECT_TRUE(IsWholeWordChar(c)) << static_cast<int>(c);
  for (char16_t c : bounds) EXPECT_FALSE(IsWholeWordChar(c)) << static_cast<int>(c);
}

class ReplaceAllTest : public testing::Test {
 protected:
  // One replace is enough for any number of hits, because the edit's replacement also carries the
  // unchanged text between them.
  static std::u16string Apply(std::u16string_view text, const TextEdit& edit) {
    std::u16string result(text);
    return result.replace(edit.start, edit.length, edit.replacement);
  }
};

TEST_F(ReplaceAllTest, NeverSearchesInsertedText) {
  const auto result = ReplaceAll(u"a a", 0, u"a", u"aa", kAnyCase);
  EXPECT_EQ(Apply(u"a a", result.edit), u"aa aa");
  EXPECT_EQ(result.count, 2u);
  EXPECT_EQ(result.edit.caret, 5u);
}

// The search starts at 3, so the hits are at 4 and 8. The edit runs from 4 to 11, which is 7
// units, and its replacement is "x x"; the caret lands behind that, at 4 + 3 = 7.
TEST_F(ReplaceAllTest, StartsAtTheSelectionEndAndSpansOnlyTheHits) {
  const std::u16string_view text = u"cat cat cat dog";
  const auto result = ReplaceAll(text, 3, u"CAT", u"x", kAnyCase);
  EXPECT_EQ(Apply(text, result.edit), u"cat x x dog");
  EXPECT_EQ(result.edit.start, 4u);
  EXPECT_EQ(result.edit.length, 7u);
  EXPECT_EQ(result.edit.caret, 7u);
}

TEST_F(ReplaceAllTest, WholeWordNeighbourOfAnInsertionIsNotTested) {
  // After "cat" becomes "x", the next search starts at "cat" in "xcat": no left neighbour.
  const auto result = ReplaceAll(u"cat cat", 0, u"cat", u"xcatx", kWholeWord);
  EXPECT_EQ(Apply(u"cat cat", result.edit), u"xcatx xcatx");
  // The first "cat" goes, as a dash follows it. In the remaining "-catcat" each "cat" touches a
  // letter of the other, so both stay.
  const auto adjacent = ReplaceAll(u"cat-catcat", 0, u"cat", u"", kWholeWord);
  EXPECT_EQ(Apply(u"cat-catcat", adjacent.edit), u"-catcat");
  // Nor is the end of the hit just replaced, however the text is folded.
  for (const std::size_t foldBlock : {kFindFoldBlockUnits, std::size_t{1}}) {
    // After the first "-a" is replaced, the second directly follows its a. Testing that a as a
    // left neighbour would refuse the hit and leave "x-a". Blocks of one unit put the boundary
    // between the two hits on a block's edge.
    const auto behind = ReplaceAll(u"-a-a", 0, u"-a", u"x", kWholeWord, InvariantUpperCase{}, foldBlock);
    EXPECT_EQ(Apply(u"-a-a", behind.edit), u"xx") << "blocks of " << foldBlock;
  }
}

TEST_F(ReplaceAllTest, NoHitChangesNothing) {
  const auto result = ReplaceAll(u"abc", 0, u"x", u"y", kAnyCase);
  EXPECT_EQ(result.count, 0u);
  EXPECT_FALSE(result.edit.changed);
}

// The selection is given as start and length, so {2, 3} is the first "cat". Its replacement and
// that of the hit at 8 form one edit, with the caret behind the last insertion at 8 + 3 = 11.
// Alone, the selected hit still gives an edit, with the caret at 2 + 3 = 5.
TEST_F(ReplaceAllTest, ASelectedHitIsReplacedFirstAndJoinsTheOthers) {
  const std::u16string_view text = u"x cat y cat z";
  const auto result = ReplaceAllFromSelection(text, {2, 3}, true, u"cat", u"dog", kAnyCase);
  EXPECT_EQ(Apply(text, result.edit), u"x dog y dog z");
  EXPECT_EQ(result.count, 2u);
  EXPECT_EQ(result.edit.caret, 11u);
  const auto alone = ReplaceAllFromSelection(u"a cat", {2, 3}, true, u"cat", u"dog", kAnyCase);
  EXPECT_EQ(Apply(u"a cat", alone.edit), u"a dog");
  EXPECT_EQ(alone.edit.caret, 5u);
}

// With the flag false the search starts behind the selection, so the selected "cat" stays although
// it equals the pattern.
TEST_F(ReplaceAllTest, WithoutASelectedHitTheSelectionStays) {
  const std::u16string_view text = u"cat cat";
  const auto result = ReplaceAllFromSelection(text, {0, 3}, false, u"cat", u"dog", kAnyCase);
  EXPECT_EQ(Apply(text, result.edit), u"cat dog");
  EXPECT_FALSE(ReplaceAllFromSelection(u"abc", {0, 1}, false, u"x", u"y", kAnyCase).edit.changed);
}

// Words here are wider than in the whole-word search in one way and narrower in another: dash,
// plus, # and TAB join a word, while an underscore ends it. A caret directly behind a word takes
// that word, a line break is never crossed, and a caret between a comma and a blank gives an empty
// word.
TEST(GetCurrentWord, TakesTheWordAroundTheCaretWithinItsLine) {
  struct Case {
    std::u16string_view text;
    std::size_t caret;
    std::u16string_view word;
  } cases[] = {
      {u"foo bar", 2, u"foo"},        {u"foo bar", 0, u"foo"},          {u"foo bar", 7, u"bar"},
      {u"a, b", 2, u""},              {u"x-y+z#1", 3, u"x-y+z#1"},     {u"a_b", 1, u"a"},
      {u"one\r\ntwo", 5, u"two"},     {u"one\r\ntwo", 3, u"one"},       {u"tab\there", 2, u"tab\there"},
      {u"", 0, u""},                  {u"\u4E2D\u6587 x", 1, u"\u4E2D\u6587"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCurrentWord(c.text, c.caret), c.word) << c.caret;
}

// A span that reaches an end of the text tells a reader of part of a text to read further.
TEST(CurrentWordSpan, ReachesTheEndsOfTheTextOnlyWhenTheWordDoes) {
  // Spans are half-open. An empty word gives a span of no length at the caret, as {2, 2}, and a
  // caret past the end counts as the end: 9 in "abc" gives {0, 3}.
  struct Case {
    std::u16string_view text;
    std::size_t caret;
    WordSpan span;
  } cases[] = {
      {u"foo bar", 2, {0, 3}}, {u"foo bar", 5, {4, 7}}, {u"foo bar", 3, {0, 3}}, {u"a, b", 2, {2, 2}},
      {u"abc", 9, {0, 3}},     {u"x\r\ny", 1, {0, 1}},  {u"", 0, {0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(CurrentWordSpan(c.text, c.caret), c.span) << c.caret;
}

// The text is quoted in its own letter case, not folded as the search does it. The flag chooses
// between the two wordings.
TEST(NotFoundMessage, QuotesTheTextAsTyped) {
  EXPECT_EQ(NotFoundMessage(u"CaT", false), u"\"CaT\" was not found.");
  EXPECT_EQ(NotFoundMessage(u"CaT", true), u"No more coincidences for \"CaT\" was found.");
}

// Each unit maps to exactly one unit, which is why sharp s stays: its usual upper case, SS, would
// lengthen the text and shift every offset behind it. The division sign U+00F7 lies among the
// Latin-1 small letters but has no capital. The distance to the capital varies too: U+0430 goes
// down by 32 and U+0451 by 80, while for U+0101 the small letter is the odd one of its pair and
// for U+013A the even one.
TEST(InvariantUpperCase, KeepsLengthsAndMapsPairs) {
  std::u16string text = u"az\u00E0\u00FE\u00F7\u00FF\u00DF\u0101\u013A\u03C2\u03B1\u0430\u0451\u4E2D";
  InvariantUpperCase{}.ToUpper(text);
  EXPECT_EQ(text, u"AZ\u00C0\u00DE\u00F7\u0178\u00DF\u0100\u0139\u03A3\u0391\u0410\u0401\u4E2D");
}

}  // namespace
}  // namespace kelp
