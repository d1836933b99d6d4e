// Word wrap and the editor's font, on the window.
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

class ViewOptionsTest : public MainFormTest {
 protected:
  // The handle is fetched at each call, so the style is that of the control in use at that moment.
  LONG_PTR EditorStyle() { return ::GetWindowLongPtrW(form().Memo().Handle(), GWL_STYLE); }
};

// The parameter goes to UseStandardControl, so each test of this suite runs once for either
// control.
class WrapEveryControlTest : public ViewOptionsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WrapEveryControlTest, WordWrapOnAndOffKeepsTextSelectionModifiedFlagAndTopLine) {
  Start();
  form().Memo().UseStandardControl(GetParam());
  std::wstring text;
  for (int i = 0; i < 300; ++i) text += L"line " + std::to_wstring(i) + L" " + std::wstring(i % 7 * 30, L'w') + L"\r\n";
  form().Memo().SetText(text);
  form().Memo().SetModified(true);
  form().Memo().SetSel(1000, 25);
  const HWND editor = form().Memo().Handle();
  ::SendMessageW(editor, EM_LINESCROLL, 0, 120);
  // Kept as a character index, because wrapping renumbers the rows; LineFromChar later turns it
  // back into a row of the current layout.
  const int topCharacter = form().Memo().LineIndex(static_cast<int>(::SendMessageW(editor, EM_GETFIRSTVISIBLELINE, 0, 0)));
  EXPECT_TRUE(EditorStyle() & WS_HSCROLL);

  // The command toggles, so the order matters: the editor starts unwrapped, the first pass wraps
  // it and the second undoes that.
  for (bool wrapped : {true, false}) {
    form().Perform(Command::WrapBt);
    SCOPED_TRACE(wrapped);
    EXPECT_EQ(form().Memo().WordWrap(), wrapped);
    EXPECT_EQ((EditorStyle() & WS_HSCROLL) != 0, !wrapped);
    EXPECT_TRUE(EditorStyle() & WS_VSCROLL);
    EXPECT_EQ(form().Memo().Text(), text);
    EXPECT_TRUE(form().Memo().Modified());
    EXPECT_EQ(form().Memo().SelStart(), 1000);
    EXPECT_EQ(form().Memo().SelLength(), 25);
    // A standard edit control gets its wrapping from the styles it is created with, so a switch
    // can bring a new window; the earlier handle is not relied on.
    const HWND now = form().Memo().Handle();
    const int top = static_cast<int>(::SendMessageW(now, EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_EQ(form().Memo().LineFromChar(topCharacter), top);
    EXPECT_TRUE(form().Clipboard().ActiveClp());
  }
  EXPECT_EQ(form().Shown(Command::WrapBt).hint, u"Word wrap\r\n(Deactivated)");
}

// The text is drawn on the screen, in the editor's colours, whichever control holds it.
TEST_P(WrapEveryControlTest, TheEditorDrawsItsText) {
  Start();
  form().Memo().UseStandardControl(GetParam());
  form().Memo().SetText(L"WWWWWWWWWWWWWWWWWWWW\r\nMMMMMMMMMMMMMMMMMMMM\r\n");
  const HWND editor = form().Memo().Handle();
  ::RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  const HDC dc = ::GetDC(editor);
  // This point lies below the two lines of text and outside the area scanned, so it gives the
  // plain background that 200 by 40 pixels are compared with.
  const COLORREF background = ::GetPixel(dc, 300, 200);
  int inked = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (::GetPixel(dc, x, y) != background) ++inked;
  ::ReleaseDC(editor, dc);
  EXPECT_GT(inked, 100);
}

// Either control numbers wrapped rows as lines, so the status counts them.
TEST_P(WrapEveryControlTest, WordWrapCountsDisplayLines) {
  Start();
  form().Memo().UseStandardControl(GetParam());
  // The 2000 letters have no blank to break at, so wrapping has to split the word itself to give
  // more than 2 rows.
  form().Memo().SetText(std::wstring(2000, L'x') + L"\r\nend");
  form().UpdateTextInfo();
  EXPECT_EQ(form().PanelText(1), L"Total lines: 2");
  form().View().WrapBtClick();
  const int rows = form().Memo().LineCount();
  EXPECT_GT(rows, 2);
  // UpdateTextInfo is not called again here: the switch itself has to refresh the panel.
  EXPECT_EQ(form().PanelText(1), L"Total lines: " + std::to_wstring(rows));
  form().View().WrapBtClick();
  EXPECT_EQ(form().PanelText(1), L"Total lines: 2");
  EXPECT_EQ(form().Memo().Text(), std::wstring(2000, L'x') + L"\r\nend");
}

// The names end in "own" for false and "standard" for true, so a failure tells which control it
// concerns.
INSTANTIATE_TEST_SUITE_P(Controls, WrapEveryControlTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "standard" : "own"); });

TEST_F(ViewOptionsTest, TheChosenFontReachesTheEditorAndCancelKeepsIt) {
  Start();
  const Font before = form().View().EditorFont();
  EXPECT_TRUE(dialogs_.chosenFonts.empty());
  form().Perform(Command::FontBt);  // cancelled
  // Even when cancelled, the dialog must have been offered the current font.
  ASSERT_EQ(dialogs_.offeredFonts.size(), 1u);
  EXPECT_TRUE(dialogs_.offeredFonts[0] == before);
  EXPECT_TRUE(form().View().EditorFont() == before);

  Font chosen = before;
  chosen.SetName(L"Arial");
  chosen.SetSize(14);
  chosen.SetStyle(kFontBold | kFontItalic);
  chosen.SetColor(RGB(0x20, 0x40, 0x60));
  dialogs_.chosenFonts.push_back(chosen);
  form().Perform(Command::FontBt);
  EXPECT_TRUE(form().View().EditorFont() == chosen);
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(form().Memo().Handle(), WM_GETFONT, 0, 0));
  // Handles are compared, not font properties: the editor has to use the very font object the view
  // holds.
  EXPECT_EQ(font, form().View().EditorFont().Handle());
  // The colour is the text colour the editor is painted with.
  HDC dc = ::GetDC(form().Memo().Handle());
  ::SendMessageW(form().Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(form().Memo().Handle()));
  EXPECT_EQ(::GetTextColor(dc), RGB(0x20, 0x40, 0x60));
  ::ReleaseDC(form().Memo().Handle(), dc);
}

}  // namespace
}  // namespace kelp::testing
