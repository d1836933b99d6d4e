// The main window's keys and view switches as a person uses them: go to line
// through its input box, Ctrl+Backspace, TAB typed as spaces, word wrap on
// and off, and stay on top clicked twice.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/titled_window.h"

namespace kelp::e2e {
namespace {

constexpr int kSaveButton = 2002;
constexpr int kWrapButton = 2100;
constexpr int kFormatButton = 2104;
constexpr int kOntopButton = 2106;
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

}  // namespace
}  // namespace kelp::e2e
