// The main window's keys and view switches as a person uses them: go to line
// through its input box, Ctrl+Backspace, TAB typed as spaces, word wrap on
// and off, and stay on top clicked twice; with words wrapped, every row is a
// line for the status, Go to line, Ctrl+Backspace and the scroll bar.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/temporary_folder.h"
#include "tests/e2e/titled_window.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

constexpr int kInputValueId = 101;

bool Holds(KelpDriver& kelp, const std::wstring& text) {
  return kelp.WaitUntil([&] { return kelp.EditorText() == text; }, "the editor's text");
}

// Ctrl+G with this entry; the go-to-line box is answered OK.
void GoToLine(KelpDriver& kelp, const std::wstring& entry) {
  kelp.PressKeys({VK_CONTROL, 'G'});
  const HWND box = WaitForWindowTitled(kelp, L"Go to line...");
  ASSERT_TRUE(box);
  ::SetDlgItemTextW(box, kInputValueId, entry.c_str());
  kelp.PressDialogButton(box, IDOK);
}

TEST(KeyboardEndToEnd, GoToLineAndCtrlBackspace) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  kelp.TypeText(L"one\r\ntwo\r\nthree");
  kelp.SelectInEditor(6, 6);

  GoToLine(kelp, L"letters");
  EXPECT_NE(AnswerMessageTitled(kelp, L"Go to line").find(L"Please specify a valid numeric value..."),
            std::wstring::npos);
  EXPECT_EQ(kelp.EditorSelection(), std::make_pair(6, 6));
  GoToLine(kelp, L"0");
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.EditorSelection() == std::make_pair(0, 0); }, "line 1"));
  GoToLine(kelp, L"99");
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.EditorSelection() == std::make_pair(10, 10); }, "the last line"));
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.StatusPanel(0) == L"Line: 3  Column: 1"; }, "the status"));

  // The space before "two" goes with it; the spaces after it stay. No character is typed.
  kelp.SelectInEditor(0, 15);
  kelp.TypeText(L"one two  ");
  kelp.PressKeys({VK_CONTROL, VK_BACK});
  EXPECT_TRUE(Holds(kelp, L"one  "));
  kelp.SelectInEditor(0, 5);
  kelp.TypeText(L"alpha");
  kelp.SelectInEditor(2, 2);
  kelp.PressKeys({VK_CONTROL, VK_BACK});
  EXPECT_TRUE(Holds(kelp, L""));
  EXPECT_TRUE(kelp.Close());
}

TEST(KeyboardEndToEnd, TabAsSpacesWordWrapAndStayOnTop) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  // "Use Spaces" is the second item from the bottom of the Format menu.
  kelp.ClickToolButton(kFormatButton);
  ::Sleep(500);  // the menu opens in the program's own time
  kelp.PressKeys({VK_UP});
  kelp.PressKeys({VK_UP});
  kelp.PressKeys({VK_RETURN});
  ::Sleep(300);

  // Columns 0, 5 and 8 with stops every 8 characters.
  kelp.PostKey(VK_TAB);
  EXPECT_TRUE(Holds(kelp, L"        "));
  kelp.SelectInEditor(0, 8);
  kelp.TypeText(L"abcde");
  kelp.PostKey(VK_TAB);
  EXPECT_TRUE(Holds(kelp, L"abcde   "));
  kelp.TypeText(L"\r\n");
  kelp.PostKey(VK_TAB);
  kelp.PostKey(VK_TAB);
  const std::wstring tabbed = L"abcde   \r\n                ";
  EXPECT_TRUE(Holds(kelp, tabbed));

  ASSERT_TRUE(kelp.IsButtonEnabled(kSaveButton));
  for (bool on : {true, false}) {
    kelp.ClickToolButton(kWrapButton);
    EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonChecked(kWrapButton) == on; }, "word wrap switched"));
    EXPECT_EQ(kelp.EditorText(), tabbed);
    EXPECT_TRUE(kelp.IsButtonEnabled(kSaveButton)) << "the text still counts as changed";
  }

  for (bool on : {true, false}) {
    kelp.ClickToolButton(kOntopButton);
    EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonChecked(kOntopButton) == on; }, "stay on top switched"));
  }
  kelp.Screenshot();
  EXPECT_TRUE(kelp.Close());
}

std::string Repeated(const std::string& piece, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += piece;
  return text;
}

LRESULT EditorAnswer(KelpDriver& kelp, UINT message, WPARAM wParam = 0) {
  return ::SendMessageW(kelp.Editor(), message, wParam, 0);
}

// Word wrap is kept in the settings file that every start of this suite shares:
// a test sets the state it needs and leaves wrap off for the next.
void SetWordWrap(KelpDriver& kelp, bool on) {
  if (kelp.IsButtonChecked(kWrapButton) != on) kelp.ClickToolButton(kWrapButton);
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonChecked(kWrapButton) == on; }, "word wrap switched"));
}

TEST(KeyboardEndToEnd, WrappedRowsAreLinesForStatusGoToLineCtrlBackspaceAndTheBar) {
  TemporaryFolder folder(L"wrapped-rows");
  // One paragraph of 5,800 characters: one text line of many rows.
  const std::string paragraph = Repeated("alpha beta gamma ", 5800);
  const auto file = folder.Write(L"paragraph.txt", paragraph + "\r\nend");
  KelpDriver kelp({file.wstring()});
  ASSERT_TRUE(kelp.Started());
  ASSERT_NO_FATAL_FAILURE(SetWordWrap(kelp, false));
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.StatusPanel(1) == L"Total lines: 2"; }, "the text lines"));
  ASSERT_NO_FATAL_FAILURE(SetWordWrap(kelp, true));
  const LRESULT rows = EditorAnswer(kelp, EM_GETLINECOUNT);
  ASSERT_GT(rows, 20);
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.StatusPanel(1) == L"Total lines: " + std::to_wstring(rows); },
                             "the rows counted in the status"));

  // The bar is shown and scrolls through the rows of the one paragraph.
  EXPECT_TRUE(::GetWindowLongPtrW(kelp.Editor(), GWL_STYLE) & WS_VSCROLL);
  ::SendMessageW(kelp.Editor(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_GT(EditorAnswer(kelp, EM_GETFIRSTVISIBLELINE), 10);
  ::SendMessageW(kelp.Editor(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(EditorAnswer(kelp, EM_GETFIRSTVISIBLELINE), 0);

  // Line 5 is the fifth row, inside the paragraph.
  const auto fifth = static_cast<int>(EditorAnswer(kelp, EM_LINEINDEX, 4));
  ASSERT_GT(fifth, 0);
  ASSERT_EQ(paragraph[static_cast<std::size_t>(fifth) - 1], ' ');
  GoToLine(kelp, L"5");
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.EditorSelection() == std::make_pair(fifth, fifth); }, "line 5"));
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.StatusPanel(0) == L"Line: 5  Column: 1"; }, "the status on line 5"));
  kelp.PostKey(VK_DOWN);
  for (int i = 0; i < 3; ++i) kelp.PostKey(VK_RIGHT);
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.StatusPanel(0) == L"Line: 6  Column: 4"; }, "the status after moving"));

  // At the start of line 6, Ctrl+Backspace takes that row's first word, not the end of line 5.
  const auto sixth = static_cast<int>(EditorAnswer(kelp, EM_LINEINDEX, 5));
  kelp.SelectInEditor(sixth, sixth);
  kelp.PressKeys({VK_CONTROL, VK_BACK});
  const std::size_t wordEnd = paragraph.find(' ', static_cast<std::size_t>(sixth));
  const std::string expected = paragraph.substr(0, static_cast<std::size_t>(sixth)) + paragraph.substr(wordEnd) + "\r\nend";
  EXPECT_TRUE(Holds(kelp, std::wstring(expected.begin(), expected.end())));
  SetWordWrap(kelp, false);
  EXPECT_TRUE(kelp.Close());
}

// Wrapping a document of several MiB leaves the window answering while its
// rows are counted; once they are, the status shows them all.
TEST(KeyboardEndToEnd, WrappingALongDocumentCountsItsRowsInTheBackground) {
  TemporaryFolder folder(L"wrapped-long");
  const std::string copy = Repeated("the quick brown fox jumps over the lazy dog ", 400) + "\r\n";
  const std::size_t copies = (4u << 20) / copy.size() + 1;
  const auto file = folder.Write(L"long.txt", Repeated(copy, copies * copy.size()) + "end");
  KelpDriver kelp({file.wstring()});
  ASSERT_TRUE(kelp.Started());
  ASSERT_NO_FATAL_FAILURE(SetWordWrap(kelp, false));
  ASSERT_TRUE(kelp.WaitUntil([&] { return EditorAnswer(kelp, EM_GETLINECOUNT) == static_cast<LRESULT>(copies + 1); },
                             "the text loaded"))
      << "status: " << [&] {
           const std::wstring status = kelp.StatusPanel(1);  // one copy: begin and end of the same string
           return std::string(status.begin(), status.end());
         }();
  ASSERT_NO_FATAL_FAILURE(SetWordWrap(kelp, true));
  // The first copies are counted at once; every copy wraps alike.
  const LRESULT rowsPerCopy = EditorAnswer(kelp, EM_LINEFROMCHAR, copy.size());
  ASSERT_GT(rowsPerCopy, 1);
  const LRESULT rows = static_cast<LRESULT>(copies) * rowsPerCopy + 1;
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.StatusPanel(1) == L"Total lines: " + std::to_wstring(rows); },
                             "all rows counted in the status", 120s));
  EXPECT_EQ(EditorAnswer(kelp, EM_GETLINECOUNT), rows);
  SetWordWrap(kelp, false);
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
