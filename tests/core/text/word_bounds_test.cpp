#include "core/text/word_bounds.h"

#include <gtest/gtest.h>

#include <string>

namespace kelp {
namespace {

struct MotionCase {
  std::u16string_view line;
  std::size_t column;
  std::size_t next, previous;
  std::pair<std::size_t, std::size_t> word;
};

class WordBoundsTest : public testing::TestWithParam<MotionCase> {};

TEST_P(WordBoundsTest, StopsWhereACaretShould) {
  const MotionCase& c = GetParam();
  EXPECT_EQ(NextWordStart(c.line, c.column), c.next);
  EXPECT_EQ(PreviousWordStart(c.line, c.column), c.previous);
  EXPECT_EQ(WordAt(c.line, c.column), c.word);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordBoundsTest,
    testing::Values(MotionCase{u"", 0, 0, 0, {0, 0}},
                    MotionCase{u"one two", 0, 4, 0, {0, 3}},
                    MotionCase{u"one two", 2, 4, 0, {0, 3}},
                    MotionCase{u"one two", 3, 4, 0, {3, 4}},  // on the blank: the blank run
                    MotionCase{u"one two", 4, 7, 0, {4, 7}},
                    MotionCase{u"one two", 7, 7, 4, {4, 7}},  // at the end: the last word
                    MotionCase{u"a.b", 0, 1, 0, {0, 1}},      // punctuation is a run of its own
                    MotionCase{u"a.b", 1, 2, 0, {1, 2}},
                    MotionCase{u"x,, y", 1, 4, 0, {1, 3}},
                    MotionCase{u"snake_case word", 3, 11, 0, {0, 10}},  // '_' joins a word
                    MotionCase{u"\tab", 0, 1, 0, {0, 1}},
                    MotionCase{u"ab  ", 4, 4, 0, {2, 4}},
                    MotionCase{u"ab", 9, 2, 0, {0, 2}}));  // past the end: clamped

}  // namespace
}  // namespace kelp
