// Find and replace as a person uses them: the Find dialog opened with Ctrl+F
// offers the word at the caret, Find Next selects hits until the message
// says there are no more, F3 says it again, and Replace All changes every hit.
// Texts typed into the dialogs are searched for as typed, in any script.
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

// The text typed into the editor, the caret at its start, and the dialog opened with Ctrl and the key.
HWND OpenOnText(KelpDriver& kelp, const std::wstring& text, WORD key, const std::wstring& title) {
  kelp.TypeText(text);
  kelp.SelectInEditor(0, 0);
  return OpenWithCtrl(kelp, key, title);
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
  const HWND replace = OpenOnText(kelp, L"a a", 'R', L"Replace");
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

// Typed into the dialog's fields: the texts used are the texts typed, also
// where no ANSI code page holds them (Wine narrows what the dialog reports).
const std::wstring kBeyondAnsi = L"\u03A9mega \u65E5\u672C \U0001F600";

// Types into the field that has the focus and waits until the field shows it.
bool TypeIntoField(KelpDriver& kelp, HWND dialog, int field, const std::wstring& text) {
  kelp.TypeIntoFocus(text);
  return kelp.WaitUntil([&] { return ControlText(dialog, field) == text; }, "the typed text in the field");
}

TEST(SearchEndToEnd, FindSearchesForTheTextTypedBeyondTheAnsiCodePage) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  const HWND find = OpenOnText(kelp, L"Omega ?? ?? " + kBeyondAnsi, 'F', L"Find");
  ASSERT_TRUE(find);
  ASSERT_TRUE(TypeIntoField(kelp, find, edt1, kBeyondAnsi));  // over the word offered
  kelp.PressKeysInFocus({VK_RETURN});  // Find Next
  EXPECT_TRUE(Selects(kelp, 12, 23));
  kelp.PressKeys({VK_F3});
  EXPECT_TRUE(MessageSays(kelp, L"Find text", L"No more coincidences for \"" + kBeyondAnsi + L"\" was found."));
  EXPECT_TRUE(kelp.Close());
}

TEST(SearchEndToEnd, ReplaceUsesBothTextsTypedBeyondTheAnsiCodePage) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  const HWND replace = OpenOnText(kelp, L"Omega \u03A9mega Omega", 'R', L"Replace");
  ASSERT_TRUE(replace);
  ASSERT_TRUE(TypeIntoField(kelp, replace, edt1, L"\u03A9mega"));
  kelp.PressKeysInFocus({VK_TAB});
  ASSERT_TRUE(TypeIntoField(kelp, replace, edt2, L"\u65E5\u672C \U0001F600"));
  ::PostMessageW(replace, WM_COMMAND, MAKEWPARAM(psh2, BN_CLICKED), 0);  // Replace All
  EXPECT_TRUE(MessageSays(kelp, L"Replace text", L"No more coincidences for \"\u03A9mega\" was found."));
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"Omega \u65E5\u672C \U0001F600 Omega"; },
                             "only the Greek Omega replaced"));
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
