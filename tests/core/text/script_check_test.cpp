/*
 * Checks by tables two decisions about a line of UTF-16 text: whether it needs shaping at all, and
 * how a stretch of it is parted into runs for shaping. The first table pairs lines of many scripts
 * with a yes or no. The second gives a stretch and a length limit, and expects runs as half-open
 * ranges that leave out TABs, keep to the limit and hold surrogate pairs whole.
 */
#include "core/text/script_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelp {
namespace {

struct ShapingCase {
  std::u16string_view line;
  bool shaped;
};

class NeedsShapingTest : public testing::TestWithParam<ShapingCase> {};

TEST_P(NeedsShapingTest, ShapesOnlyWhatAdvancesCannotDraw) {
  EXPECT_EQ(NeedsShaping(GetParam().line), GetParam().shaped) << std::u16string(GetParam().line).size();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NeedsShapingTest,
    testing::Values(ShapingCase{u"", false},
                    ShapingCase{u"plain ASCII\twith a TAB", false},
                    ShapingCase{u"na\u00EFve caf\u00E9 \u0141\u00F3d\u017A", false},   // precomposed Latin
                    ShapingCase{u"\u0391\u03B8\u03AE\u03BD\u03B1 \u041C\u043E\u0441\u043A\u0432\u0430", false},
                    ShapingCase{u"\u6771\u4EAC \u3072\u3089\u304C\u306A \uD55C\uAD6D\uC5B4 \uFF21", false},
                    ShapingCase{u"\u2014 \u201Cquoted\u201D \u20AC5 \u2192 \u2500\u2502", false},
                    ShapingCase{u"cafe\u0301", true},                        // combining acute
                    ShapingCase{u"abc \u05E9\u05DC\u05D5\u05DD", true},      // Hebrew
                    ShapingCase{u"\u0645\u0631\u062D\u0628\u0627", true},    // Arabic
                    ShapingCase{u"\u0928\u092E\u0938\u094D\u0924\u0947", true},  // Devanagari
                    ShapingCase{u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35", true},  // Thai
                    ShapingCase{u"a\u200Db", true},                          // zero-width joiner
                    ShapingCase{u"a\u200Fb", true},                          // right-to-left mark
                    ShapingCase{u"a\u202Eb", true},                          // right-to-left override
                    ShapingCase{u"\u2764\uFE0F", true},                      // emoji with its selector
                    ShapingCase{u"\u2600 sun", true},                        // symbols that hold emoji
                    ShapingCase{u"smile \xD83D\xDE00", true},                // surrogate pair
                    ShapingCase{u"\u304B\u3099", true},                      // kana with a combining sound mark
                    ShapingCase{u"\uFB01", true},                            // presentation form
                    ShapingCase{u"plain until the last unit \u05D0", true}));

// Both from and to, and the expected runs, are offsets into the whole line: a stretch starting at
// 2 yields a run starting at 2, not 0.
struct RunsCase {
  std::u16string_view line;
  std::size_t from, to, maxUnits;
  std::vector<TextRun> runs;
};

class ShapingRunsTest : public testing::TestWithParam<RunsCase> {};

TEST_P(ShapingRunsTest, PartsAtTabsAndLengthNeverInsideAPair) {
  const RunsCase& c = GetParam();
  EXPECT_EQ(ShapingRuns(c.line, c.from, c.to, c.maxUnits), c.runs);
}

// Neighbouring TABs give no empty run between them: in the fourth case the TABs at 2, 5 and 6
// leave {0, 2}, {3, 5} and {7, 8}. In the pair case a limit of 3 would cut between units 2 and 3,
// the two halves, so the first run ends at 2 and stays shorter than the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapingRunsTest,
    testing::Values(RunsCase{u"", 0, 0, 8, {}},
                    RunsCase{u"\t\t", 0, 2, 8, {}},
                    RunsCase{u"abc", 0, 3, 8, {{0, 3}}},
                    RunsCase{u"ab\tcd\t\te", 0, 8, 8, {{0, 2}, {3, 5}, {7, 8}}},
                    RunsCase{u"abcdefg", 0, 7, 3, {{0, 3}, {3, 6}, {6, 7}}},
                    RunsCase{u"ab\xD83D\xDE00", 0, 4, 3, {{0, 2}, {2, 4}}},  // the pair moves to the next run
                    RunsCase{u"abcdef", 2, 5, 8, {{2, 5}}},                   // only the stretch asked for
                    RunsCase{u"abc", 0, 99, 8, {{0, 3}}}));                   // past the end is the end

}  // namespace
}  // namespace kelp
