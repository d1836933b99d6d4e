/*
 * Holds the line filters, the reflow, the removal of blank lines and the sort to worked inputs and
 * results. The filters map one line to one result, while ClearBlankLines and SortLines return a
 * TextEdit that Apply carries out, so position, length and replacement are checked together. A
 * selection is a start and a length, and an empty one means the whole text, for which the rules on
 * the final break differ. Collations defined inside tests show what the sort takes from its
 * collation and how it passes on a failure.
 */
#include "core/tools/line_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "core/tools/text_frames.h"

namespace kelp {
namespace {

// start and length refer to the old text, so the edit has to be applied to the text it was made
// from. An edit not marked as changed gives that text back, whatever its other fields hold.
std::u16string Apply(std::u16string_view text, const TextEdit& edit) {
  std::u16string result(text);
  if (edit.changed) result.replace(edit.start, edit.length, edit.replacement);
  return result;
}

struct LineCase {
  std::u16string_view line;
  std::u16string_view result;
};

// Takes a plain function pointer, which suits the filters that need nothing but the line; those
// with a tab length have their own tables. EXPECT lets the later cases run after a failure.
void ExpectEach(std::u16string (*filter)(std::u16string_view), std::initializer_list<LineCase> cases) {
  for (const auto& c : cases) EXPECT_EQ(filter(c.line), c.result) << testing::PrintToString(c.line);
}

// The no-break space and the ideographic space stay, so only units up to the ASCII space are
// trimmed. A line of nothing else becomes empty.
TEST(Trims, RemoveEveryControlCharacterAndSpaceAtTheirEnd) {
  ExpectEach(TrimLeftSpaces, {{u" \t x ", u"x "}, {u"\f\x01y", u"y"}, {u" \t ", u""}, {u"\u00A0x", u"\u00A0x"}});
  ExpectEach(TrimRightSpaces, {{u" x \t\r", u" x"}, {u"  ", u""}, {u"x\u3000", u"x\u3000"}});
}

// The cases include the neighbours of the letter ranges, {, @ and [, as well as accented letters,
// which pass through unchanged.
TEST(CaseFilters, ChangeOnlyAsciiLetters) {
  ExpectEach(AsciiUpperCase, {{u"stra\u00DFe, \u00E9lan", u"STRA\u00DFE, \u00E9LAN"}, {u"a1z{", u"A1Z{"}});
  ExpectEach(AsciiLowerCase, {{u"ABC \u00C9", u"abc \u00C9"}, {u"@[Z", u"@[z"}});
}

TEST(NameCase, CapitalisesOnlyAfterASpaceOrAtTheStart) {
  ExpectEach(NameCase, {{u"hello WORLD\tfoo", u"Hello World\tfoo"},
                        {u"o'neil jean-luc 3rd", u"O'neil Jean-luc 3rd"},
                        {u"  two  spaces", u"  Two  Spaces"},
                        {u"\u00E9cole x", u"\u00E9cole X"},
                        {u"", u""}});
}

struct TabCase {
  std::u16string_view line;
  int tabLength;
  std::u16string_view result;
};

// The fill depends on the column: with length 8, a TAB at column 2 gives six spaces, but one at
// column 8 already stands on a stop and gives eight.
TEST(TabsToSpaces, FillsToTheNextTabStop) {
  const TabCase cases[] = {
      {u"ab\tc", 8, u"ab      c"},
      {u"12345678\tx", 8, u"12345678        x"},
      {u"\t\t", 3, u"      "},
      {u"a\tb", 1, u"a b"},
      {u"a\tb", 0, u"a b"},   // below 1 counts as 1
      {u"a\tb", -5, u"a b"},
      {u"no tabs", 4, u"no tabs"},
  };
  for (const auto& c : cases) EXPECT_EQ(TabsToSpaces(c.line, c.tabLength), c.result) << c.tabLength;
}

// Seven spaces with length 4 give a TAB for the first four, and the other three fall short of
// column 8 and stay. After an existing TAB in column 0, three spaces reach column 4 and the fourth
// is left over.
TEST(SpacesToTabs, TurnsSpacesThatReachATabStopIntoATab) {
  const TabCase cases[] = {
      {u"a   b", 4, u"a\tb"},
      {u"  b", 4, u"  b"},
      {u"       ", 4, u"\t   "},
      {u"abc x", 4, u"abc\tx"},    // a single space before a stop becomes a TAB
      {u"\t    x", 4, u"\t\t x"},  // an existing TAB is one column
      {u"a b", 1, u"a\tb"},
      {u"a b", 0, u"a\tb"},
      {u"        ", 8, u"\t"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SpacesToTabs(c.line, c.tabLength), c.result) << testing::PrintToString(c.line);
}

// The expected values come from the plain functions, so the two ways of calling a filter cannot
// drift apart. The prefix has to survive because the frame lets line after line write into the
// same text.
TEST(LineFilterFunction, AppendsWhatTheNamedFilterReturns) {
  const std::u16string_view text = u"  hello \tWORLD  x   y ";
  const struct {
    LineFilter filter;
    std::u16string expected;
  } cases[] = {
      {LineFilter::TrimLeft, TrimLeftSpaces(text)},   {LineFilter::TrimRight, TrimRightSpaces(text)},
      {LineFilter::UpperCase, AsciiUpperCase(text)},  {LineFilter::LowerCase, AsciiLowerCase(text)},
      {LineFilter::NameCase, NameCase(text)},         {LineFilter::TabsToSpaces, TabsToSpaces(text, 3)},
      {LineFilter::SpacesToTabs, SpacesToTabs(text, 3)},
  };
  for (const auto& c : cases) {
    std::u16string out = u"prefix";
    LineFilterFunction(c.filter, 3)(text, out);
    EXPECT_EQ(out, u"prefix" + c.expected) << static_cast<int>(c.filter);
  }
}

// Only spaces are skipped before a break, so a TAB in front of it stays. In "A.\r\n\r\nB" the
// first break follows a full stop and is kept; the second follows an LF, which ends no sentence,
// and becomes a space.
TEST(ReflowText, JoinsBreaksInsideSentences) {
  ExpectEach(ReflowText, {{u"one\r\ntwo.\r\nthree", u"one two.\r\nthree"},
                          {u"x   \r\nab\r\nc", u"x ab c"},
                          {u"\r\nx", u" x"},
                          {u"word\r\n", u"word "},
                          {u"A.\r\n\r\nB", u"A.\r\n B"},
                          {u"say: \r\nit", u"say: \r\nit"},
                          {u"tab\t\r\nx", u"tab\t x"},
                          {u"lone\nbreak\rstays", u"lone\nbreak\rstays"},
                          {u"q?\r\n!\r\n'\r\n\"\r\n", u"q?\r\n!\r\n'\r\n\"\r\n"}});
}

// The last kept line gains a break even if it had none, so "b" comes out as "b\r\n". A selection
// of nothing but empty lines is replaced by nothing, and a line holding a space or a TAB is not
// empty.
TEST(ClearBlankLines, InASelectionKeepsNonEmptyLinesEachWithABreak) {
  EXPECT_EQ(Apply(u"a\r\n\r\nb", ClearBlankLines(u"a\r\n\r\nb", {0, 6})), u"a\r\nb\r\n");
  EXPECT_EQ(Apply(u"x\r\n\r\n\r\ny", ClearBlankLines(u"x\r\n\r\n\r\ny", {3, 4})), u"x\r\ny");
  EXPECT_EQ(Apply(u" \r\n\t", ClearBlankLines(u" \r\n\t", {0, 4})), u" \r\n\t\r\n");
}

// The line with one space stays here too. A text without empty lines reports no change; the
// nothing after its final break does not count as an empty line.
TEST(ClearBlankLines, WithoutSelectionRemovesEmptyLinesWithTheirBreak) {
  const std::u16string_view text = u"\r\na\r\n\r\n \r\n\r\nb\r\n\r\n";
  const TextEdit edit = ClearBlankLines(text, {});
  EXPECT_EQ(Apply(text, edit), u"a\r\n \r\nb\r\n");
  EXPECT_EQ(edit.start, 0u);
  EXPECT_FALSE(ClearBlankLines(u"a\r\nb\r\n", {}).changed);
  EXPECT_FALSE(ClearBlankLines(u"", {}).changed);
}

// The last line has no break and gains one, so the text grows from 7 units to 9. A and a compare
// equal and may come out in either order, hence the two accepted results; an empty line sorts
// first.
TEST(SortLines, WholeTextEndsWithABreakAndIgnoresCase) {
  const std::u16string_view text = u"b\r\nA\r\na";
  const TextEdit edit = SortLines(text, {});
  const std::u16string sorted = Apply(text, edit);
  EXPECT_TRUE(sorted == u"A\r\na\r\nb\r\n" || sorted == u"a\r\nA\r\nb\r\n") << testing::PrintToString(sorted);
  EXPECT_EQ(edit.caret, sorted.size());
  EXPECT_EQ(Apply(u"b\r\n\r\na\r\n", SortLines(u"b\r\n\r\na\r\n", {})), u"\r\na\r\nb\r\n");
  EXPECT_FALSE(SortLines(u"", {}).changed);
}

// The lone LF splits lines here, so the selection holds c and b. They come back as "b\r\nc" with
// no break after them, which puts c right before the a that follows. The caret is start 3 plus 4
// units, 7.
TEST(SortLines, SelectionLinesAreJoinedWithoutAFinalBreak) {
  const std::u16string_view text = u"z\r\nc\nb\r\na";
  const TextEdit edit = SortLines(text, {3, 5});
  EXPECT_EQ(Apply(text, edit), u"z\r\nb\r\nca");
  EXPECT_EQ(edit.caret, 7u);
}

// Enough lines that their keys are made on several threads: the order and the
// lines are those of keying them one after another.
TEST(SortLines, ManyLinesKeyedOnSeveralThreadsSortAsOnOne) {
  std::mt19937 random(5);
  std::u16string text;
  std::vector<std::u16string> expected;
  for (int i = 0; i < 70000; ++i) {
    std::u16string line(random() % 40, u'a');
    // Seven units, so the remainder never picks the literal's closing NUL.
    for (char16_t& unit : line) unit = u"aBcD\u00E9 -"[random() % 7];
    text += line + u"\r\n";
    expected.push_back(line);
  }
  const CaseInsensitiveCollation collation;
  std::stable_sort(expected.begin(), expected.end(),
                   [&collation](std::u16string_view a, std::u16string_view b) { return collation.Compare(a, b) < 0; });
  // The views in sorted point into this string, so it has to outlive them.
  const std::u16string result = Apply(text, SortLines(text, {}));
  const std::vector<std::u16string_view> sorted = TextLines(result);
  ASSERT_EQ(sorted.size(), expected.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    // Lines equal but for case may stand in either order.
    ASSERT_EQ(collation.Compare(sorted[i], expected[i]), 0) << i;
  }
  // The comparison above cannot tell a line from its variant in other case. Ordering both lists by
  // their plain units shows that every line came through unaltered and as often as before.
  std::vector<std::u16string> lines(sorted.begin(), sorted.end());
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);
}

// A key that cannot be made (out of memory, say) fails the sort as it would
// on one thread, whichever thread made it: the document stays as it was.
TEST(SortLines, AKeyThatFailsOnAnyThreadFailsTheSort) {
  // Only the key of one line throws, and all other lines share one empty key. An exception that
  // escaped the function of a std::thread would end the program, so the test passes only if the
  // failure reaches the thread that called SortLines.
  struct Failing final : LineCollation {
    int Compare(std::u16string_view a, std::u16string_view b) const override { return a.compare(b); }
    KeyPart OrderKey(std::u16string_view line, std::size_t) const override {
      if (line == u"fail") throw std::bad_alloc();
      return {};
    }
  };
  std::u16string text;
  for (int i = 0; i < 70000; ++i) text += (i == 69000 ? u"fail\r\n" : u"line\r\n");
  EXPECT_THROW(SortLines(text, {}, Failing{}), std::bad_alloc);
}

// Reverse leaves OrderKey to the base class. The keys it inherits must therefore not put lines in
// an order that the overridden Compare would contradict.
TEST(SortLines, UsesTheGivenCollation) {
  struct Reverse final : LineCollation {
    int Compare(std::u16string_view a, std::u16string_view b) const override { return b.compare(a); }
  };
  EXPECT_EQ(Apply(u"a\r\nc\r\nb", SortLines(u"a\r\nc\r\nb", {}, Reverse{})), u"c\r\nb\r\na\r\n");
}

// The accented pair is ordered by unit value, E9 after C9, and not treated as equal. Folding puts
// a before B although B has the smaller code, and a line that is the start of another comes first.
TEST(CaseInsensitiveCollation, FoldsAsciiLettersOnly) {
  const CaseInsensitiveCollation collation;
  EXPECT_EQ(collation.Compare(u"ABC", u"abc"), 0);
  EXPECT_LT(collation.Compare(u"", u"a"), 0);
  EXPECT_LT(collation.Compare(u"a", u"B"), 0);
  EXPECT_GT(collation.Compare(u"\u00E9", u"\u00C9"), 0);
  EXPECT_LT(collation.Compare(u"ab", u"abc"), 0);
}

}  // namespace
}  // namespace kelp
