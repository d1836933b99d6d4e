// The main window's keys, through the message loop where the characters a key
// produces matter: TAB as spaces, go to line, Ctrl+Backspace, scrolling, the
// commands' hot keys and the shift states that leave a key alone.
#include "tests/win/editor_text_fixture.h"

namespace kelp::testing {
namespace {

// Drives keys into the main window by two routes. TypeKey posts them to the editor and pumps the
// message loop, so that the window's preview, the translation into characters and the editor each
// take their turn. FormKeyDown is called directly where only the window's own reaction counts, and
// the editor then sees no message at all. On the first route the shift state comes from HoldKeys,
// which has to run before the pump and be undone after it. Prompts take their answers from queues
// in dialogs_, and messages are recorded there for the tests to read.
class KeyboardCommandsTest : public EditorTextTest {
 protected:
  void TearDown() override {
    // The key state belongs to the thread and outlives a test. CtrlArrowEveryControlTest ends with
    // Ctrl still held, so without this the next test would start with Ctrl down.
    HoldKeys({});
    EditorTextTest::TearDown();
  }
  // The thread's key state, as the loop reads the shift state from it.
  static void HoldKeys(std::initializer_list<int> keys) {
    // The array starts as zeros, so a key not named counts as released and HoldKeys({}) lets go of
    // everything. The high bit, 0x80, marks a key as down.
    BYTE state[256] = {};
    for (int key : keys) state[key] = 0x80;
    ::SetKeyboardState(state);
  }
  // A key pressed and released in the editor, queued behind whatever is queued already.
  void QueueKey(WORD key) {
    const HWND editor = form().Memo().Handle();
    // The low word is the repeat count, 1, and the scan code starts at bit 16. The release adds
    // bit 30, the key was down before, and bit 31, it is going up.
    const LPARAM down = 1 | (static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16);
    ::PostMessageW(editor, WM_KEYDOWN, key, down);
    ::PostMessageW(editor, WM_KEYUP, key, down | (LPARAM{1} << 30) | (LPARAM{1} << 31));
  }
  void TypeKey(WORD key) {
    // Posted messages leave the thread's key state as it is, so a modifier must be held through
    // HoldKeys before this call. The pump handles the key before returning, so the modifier can be
    // released straight afterwards.
    QueueKey(key);
    Pump();
  }
  void UseSpaces() {
    // Goes through the command, as a user would, and then checks the option, since the tests that
    // follow mean nothing while TAB still types a tab character.
    form().Perform(Command::FmtUseSpc);
    ASSERT_TRUE(form().CurrentOptions().useSpaces);
  }
};

struct TabCase {
  const char* label;
  const wchar_t* text;
  int selStart, selLength;
  int tabLength;
  const wchar_t* result;
};

class TabAsSpacesTest : public KeyboardCommandsTest, public ::testing::WithParamInterface<TabCase> {};

// The blanks needed are counted from the column where the selection ends, and they replace the
// selection. With "abcdefgh" and "bcde" selected, the end is column 5, the next stop is 8, and
// three blanks give "a   fgh". A caret already on a stop, as in Column8, gets a whole tab length.
TEST_P(TabAsSpacesTest, FillsUpToTheNextStopFromTheSelectionsEnd) {
  const TabCase& c = GetParam();
  StartWith(c.text);
  UseSpaces();
  form().Prefs().TabLength_ = c.tabLength;
  Select(c.selStart, c.selLength);
  TypeKey(VK_TAB);
  EXPECT_EQ(form().Memo().Text(), c.result);
}

// Columns count from the start of the line, not of the text: in SecondLine the caret is at 8, but
// "x" and its line break take 3, which leaves column 5 and three blanks. Length four also gives
// three, from column 5 to the stop at 8.
INSTANTIATE_TEST_SUITE_P(
    Keys, TabAsSpacesTest,
    ::testing::Values(TabCase{"Column0", L"", 0, 0, 8, L"        "},
                      TabCase{"Column5", L"abcde", 5, 0, 8, L"abcde   "},
                      TabCase{"Column8", L"abcdefgh", 8, 0, 8, L"abcdefgh        "},
                      TabCase{"SecondLine", L"x\r\nabcde", 8, 0, 8, L"x\r\nabcde   "},
                      TabCase{"ColumnOfTheSelectionsEnd", L"abcdefgh", 1, 4, 8, L"a   fgh"},
                      TabCase{"LengthFour", L"abcde", 5, 0, 4, L"abcde   "},
                      TabCase{"LengthZeroCountsAsEight", L"abcde", 5, 0, 0, L"abcde   "},
                      TabCase{"NegativeLengthCountsAsEight", L"", 0, 0, -2, L"        "}),
    LabelName{});

TEST_F(KeyboardCommandsTest, TabWithoutUseSpacesTypesATabCharacter) {
  StartWith(L"ab");
  Select(2, 0);
  TypeKey(VK_TAB);
  EXPECT_EQ(form().Memo().Text(), L"ab\t");
}

// Keys typed quickly after a key that drops its own characters keep theirs.
TEST_F(KeyboardCommandsTest, KeysTypedAheadOfATabAsSpacesArrive) {
  StartWith(L"");
  UseSpaces();
  // All three keys are in the queue before the loop runs once; TypeKey would pump between them and
  // never show the problem. The TAB must lose its own tab character without taking the characters
  // of X and Y along.
  QueueKey(VK_TAB);
  QueueKey('X');
  QueueKey('Y');
  Pump();
  EXPECT_EQ(form().Memo().Text(), L"        xy");
}

// Ctrl+Backspace is translated into the control character 0x7F, which an edit control would
// insert, so the key has to travel through the loop here; FormKeyDown alone would produce no
// character.
TEST_F(KeyboardCommandsTest, CtrlBackspaceDeletesThePreviousWordWithoutTypingACharacter) {
  struct Case {
    const wchar_t* text;
    int caret;
    const wchar_t* result;
    int caretAfter;
  };
  // The blank or punctuation before the word goes with it, while blanks between the word and the
  // caret stay: "one two  " loses " two" and keeps its last two blanks, with the caret at 3. A
  // caret inside "alpha" takes the whole word. At a line's start the word after the caret goes and
  // the line break stays.
  const Case cases[] = {
      {L"one two  ", 9, L"one  ", 3},
      {L"alpha", 2, L"", 0},
      {L"x\r\none two", 10, L"x\r\none", 6},
      {L"x\r\none two", 3, L"x\r\n two", 3},
      {L"a, b", 4, L"a", 1},
  };
  StartWith(L"");
  for (const Case& c : cases) {
    form().Memo().SetText(c.text);
    Select(c.caret, 0);
    HoldKeys({VK_CONTROL});
    TypeKey(VK_BACK);
    HoldKeys({});
    EXPECT_EQ(form().Memo().Text(), c.result) << c.text;
    EXPECT_EQ(Selected(), std::make_pair(c.caretAfter, 0)) << c.text;
  }
}

TEST_F(KeyboardCommandsTest, GoToLineClampsTheNumberAndRefusesLetters) {
  StartWith(L"one\r\ntwo\r\nthree\r\nfour");
  struct Case {
    std::optional<std::wstring> entered;
    int caret;  // -1: stays where it was
    bool invalid;
  };
  // The lines start at 0, 5, 10 and 17. Numbers below 1 go to the first line and 99 to the last;
  // an empty answer and a cancelled prompt both change nothing and show no message.
  const Case cases[] = {
      {L"2", 5, false}, {L"0", 0, false}, {L"-3", 0, false}, {L"99", 17, false}, {L"4", 17, false},
      {L"abc", -1, true}, {L"", -1, false}, {std::nullopt, -1, false},
  };
  for (const Case& c : cases) {
    // Position 7 is no line's start and the selection is not empty, so a jump and a refusal leave
    // different results.
    Select(7, 2);
    dialogs_.asked.clear();
    dialogs_.inputs.push_back(c.entered);
    HoldKeys({VK_CONTROL});
    TypeKey('G');
    HoldKeys({});
    const std::wstring label = c.entered.value_or(L"<cancelled>");
    // A used-up answer proves that the prompt did open, which the cases that change nothing could
    // not show otherwise.
    EXPECT_TRUE(dialogs_.inputs.empty()) << label;
    if (c.caret >= 0) {
      EXPECT_EQ(Selected(), std::make_pair(c.caret, 0)) << label;
    } else {
      EXPECT_EQ(Selected(), std::make_pair(7, 2)) << label;
    }
    if (c.invalid) {
      ASSERT_EQ(dialogs_.asked.size(), 1u) << label;
      EXPECT_EQ(dialogs_.asked[0].title, L"Go to line");
      EXPECT_EQ(dialogs_.asked[0].instruction, L"Please specify a valid numeric value...");
      EXPECT_EQ(dialogs_.asked[0].icon, kIconInformation);
      EXPECT_EQ(dialogs_.asked[0].buttons, kButtonOk);
    } else {
      EXPECT_TRUE(dialogs_.asked.empty()) << label;
    }
    EXPECT_EQ(form().Memo().Text(), L"one\r\ntwo\r\nthree\r\nfour") << label;
  }
}

TEST_F(KeyboardCommandsTest, GoToLineInAnEmptyTextAsksNothing) {
  StartWith(L"");
  dialogs_.inputs.push_back(L"1");
  // The queued answer must still be there afterwards: the prompt was never opened.
  form().FormKeyDown('G', kCtrl);
  EXPECT_EQ(dialogs_.inputs.size(), 1u);
}

TEST_F(KeyboardCommandsTest, HotKeysRunTheirCommands) {
  StartWith(L"word");
  form().FormKeyDown('F', kCtrl);
  ASSERT_EQ(dialogs_.findDialogShows.size(), 1u);
  EXPECT_EQ(dialogs_.findDialogShows[0].kind, FindDialog::Kind::Find);
  form().FormKeyDown('R', kCtrl);
  ASSERT_EQ(dialogs_.findDialogShows.size(), 2u);
  EXPECT_EQ(dialogs_.findDialogShows[1].kind, FindDialog::Kind::Replace);
  form().FormKeyDown('A', kCtrl);
  EXPECT_EQ(Selected(), std::make_pair(0, 4));
  form().FormKeyDown(VK_F3, 0);  // "word" is found nowhere after the selection
  EXPECT_EQ(dialogs_.asked.back().instruction, L"\"word\" was not found.");
}

TEST_F(KeyboardCommandsTest, OtherShiftStatesLeaveTheKeysAlone) {
  StartWith(L"word");
  form().Memo().SetModified(true);
  // With the caret at the end, Ctrl+Backspace would have a word to delete, and F5 would have the
  // focused editor it needs. Without both, those rows would pass even if the keys acted.
  Select(4, 0);
  ::SetFocus(form().Memo().Handle());
  const struct {
    WORD key;
    unsigned shift;
  } keys[] = {{'S', kCtrl | kShift}, {VK_F3, kAlt}, {VK_F5, kShift}, {'F', kCtrl | kAlt}, {'G', kShift},
              {VK_BACK, kCtrl | kLeftButton}, {VK_TAB, kShift}, {'F', 0}};
  for (const auto& k : keys) form().FormKeyDown(k.key, k.shift);
  EXPECT_EQ(form().Memo().Text(), L"word");
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_TRUE(dialogs_.saveRequests.empty());
  EXPECT_TRUE(dialogs_.findDialogShows.empty());
}

TEST_F(KeyboardCommandsTest, F5InsertsTheDateAndTimeOnlyIntoTheFocusedEditor) {
  StartWith(L"[]");
  Select(1, 0);
  ::SetFocus(form().Handle());
  ::SetFocus(form().Bars().LeftToolBar().Handle());
  form().FormKeyDown(VK_F5, 0);
  EXPECT_EQ(form().Memo().Text(), L"[]");
  ::SetFocus(form().Memo().Handle());
  // Windows may refuse the focus, for instance to a window that is not active. F5 would then
  // rightly insert nothing, so the test is skipped, not failed.
  if (::GetFocus() != form().Memo().Handle()) GTEST_SKIP() << "the editor cannot take the focus here";
  form().FormKeyDown(VK_F5, 0);
  const std::wstring text = form().Memo().Text();
  // Time, one space, date: from a digit to a digit, with a space between.
  ASSERT_GE(text.size(), 6u) << text;
  EXPECT_EQ(text.front(), L'[');
  EXPECT_EQ(text.back(), L']');
  EXPECT_TRUE(std::iswdigit(text[1])) << text;
  EXPECT_TRUE(std::iswdigit(text[text.size() - 2])) << text;
  EXPECT_NE(text.find(L' '), std::wstring::npos) << text;
}

TEST_F(KeyboardCommandsTest, CtrlUpAndDownScrollTheViewByOneLine) {
  std::wstring text;
  // Far more lines than the view holds, since a text that fits could not scroll.
  for (int i = 0; i < 200; ++i) text += L"line\r\n";
  StartWith(text);
  Select(0, 0);
  const HWND editor = form().Memo().Handle();
  form().FormKeyDown(VK_DOWN, kCtrl);
  form().FormKeyDown(VK_DOWN, kCtrl);
  EXPECT_EQ(::SendMessageW(editor, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
  form().FormKeyDown(VK_UP, kCtrl);
  EXPECT_EQ(::SendMessageW(editor, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  EXPECT_EQ(Selected(), std::make_pair(0, 0));
}


// While words wrap, the status, Go to line and Ctrl+Backspace count display
// lines, in either control: a wrapped row is a line of its own.
class WrappedLinesTest : public KeyboardCommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WrappedLinesTest, StatusGoToLineAndCtrlBackspaceCountRows) {
  std::wstring paragraph;
  for (int i = 0; i < 30; ++i) paragraph += L"alpha beta gamma delta ";
  const std::wstring text = paragraph + L"\r\nshort\r\n" + paragraph;
  StartWith(text);
  form().Memo().UseStandardControl(GetParam());
  form().Perform(Command::WrapBt);
  ASSERT_TRUE(form().Memo().WordWrap());
  const int rows = form().Memo().LineCount();
  // The text has only three paragraphs, so more than ten rows shows that LineCount counts wrapped
  // rows. It also makes sure that rows 5 and 7, used below, exist.
  ASSERT_GT(rows, 10);
  EXPECT_EQ(form().PanelText(1), L"Total lines: " + std::to_wstring(rows));

  // Line 5 starts inside the first paragraph, with a word after a blank.
  const int fifth = form().Memo().LineIndex(4);
  ASSERT_GT(fifth, 0);
  ASSERT_LT(fifth, static_cast<int>(paragraph.size()));
  ASSERT_EQ(text[static_cast<std::size_t>(fifth) - 1], L' ');
  Select(7, 2);
  dialogs_.inputs.push_back(L"5");
  HoldKeys({VK_CONTROL});
  TypeKey('G');
  HoldKeys({});
  EXPECT_EQ(Selected(), std::make_pair(fifth, 0));
  form().UpdateCursorInfo();
  EXPECT_EQ(form().PanelText(0), L"Line: 5  Column: 1");
  Select(form().Memo().LineIndex(6) + 3, 0);
  EXPECT_EQ(form().PanelText(0), L"Line: 7  Column: 4");

  // At a row's start, the row's first word goes, not the word that ends the row before.
  Select(fifth, 0);
  HoldKeys({VK_CONTROL});
  TypeKey(VK_BACK);
  HoldKeys({});
  // The blank after the word stays, so the expected text is everything before the row's start
  // joined to everything from that blank on.
  const std::size_t wordEnd = text.find(L' ', static_cast<std::size_t>(fifth));
  EXPECT_EQ(form().Memo().Text(), text.substr(0, static_cast<std::size_t>(fifth)) + text.substr(wordEnd));
}

INSTANTIATE_TEST_SUITE_P(Controls, WrappedLinesTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "standard" : "own"); });

// Through the loop the key reaches the editor after the window's preview has
// scrolled: the editor must not scroll a second time.
class CtrlArrowEveryControlTest : public KeyboardCommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CtrlArrowEveryControlTest, EachPressScrollsOneLine) {
  std::wstring text;
  for (int i = 0; i < 200; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
  Start();
  form().Memo().UseStandardControl(GetParam());
  form().Memo().SetText(text);
  Select(0, 0);
  // The handle is asked for on each call, after the control has been chosen.
  const auto firstVisible = [&] { return ::SendMessageW(form().Memo().Handle(), EM_GETFIRSTVISIBLELINE, 0, 0); };
  HoldKeys({VK_CONTROL});
  TypeKey(VK_DOWN);
  EXPECT_EQ(firstVisible(), 1);
  TypeKey(VK_DOWN);
  EXPECT_EQ(firstVisible(), 2);
  TypeKey(VK_UP);
  EXPECT_EQ(firstVisible(), 1);
  EXPECT_EQ(form().Memo().Text(), text);
  // The system's control moves its caret with the key as well; the program's own leaves it.
  if (!GetParam()) {
    EXPECT_EQ(Selected(), std::make_pair(0, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, CtrlArrowEveryControlTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "standard" : "own"); });

}  // namespace
}  // namespace kelp::testing
