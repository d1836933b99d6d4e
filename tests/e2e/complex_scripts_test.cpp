// Right-to-left, joining scripts and emoji typed into the program's editor:
// keys select by character, a click lands where the letter is drawn, and a
// picture shows them shaped.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/kelp_driver.h"

namespace kelp::e2e {
namespace {

const std::wstring kHebrew = L"\u05E9\u05DC\u05D5\u05DD";        // shalom
const std::wstring kArabic = L"\u0645\u0631\u062D\u0628\u0627";  // marhaba
const std::wstring kEmoji = L"\xD83D\xDE00";

// The caret's place before a position, in the editor's client area.
POINT PlaceOf(HWND editor, std::size_t position) {
  const auto at = static_cast<DWORD>(::SendMessageW(editor, EM_POSFROMCHAR, position, 0));
  return {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
}

void PressTimes(KelpDriver& kelp, std::initializer_list<WORD> keys, int times) {
  for (int i = 0; i < times; ++i) kelp.PressKeys(keys);
}

TEST(ComplexScriptsEndToEnd, TypedRightToLeftTextSelectsByCharacterAndClicksWhereItIsDrawn) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  const std::wstring first = L"abc " + kHebrew + L" " + kArabic + L" 123 def";
  const std::wstring second = L"Emoji " + kEmoji + L" and " + kHebrew + L".";
  const std::wstring text = first + L"\r\n" + second + L"\r\n";
  kelp.TypeText(text);
  kelp.WaitUntil([&] { return kelp.EditorText() == text; }, "the typed text");
  ASSERT_EQ(kelp.EditorText(), text);

  // Shift+Right four times from the start of the Hebrew word takes its four letters, in logical order.
  kelp.PressKeys({VK_CONTROL, VK_HOME});
  PressTimes(kelp, {VK_RIGHT}, 4);
  PressTimes(kelp, {VK_SHIFT, VK_RIGHT}, 4);
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.EditorSelection() == std::make_pair(4, 8); }, "the Hebrew word selected"));
  const HWND editor = kelp.Editor();
  // Drawn right to left: each letter's caret place lies left of the one before.
  for (std::size_t p = 4; p < 7; ++p) EXPECT_GT(PlaceOf(editor, p).x, PlaceOf(editor, p + 1).x) << p;
  kelp.Screenshot("ComplexScripts");

  // A click on the caret place of the word's third letter puts the caret there.
  const POINT third = PlaceOf(editor, 6);
  const LPARAM at = MAKELPARAM(third.x, third.y + 3);
  ::PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(editor, WM_LBUTTONUP, 0, at);
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.EditorSelection() == std::make_pair(6, 6); }, "the caret clicked in"));

  // The emoji is one character to the arrows and to Backspace.
  const int emoji = static_cast<int>(first.size() + 2 + 6);
  kelp.SelectInEditor(emoji, emoji);
  kelp.PressKeys({VK_SHIFT, VK_RIGHT});
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.EditorSelection() == std::make_pair(emoji, emoji + 2); }, "the emoji"));
  kelp.PressKeys({VK_RIGHT});
  kelp.PostKey(VK_BACK);
  std::wstring without = text;
  without.erase(static_cast<std::size_t>(emoji), 2);
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == without; }, "the emoji deleted whole"));
}

}  // namespace
}  // namespace kelp::e2e
