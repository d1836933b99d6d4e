/*
 * Checks how text is split into lines, how breaks are rewritten as CR LF, and how the two frames
 * turn a function's output into a TextEdit. The line frame hands over one line at a time and
 * reports a change for any text that is not empty; the text frame hands over a whole piece and,
 * without a selection, reports one only if the result differs. Later tests follow such edits
 * further, through WithCrLfBreaks, which has to move the caret along, and into a TextEngine that
 * takes over the replacement's memory.
 */
#include "core/tools/text_frames.h"

#include <gtest/gtest.h>

#include <random>

#include "core/text/text_engine.h"
#include "core/tools/line_filters.h"

namespace kelp {
namespace {

using Lines = std::vector<std::u16string_view>;

std::u16string Apply(std::u16string_view text, const TextEdit& edit) {
  std::u16string result(text);
  if (edit.changed) result.replace(edit.start, edit.length, edit.replacement);
  return result;
}

// Marks every line it sees, so a test shows which lines the frame handed over.
void Bracket(std::u16string_view line, std::u16string& out) { out.append(u"[").append(line).append(u"]"); }

// CR LF is one break, but LF CR is two, with an empty line between them. A single break therefore
// gives one empty line, while an empty text gives no line at all.
TEST(SelectionLines, SplitAtEveryBreakKindWithoutATrailingEmptyLine) {
  EXPECT_EQ(SelectionLines(u"a\r\nb\r\n"), (Lines{u"a", u"b"}));
  EXPECT_EQ(SelectionLines(u"a\r\n\r\n"), (Lines{u"a", u""}));
  EXPECT_EQ(SelectionLines(u"a\rb\nc\n\rd"), (Lines{u"a", u"b", u"c", u"", u"d"}));
  EXPECT_EQ(SelectionLines(u"\n"), (Lines{u""}));
  EXPECT_EQ(SelectionLines(u""), Lines{});
}

// A lone CR or LF is ordinary content here, unlike in SelectionLines, so "a\nb\rc" is one line.
TEST(TextLines, SplitAtCrLfOnlyAndDropTheEmptyRemainder) {
  EXPECT_EQ(TextLines(u"a\r\n"), (Lines{u"a"}));
  EXPECT_EQ(TextLines(u"a\r\n\r\nb"), (Lines{u"a", u"", u"b"}));
  EXPECT_EQ(TextLines(u"a\nb\rc"), (Lines{u"a\nb\rc"}));
  EXPECT_EQ(TextLines(u""), Lines{});
}

// The start equal to the size is tried too and has to find nothing. In a run of CRs only the last
// one, right before the LF, begins a break.
TEST(FindCrLf, AgreesWithAPlainSearchAtEveryStart) {
  const std::u16string_view texts[] = {u"", u"\r", u"\r\n", u"abc\r\rx\n\r\n", u"0123456789\r\r\r\r\n", u"\n\r\n\r"};
  for (auto text : texts)
    for (std::size_t from = 0; from <= text.size(); ++from)
      EXPECT_EQ(FindCrLf(text, from), text.find(u"\r\n", from)) << testing::PrintToString(text) << from;
  // Long enough for the scan to take whole blocks, with breaks and NULs at every place in them.
  std::mt19937 random(8);
  for (int round = 0; round < 20; ++round) {
    std::u16string text(300, u'a');
    // The literal has eleven units, eight of them a, and its written NUL is one of them. Each of
    // CR, LF and NUL thus comes up about once in eleven.
    for (char16_t& unit : text) unit = u"aaaaaaaa\r\n\0"[random() % 11];
    for (std::size_t from = 0; from <= text.size(); ++from)
      ASSERT_EQ(FindCrLf(text, from), text.find(u"\r\n", from)) << "round " << round << ", from " << from;
  }
}

// An existing CR LF is not doubled, and LF CR becomes two breaks. CloseSelectionLines adds a final
// break only where there is none.
TEST(NormalizeLineBreaks, TurnsEveryBreakIntoCrLf) {
  EXPECT_EQ(NormalizeLineBreaks(u"a\rb\nc\r\nd\n\r"), u"a\r\nb\r\nc\r\nd\r\n\r\n");
  EXPECT_EQ(CloseSelectionLines(u"x\ny"), u"x\r\ny\r\n");
  EXPECT_EQ(CloseSelectionLines(u"x\r\n"), u"x\r\n");
}

// name becomes part of the test's name, so it has to be unique and may hold only letters, digits
// and underscores. caret is a position in the text after the edit.
struct FrameCase {
  const char* name;
  std::u16string_view text;
  Selection selection;
  std::u16string_view result;
  std::size_t caret;
};

class LineFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(LineFrameTest, RewritesEachLineAndPlacesTheCaret) {
  const FrameCase& c = GetParam();
  const TextEdit edit = ApplyLineFrame(c.text, c.selection, Bracket);
  EXPECT_TRUE(edit.changed);
  EXPECT_EQ(Apply(c.text, edit), c.result);
  EXPECT_EQ(edit.caret, c.caret);
}

// Without a selection the caret ends after the last line but before its break: "[a]\r\n[b]" has 8
// units, and the final CR LF follows. With a selection it stands after the replacement, so start 1
// plus the 9 units of "[ab]\r\n[y]" gives 10. A selected final break is dropped, which joins the
// following text to the last line.
INSTANTIATE_TEST_SUITE_P(
    Frames, LineFrameTest,
    testing::Values(
        FrameCase{"WholeTextKeepsBreaks", u"a\r\nb\r\n", {}, u"[a]\r\n[b]\r\n", 8},
        FrameCase{"WholeTextCaretAtEndOfLastLine", u"a\r\n\r\nb", {3, 0}, u"[a]\r\n[]\r\n[b]", 12},
        FrameCase{"LoneBreaksStayInsideTheirLine", u"a\nb", {}, u"[a\nb]", 5},
        FrameCase{"SelectionLosesItsFinalBreak", u"a\r\nb\r\nc", {0, 6}, u"[a]\r\n[b]c", 8},
        FrameCase{"SelectionStartsInsideALine", u"xab\ny", {1, 4}, u"x[ab]\r\n[y]", 10},
        FrameCase{"SelectionOfOnlyABreak", u"a\r\nb", {1, 2}, u"a[]b", 3}),
    [](const auto& info) { return info.param.name; });

TEST(LineFrame, EmptyTextIsLeftAlone) {
  EXPECT_FALSE(ApplyLineFrame(u"", {}, Bracket).changed);
}

// The lines are not compared with what they were, so even a filter that copies its line yields an
// edit.
TEST(LineFrame, UnchangedLinesStillCountAsAChange) {
  const TextEdit edit = ApplyLineFrame(u"same", {}, [](std::u16string_view line, std::u16string& out) { out += line; });
  EXPECT_TRUE(edit.changed);
}

// From start 1 only one unit is left, so the length 99 counts as 1.
TEST(LineFrame, SelectionPastTheEndIsCutToTheText) {
  EXPECT_EQ(Apply(u"ab", ApplyLineFrame(u"ab", {1, 99}, Bracket)), u"a[b]");
}

TEST(TextFrame, ReplacesTheSelectionEvenWithItself) {
  const TextEdit edit = ApplyTextFrame(u"abc", {1, 1}, [](std::u16string_view s) { return std::u16string(s); });
  EXPECT_TRUE(edit.changed);
  EXPECT_EQ(edit.caret, 2u);
}

// Identical output gives no edit. Otherwise all three units are replaced and the caret goes to 0,
// although it stood at 2.
TEST(TextFrame, WholeTextChangesOnlyWhenTheResultDiffers) {
  const auto same = ApplyTextFrame(u"abc", {}, [](std::u16string_view s) { return std::u16string(s); });
  EXPECT_FALSE(same.changed);
  const auto upper = ApplyTextFrame(u"abc", {2, 0}, [](std::u16string_view) { return std::u16string(u"X"); });
  EXPECT_EQ(upper, (TextEdit{0, 3, u"X", 0, true}));
}

TEST(TextFrame, NormalisesBreaksBeforeComparing) {
  auto lf = [](std::u16string_view) { return std::u16string(u"a\nb"); };
  EXPECT_EQ(Apply(u"x", ApplyTextFrame(u"x", {}, lf, BreakNormalization::CrLf)), u"a\r\nb");
  // The function's output has a bare LF and differs from this text until its break is rewritten;
  // compared after that, the two are equal and there is no edit.
  EXPECT_FALSE(ApplyTextFrame(u"a\r\nb", {}, lf, BreakNormalization::CrLf).changed);
  EXPECT_EQ(Apply(u"x", ApplyTextFrame(u"x", {}, lf)), u"a\nb");
  // A selection is replaced as g gives it.
  EXPECT_EQ(Apply(u"x", ApplyTextFrame(u"x", {0, 1}, lf, BreakNormalization::CrLf)), u"a\nb");
}

// The caret stays after the same units of the replacement, or the same
// distance past its end, once the replacement's breaks are CR LF.
TEST(WithCrLfBreaks, MovesTheCaretWithTheUnitsAddedBeforeIt) {
  struct Case {
    TextEdit edit;
    std::u16string replacement;
    std::size_t caret;
  };
  // The edits start at 2 in the first three cases. Caret 7 stands after all five units, past two
  // breaks that grow by one each, so it moves to 9; caret 4 has passed only one of them and moves
  // to 5. Caret 9 lies four units past the end and keeps that distance, at 10. In the last case
  // the caret stands before the edit and stays.
  for (const Case& c : {Case{{2, 1, u"a\nb\rc", 7, true}, u"a\r\nb\r\nc", 9},
                        Case{{2, 1, u"a\nb\rc", 4, true}, u"a\r\nb\r\nc", 5},
                        Case{{2, 1, u"a\nb", 9, true}, u"a\r\nb", 10},
                        Case{{5, 1, u"\n", 0, true}, u"\r\n", 0}}) {
    const auto mended = WithCrLfBreaks(c.edit);
    // Has to stop the test, since the lines below read through the result.
    ASSERT_TRUE(mended);
    EXPECT_EQ(mended->replacement, c.replacement);
    EXPECT_EQ(mended->caret, c.caret) << c.edit.caret;
    EXPECT_EQ(mended->start, c.edit.start);
    EXPECT_EQ(mended->length, c.edit.length);
  }
  // With its breaks already CR LF, there is no mended edit to return.
  EXPECT_FALSE(WithCrLfBreaks(TextEdit{0, 1, u"a\r\nb", 4, true}));
}

// The editor takes a tool's whole new text in where it stands: moving a text
// of hundreds of megabytes to a larger block would cost more than the tool.
TEST(WholeTextEdits, LeaveTheEditorRoomToTakeTheTextInWhereItStands) {
  // Has leading spaces, lines out of order, an empty line and lines that end in mid-sentence, so
  // that each of the tools below has something to change.
  const std::u16string text = u"  b line\r\na line\r\n\r\nc.\r\nend";
  struct {
    const char* tool;
    TextEdit edit;
  } cases[] = {
      {"upper case", ApplyLineFilter(text, {}, LineFilter::UpperCase)},
      {"trim left", ApplyLineFilter(text, {}, LineFilter::TrimLeft)},
      {"sort lines", SortLines(text, {})},
      {"text formatter", ApplyTextFrame(text, {}, ReflowText)},
  };
  for (auto& c : cases) {
    TextEdit& edit = c.edit;  // not copied: a copy has no room to spare
    ASSERT_TRUE(edit.changed) << c.tool;
    ASSERT_EQ(edit.length, text.size()) << c.tool;
    // Taken before the move. These texts are too long to be stored inside the string object
    // itself, so a move hands on the same block, and an equal address afterwards shows that the
    // engine did not copy it to another.
    const char16_t* made = edit.replacement.data();
    TextEngine engine;
    engine.AdoptText(std::move(edit.replacement));
    EXPECT_EQ(engine.TextInPlace().data(), made) << c.tool;
  }
}

}  // namespace
}  // namespace kelp
