/*
 * Runs a TextEngine and a plain std::u16string through the same edits and compares the two after
 * every step. ModelLineStarts and ModelLines work out the lines by scanning the whole string,
 * ExpectMatches holds the engine's text and line table to them, and ExpectLineChangeCovers checks
 * the reported line change. The later tests pin down what the random ones don't: where one undo
 * step ends and the next begins, which selection an undo leaves, and who owns a text that is
 * handed over. The generators have fixed seeds, and the trace text names the seed and step to run
 * again.
 */
#include "core/text/text_engine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kelp {
namespace {

// The rule the index must follow, stated the slow way: a line starts after every CR LF.
std::vector<std::size_t> ModelLineStarts(const std::u16string& text) {
  // Position 0 starts a line even in an empty text, so there is at least one line. "a\r\nb" gives
  // {0, 3}.
  std::vector<std::size_t> starts{0};
  // Written as p + 1 < size() because size() - 1 would wrap around on an empty text.
  for (std::size_t p = 0; p + 1 < text.size(); ++p)
    if (text[p] == u'\r' && text[p + 1] == u'\n') starts.push_back(p + 2);
  return starts;
}

// A failed ASSERT returns from this helper only, so the calling test goes on with its next step.
void ExpectMatches(const TextEngine& engine, const std::u16string& model, const std::string& step) {
  SCOPED_TRACE(step);
  ASSERT_EQ(engine.Text(), model);
  ASSERT_EQ(engine.Length(), model.size());
  const std::vector<std::size_t> starts = ModelLineStarts(model);
  ASSERT_EQ(engine.LineCount(), starts.size());
  for (std::size_t line = 0; line < starts.size(); ++line) {
    ASSERT_EQ(engine.LineStart(line), starts[line]) << "line " << line;
    const std::size_t end = line + 1 < starts.size() ? starts[line + 1] - 2 : model.size();
    ASSERT_EQ(engine.LineEnd(line), end) << "line " << line;
  }
  std::size_t line = 0;
  for (std::size_t p = 0; p <= model.size(); ++p) {
    while (line + 1 < starts.size() && starts[line + 1] <= p) ++line;
    ASSERT_EQ(engine.LineFromPosition(p), line) << "position " << p;
  }
  // Out-of-range arguments are clamped: the line after the last starts at the text's end, and a
  // position beyond the end is on the last line.
  ASSERT_EQ(engine.LineStart(starts.size()), model.size());
  ASSERT_EQ(engine.LineFromPosition(model.size() + 5), starts.size() - 1);
}

// The lines come without their CR LF. A lone CR or LF ends no line and stays inside the string.
std::vector<std::u16string> ModelLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  const std::vector<std::size_t> starts = ModelLineStarts(text);
  for (std::size_t line = 0; line < starts.size(); ++line) {
    const std::size_t end = line + 1 < starts.size() ? starts[line + 1] - 2 : text.size();
    lines.push_back(text.substr(starts[line], end - starts[line]));
  }
  return lines;
}

// Outside the lines the change names, every line holds what it held, in the same order.
void ExpectLineChangeCovers(const LineChange& change, const std::u16string& before, const std::u16string& after) {
  const std::vector<std::u16string> old = ModelLines(before), now = ModelLines(after);
  ASSERT_GE(change.before, 1u);
  ASSERT_GE(change.after, 1u);
  ASSERT_LE(change.first + change.before, old.size());
  // The check above keeps the left side from wrapping. If change.after were larger than the new
  // line count, the right side would wrap to a huge number and differ. Once both sides agree, the
  // indexes in the two loops below stay in range.
  ASSERT_EQ(old.size() - change.before, now.size() - change.after);
  for (std::size_t line = 0; line < change.first; ++line) ASSERT_EQ(old[line], now[line]) << "line " << line;
  for (std::size_t i = 0; change.first + change.before + i < old.size(); ++i)
    ASSERT_EQ(old[change.first + change.before + i], now[change.first + change.after + i]) << "after, " << i;
}

// Small alphabet, so CR LF pairs are made and split often; lengths cross the gap's growth.
std::u16string RandomText(std::mt19937& random, std::size_t maxLength) {
  static constexpr char16_t kAlphabet[] = u"ab\r\n\r\n";
  std::u16string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), u'a');
  // Index 5 is the last LF; index 6 would be the literal's terminating zero. CR and LF each come
  // up one time in three, a and b one time in six each.
  for (char16_t& unit : text) unit = kAlphabet[std::uniform_int_distribution<std::size_t>(0, 5)(random)];
  return text;
}

// The special steps recur every 37, 11, 13 and 7 steps, periods with no common factor, so they
// fall together in changing combinations. Where forgetting and taking coincide, as at step 137,
// forgetting wins.
TEST(TextEngineTest, RandomEditsMatchAPlainString) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    TextEngine engine;
    std::u16string model = RandomText(random, 40);
    if (seed % 2 == 0) {
      engine.SetText(model);
    } else {
      // Taken over with or without room to spare, as a decoded file comes.
      std::u16string loaded;
      // Seeds 1, 5, 9 reserve just the text's length, seeds 3, 7, 11 another 70000 units.
      // Reserving comes first so that the assignment fills the block already there.
      loaded.reserve(model.size() + (seed % 4 == 1 ? 0 : 70000));
      loaded = model;
      engine.AdoptText(std::move(loaded));
    }
    ExpectMatches(engine, model, "seed " + std::to_string(seed) + " load");
    for (int step = 0; step < 150; ++step) {
      // Positions go up to two past the end, and start may come out larger than end, so the engine
      // has to order and clamp them itself.
      std::uniform_int_distribution<std::size_t> anywhere(0, model.size() + 2);
      std::size_t start = anywhere(random), end = anywhere(random);
      const std::u16string text = RandomText(random, step % 37 == 0 ? 400 : 6);
      // Now and then as a tool replaces: a step that cannot be undone, and empties the history.
      const bool forgetting = step % 11 == 5;
      if (forgetting)
        engine.ReplaceForgettingHistory(start, end, text);
      else if (step % 13 == 7)
        EXPECT_EQ(engine.ReplaceTakingText(start, end, std::u16string(text)),
                  start == end && text.empty() ? u"" : text);
      else
        engine.Replace(start, end, text);
      // The model puts the range in order first and then clamps it. With 5 units, start 7 and end
      // 6 become 6 and 7, then 5 and 5: an insertion at the end.
      if (start > end) std::swap(start, end);
      end = std::min(end, model.size());
      start = std::min(start, end);
      // The line change is judged against the text as it was, so a copy is taken before the model
      // is edited.
      const std::u16string before = model;
      model.replace(start, end - start, text);
      ExpectMatches(engine, model, "seed " + std::to_string(seed) + " step " + std::to_string(step));
      if (start != end || !text.empty()) ExpectLineChangeCovers(engine.LastLineChange(), before, model);
      if (start != end || !text.empty()) {
        EXPECT_EQ(engine.Selection(), (TextSelection{start + text.size(), start + text.size()}));
      }
      EXPECT_EQ(engine.Range(start, start + text.size()), text);
      // An edit that replaces nothing with nothing is not required to empty the history.
      if (forgetting && (start != end || !text.empty())) {
        EXPECT_FALSE(engine.CanUndo());
        EXPECT_FALSE(engine.CanRedo());
      }
      // Reading the text in place moves the gap; the edits after it must not notice.
      if (step % 7 == 3) {
        ASSERT_EQ(engine.TextInPlace(), model);
      }
    }
  }
}

TEST(TextEngineTest, ReadingInPlaceKeepsSelectionVersionAndUndo) {
  TextEngine engine;
  engine.SetText(u"one\r\ntwo");
  engine.Replace(3, 3, u" more");
  engine.Select(2, 6);
  // Taken after the edit and the selection, so that reading in place is the only thing that could
  // change it.
  const std::size_t version = engine.Version();
  EXPECT_EQ(engine.TextInPlace(), u"one more\r\ntwo");
  EXPECT_EQ(engine.Selection(), (TextSelection{2, 6}));
  EXPECT_EQ(engine.Version(), version);
  // "one more" is 8 units and its CR LF 2 more, so the second line starts at 10.
  EXPECT_EQ(engine.LineStart(1), 10u);
  ASSERT_TRUE(engine.Undo());
  EXPECT_EQ(engine.TextInPlace(), u"one\r\ntwo");
  engine.Replace(0, 0, u">");
  EXPECT_EQ(engine.Text(), u">one\r\ntwo");
}

// As Replace All hands its new text over.
TEST(TextEngineTest, ATextHandedOverIsOneUndoStepAndComesBackOnRedo) {
  TextEngine engine;
  engine.SetText(u"a fox and a fox\r\nend");
  engine.Replace(0, 0, u">");
  std::u16string replaced(100, u'c');
  // A hundred units are too many for the string's internal buffer, so moving the string passes its
  // heap block on. The same address afterwards shows that the units were not copied.
  const char16_t* handed = replaced.data();
  const std::u16string_view kept = engine.ReplaceTakingText(3, 16, std::move(replaced));
  EXPECT_EQ(kept.data(), handed) << "copied, not kept";
  EXPECT_EQ(engine.Text(), u">a " + std::u16string(100, u'c') + u"\r\nend");
  // The new text starts at 3 and is 100 units long, which puts the caret at 103 and, after the CR
  // LF, the next line at 105.
  EXPECT_EQ(engine.Selection(), (TextSelection{103, 103}));
  EXPECT_EQ(engine.LineStart(1), 105u);
  ASSERT_TRUE(engine.Undo());
  EXPECT_EQ(engine.Text(), u">a fox and a fox\r\nend");
  ASSERT_TRUE(engine.Redo());
  EXPECT_EQ(engine.Text(), u">a " + std::u16string(100, u'c') + u"\r\nend");
  // The first undo takes back the handed-over text, the second the ">" inserted before it.
  ASSERT_TRUE(engine.Undo());
  ASSERT_TRUE(engine.Undo());
  EXPECT_EQ(engine.Text(), u"a fox and a fox\r\nend");
}

// A new text with room for the rest of the document becomes the document's
// block, and the old block keeps what it replaced for Undo: neither is copied.
TEST(TextEngineTest, ATextHandedOverWithRoomBecomesTheDocumentsBlock) {
  TextEngine engine;
  engine.SetText(u"keep\r\nfox, fox\r\ntail");
  engine.Replace(0, 0, u">");
  std::u16string replaced;
  // The length still counts the "fox, fox" about to go, so the block holds the whole new document
  // and a minimum gap besides.
  replaced.reserve(engine.Length() + TextEngine::kMinimumGap);
  replaced = u"FOX\r\nFOX";
  const char16_t* handed = replaced.data();
  const std::u16string_view kept = engine.ReplaceTakingText(7, 15, std::move(replaced));
  EXPECT_EQ(kept, u"FOX\r\nFOX");
  // The text has moved 7 units along inside its own block, to make room for ">keep\r\n" in front
  // of it.
  EXPECT_EQ(kept.data(), handed + 7) << "copied, not taken";
  ExpectMatches(engine, u">keep\r\nFOX\r\nFOX\r\ntail", "taken");
  EXPECT_EQ(engine.Selection(), (TextSelection{15, 15}));
  EXPECT_EQ(engine.LastLineChange().first, 1u);
  // An edit made after the block changed hands, so that undo has to pass through it before it
  // reaches the replacement.
  engine.Replace(engine.Length(), engine.Length(), u"!");
  ASSERT_TRUE(engine.Undo());
  ASSERT_TRUE(engine.Undo());
  ExpectMatches(engine, u">keep\r\nfox, fox\r\ntail", "undone");
  EXPECT_EQ(engine.Selection(), (TextSelection{7, 15}));
  ASSERT_TRUE(engine.Redo());
  ExpectMatches(engine, u">keep\r\nFOX\r\nFOX\r\ntail", "redone");
  // This brings the "!" back. The three undos below then remove it, restore "fox, fox" and take
  // away the ">".
  ASSERT_TRUE(engine.Redo());
  ASSERT_TRUE(engine.Undo());
  ASSERT_TRUE(engine.Undo());
  ASSERT_TRUE(engine.Undo());
  ExpectMatches(engine, u"keep\r\nfox, fox\r\ntail", "all undone");
}

// Each insertion is longer than the whole text before it. The second lands right before the CR of
// the first: for a starting text of m units both are at m / 2 + 35000. That later line start must
// therefore move on by 150000.
TEST(TextEngineTest, EditsThatOutgrowTheGapKeepTextAndLines) {
  std::mt19937 random(7);
  TextEngine engine;
  std::u16string model = RandomText(random, 50);
  engine.SetText(model);
  for (std::size_t size : {70000u, 150000u}) {
    // A maximum length of 0 gives an empty string, and resize then fills it with b. The only line
    // break is the pair put in its middle.
    std::u16string big = RandomText(random, 0);
    big.resize(size, u'b');
    big[size / 2] = u'\r';
    big[size / 2 + 1] = u'\n';
    const std::size_t at = model.size() / 2;
    engine.Replace(at, at, big);
    model.insert(at, big);
    ExpectMatches(engine, model, "grown by " + std::to_string(size));
  }
}

// states[i] is the text after i edits, so undo and redo are checked against the neighbouring
// entries.
TEST(TextEngineTest, UndoAndRedoWalkBackAndForthThroughEveryState) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    TextEngine engine;
    std::vector<std::u16string> states{RandomText(random, 30)};
    engine.SetText(states[0]);
    for (int step = 0; step < 40; ++step) {
      std::uniform_int_distribution<std::size_t> anywhere(0, engine.Length());
      std::u16string text = RandomText(random, 5);
      const std::size_t start = anywhere(random), end = anywhere(random);
      // An edit that changes nothing makes no undo step, and the list of states would then run
      // ahead of the history.
      if (start == end && text.empty()) text = u"x";
      if (step % 3 == 1) {
        // Handed over as Replace All hands it, now and then with room for the whole document around it.
        std::u16string taken;
        // Of the handed-over steps 1, 4, 7, 10 and so on, the even ones come with room for the
        // whole document, so both ways of taking a text end up in one history.
        if (step % 2 == 0) taken.reserve(engine.Length() + text.size() + TextEngine::kMinimumGap);
        taken = text;
        engine.ReplaceTakingText(start, end, std::move(taken));
      } else {
        engine.Replace(start, end, text);
      }
      std::u16string next = states.back();
      next.replace(std::min(start, end), std::max(start, end) - std::min(start, end), text);
      states.push_back(next);
    }
    const std::string trace = "seed " + std::to_string(seed);
    for (std::size_t i = states.size() - 1; i > 0; --i) {
      ASSERT_TRUE(engine.Undo());
      ExpectMatches(engine, states[i - 1], trace + " undo to " + std::to_string(i - 1));
      // An undo is a change from the later state to the earlier one, so the arguments swap places
      // compared with the redo loop.
      ExpectLineChangeCovers(engine.LastLineChange(), states[i], states[i - 1]);
    }
    EXPECT_FALSE(engine.CanUndo());
    EXPECT_FALSE(engine.Undo());
    for (std::size_t i = 1; i < states.size(); ++i) {
      ASSERT_TRUE(engine.Redo());
      ExpectMatches(engine, states[i], trace + " redo to " + std::to_string(i));
      ExpectLineChangeCovers(engine.LastLineChange(), states[i - 1], states[i]);
    }
    EXPECT_FALSE(engine.Redo());
  }
}

TEST(TextEngineTest, TypingInARowIsOneUndoStepAndAnotherEditEndsIt) {
  TextEngine engine;
  engine.SetText(u"x");
  engine.Select(1, 1);
  for (char16_t unit : std::u16string(u"abc")) engine.ReplaceSelection(std::u16string(1, unit), EditKind::Typing);
  engine.Replace(0, 1, u"Y");  // a whole edit: its own step
  // This is where the first run of typing stopped. The d still becomes a step of its own, because
  // the whole edit came in between.
  engine.Select(4, 4);
  engine.ReplaceSelection(u"d", EditKind::Typing);
  EXPECT_EQ(engine.Text(), u"Yabcd");
  ASSERT_TRUE(engine.Undo());
  EXPECT_EQ(engine.Text(), u"Yabc");
  ASSERT_TRUE(engine.Undo());
  EXPECT_EQ(engine.Text(), u"xabc");
  EXPECT_EQ(engine.Selection(), (TextSelection{0, 1}));  // what came back is selected
  // The three typed letters go at once, and the caret returns to where typing began.
  ASSERT_TRUE(engine.Undo());
  EXPECT_EQ(engine.Text(), u"x");
  EXPECT_EQ(engine.Selection(), (TextSelection{1, 1}));
  EXPECT_FALSE(engine.CanUndo());
}

TEST(TextEngineTest, TypingAfterAJumpStartsANewUndoStep) {
  TextEngine engine;
  engine.SetText(u"0123");
  engine.Select(4, 4);
  engine.ReplaceSelection(u"a", EditKind::Typing);
  engine.Select(0, 0);
  engine.ReplaceSelection(u"b", EditKind::Typing);
  // Only the b goes. Had the two letters been one step, the a would have gone with it.
  ASSERT_TRUE(engine.Undo());
  EXPECT_EQ(engine.Text(), u"0123a");
}

// A run of Backspaces or of Deletes is one undo step, as typing is; a move of
// the caret or another kind of edit starts the next step.
struct DeleteRunCase {
  const char* name;
  std::size_t caret;
  std::u16string keys;  // b Backspace, d Delete, t types "x", m moves the caret away and back
  std::vector<std::u16string> undone;  // the text after each undo, to the start
};

class TextEngineDeleteRunTest : public testing::TestWithParam<DeleteRunCase> {};

TEST_P(TextEngineDeleteRunTest, IsOneUndoStep) {
  const DeleteRunCase& c = GetParam();
  TextEngine engine;
  engine.SetText(u"one two\r\nthree");
  engine.Select(c.caret, c.caret);
  for (const char16_t key : c.keys) {
    // Read again for each key, since the edit before it has moved the caret.
    const std::size_t caret = engine.Selection().caret;
    // A CR LF goes as one key press: with the caret at 9 in the starting text, At(8) is the LF and
    // units 7 to 9 are removed. The test for caret >= 2 leaves room for both units.
    if (key == u'b') engine.Replace(caret - (caret >= 2 && engine.At(caret - 1) == u'\n' ? 2 : 1), caret, u"", EditKind::Backspace);
    if (key == u'd') engine.Replace(caret, caret + (engine.At(caret) == u'\r' ? 2 : 1), u"", EditKind::Delete);
    if (key == u't') engine.ReplaceSelection(u"x", EditKind::Typing);
    if (key == u'm') {
      // The caret ends up where it was, so only the move itself can have ended the run. This needs
      // a caret of at least 1.
      engine.Select(caret - 1, caret - 1);
      engine.Select(caret, caret);
    }
  }
  for (const std::u16string& text : c.undone) {
    ASSERT_TRUE(engine.Undo());
    EXPECT_EQ(engine.Text(), text);
  }
  // With nothing left to undo, the listed texts are exactly the steps there were.
  EXPECT_FALSE(engine.CanUndo());
}

// The first case goes from 11 to 10, 9, 7, 6 and 5, crossing the CR LF in one press, and a single
// undo restores it all.
INSTANTIATE_TEST_SUITE_P(
    Runs, TextEngineDeleteRunTest,
    testing::Values(DeleteRunCase{"Backspaces", 11, u"bbbbb", {u"one two\r\nthree"}},
                    DeleteRunCase{"Deletes", 4, u"dddddd", {u"one two\r\nthree"}},
                    DeleteRunCase{"BackspacesThenDeletes", 6, u"bbdd", {u"one o\r\nthree", u"one two\r\nthree"}},
                    DeleteRunCase{"TypingThenBackspaces", 7, u"ttbbb", {u"one twoxx\r\nthree", u"one two\r\nthree"}},
                    DeleteRunCase{"BackspacesThenTyping", 7, u"bbtt", {u"one t\r\nthree", u"one two\r\nthree"}},
                    DeleteRunCase{"AMoveEndsTheRun", 7, u"bbmbb", {u"one t\r\nthree", u"one two\r\nthree"}},
                    DeleteRunCase{"AMoveEndsDeletes", 3, u"ddmdd", {u"onewo\r\nthree", u"one two\r\nthree"}}),
    [](const testing::TestParamInfo<DeleteRunCase>& info) { return std::string(info.param.name); });

TEST(TextEngineTest, AnUndoEndsTheRun) {
  TextEngine engine;
  engine.SetText(u"abcd");
  engine.Select(4, 4);
  engine.Replace(3, 4, u"", EditKind::Backspace);
  engine.Replace(0, 1, u"");
  ASSERT_TRUE(engine.Undo());
  // This range ends where the first Backspace left off, so position alone would let the two join.
  // Joined, the undo below would give "abcd" instead of "abc".
  engine.Replace(2, 3, u"", EditKind::Backspace);
  ASSERT_TRUE(engine.Undo());
  EXPECT_EQ(engine.Text(), u"abc");
}

TEST(TextEngineTest, ANewEditDropsWhatCouldBeRedone) {
  TextEngine engine;
  engine.SetText(u"ab");
  engine.Replace(0, 1, u"X");
  ASSERT_TRUE(engine.Undo());
  engine.Replace(2, 2, u"c");
  EXPECT_FALSE(engine.CanRedo());
  EXPECT_EQ(engine.Text(), u"abc");
}

TEST(TextEngineTest, SettingTheTextChangesEveryLine) {
  TextEngine engine;
  engine.SetText(u"a\r\nb\r\nc");
  engine.SetText(u"one line");
  EXPECT_EQ(engine.LastLineChange(), (LineChange{0, 3, 1}));
}

TEST(TextEngineTest, SettingTheTextForgetsUndoAndPutsTheCaretAtTheStart) {
  for (const bool adopted : {false, true}) {
    SCOPED_TRACE(adopted ? "adopted" : "copied");
    TextEngine engine;
    engine.SetText(u"ab");
    engine.Replace(0, 1, u"X");
    // A selection away from the start, so that {0, 0} afterwards shows it was reset.
    engine.Select(1, 2);
    if (adopted)
      engine.AdoptText(u"new\r\ntext");
    else
      engine.SetText(u"new\r\ntext");
    EXPECT_FALSE(engine.CanUndo());
    EXPECT_EQ(engine.Selection(), (TextSelection{0, 0}));
    EXPECT_EQ(engine.LineCount(), 2u);
    EXPECT_EQ(engine.Line(1), u"text");
    EXPECT_EQ(engine.LastLineChange(), (LineChange{0, 1, 2}));
  }
}

TEST(TextEngineTest, SelectionIsClampedToTheText) {
  TextEngine engine;
  engine.SetText(u"abc");
  engine.Select(10, 1);
  // The order given is kept while each value is clamped; Start() and End() then return the smaller
  // and the larger one.
  EXPECT_EQ(engine.Selection(), (TextSelection{3, 1}));
  EXPECT_EQ(engine.Selection().Start(), 1u);
  EXPECT_EQ(engine.Selection().End(), 3u);
}

TEST(TextEngineTest, ReplacingNothingWithNothingIsNoUndoStep) {
  TextEngine engine;
  engine.SetText(u"abc");
  const std::size_t version = engine.Version();
  engine.Replace(1, 1, u"");
  EXPECT_FALSE(engine.CanUndo());
  EXPECT_EQ(engine.Version(), version);
}

}  // namespace
}  // namespace kelp
