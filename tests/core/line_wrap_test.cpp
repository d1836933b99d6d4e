#include "core/line_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelp {
namespace {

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

}  // namespace
}  // namespace kelp
