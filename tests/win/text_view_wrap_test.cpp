// While words wrap, the own control counts rows as lines, as the system's edit
// control does: both hold the same text at the same width and must answer the
// line messages alike. Edits, and a long document counted in steps, must end
// with the rows a fresh control counts, and the vertical bar follows rows.
#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/text_view.h"
#include "platform/handles.h"
#include "tests/win/screen_picture.h"
#include "tests/win/test_parent_window.h"

namespace kelp::testing {
namespace {

constexpr int kViewId = 81;
constexpr wchar_t kParentClass[] = L"KelpTextViewWrapTestParent";

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* counted = reinterpret_cast<int*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (counted && message == WM_COMMAND && HIWORD(wParam) == kTextViewRowsCounted) ++*counted;
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Paragraphs of words of one to twelve letters between single blanks, some
// short, some many rows long, and an empty line now and then.
std::wstring Prose(unsigned seed, int paragraphs) {
  std::mt19937 random(seed);
  std::wstring text;
  for (int p = 0; p < paragraphs; ++p) {
    if (p > 0) text += L"\r\n";
    const int words = static_cast<int>(random() % 6 == 0 ? 0 : random() % 90);
    for (int w = 0; w < words; ++w) {
      if (w > 0) text += L' ';
      const int letters = 1 + static_cast<int>(random() % 12);
      for (int i = 0; i < letters; ++i) text += static_cast<wchar_t>(L'a' + random() % 26);
    }
  }
  return text;
}

class TextViewWrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTextViewClass();
    parent_ = CreateTestParent(kParentClass, ParentProc, {500, 400}, &counted_);
    view_ = Child(kTextViewClass);
    ASSERT_NE(view_, nullptr);
  }

  // Words wrap: no ES_AUTOHSCROLL.
  HWND Child(const wchar_t* windowClass) {
    const HWND child = ::CreateWindowExW(0, windowClass, nullptr,
                                         WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_NOHIDESEL, 10, 10, 260,
                                         200, parent_.get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kViewId)),
                                         ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    ::SendMessageW(child, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    return child;
  }

  static void SetText(HWND window, const std::wstring& text) {
    ::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  static LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageW(window, message, wParam, lParam);
  }
  static std::wstring Line(HWND window, WPARAM line) {
    std::wstring text(400, L'#');
    text[0] = static_cast<wchar_t>(text.size());
    text.resize(static_cast<std::size_t>(Send(window, EM_GETLINE, line, reinterpret_cast<LPARAM>(text.data()))));
    return text;
  }
  static SCROLLINFO VerticalBar(HWND window) {
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    ::GetScrollInfo(window, SB_VERT, &bar);
    return bar;
  }

  // Every line's start, length and units, and every position's line, alike in both.
  static void ExpectSameLines(HWND window, HWND reference, std::size_t length) {
    const LRESULT lines = Send(reference, EM_GETLINECOUNT);
    ASSERT_EQ(Send(window, EM_GETLINECOUNT), lines);
    for (WPARAM line = 0; line < static_cast<WPARAM>(lines); ++line) {
      const LRESULT start = Send(reference, EM_LINEINDEX, line);
      ASSERT_EQ(Send(window, EM_LINEINDEX, line), start) << "line " << line;
      ASSERT_EQ(Send(window, EM_LINELENGTH, static_cast<WPARAM>(start)), Send(reference, EM_LINELENGTH, static_cast<WPARAM>(start)))
          << "line " << line;
      ASSERT_EQ(Line(window, line), Line(reference, line)) << "line " << line;
    }
    ASSERT_EQ(Send(window, EM_LINEINDEX, static_cast<WPARAM>(lines)), -1);
    for (WPARAM position = 0; position <= length; ++position)
      ASSERT_EQ(Send(window, EM_LINEFROMCHAR, position), Send(reference, EM_LINEFROMCHAR, position)) << position;
  }

  int counted_ = 0;  // rows-counted notifications the parent had
  WindowHandle parent_;
  HWND view_ = nullptr;
};

// Typing in a wrapped line whose first rows are scrolled out above: the rows
// in sight are drawn again, though the line's start has no place on screen.
TEST_F(TextViewWrapTest, AKeyInALineThatBeginsAboveTheTopIsDrawn) {
  std::wstring line;
  for (int word = 0; word < 300; ++word) line += L"word ";
  SetText(view_, line);
  Send(view_, EM_LINESCROLL, 0, 5);
  const LRESULT top = Send(view_, EM_GETFIRSTVISIBLELINE);
  ASSERT_EQ(top, 5);
  const auto at = static_cast<WPARAM>(Send(view_, EM_LINEINDEX, static_cast<WPARAM>(top + 1)));
  Send(view_, EM_SETSEL, at, static_cast<LPARAM>(at));
  ::UpdateWindow(view_);
  ASSERT_EQ(Send(view_, EM_GETFIRSTVISIBLELINE), top);
  Send(view_, WM_CHAR, L'x', 1);
  RECT dirty{};
  ASSERT_TRUE(::GetUpdateRect(view_, &dirty, FALSE));
  EXPECT_LT(dirty.top, dirty.bottom);
}

// A key redraws only the rows it changed, when the rows after them keep their
// places: the window must then show what drawing all of it anew shows. Keys
// that wrap a word onto the next row, or back, move every row below.
TEST_F(TextViewWrapTest, TypingShowsWhatDrawingTheWholeWindowShows) {
  SetText(view_, Prose(5, 3) + L"\r\n" + Prose(8, 1) + Prose(9, 1));
  Send(view_, EM_LINESCROLL, 0, 3);
  ::UpdateWindow(view_);
  std::mt19937 random(11);
  static constexpr wchar_t kKeys[] = L"x \bwide \b\b";
  for (int step = 0; step < 24; ++step) {
    const auto top = static_cast<WPARAM>(Send(view_, EM_GETFIRSTVISIBLELINE));
    const auto line = top + random() % 6;
    const auto at = static_cast<WPARAM>(Send(view_, EM_LINEINDEX, line)) + random() % 8;
    Send(view_, EM_SETSEL, at, static_cast<LPARAM>(at));
    ::UpdateWindow(view_);
    Send(view_, WM_CHAR, kKeys[static_cast<std::size_t>(step) % (std::size(kKeys) - 1)], 1);
    ::UpdateWindow(view_);
    ::GdiFlush();
    const Picture typed = Capture(view_);
    ::InvalidateRect(view_, nullptr, FALSE);
    ::UpdateWindow(view_);
    ::GdiFlush();
    ASSERT_TRUE(typed.pixels == Capture(view_).pixels) << "after key " << step;
  }
}

// The edit control under Wine breaks before a word whose blank after it does
// not fit, where this control lets blanks hang at the row's end; in a font of
// one width, with words of four letters, the two rules meet when no row can
// end a word in its last column. Long paragraphs: among many short ones Wine's
// control was seen to end one row a word early, which is not followed here.
TEST_F(TextViewWrapTest, LineMessagesAnswerAsTheStandardEditControl) {
  const HWND standard = Child(L"EDIT");
  ASSERT_NE(standard, nullptr);
  std::mt19937 random(3);
  std::wstring text;
  for (int p = 0; p < 4; ++p) {
    if (p > 0) text += L"\r\n";
    const int words = p == 1 ? 0 : 150;
    for (int w = 0; w < words; ++w) {
      if (w > 0) text += L' ';
      for (int i = 0; i < 4; ++i) text += static_cast<wchar_t>(L'a' + random() % 26);
    }
  }
  const auto font = reinterpret_cast<WPARAM>(::GetStockObject(ANSI_FIXED_FONT));
  TEXTMETRICW metrics{};
  {
    const HDC dc = ::GetDC(view_);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(view_, dc);
  }
  RECT own{}, theirs{};
  for (const int widen : {0, 1}) {
    for (const HWND window : {view_, standard}) {
      RECT place{};
      ::GetWindowRect(window, &place);
      ::SetWindowPos(window, nullptr, 0, 0, place.right - place.left + widen * metrics.tmAveCharWidth,
                     place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER);
      Send(window, WM_SETFONT, font, TRUE);
    }
    // The same margins, so that both wrap at the same width; a new font resets the edit control's.
    Send(standard, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(2, 2));
    for (const HWND window : {view_, standard}) SetText(window, text);
    Send(view_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&own));
    if ((own.right - own.left) / metrics.tmAveCharWidth % 5 != 4) break;
  }
  Send(standard, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&theirs));
  ASSERT_EQ(own.right - own.left, theirs.right - theirs.left) << "both wrap at one width";
  ASSERT_GT(Send(standard, EM_GETLINECOUNT), 40) << "the text wraps";
  ASSERT_NO_FATAL_FAILURE(ExpectSameLines(view_, standard, text.size()));

  // The caret's line and the selection's lines too.
  for (const HWND window : {view_, standard}) Send(window, EM_SETSEL, 700, 420);
  EXPECT_EQ(Send(view_, EM_LINEINDEX, static_cast<WPARAM>(-1)), Send(standard, EM_LINEINDEX, static_cast<WPARAM>(-1)));
  EXPECT_EQ(Send(view_, EM_LINEFROMCHAR, static_cast<WPARAM>(-1)),
            Send(standard, EM_LINEFROMCHAR, static_cast<WPARAM>(-1)));
  EXPECT_EQ(Send(view_, EM_LINELENGTH, static_cast<WPARAM>(-1)), Send(standard, EM_LINELENGTH, static_cast<WPARAM>(-1)));

  // Scrolled by display lines, both show the same line at the top.
  for (const HWND window : {view_, standard}) Send(window, EM_LINESCROLL, 0, 17);
  EXPECT_EQ(Send(view_, EM_GETFIRSTVISIBLELINE), 17);
  EXPECT_EQ(Send(view_, EM_GETFIRSTVISIBLELINE), Send(standard, EM_GETFIRSTVISIBLELINE));
}

// One paragraph of 5,800 characters is one text line and many rows: the bar
// spans the rows, shows the top row's place, and reaches the last row.
TEST_F(TextViewWrapTest, TheVerticalBarCountsRows) {
  std::wstring paragraph;
  while (paragraph.size() < 5800) paragraph += L"wrapped words ";
  SetText(view_, paragraph);
  const auto rows = static_cast<int>(Send(view_, EM_GETLINECOUNT));
  ASSERT_GT(rows, 20);
  EXPECT_TRUE(::GetWindowLongPtrW(view_, GWL_STYLE) & WS_VSCROLL) << "the bar is shown";
  SCROLLINFO bar = VerticalBar(view_);
  EXPECT_EQ(bar.nMin, 0);
  EXPECT_EQ(bar.nMax, rows - 1);
  EXPECT_EQ(bar.nPos, 0);
  const auto page = static_cast<int>(bar.nPage);
  ASSERT_GT(page, 1);
  ASSERT_LT(page, rows);
  Send(view_, EM_LINESCROLL, 0, 9);
  EXPECT_EQ(VerticalBar(view_).nPos, 9);
  Send(view_, WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(VerticalBar(view_).nPos, rows - page);
  EXPECT_EQ(Send(view_, EM_GETFIRSTVISIBLELINE), rows - page);
  Send(view_, WM_VSCROLL, SB_PAGEUP);
  EXPECT_EQ(VerticalBar(view_).nPos, rows - 2 * page);
}

// Edits of every size, undo and redo, against a second control given the final
// text: the rows kept edit by edit are the rows counted afresh.
TEST_F(TextViewWrapTest, EditsKeepTheRowsAFreshCountGives) {
  const HWND fresh = Child(kTextViewClass);
  std::mt19937 random(29);
  const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  SetText(view_, Prose(5, 10));
  static const wchar_t* const kInserted[] = {L"x", L" ", L"\r\n", L"long words that wrap ", L"a\r\nb\r\n\r\nc"};
  for (int step = 1; step <= 150; ++step) {
    const auto length = static_cast<std::size_t>(Send(view_, WM_GETTEXTLENGTH));
    const std::size_t at = pick(length + 1), end = std::min(length, at + (pick(3) == 0 ? pick(300) : 0));
    Send(view_, EM_SETSEL, at, static_cast<LPARAM>(end));
    switch (pick(5)) {
      case 0: Send(view_, WM_CHAR, L'\b', 1); break;
      case 1: Send(view_, EM_UNDO); break;
      case 2: Send(view_, kTextViewRedo); break;
      default:
        Send(view_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kInserted[pick(std::size(kInserted))]));
        break;
    }
    if (step % 10 != 0) continue;
    std::wstring text(static_cast<std::size_t>(Send(view_, WM_GETTEXTLENGTH)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(Send(view_, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    SetText(fresh, text);
    ASSERT_NO_FATAL_FAILURE(ExpectSameLines(view_, fresh, text.size())) << "after step " << step;
  }
}

// A document of several MiB is counted in steps on a timer: the parent hears
// once that all rows are known, and the count is then the copies' rows added up,
// also when the user typed in the meantime.
TEST_F(TextViewWrapTest, ALongDocumentIsCountedInStepsAndTheParentIsTold) {
  std::wstring paragraph;
  for (int i = 0; i < 8; ++i) paragraph += L"the quick brown fox jumps over the lazy dog ";
  paragraph += L"\r\n";
  Pump();
  counted_ = 0;
  SetText(view_, paragraph + L"end");
  ASSERT_GT(Send(view_, EM_GETLINECOUNT), 3);
  EXPECT_EQ(counted_, 0) << "a short text is counted at once";

  std::wstring text;
  const std::size_t copies = (6u << 20) / paragraph.size() + 1;
  for (std::size_t i = 0; i < copies; ++i) text += paragraph;
  SetText(view_, text + L"end");
  const LRESULT early = Send(view_, EM_GETLINECOUNT);
  // Typed in the last copy, and taken back, while the rows are counted.
  const auto last = static_cast<WPARAM>(text.size() - paragraph.size());
  Send(view_, EM_SETSEL, last, static_cast<LPARAM>(last));
  Send(view_, WM_CHAR, L'z', 1);
  Send(view_, WM_CHAR, L'\b', 1);
  for (int round = 0; round < 2400 && counted_ == 0; ++round) {
    Pump();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  ASSERT_EQ(counted_, 1);
  // The first copy's rows, measured as it is asked for.
  const LRESULT rowsPerCopy = Send(view_, EM_LINEFROMCHAR, paragraph.size());
  ASSERT_GT(rowsPerCopy, 2);
  const auto total = static_cast<LRESULT>(copies) * rowsPerCopy + 1;
  EXPECT_LT(early, total) << "not all counted in the first step";
  EXPECT_EQ(Send(view_, EM_GETLINECOUNT), total);
  EXPECT_EQ(VerticalBar(view_).nMax, static_cast<int>((total - 1) / (total / 4096 + 1)));
  EXPECT_EQ(Send(view_, EM_LINEFROMCHAR, last), static_cast<LRESULT>(copies - 1) * rowsPerCopy);
  EXPECT_EQ(Send(view_, EM_LINEINDEX, static_cast<WPARAM>((copies - 1) * static_cast<std::size_t>(rowsPerCopy))),
            static_cast<LRESULT>(last));
}

}  // namespace
}  // namespace kelp::testing
