// Lines the script engine shapes in the program's own text control: caret
// places, clicks, selection boxes and joined letters follow the drawn glyphs,
// while lines of plain scripts keep the measured advances.
#include <windows.h>
#include <usp10.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "editor/text_view.h"
#include "platform/guards.h"
#include "platform/handles.h"
#include "tests/win/screen_picture.h"
#include "tests/win/test_parent_window.h"

namespace kelp::testing {
namespace {

constexpr int kViewId = 78;
constexpr wchar_t kParentClass[] = L"KelpShapingTestParent";
constexpr int kMargin = 2;  // the control's left margin

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

const std::wstring kHebrew = L"\u05E9\u05DC\u05D5\u05DD";             // shalom
const std::wstring kArabic = L"\u0645\u0631\u062D\u0628\u0627";       // marhaba
const std::wstring kArabicJoining = L"\u0628\u064A\u062A\u0647\u0645";  // letters that join on both sides

class TextViewShapingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTextViewClass();
    parent_ = CreateTestParent(kParentClass, ParentProc, {500, 200}, nullptr);
    Create(ES_AUTOHSCROLL, 460);
  }
  void Create(DWORD style, int width) {
    if (view_) ::DestroyWindow(view_);
    view_ = ::CreateWindowExW(0, kTextViewClass, nullptr, WS_CHILD | WS_VISIBLE | ES_MULTILINE | style, 0, 0, width,
                              120, parent_.get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kViewId)),
                              ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(view_, nullptr);
    ::SendMessageW(view_, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  }

  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return ::SendMessageW(view_, message, wParam, lParam); }
  void SetText(const std::wstring& text) {
    Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::UpdateWindow(view_);
  }
  // The caret's place before a position; the end of the text has none, so the tests end their lines with a break.
  POINT CaretAt(std::size_t position) {
    const auto at = static_cast<DWORD>(Send(EM_POSFROMCHAR, position));
    EXPECT_NE(at, static_cast<DWORD>(-1)) << position;
    return {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  }
  int CaretX(std::size_t position) { return CaretAt(position).x; }
  std::size_t HitAt(int x, int y = 0) { return LOWORD(Send(EM_CHARFROMPOS, 0, MAKELPARAM(x, y + 3))); }
  Picture Shown() {
    ::InvalidateRect(view_, nullptr, FALSE);
    ::UpdateWindow(view_);
    ::GdiFlush();
    return Capture(view_);
  }

  WindowHandle parent_;
  HWND view_ = nullptr;
};

// Columns of the first row that hold a colour other than the background's.
struct Columns {
  std::vector<int> found;
  int Min() const { return found.empty() ? -1 : found.front(); }
  int Max() const { return found.empty() ? -1 : found.back(); }
  bool Contiguous() const { return !found.empty() && found.back() - found.front() + 1 == static_cast<int>(found.size()); }
};

Columns ColumnsWhere(const Picture& picture, int rowHeight, auto&& holds) {
  Columns columns;
  for (int x = 0; x < picture.width; ++x) {
    for (int y = 0; y < rowHeight && y < picture.height; ++y) {
      if (holds(picture.At(x, y))) {
        columns.found.push_back(x);
        break;
      }
    }
  }
  return columns;
}

Columns Ink(const Picture& picture, int rowHeight) {
  const COLORREF background = ::GetSysColor(COLOR_WINDOW), highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  return ColumnsWhere(picture, rowHeight, [&](COLORREF c) { return c != background && c != highlight; });
}

Columns Highlight(const Picture& picture, int rowHeight) {
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  return ColumnsWhere(picture, rowHeight, [&](COLORREF c) { return c == highlight; });
}

int RowHeight() {
  ScreenDC screen(::GetDC(nullptr));
  SelectedObject font(screen.get(), ::GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(screen.get(), &metrics);
  return metrics.tmHeight;
}

struct ShapedCase {
  const char* name;
  std::wstring line;
  bool rightToLeft;  // every caret place lies left of the one before
};

class ShapedCaretTest : public TextViewShapingTest, public ::testing::WithParamInterface<ShapedCase> {};

TEST_P(ShapedCaretTest, EveryCaretPlaceClickedGivesItsPositionBack) {
  const std::wstring& line = GetParam().line;
  SetText(line + L"\r\nnext");  // the line's end then has a place too
  std::vector<int> xs;
  for (std::size_t p = 0; p <= line.size(); ++p) {
    // Inside a pair there is no caret place; a mark's is inside its letter's cluster, which a click does not part.
    if (p < line.size() && (IS_LOW_SURROGATE(line[p]) || (line[p] >= 0x300 && line[p] < 0x370))) continue;
    const int x = CaretX(p);
    const std::size_t hit = HitAt(x);
    // Where right-to-left text meets left-to-right, two positions may share one place: either answers that place.
    if (GetParam().rightToLeft) {
      EXPECT_EQ(hit, p) << "x " << x;
      if (!xs.empty()) {
        EXPECT_LT(x, xs.back()) << "position " << p;
      }
    } else {
      EXPECT_EQ(CaretX(hit), x) << "position " << p << " clicked at " << x << " gave " << hit;
    }
    xs.push_back(x);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ShapedCaretTest,
    ::testing::Values(ShapedCase{"Hebrew", kHebrew, true}, ShapedCase{"Arabic", kArabic, true},
                      ShapedCase{"ArabicJoining", kArabicJoining, true},
                      ShapedCase{"Mixed", L"abc " + kHebrew + L" def " + kArabic + L" 42.", false},
                      ShapedCase{"Emoji", L"smile \xD83D\xDE00 and \xD83D\xDC4D!", false},
                      ShapedCase{"MarksAndTabs", L"cafe\u0301\t" + kHebrew + L"\tx", false}),
    [](const ::testing::TestParamInfo<ShapedCase>& info) { return std::string(info.param.name); });

TEST_F(TextViewShapingTest, RightToLeftTextRunsLeftwardInsideALeftToRightLine) {
  const std::wstring line = L"abc " + kHebrew + L" def";
  SetText(line + L"\r\n");
  for (std::size_t p = 0; p < 4; ++p) EXPECT_LT(CaretX(p), CaretX(p + 1)) << p;
  // Inside the word each letter stands left of the one before it.
  for (std::size_t p = 4; p < 7; ++p) EXPECT_GT(CaretX(p), CaretX(p + 1)) << p;
  for (std::size_t p = 8; p < line.size(); ++p) EXPECT_LT(CaretX(p), CaretX(p + 1)) << p;
  // The word's first letter is drawn at its right end, right of its last.
  EXPECT_GT(CaretX(4), CaretX(7));
}

TEST_F(TextViewShapingTest, SelectingAHebrewWordHighlightsWhereItIsDrawn) {
  const int height = RowHeight();
  SetText(L"abc\r\n");
  const Columns latin = Ink(Shown(), height);
  SetText(L"abc " + kHebrew + L"\r\n");
  const Picture plain = Shown();
  KeepAsArtifact(plain, "TextViewShaping.HebrewWord");
  Columns word;  // the Hebrew word's ink: everything right of "abc"
  for (int x : Ink(plain, height).found) {
    if (x > latin.Max() + 1) word.found.push_back(x);
  }
  ASSERT_FALSE(word.found.empty()) << "the Hebrew word is drawn";

  Send(EM_SETSEL, 4, 8);
  const Columns whole = Highlight(Shown(), height);
  ASSERT_TRUE(whole.Contiguous()) << "one box for one word";
  EXPECT_LE(whole.Min(), word.Min());
  EXPECT_GE(whole.Max(), word.Max());
  EXPECT_GT(whole.Min(), latin.Max()) << "nothing of abc is covered";

  // The first two letters are drawn on the right, the last two on the left.
  Send(EM_SETSEL, 4, 6);
  const Columns first = Highlight(Shown(), height);
  EXPECT_TRUE(first.Contiguous());
  EXPECT_GE(first.Max(), word.Max());
  EXPECT_GT(first.Min(), word.Min());
  Send(EM_SETSEL, 6, 8);
  const Columns last = Highlight(Shown(), height);
  EXPECT_TRUE(last.Contiguous());
  EXPECT_LE(last.Min(), word.Min());
  EXPECT_LT(last.Max(), first.Min() + 1);
}

// Each row of a wrapped line is shaped on its own; its caret places are clicked back as in a line.
TEST_F(TextViewShapingTest, WrappedRowsOfShapedTextClickBackToTheirPositions) {
  Create(0, 120);
  const std::wstring line = L"one " + kHebrew + L" two " + kArabic + L" three " + kHebrew + L" " + kArabicJoining +
                            L" four " + kHebrew;
  SetText(line + L"\r\n");
  ASSERT_GT(Send(EM_GETLINECOUNT), 3) << "the line wraps into rows";
  for (std::size_t p = 0; p <= line.size(); ++p) {
    const POINT place = CaretAt(p);
    const std::size_t hit = HitAt(place.x, place.y);
    const POINT back = CaretAt(hit);
    EXPECT_TRUE(back.x == place.x && back.y == place.y) << "position " << p << " clicked gave " << hit;
  }
}

// Width of a line of one right-to-left run: its first caret place is at its right end, its last at its left.
TEST_F(TextViewShapingTest, AnArabicWordIsJoinedNarrowerThanItsIsolatedLetters) {
  for (const std::wstring& word : {kArabic, kArabicJoining}) {
    int isolated = 0;
    for (const wchar_t letter : word) {
      SetText(std::wstring(1, letter) + L"\r\n");
      isolated += CaretX(0) - CaretX(1);
    }
    SetText(word + L"\r\n");
    const int joined = CaretX(0) - CaretX(word.size());
    EXPECT_LT(joined, isolated);
    // As wide as the script engine makes it on its own.
    MemoryDC dc(::CreateCompatibleDC(nullptr));
    SelectedObject font(dc.get(), ::GetStockObject(DEFAULT_GUI_FONT));
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    ASSERT_EQ(::ScriptStringAnalyse(dc.get(), word.c_str(), static_cast<int>(word.size()), 64, -1,
                                    SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &analysis),
              S_OK);
    EXPECT_EQ(joined, ::ScriptString_pSize(analysis)->cx);
    ::ScriptStringFree(&analysis);
  }
}

// The text as GDI draws it alone with a font, on the control's colours, where the control starts its first row.
Picture DrawnByGdi(SIZE size, HFONT font, const std::wstring& text) {
  Picture drawn{size.cx, size.cy, {}};
  MemoryDC dc(::CreateCompatibleDC(nullptr));
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  BitmapHandle bitmap(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return drawn;
  SelectedObject chosen(dc.get(), bitmap.get());
  SelectedObject chosenFont(dc.get(), font);
  const RECT all{0, 0, size.cx, size.cy};
  ::FillRect(dc.get(), &all, ::GetSysColorBrush(COLOR_WINDOW));
  ::SetBkMode(dc.get(), TRANSPARENT);
  ::SetTextColor(dc.get(), ::GetSysColor(COLOR_WINDOWTEXT));
  ::ExtTextOutW(dc.get(), kMargin, 0, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  ::GdiFlush();
  const auto* quads = static_cast<const RGBQUAD*>(bits);
  for (int i = 0; i < size.cx * size.cy; ++i) drawn.pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
  return drawn;
}

int DifferingPixels(const Picture& a, const Picture& b, int rows) {
  int differing = 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < a.width; ++x) differing += a.At(x, y) != b.At(x, y);
  }
  return differing;
}

FontHandle FontNamed(const wchar_t* face) {
  LOGFONTW attributes{};
  attributes.lfHeight = -13;
  std::wcscpy(attributes.lfFaceName, face);
  return FontHandle(::CreateFontIndirectW(&attributes));
}

// Latin, Cyrillic and CJK keep GDI's advances and its drawing, also beside a shaped line.
TEST_F(TextViewShapingTest, APlainLineMeasuresAndDrawsAsGdiDoes) {
  const std::wstring line = L"Plain text, 123 \u00E9\u0416\u4E2D!";
  SetText(line + L"\r\n" + kHebrew);
  MemoryDC dc(::CreateCompatibleDC(nullptr));
  SelectedObject font(dc.get(), ::GetStockObject(DEFAULT_GUI_FONT));
  std::vector<int> extents(line.size());
  SIZE size{};
  ASSERT_TRUE(::GetTextExtentExPointW(dc.get(), line.c_str(), static_cast<int>(line.size()), 0, nullptr, extents.data(),
                                      &size));
  EXPECT_EQ(CaretX(0), kMargin);
  for (std::size_t p = 1; p <= line.size(); ++p) EXPECT_EQ(CaretX(p), kMargin + extents[p - 1]) << p;

  const Picture shown = Shown();
  const auto gdiFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  EXPECT_EQ(DifferingPixels(shown, DrawnByGdi({shown.width, shown.height}, gdiFont, line), RowHeight()), 0);
}

TEST_F(TextViewShapingTest, AnEmojiIsOneCharacterDrawnOnce) {
  SetText(L"a\xD83D\xDE00" L"b\r\n");
  const int before = CaretX(1), after = CaretX(3);
  EXPECT_GT(after, before);
  for (int x = before; x < after; ++x) EXPECT_NE(HitAt(x), 2u) << x;
  const Picture shown = Shown();
  EXPECT_FALSE(Ink(shown, RowHeight()).found.empty());
  Send(EM_SETSEL, 3, 3);
  Send(WM_CHAR, L'\b', 1);
  std::wstring text(16, L'\0');
  text.resize(static_cast<std::size_t>(Send(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  EXPECT_EQ(text, L"ab\r\n");
}

// Here the monospaced face lacks Hebrew and the proportional one has it; where GDI draws the letter
// from the chosen font, the case has nothing to show. (Wine's script engine finds no fallback for emoji.)
TEST_F(TextViewShapingTest, ACharacterTheFontLacksIsDrawnFromAFontThatHasIt) {
  const FontHandle lacking = FontNamed(L"DejaVu Sans Mono"), having = FontNamed(L"DejaVu Sans");
  const std::wstring letter = L"\u05D0";
  SetText(letter + L"\r\n");
  ::SendMessageW(view_, WM_SETFONT, reinterpret_cast<WPARAM>(lacking.get()), TRUE);
  const Picture shown = Shown();
  const SIZE size{shown.width, shown.height};
  const int rows = 14;
  const int asBox = DifferingPixels(shown, DrawnByGdi(size, lacking.get(), letter), rows);
  if (asBox == 0) GTEST_SKIP() << "the font has the character, or no font has it";
  KeepAsArtifact(shown, "TextViewShaping.Fallback");
  EXPECT_EQ(DifferingPixels(shown, DrawnByGdi(size, having.get(), letter), rows), 0);
}

// Arabic, Hebrew, mixed text and an emoji as the control draws them, kept for a person to look at.
TEST_F(TextViewShapingTest, ShapedLinesPicture) {
  SetText(L"Arabic: " + kArabic + L" " + kArabicJoining + L"\r\nHebrew: " + kHebrew + L"\r\nMixed: abc " + kHebrew +
          L" " + kArabic + L" 123 def\r\nEmoji: \xD83D\xDE00 \xD83D\xDC4D \u2764\r\nPlain: Latin, \u0416, \u4E2D");
  Send(EM_SETSEL, 22, 30);
  KeepAsArtifact(Shown(), "TextViewShaping.Lines");
}

}  // namespace
}  // namespace kelp::testing
