// The editor's horizontal scroll bar, words not wrapping: it shows as soon as
// a line in sight is wider than the view, whatever made it so, in both editor
// controls, without waiting for a click or a key.
#include "tests/win/clipboard_fixture.h"

namespace kelp::testing {
namespace {

const std::wstring kWideLine(300, L'x');

class HorizontalBarTest : public ClipboardTest, public ::testing::WithParamInterface<bool> {
 protected:
  MainForm& StartWith(const std::wstring& text) {
    StartClean();
    form().Memo().UseStandardControl(GetParam());
    form().Memo().SetText(text);
    Pump();
    return form();
  }
  bool OwnControl() const { return !GetParam(); }
  // Where the change starts: no line is wider than the view. Only the program's
  // own control is sure to show no bar then; the system's may keep one.
  void ExpectNoBarYet() {
    if (OwnControl()) {
      EXPECT_FALSE(BarShown());
    }
  }

  // The bar is there and its range is wider than its page, as a person sees it after the paint.
  bool BarShown() {
    Pump();
    const HWND editor = form().Memo().Handle();
    if (!(::GetWindowLongPtrW(editor, GWL_STYLE) & WS_HSCROLL)) return false;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    return ::GetScrollInfo(editor, SB_HORZ, &info) && info.nMax - info.nMin + 1 > static_cast<int>(info.nPage);
  }
};

TEST_P(HorizontalBarTest, ShowsForAWideLineOfALoadedFile) {
  StartWith(L"");
  const std::string bytes = std::string(kWideLine.begin(), kWideLine.end()) + "\r\nshort\r\n";
  ASSERT_TRUE(form().Doc().LoadFile(WriteFile(L"wide.txt", bytes)));
  EXPECT_TRUE(BarShown());
}

// A short text pasted over a hundred lines brings the wide line after them
// into sight, below the caret; as many lines again follow it, out of sight.
TEST_P(HorizontalBarTest, ShowsForAWideLineAPasteBringsIntoSight) {
  std::wstring lines;
  for (int i = 0; i < 100; ++i) lines += L"line " + std::to_wstring(i) + L"\r\n";
  StartWith(lines + kWideLine + L"\r\n" + lines);
  ExpectNoBarYet();
  CopyElsewhere(L"x");
  form().Memo().SetSel(0, static_cast<int>(lines.size()) - 2);
  form().Edit().PasteBtClick();
  ASSERT_EQ(form().Memo().Text(), L"x\r\n" + kWideLine + L"\r\n" + lines);
  EXPECT_TRUE(BarShown());
}

TEST_P(HorizontalBarTest, ShowsForALineAToolJoinedAndGoesWithALineAToolTrimmed) {
  std::wstring broken;
  for (int i = 0; i < 12; ++i) broken += L"alpha beta gamma delta\r\n";
  StartWith(broken + L"end.\r\nshort");
  ExpectNoBarYet();
  form().Perform(Command::UtlTextFormatter);
  ASSERT_EQ(form().Memo().LineCount(), 2);
  EXPECT_TRUE(BarShown());

  // Only the program's own control takes its bar away again.
  if (!OwnControl()) return;
  form().Memo().SetText(L"x" + std::wstring(300, L' '));
  EXPECT_TRUE(BarShown());
  form().Perform(Command::UtlTrimRight);
  ASSERT_EQ(form().Memo().Text(), L"x");
  EXPECT_FALSE(BarShown());
}

TEST_P(HorizontalBarTest, ShowsWhenALargerFontMakesALineWider) {
  StartWith(std::wstring(40, L'x') + L"\r\nshort");
  ExpectNoBarYet();
  Font larger = form().View().EditorFont();
  larger.SetSize(36);
  dialogs_.chosenFonts.push_back(larger);
  form().Perform(Command::FontBt);
  EXPECT_TRUE(BarShown());
}

TEST_P(HorizontalBarTest, ShowsWhenTheWindowIsMadeNarrower) {
  StartWith(std::wstring(40, L'x') + L"\r\nshort");
  ExpectNoBarYet();
  ::SetWindowPos(form().Handle(), nullptr, 0, 0, 300, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(BarShown());
}

INSTANTIATE_TEST_SUITE_P(Controls, HorizontalBarTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "standard" : "own"); });

}  // namespace
}  // namespace kelp::testing
