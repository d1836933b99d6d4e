// The editor as a person sees it after commands that move the caret and
// after text comes in from the clipboard: Go to line and Search again show
// the caret where they stop, and pasted text with UNIX or Macintosh breaks
// goes in, and is saved, with the document's breaks.
#include <windows.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/temporary_folder.h"
#include "tests/e2e/titled_window.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

constexpr int kInputValueId = 101;

// The system caret of the editor's thread, in the editor's client coordinates; empty while none is shown there.
std::optional<RECT> EditorCaret(KelpDriver& kelp) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(kelp.Editor(), nullptr), &info)) return std::nullopt;
  if (info.hwndCaret != kelp.Editor()) return std::nullopt;
  return info.rcCaret;
}

// True once the caret stands where the editor draws the position, inside its window.
bool CaretShowsAt(KelpDriver& kelp, int position) {
  return kelp.WaitUntil(
      [&] {
        const auto at = static_cast<DWORD>(::SendMessageW(kelp.Editor(), EM_POSFROMCHAR, static_cast<WPARAM>(position), 0));
        const auto caret = EditorCaret(kelp);
        RECT client{};
        ::GetClientRect(kelp.Editor(), &client);
        return at != static_cast<DWORD>(-1) && caret && caret->top == static_cast<short>(HIWORD(at)) &&
               std::abs(caret->left - static_cast<short>(LOWORD(at))) <= 1 && caret->top >= 0 &&
               caret->bottom <= client.bottom;
      },
      "the caret at position " + std::to_string(position));
}

TEST(EditorInputEndToEnd, GoToLineAndSearchAgainShowTheCaretWhereTheyStop) {
  TemporaryFolder folder(L"caret-shown");
  std::string text = "needle at the top\r\n";
  for (int i = 1; i < 500; ++i) text += (i == 450 ? "a needle far below " : "line ") + std::to_string(i) + "\r\n";
  const auto file = folder.Write(L"lines.txt", text);
  KelpDriver kelp({file.wstring()});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return ::SendMessageW(kelp.Editor(), EM_GETLINECOUNT, 0, 0) == 501; }, "the file"));

  kelp.PressKeys({VK_CONTROL, 'G'});
  const HWND box = WaitForWindowTitled(kelp, L"Go to line...");
  ASSERT_TRUE(box);
  ::SetDlgItemTextW(box, kInputValueId, L"400");
  kelp.PressDialogButton(box, IDOK);
  const auto line400 = static_cast<int>(::SendMessageW(kelp.Editor(), EM_LINEINDEX, 399, 0));
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorSelection() == std::make_pair(line400, line400); }, "line 400"));
  EXPECT_TRUE(CaretShowsAt(kelp, line400));
  kelp.Screenshot("GoToLine");

  // The first hit is in sight; Search again then goes to one far below.
  kelp.SelectInEditor(0, 0);
  kelp.PressKeys({VK_CONTROL, 'F'});
  const HWND find = WaitForWindowTitled(kelp, L"Find");
  ASSERT_TRUE(find);
  ::SetDlgItemTextW(find, edt1, L"needle");
  ::PostMessageW(find, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorSelection() == std::make_pair(0, 6); }, "the first hit"));
  kelp.PressDialogButton(find, IDCANCEL);
  kelp.PressKeys({VK_F3});
  const auto below = static_cast<int>(text.find("needle far"));
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorSelection() == std::make_pair(below, below + 6); }, "the hit below"));
  EXPECT_TRUE(CaretShowsAt(kelp, below + 6));
  kelp.Screenshot("SearchAgain");
  EXPECT_TRUE(kelp.Close());
}

TEST(EditorInputEndToEnd, PastedUnixAndMacintoshBreaksGoInAndAreSavedAsTheDocuments) {
  TemporaryFolder folder(L"pasted-breaks");
  const auto file = folder.Write(L"windows.txt", "first\r\n");
  KelpDriver kelp({file.wstring()});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"first\r\n"; }, "the file"));
  PutClipboardText(L"one\ntwo\rthree\n");
  kelp.SelectInEditor(7, 7);
  kelp.PressKeys({VK_CONTROL, 'V'});
  const std::wstring expected = L"first\r\none\r\ntwo\r\nthree\r\n";
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == expected; }, "the pasted lines"));
  EXPECT_EQ(::SendMessageW(kelp.Editor(), EM_GETLINECOUNT, 0, 0), 5);
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonEnabled(kSaveButton); }, "Save enabled by the paste"));
  kelp.ClickToolButton(kSaveButton);
  EXPECT_TRUE(kelp.WaitUntil([&] { return TemporaryFolder::Read(file) == "first\r\none\r\ntwo\r\nthree\r\n"; },
                             "the saved lines"));
  kelp.Screenshot();
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
