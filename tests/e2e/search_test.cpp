// Find and replace as a person uses them: the Find dialog opened with Ctrl+F
// offers the word at the caret, Find Next selects hits until the message
// says there are no more, F3 says it again, and Replace All changes every hit.
#include <windows.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/titled_window.h"

namespace kelp::e2e {
namespace {

void FindNext(HWND dialog) {
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

bool Selects(KelpDriver& kelp, int start, int end) {
  return kelp.WaitUntil([&] { return kelp.EditorSelection() == std::make_pair(start, end); },
                        "the selection " + std::to_string(start) + ".." + std::to_string(end));
}

// Ctrl with the key, and the dialog it opens.
HWND OpenWithCtrl(KelpDriver& kelp, WORD key, const std::wstring& title) {
  kelp.PressKeys({VK_CONTROL, key});
  return WaitForWindowTitled(kelp, title);
}

bool MessageSays(KelpDriver& kelp, const std::wstring& title, const std::wstring& instruction) {
  return AnswerMessageTitled(kelp, title).find(instruction) != std::wstring::npos;
}

TEST(SearchEndToEnd, FindOffersTheWordAtTheCaretAndSelectsHitsUntilNoneIsLeft) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  kelp.TypeText(L"foo bar foo");
  kelp.SelectInEditor(1, 1);
  HWND find = OpenWithCtrl(kelp, 'F', L"Find");
  ASSERT_TRUE(find);
  EXPECT_EQ(ControlText(find, edt1), L"foo");
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(find, rad1)));  // the direction cannot change

  FindNext(find);
  EXPECT_TRUE(Selects(kelp, 8, 11));
  FindNext(find);
  EXPECT_TRUE(MessageSays(kelp, L"Find text", L"No more coincidences for \"foo\" was found."));
  EXPECT_TRUE(kelp.WaitUntil([&] { return !::IsWindow(find); }, "the Find dialog closed"));
  kelp.PressKeys({VK_F3});
  EXPECT_TRUE(MessageSays(kelp, L"Find text", L"No more coincidences for \"foo\" was found."));
  EXPECT_TRUE(Selects(kelp, 8, 11));

  // Nothing found since the dialog was shown: the other form of the message.
  kelp.SelectInEditor(0, 11);
  kelp.TypeText(L"aaa aa");
  kelp.SelectInEditor(0, 0);
  find = OpenWithCtrl(kelp, 'F', L"Find");
  ASSERT_TRUE(find);
  ::SetDlgItemTextW(find, edt1, L"zz");
  FindNext(find);
  EXPECT_TRUE(MessageSays(kelp, L"Find text", L"\"zz\" was not found."));
  EXPECT_TRUE(kelp.WaitUntil([&] { return !::IsWindow(find); }, "the Find dialog closed"));

  // Whole words: the overlapping "aa" of "aaa" stands in no word of its own.
  find = OpenWithCtrl(kelp, 'F', L"Find");
  ASSERT_TRUE(find);
  ::SetDlgItemTextW(find, edt1, L"aa");
  ::SendMessageW(::GetDlgItem(find, chx1), BM_SETCHECK, BST_CHECKED, 0);
  FindNext(find);
  EXPECT_TRUE(Selects(kelp, 4, 6));
  kelp.Screenshot();
  EXPECT_TRUE(kelp.Close());
}

TEST(SearchEndToEnd, ReplaceAllOfAByAaInAAGivesAaAa) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  kelp.TypeText(L"a a");
  kelp.SelectInEditor(0, 0);
  const HWND replace = OpenWithCtrl(kelp, 'R', L"Replace");
  ASSERT_TRUE(replace);
  EXPECT_EQ(ControlText(replace, edt1), L"");  // Replace offers nothing of its own
  ::SetDlgItemTextW(replace, edt1, L"a");
  ::SetDlgItemTextW(replace, edt2, L"aa");
  ::PostMessageW(replace, WM_COMMAND, MAKEWPARAM(psh2, BN_CLICKED), 0);  // Replace All
  EXPECT_TRUE(MessageSays(kelp, L"Replace text", L"No more coincidences for \"a\" was found."));
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"aa aa"; }, "every a doubled"));
  EXPECT_TRUE(kelp.WaitUntil([&] { return !::IsWindow(replace); }, "the Replace dialog closed"));
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
