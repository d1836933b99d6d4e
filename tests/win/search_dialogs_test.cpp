// The find and replace dialogs in the window: the find text offered, Find
// Next's selection, the two not-found messages, and replacements that touch
// only hits and reach the editor as one edit.
#include "editor/text_view.h"
#include "tests/win/editor_text_fixture.h"

namespace kelp::testing {
namespace {

// The flags that say which button was pressed. They share one field with the search options, so
// they are masked as a group.
constexpr DWORD kNotifications = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM;

class SearchDialogsTest : public EditorTextTest {
 protected:
  // A button of the dialog, as the system's dialog reports it to the window.
  void Press(FindDialog& dialog, DWORD notification) {
    // Drops the notification of an earlier press and keeps the option bits, so one press reports
    // exactly one button.
    dialog.Data().Flags = (dialog.Data().Flags & ~kNotifications) | notification;
    ::SendMessageW(form().Handle(), FindDialog::Message(), 0, reinterpret_cast<LPARAM>(&dialog.Data()));
  }
  // The dialog is opened first because opening may fill in the word at the caret; setting the text
  // afterwards makes the given one win.
  void OpenFind(const std::wstring& findText, SearchOptions options = {}) {
    form().Perform(Command::SearchBt);
    form().Search().FindDlg().SetFindText(findText);
    form().Search().FindDlg().SetOptions(options);
  }
  void OpenReplace(const std::wstring& findText, const std::wstring& replaceText, SearchOptions options = {}) {
    form().Perform(Command::ReplaceBt);
    form().Search().ReplaceDlg().SetFindText(findText);
    form().Search().ReplaceDlg().SetReplaceText(replaceText);
    form().Search().ReplaceDlg().SetOptions(options);
  }
  std::wstring LastInstruction() { return dialogs_.asked.empty() ? L"<none>" : dialogs_.asked.back().instruction; }
};

TEST_F(SearchDialogsTest, FindIsPrefilledFromTheWordAtTheCaretOrTheSelection) {
  StartWith(L"foo bar, baz");
  Select(2, 0);
  form().Perform(Command::SearchBt);
  ASSERT_EQ(dialogs_.findDialogShows.size(), 1u);
  EXPECT_EQ(dialogs_.findDialogShows[0].kind, FindDialog::Kind::Find);
  EXPECT_EQ(dialogs_.findDialogShows[0].findText, L"foo");
  EXPECT_TRUE(form().Search().FindDlg().IsOpen());

  // Between two delimiters the find text stays; an open dialog comes to the front.
  Select(8, 0);
  // Position 8 lies between the comma and the space, with no letter on either side.
  form().Perform(Command::SearchBt);
  EXPECT_EQ(form().Search().FindDlg().FindText(), L"foo");
  EXPECT_FALSE(dialogs_.findDialogShows.back().newlyShown);

  // A selection is taken as it is, across the word boundary: five characters from 2 give "o bar".
  Select(2, 5);
  form().Perform(Command::SearchBt);
  EXPECT_EQ(form().Search().FindDlg().FindText(), L"o bar");
  EXPECT_FALSE(form().Search().ReplaceDlg().IsOpen());
}

// The word is read around the caret, further each time it reaches the part
// read; the standard control's text is read once.
class WordAtCaretTest : public SearchDialogsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WordAtCaretTest, TheWordAtTheCaretIsWholeHoweverLongItIs) {
  // Its first letter tells a whole word from a part of it, though the dialog keeps only its beginning.
  const std::wstring word = L"S" + std::wstring(2998, L'w') + L"E";
  Start();
  // The control is switched before the text is set, so the text goes into the control under test.
  form().Memo().UseStandardControl(GetParam());
  form().Memo().SetText(L"a " + word + L" b\r\n" + word + L"x");
  form().UpdateTextInfo();
  // Start of the second word: "a " is 2 characters, the word 3000 and " b\r\n" 4, so 3006.
  const int second = 2 + 3000 + 4;
  // The carets stand at the start of a word, inside one and right behind its last letter; 3002 is
  // just before the space after the first long word and still gives that word. second + 3001 is
  // the end of the text.
  const struct {
    int caret;
    std::wstring found;
  } cases[] = {{0, L"a"},        {2, word},          {1500, word},
               {2 + 3000, word}, {second + 10, word + L"x"}, {second + 3001, word + L"x"}};
  for (const auto& c : cases) {
    Select(c.caret, 0);
    form().Perform(Command::SearchBt);
    // The last place of the buffer is for the terminator, so kBufferSize - 1 characters are kept.
    // substr leaves shorter words whole.
    EXPECT_EQ(form().Search().FindDlg().FindText(), c.found.substr(0, FindDialog::kBufferSize - 1)) << c.caret;
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, WordAtCaretTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "standard" : "own"); });

TEST_F(SearchDialogsTest, ALongSelectionIsCutToTheDialogsBuffer) {
  const std::wstring text(5000, L'x');
  StartWith(text);
  Select(0, 5000);
  form().Perform(Command::SearchBt);
  EXPECT_EQ(form().Search().FindDlg().FindText(), std::wstring(FindDialog::kBufferSize - 1, L'x'));
  EXPECT_EQ(form().Search().FindDlg().Data().lpstrFindWhat[FindDialog::kBufferSize - 1], L'\0');
}

TEST_F(SearchDialogsTest, TheButtonsDoNothingWithoutText) {
  Start();
  form().Perform(Command::SearchBt);
  form().Perform(Command::ReplaceBt);
  form().Perform(Command::SearchAgainBt);
  EXPECT_TRUE(dialogs_.findDialogShows.empty());
  EXPECT_TRUE(dialogs_.asked.empty());
}

// Positions count wchar_t, so a line break is 2. A hit is as long as the find text, so its start
// is enough.
struct FindCase {
  const char* label;
  const wchar_t* text;
  int selStart, selLength;
  const wchar_t* find;
  SearchOptions options;
  int hitStart;  // -1: not found
};

class FindNextTest : public SearchDialogsTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindNextTest, SelectsTheNextHitOrReportsNoneAndCloses) {
  const FindCase& c = GetParam();
  StartWith(c.text);
  Select(c.selStart, c.selLength);
  OpenFind(c.find, c.options);
  Press(form().Search().FindDlg(), FR_FINDNEXT);
  // A hit leaves the dialog open for the next press; a miss closes it and leaves the selection
  // where it was.
  if (c.hitStart >= 0) {
    EXPECT_EQ(Selected(), std::make_pair(c.hitStart, static_cast<int>(std::wcslen(c.find))));
    EXPECT_TRUE(dialogs_.asked.empty());
    EXPECT_TRUE(form().Search().FindDlg().IsOpen());
    EXPECT_TRUE(form().Search().LeastFound());
  } else {
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].title, L"Find text");
    EXPECT_EQ(dialogs_.asked[0].instruction, L"\"" + std::wstring(c.find) + L"\" was not found.");
    EXPECT_EQ(dialogs_.asked[0].icon, kIconInformation);
    EXPECT_EQ(dialogs_.asked[0].buttons, kButtonOk);
    EXPECT_EQ(dialogs_.asked[0].content, L"");
    EXPECT_FALSE(form().Search().FindDlg().IsOpen());
    EXPECT_EQ(Selected(), std::make_pair(c.selStart, c.selLength));
  }
  EXPECT_EQ(form().PanelText(0).substr(0, 5), L"Line:");
}

constexpr SearchOptions kMatchCase{.matchCase = true};
constexpr SearchOptions kWholeWord{.wholeWord = true};

// The search starts at the end of the selection, so with the first cat selected the hit is 4.
// WholeWordFromRightBeforeIt starts at 3 in bobcat: what lies before the start is not looked at,
// and cat counts as a word. In "aaa aa" the matches at 0 and 1 both touch another a, so they are
// passed over and 4 is found. The line break case starts at 2 and finds the b at 8.
INSTANTIATE_TEST_SUITE_P(
    Search, FindNextTest,
    ::testing::Values(FindCase{"SkipsTheSelectedHit", L"cat cat", 0, 3, L"cat", {}, 4},
                      FindCase{"IgnoresCase", L"a cat sat", 0, 0, L"CAT", {}, 2},
                      FindCase{"MatchCase", L"a cat sat", 0, 0, L"CAT", kMatchCase, -1},
                      FindCase{"WholeWordNotInCats", L"cats", 0, 0, L"cat", kWholeWord, -1},
                      FindCase{"WholeWordBeforePunctuation", L"cat!", 0, 0, L"cat", kWholeWord, 0},
                      FindCase{"WholeWordAtTheEnd", L"the cat", 0, 0, L"cat", kWholeWord, 4},
                      FindCase{"WholeWordNotInBobcat", L"bobcat", 0, 0, L"cat", kWholeWord, -1},
                      FindCase{"WholeWordFromRightBeforeIt", L"bobcat", 0, 3, L"cat", kWholeWord, 3},
                      FindCase{"OverlappingNotFree", L"aaa b", 0, 0, L"aa", kWholeWord, -1},
                      FindCase{"OverlappingThenFree", L"aaa aa", 0, 0, L"aa", kWholeWord, 4},
                      FindCase{"AcrossALineBreak", L"ab\r\ncd ab\r\ncd", 1, 1, L"b\r\nc", {}, 8},
                      FindCase{"NeverWraps", L"cat dog", 1, 0, L"cat", {}, -1}),
    LabelName{});

TEST_F(SearchDialogsTest, AfterAHitNothingMoreGivesNoMoreCoincidencesAndF3RepeatsIt) {
  StartWith(L"cat dog");
  OpenFind(L"cat");
  Press(form().Search().FindDlg(), FR_FINDNEXT);
  EXPECT_EQ(Selected(), std::make_pair(0, 3));
  // The hit is still selected, so this search starts at 3 and finds nothing; the earlier hit
  // decides the wording.
  Press(form().Search().FindDlg(), FR_FINDNEXT);
  EXPECT_EQ(LastInstruction(), L"No more coincidences for \"cat\" was found.");
  EXPECT_FALSE(form().Search().FindDlg().IsOpen());
  EXPECT_EQ(dialogs_.findDialogCloses, 1);
  form().FormKeyDown(VK_F3, 0);
  EXPECT_EQ(dialogs_.asked.size(), 2u);
  EXPECT_EQ(LastInstruction(), L"No more coincidences for \"cat\" was found.");

  // Shown again, the dialog starts over with the first form of the message.
  form().Perform(Command::SearchBt);
  // cat is still selected, so the next search misses again. What changes the message is that
  // showing the dialog cleared LeastFound.
  EXPECT_FALSE(form().Search().LeastFound());
  Press(form().Search().FindDlg(), FR_FINDNEXT);
  EXPECT_EQ(LastInstruction(), L"\"cat\" was not found.");
}

// The own control's text is searched where it lies, around the room an edit
// left in it; the edits after a search must land where they were typed.
TEST_F(SearchDialogsTest, FindAfterAnEditInTheMiddleSeesTheEditedText) {
  StartWith(L"cat dog cat dog");
  Select(4, 0);
  form().Memo().ReplaceSel(L"CAT ");
  Select(0, 0);
  OpenFind(L"cat", kWholeWord);
  // The insertion made the text "cat CAT dog cat dog", and case is ignored, so the hits are 0, 4
  // and 12.
  for (const int hit : {0, 4, 12}) {
    Press(form().Search().FindDlg(), FR_FINDNEXT);
    EXPECT_EQ(Selected(), std::make_pair(hit, 3));
  }
  // The last hit is still selected and becomes cow. The ! then goes in at 3 and leaves the caret
  // at 4, so the next search finds CAT, moved from 4 to 5.
  form().Memo().ReplaceSel(L"cow");
  Select(3, 0);
  form().Memo().ReplaceSel(L"!");
  EXPECT_EQ(form().Memo().Text(), L"cat! CAT dog cow dog");
  Press(form().Search().FindDlg(), FR_FINDNEXT);
  EXPECT_EQ(Selected(), std::make_pair(5, 3));
}

TEST_F(SearchDialogsTest, SearchAgainFindsTheNextHitWithTheDialogClosedAndOpensItWithoutText) {
  StartWith(L"x x x");
  // No search text has been set yet, so the command opens the dialog in place of searching.
  form().Perform(Command::SearchAgainBt);
  ASSERT_EQ(dialogs_.findDialogShows.size(), 1u);
  EXPECT_EQ(dialogs_.findDialogShows[0].findText, L"x");  // the word at the caret
  Press(form().Search().FindDlg(), FR_DIALOGTERM);
  EXPECT_FALSE(form().Search().FindDlg().IsOpen());
  // The text stays with the closed dialog. The caret is still at 0, so the first hit is the x
  // there, and the next search goes on behind it to 2.
  form().Perform(Command::SearchAgainBt);
  EXPECT_EQ(Selected(), std::make_pair(0, 1));
  form().Perform(Command::SearchAgainBt);
  EXPECT_EQ(Selected(), std::make_pair(2, 1));
  EXPECT_EQ(dialogs_.findDialogShows.size(), 1u);
}

struct ReplaceCase {
  const char* label;
  const wchar_t* text;
  int selStart, selLength;
  const wchar_t* find;
  const wchar_t* replacement;
  DWORD button;
  const wchar_t* result;
  const wchar_t* message;
};

class ReplaceTest : public SearchDialogsTest, public ::testing::WithParamInterface<ReplaceCase> {};

// Each case ends with the one not-found message, which closes the dialog.
TEST_P(ReplaceTest, ReplacesHitsOnlyAndEndsWithOneMessage) {
  const ReplaceCase& c = GetParam();
  StartWith(c.text);
  Select(c.selStart, c.selLength);
  OpenReplace(c.find, c.replacement);
  Press(form().Search().ReplaceDlg(), c.button);
  EXPECT_EQ(form().Memo().Text(), c.result);
  // Modified is expected exactly when the text changed, so a Replace All without a hit must not
  // mark the document.
  EXPECT_EQ(form().Memo().Modified(), std::wstring(c.text) != c.result);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, L"Replace text");
  EXPECT_EQ(dialogs_.asked[0].instruction, c.message);
  EXPECT_FALSE(form().Search().ReplaceDlg().IsOpen());
}

// Replacing a by aa ends after two replacements: inserted text is not searched again. With one
// character selected at 1 in "a a a" the work starts at 2, so the a at 0 stays. In the last row a
// single Replace has no hit to start from, searches, and leaves the selected word alone.
INSTANTIATE_TEST_SUITE_P(
    Search, ReplaceTest,
    ::testing::Values(
        ReplaceCase{"ReplaceAllOfAByAa", L"a a", 0, 0, L"a", L"aa", FR_REPLACEALL, L"aa aa",
                    L"No more coincidences for \"a\" was found."},
        ReplaceCase{"ReplaceAllFromTheSelectionsEnd", L"a a a", 1, 1, L"a", L"b", FR_REPLACEALL, L"a b b",
                    L"No more coincidences for \"a\" was found."},
        ReplaceCase{"ReplaceAllWithoutAHit", L"abc", 0, 2, L"zz", L"y", FR_REPLACEALL, L"abc",
                    L"\"zz\" was not found."},
        // The user's selection is no hit: nothing replaces it.
        ReplaceCase{"ReplaceWhoseSearchFindsNothing", L"selected text", 0, 8, L"absent", L"X", FR_REPLACE,
                    L"selected text", L"\"absent\" was not found."}),
    LabelName{});

TEST_F(SearchDialogsTest, ReplaceAllIsOneEditThatOneUndoTakesBack) {
  StartWith(L"a b a b a");
  OpenReplace(L"a", L"xyz");
  Press(form().Search().ReplaceDlg(), FR_REPLACEALL);
  EXPECT_EQ(form().Memo().Text(), L"xyz b xyz b xyz");
  ::SendMessageW(form().Memo().Handle(), EM_UNDO, 0, 0);
  EXPECT_EQ(form().Memo().Text(), L"a b a b a");
  // The editor kept Replace All's own text for the step: Redo puts it back.
  ::SendMessageW(form().Memo().Handle(), kTextViewRedo, 0, 0);
  EXPECT_EQ(form().Memo().Text(), L"xyz b xyz b xyz");
}

TEST_F(SearchDialogsTest, ReplaceTakesTheHitOfFindNextOrFindsOneItself) {
  StartWith(L"one cat two cat");
  OpenReplace(L"cat", L"dog");
  Press(form().Search().ReplaceDlg(), FR_FINDNEXT);
  EXPECT_TRUE(form().Search().Found());
  EXPECT_FALSE(form().Search().LeastFound());  // a hit of Find Next alone does not count
  Press(form().Search().ReplaceDlg(), FR_REPLACE);
  EXPECT_EQ(form().Memo().Text(), L"one dog two cat");
  // The caret stands behind the inserted dog, 4 + 3 = 7, so the next search cannot meet the
  // replacement.
  EXPECT_EQ(Selected(), std::make_pair(7, 0));
  EXPECT_FALSE(form().Search().Found());
  EXPECT_TRUE(form().Search().LeastFound());
  Press(form().Search().ReplaceDlg(), FR_REPLACE);  // no hit selected: it searches first
  EXPECT_EQ(form().Memo().Text(), L"one dog two dog");
  // The text holds no more cat, and LeastFound was set by the replacements, so the second form of
  // the message appears.
  Press(form().Search().ReplaceDlg(), FR_REPLACE);
  EXPECT_EQ(LastInstruction(), L"No more coincidences for \"cat\" was found.");
  EXPECT_EQ(form().Memo().Text(), L"one dog two dog");
}

// Found outlives its hit: a selection made since, or a dialog shown again,
// must not be overwritten by Replace.
TEST_F(SearchDialogsTest, ReplaceOverwritesOnlyAHitStillSelected) {
  StartWith(L"keep this; cat; cat");
  OpenReplace(L"cat", L"dog");
  Press(form().Search().ReplaceDlg(), FR_FINDNEXT);
  EXPECT_EQ(Selected(), std::make_pair(11, 3));
  Select(0, 4);  // the user selects something else
  // The selected "keep" is not the hit, so Replace searches on from 4 and changes the cat at 11.
  Press(form().Search().ReplaceDlg(), FR_REPLACE);
  EXPECT_EQ(form().Memo().Text(), L"keep this; dog; cat");

  Press(form().Search().ReplaceDlg(), FR_FINDNEXT);
  EXPECT_EQ(Selected(), std::make_pair(16, 3));
  Press(form().Search().ReplaceDlg(), FR_DIALOGTERM);
  Select(0, 3);  // as long as the hit, but other text
  form().Perform(Command::ReplaceBt);
  // The selected "kee" has the length of the hit, so comparing lengths would not tell them apart.
  // Showing the dialog again clears Found, and Replace goes on from 3 to the cat at 16.
  EXPECT_FALSE(form().Search().Found());
  Press(form().Search().ReplaceDlg(), FR_REPLACE);
  EXPECT_EQ(form().Memo().Text(), L"keep this; dog; dog");
}

TEST_F(SearchDialogsTest, ReplaceAllAfterFindNextReplacesTheSelectedHitToo) {
  StartWith(L"Cat cat CAT");
  OpenReplace(L"cat", L"dog");
  Press(form().Search().ReplaceDlg(), FR_FINDNEXT);
  // Starting at the end of the selection would give "Cat dog dog". A selected hit is therefore
  // included, unlike a selection that is no hit, and differences in case do not matter.
  Press(form().Search().ReplaceDlg(), FR_REPLACEALL);
  EXPECT_EQ(form().Memo().Text(), L"dog dog dog");
}

}  // namespace
}  // namespace kelp::testing
