#include "core/text/line_wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kelp {
namespace {

std::vector<std::size_t> RowsOf(const GapVector<std::size_t>& rows) {
  std::vector<std::size_t> values(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) values[i] = rows[i];
  return values;
}

// Every unit 10 pixels wide, so a width of 10 × n holds n units.
std::vector<int> FixedEdges(std::size_t units) {
  std::vector<int> edges(units + 1);
  for (std::size_t i = 0; i <= units; ++i) edges[i] = static_cast<int>(i) * 10;
  return edges;
}

struct WrapCase {
  std::u16string_view line;
  int width;
  std::vector<std::size_t> starts;
};

class LineWrapTest : public testing::TestWithParam<WrapCase> {};

TEST_P(LineWrapTest, BreaksAfterTheLastBlankThatFits) {
  const WrapCase& c = GetParam();
  const std::vector<int> edges = FixedEdges(c.line.size());
  EXPECT_EQ(WrapRowStarts(c.line, edges, c.width), c.starts);
  EXPECT_EQ(WrapRowCount(c.line, edges, c.width), c.starts.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineWrapTest,
    testing::Values(WrapCase{u"", 50, {0}},
                    WrapCase{u"short", 50, {0}},                  // fits exactly
                    WrapCase{u"one two three", 70, {0, 8}},       // "one two" fits exactly
                    WrapCase{u"one two three", 60, {0, 4, 8}},
                    WrapCase{u"one  two", 40, {0, 5}},             // blanks hang at the row's end
                    WrapCase{u"abcdefgh", 30, {0, 3, 6}},          // no blank: broken inside the word
                    WrapCase{u"ab cdefghij", 40, {0, 3, 7}},
                    WrapCase{u"abc", 5, {0, 1, 2}},                // narrower than one unit: one per row
                    WrapCase{u"ab\tcd", 30, {0, 3}}));

TEST(LineWrapTest, FollowsTheMeasuredWidthsNotTheUnitCount) {
  // A wide unit in the middle: "i" is 2, "W" is 18.
  const std::u16string line = u"iiWWii";
  const std::vector<int> edges{0, 2, 4, 22, 40, 42, 44};
  EXPECT_EQ(WrapRowStarts(line, edges, 30), (std::vector<std::size_t>{0, 3}));
}

// After an edit, wrapping again from a little before it and joining the old
// rows where they meet gives the rows of wrapping the whole line: random lines
// of words, blanks and TABs, units of any width (0 too), any row width.
TEST(LineWrapTest, RewrappingAfterAnEditGivesTheRowsOfAWholeWrap) {
  std::mt19937 random(23);
  const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  const auto units = [&pick](std::size_t count) {
    static constexpr std::u16string_view kUnits = u"abcdefg  \t";
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) text += kUnits[pick(kUnits.size())];
    return text;
  };
  const auto edgesOf = [](const std::vector<int>& widths) {
    std::vector<int> edges{0};
    for (const int w : widths) edges.push_back(edges.back() + w);
    return edges;
  };
  for (int round = 0; round < 2000; ++round) {
    const std::size_t size = pick(300);
    const std::u16string line = units(size);
    std::vector<int> widths(size);
    for (int& w : widths) w = static_cast<int>(pick(13));
    const int width = 5 + static_cast<int>(pick(100));
    const std::vector<std::size_t> oldRows = WrapRowStarts(line, edgesOf(widths), width);

    const std::size_t column = pick(size + 1);
    const std::size_t removed = pick(std::min<std::size_t>(size - column, 4) + 1), added = pick(5);
    const std::u16string edited = line.substr(0, column) + units(added) + line.substr(column + removed);
    std::vector<int> editedWidths(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(column));
    for (std::size_t i = 0; i < added; ++i) editedWidths.push_back(static_cast<int>(pick(13)));
    editedWidths.insert(editedWidths.end(), widths.begin() + static_cast<std::ptrdiff_t>(column + removed), widths.end());
    // A unit just before the edit may change too (a surrogate half that lost its partner),
    // and units after it up to where they settle (TABs whose stops moved).
    const std::size_t from = column > 0 && pick(2) ? column - 1 : column;
    if (from < column) editedWidths[from] = static_cast<int>(pick(13));
    const std::size_t settled = column + added + pick(edited.size() - column - added + 1);
    for (std::size_t i = column + added; i < settled; ++i) {
      if (pick(3) == 0) editedWidths[i] = static_cast<int>(pick(13));
    }
    const std::vector<int> edges = edgesOf(editedWidths);
    const auto shift = static_cast<std::ptrdiff_t>(added) - static_cast<std::ptrdiff_t>(removed);
    GapVector<std::size_t> rows;
    rows.Assign(oldRows);
    // The rows' gap stands where an earlier edit left it.
    rows.AddFrom(pick(rows.size() + 1), 0);
    const RowSpan changed = RewrapRowStarts(edited, edges, width, rows, from, settled, shift);
    ASSERT_EQ(RowsOf(rows), WrapRowStarts(edited, edges, width)) << "round " << round;
    ASSERT_EQ(WrapRowCount(edited, edges, width), rows.size()) << "round " << round;
    // Outside the span every row holds the units it held: the rows before it
    // where they were, the rows after it in their old places, moved by the edit.
    ASSERT_LE(changed.first, changed.last);
    ASSERT_LE(changed.last, rows.size());
    for (std::size_t r = 0; r <= changed.first && r < rows.size(); ++r) {
      ASSERT_EQ(rows[r], oldRows[r]) << "round " << round;
    }
    if (changed.last < rows.size()) {
      ASSERT_EQ(rows.size(), oldRows.size()) << "round " << round;
      for (std::size_t r = changed.last; r < rows.size(); ++r) {
        ASSERT_GE(rows[r], settled) << "round " << round;
        ASSERT_EQ(static_cast<std::ptrdiff_t>(rows[r]) - shift, static_cast<std::ptrdiff_t>(oldRows[r]))
            << "round " << round << ", row " << r;
      }
    }
  }
}

}  // namespace
}  // namespace kelp
