// The one-pass text formatter and TAB compression against their step-by-step
// definitions, on many small texts where spaces, breaks and sentence ends meet.
#include <gtest/gtest.h>

#include <random>

#include "core/tools/line_filters.h"

namespace kelp {
namespace {

// Both quote marks count as ends, so a line that closes with `."` keeps its break, while a comma
// or a semicolon does not stop a join.
bool IsSentenceEnd(char16_t c) { return std::u16string_view(u"!\"'.:?").find(c) != std::u16string_view::npos; }

// Each CR LF is taken in turn: the spaces before it are skipped backwards, and the unit found
// there decides whether the break stays or becomes one space. For "x  \r\ny", b is 3 and j stops
// at 0, so three units from index 1 go and the LF left there turns into the space: "x y".
std::u16string StepwiseReflow(std::u16string text) {
  std::size_t p = 0;
  for (std::size_t b = text.find(u"\r\n", p); b != std::u16string::npos; b = text.find(u"\r\n", p)) {
    // Signed, because j reaches -1 when nothing but spaces, or nothing at all, stands before the
    // break. Such a break is joined, with removedFrom 0.
    std::ptrdiff_t j = static_cast<std::ptrdiff_t>(b) - 1;
    while (j >= 0 && text[static_cast<std::size_t>(j)] == u' ') --j;
    if (j >= 0 && IsSentenceEnd(text[static_cast<std::size_t>(j)])) {
      // One step past the CR is enough to keep this break from being found again.
      p = b + 1;
      continue;
    }
    const auto removedFrom = static_cast<std::size_t>(j + 1);
    // Takes the spaces and the CR but leaves the LF, which now stands at removedFrom. The next
    // line can therefore overwrite it even when the break ended the text.
    text.erase(removedFrom, b + 1 - removedFrom);
    text[removedFrom] = u' ';
    // The backward scan may still cross the space just written, so "a\r\n\r\nb" becomes "a \r\nb"
    // and then "a b", with one space for the whole run of breaks.
    p = removedFrom + 1;
  }
  return text;
}

// The column is the index in the line, so a TAB already there counts as one column. tabLength must
// be at least 1, as it is a divisor here.
std::u16string StepwiseSpacesToTabs(std::u16string_view line, std::size_t tabLength) {
  std::u16string result;
  for (std::size_t c = 0; c < line.size();) {
    const std::size_t n = tabLength - c % tabLength;
    // The length test keeps a run that the line's end cuts short of a stop as spaces. substr would
    // clip it, and the shorter run would pass as complete.
    const bool allSpaces = c + n <= line.size() &&
                           line.substr(c, n).find_first_not_of(u' ') == std::u16string_view::npos;
    if (allSpaces) {
      result += u'\t';
      c += n;
    } else {
      // Only one unit is copied before the next column is tried with a smaller n. In "a   b" with
      // length 4, column 0 fails, then the three spaces from column 1 reach the stop and become
      // one TAB.
      result += line[c++];
    }
  }
  return result;
}

class LineFilterEquivalence : public testing::Test {
 protected:
  // Both ends of the length range are included, so empty texts come up too. A unit repeated in the
  // alphabet is drawn more often; an empty alphabet would make size() - 1 wrap around.
  std::u16string Random(std::u16string_view alphabet, std::size_t maxLength) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::u16string s(length(rng_), u' ');
    for (char16_t& c : s) c = alphabet[pick(rng_)];
    return s;
  }

  // The fixed seed makes a failure repeatable. Each test gets a fresh fixture and so starts the
  // same sequence, whichever tests ran before.
  std::mt19937 rng_{7};
};

// CR and LF fill four of the ten places in the alphabet, so whole breaks, lone halves and runs of
// breaks are all likely within 24 units.
TEST_F(LineFilterEquivalence, ReflowTextMatchesTheStepwiseJoins) {
  for (int round = 0; round < 20000; ++round) {
    const std::u16string text = Random(u"\r\n\r\n   a.\t", 24);
    ASSERT_EQ(ReflowText(text), StepwiseReflow(text)) << testing::PrintToString(text);
  }
}

TEST_F(LineFilterEquivalence, SpacesToTabsMatchesTheStepwiseColumns) {
  for (int round = 0; round < 20000; ++round) {
    const std::u16string line = Random(u"     x\t", 30);
    const int tabLength = static_cast<int>(rng_() % 6) + 1;
    ASSERT_EQ(SpacesToTabs(line, tabLength), StepwiseSpacesToTabs(line, static_cast<std::size_t>(tabLength)))
        << testing::PrintToString(line) << " " << tabLength;
  }
}

// A key part may tie where the lines differ, but the first part that differs has to agree with
// Compare. When all three parts tie, nothing is asserted.
TEST_F(LineFilterEquivalence, SortKeysNeverContradictTheComparison) {
  const CaseInsensitiveCollation collation;
  for (int round = 0; round < 20000; ++round) {
    // Longer than a key part's 16 units too, so that lines tie on the first part.
    const std::u16string a = Random(std::u16string_view(u"aAbB\0\u00E9", 6), 40);
    // Every fourth round b starts with the first half of a, which makes ties on early parts more
    // likely. The explicit length 6 keeps the NUL and the unit after it in the alphabet.
    const std::u16string b = round % 4 == 0 ? a.substr(0, a.size() / 2) + Random(u"aA", 20)
                                            : Random(std::u16string_view(u"aAbB\0\u00E9", 6), 40);
    for (std::size_t part = 0; part < 3; ++part) {
      const auto keyA = collation.OrderKey(a, part);
      const auto keyB = collation.OrderKey(b, part);
      if (keyA == keyB) continue;
      ASSERT_EQ(keyA < keyB, collation.Compare(a, b) < 0) << testing::PrintToString(a) << testing::PrintToString(b);
      break;
    }
  }
}

// Lines that share long starts, so the sort goes on to later key parts, and
// lines equal but for case, which only the comparison orders.
TEST_F(LineFilterEquivalence, SortLinesOrdersAsTheComparisonDoes) {
  const CaseInsensitiveCollation collation;
  for (int round = 0; round < 2000; ++round) {
    // Odd rounds give all twelve pieces the same start of up to 40 units; even rounds leave them
    // unrelated.
    const std::u16string shared = round % 2 == 0 ? u"" : Random(u"aB", 40);
    std::u16string text;
    // The random part can hold breaks of its own, so one piece may make several lines, some of
    // them empty. That is why the count is compared with TextLines(text) and not with 12.
    for (int line = 0; line < 12; ++line) text += shared + Random(u"aAbB\r\n\r\n", 40) + u"\r\n";
    const TextEdit edit = SortLines(text, {});
    const auto sorted = TextLines(edit.replacement);
    ASSERT_EQ(sorted.size(), TextLines(text).size());
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      ASSERT_LE(collation.Compare(sorted[i - 1], sorted[i]), 0) << testing::PrintToString(text);
    }
  }
}

// The Tools menu's way of running a filter gives the line frame's edit,
// caret and all, whether or not it takes a shortcut for the filter.
TEST_F(LineFilterEquivalence, ApplyLineFilterGivesTheLineFramesEdit) {
  const LineFilter filters[] = {LineFilter::TrimLeft,  LineFilter::TrimRight,    LineFilter::UpperCase,
                                LineFilter::LowerCase, LineFilter::NameCase,     LineFilter::TabsToSpaces,
                                LineFilter::SpacesToTabs};
  for (int round = 0; round < 4000; ++round) {
    // The units @, ` and { sit right beside the ASCII letter ranges, where a range test that is
    // off by one would show.
    const std::u16string text = Random(u"aZ{@` \t\r\n\r\n\u00E9", 40);
    // The + 1 lets the caret stand at the very end and avoids a remainder by zero for an empty
    // text.
    const std::size_t start = rng_() % (text.size() + 1);
    const Selection selections[] = {{0, 0}, {start, 0}, {start, rng_() % (text.size() - start + 1)}};
    for (const LineFilter filter : filters) {
      for (const Selection selection : selections) {
        ASSERT_EQ(ApplyLineFilter(text, selection, filter, 3),
                  ApplyLineFrame(text, selection, LineFilterFunction(filter, 3)))
            << testing::PrintToString(text) << " filter " << static_cast<int>(filter);
      }
    }
  }
}

}  // namespace
}  // namespace kelp
