// Keys, mouse, wheel and resizing in the program's own text control, each
// beside the system's edit control on the same text where that control does
// what a user expects, and against the expected result where it falls short.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/text_view.h"
#include "platform/handles.h"
#include "platform/text/clipboard_session.h"
#include "tests/win/key_state.h"
#include "tests/win/test_parent_window.h"

namespace kelp::testing {
namespace {

constexpr int kViewId = 93;
constexpr wchar_t kParentClass[] = L"KelpTextViewInputTestParent";
constexpr DWORD kNoWrap = ES_AUTOHSCROLL | WS_HSCROLL;
constexpr DWORD kWrap = 0;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

std::wstring Lines(int count) {
  std::wstring text;
  for (int i = 0; i < count; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
  return text;
}

class TextViewInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTextViewClass();
    parent_ = CreateTestParent(kParentClass, ParentProc, {700, 500}, nullptr);
  }
  void TearDown() override {
    for (const HWND child : children_) ::DestroyWindow(child);
    SetShiftAndControl(false, false);
  }

  HWND Child(const wchar_t* windowClass, DWORD style, int width = 300, int height = 200) {
    const HWND child = ::CreateWindowExW(0, windowClass, nullptr,
                                         WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_NOHIDESEL | style, 0, 0,
                                         width, height, parent_.get(),
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(kViewId)),
                                         ::GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(child, nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    children_.push_back(child);
    return child;
  }
  // The own control and the system's, alike.
  std::vector<HWND> Both(DWORD style, int width = 300, int height = 200) {
    return {Child(kTextViewClass, style, width, height), Child(L"EDIT", style, width, height)};
  }

  static LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageW(window, message, wParam, lParam);
  }
  static void SetText(HWND window, const std::wstring& text) {
    Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  static std::wstring Text(HWND window) {
    std::wstring text(static_cast<std::size_t>(Send(window, WM_GETTEXTLENGTH)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
  }
  static void Select(HWND window, int start, int end) { Send(window, EM_SETSEL, static_cast<WPARAM>(start), end); }
  static std::pair<DWORD, DWORD> Selection(HWND window) {
    DWORD start = 0, end = 0;
    Send(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  static void Type(HWND window, const std::wstring& units) {
    for (const wchar_t unit : units) Send(window, WM_CHAR, unit, 1);
  }
  static void Key(HWND window, WPARAM key, bool shift = false, bool control = false) {
    SetShiftAndControl(shift, control);
    Send(window, WM_KEYDOWN, key, 1);
    SetShiftAndControl(false, false);
  }
  static POINT PlaceOf(HWND window, std::size_t position) {
    const auto at = static_cast<DWORD>(Send(window, EM_POSFROMCHAR, position));
    return {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  }
  static POINT CaretPlace() {
    POINT caret{};
    ::GetCaretPos(&caret);
    return caret;
  }
  static std::wstring NameOf(HWND window) {
    wchar_t name[32]{};
    ::GetClassNameW(window, name, 32);
    return name;
  }

  WindowHandle parent_;
  std::vector<HWND> children_;
};

// Go to line and Search again select a place below the view and scroll to it:
// the caret is drawn where the selection now shows, not left out of sight.
TEST_F(TextViewInputTest, TheCaretShowsWhereASelectionScrolledIntoViewIs) {
  for (const DWORD style : {kNoWrap, kWrap}) {
    for (const HWND window : Both(style)) {
      SCOPED_TRACE(::testing::Message() << "wrap " << (style == kWrap) << " in " << ::testing::PrintToString(NameOf(window)));
      SetText(window, Lines(500));
      ::SetFocus(window);
      const auto target = static_cast<int>(Send(window, EM_LINEINDEX, 400)) + 3;
      Select(window, target, target);
      Send(window, EM_SCROLLCARET);
      const POINT place = PlaceOf(window, static_cast<std::size_t>(target));
      RECT client{};
      ::GetClientRect(window, &client);
      ASSERT_TRUE(::PtInRect(&client, place));
      const POINT caret = CaretPlace();
      EXPECT_EQ(caret.y, place.y);
      EXPECT_NEAR(caret.x, place.x, 1);
    }
  }
}

struct UndoRunCase {
  const char* name;
  int caret;
  std::wstring keys;  // b Backspace, d Delete, m the caret moved away and back
  std::vector<std::wstring> undone;
};

class TextViewUndoRunTest : public TextViewInputTest, public ::testing::WithParamInterface<UndoRunCase> {
 protected:
  static void Press(HWND window, wchar_t key) {
    const int caret = static_cast<int>(Selection(window).second);
    if (key == L'b') Type(window, L"\b");
    if (key == L'd') Key(window, VK_DELETE);
    if (key == L'm') {
      Select(window, 0, 0);
      Select(window, caret, caret);
    }
  }
};

// A run of Backspaces or of Deletes is one undo step. The edit control has one
// undo step and groups both runs alike; a move of the caret ends a run here.
TEST_P(TextViewUndoRunTest, ARunOfDeletionsIsOneUndoStep) {
  const UndoRunCase& c = GetParam();
  const std::wstring text = L"one two\r\nthree";
  const bool compared = c.undone.size() == 1;
  for (const HWND window : compared ? Both(kNoWrap) : std::vector<HWND>{Child(kTextViewClass, kNoWrap)}) {
    SCOPED_TRACE(::testing::PrintToString(NameOf(window)));
    SetText(window, text);
    Select(window, c.caret, c.caret);
    for (const wchar_t key : c.keys) Press(window, key);
    for (const std::wstring& expected : c.undone) {
      Send(window, EM_UNDO);
      EXPECT_EQ(Text(window), expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TextViewUndoRunTest,
    ::testing::Values(UndoRunCase{"Backspaces", 11, L"bbbbb", {L"one two\r\nthree"}},
                      UndoRunCase{"Deletes", 4, L"dddddd", {L"one two\r\nthree"}},
                      UndoRunCase{"AMoveEndsBackspaces", 7, L"bbmbb", {L"one t\r\nthree", L"one two\r\nthree"}},
                      UndoRunCase{"AMoveEndsDeletes", 3, L"ddmdd", {L"onewo\r\nthree", L"one two\r\nthree"}}),
    [](const ::testing::TestParamInfo<UndoRunCase>& info) { return std::string(info.param.name); });

// After a double click, dragging with the button held selects whole words from
// the clicked one; the edit control under Wine goes by characters.
TEST_F(TextViewInputTest, DraggingAfterADoubleClickSelectsWholeWords) {
  const HWND window = Child(kTextViewClass, kNoWrap);
  SetText(window, L"alpha beta gamma delta\r\nnext line");
  ::UpdateWindow(window);
  const auto at = [&](std::size_t position) {
    const POINT place = PlaceOf(window, position);
    return MAKELPARAM(place.x + 1, place.y + 2);
  };
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON, at(13));
  Send(window, WM_LBUTTONUP, 0, at(13));
  Send(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at(13));
  EXPECT_EQ(Selection(window), (std::pair<DWORD, DWORD>{11, 16}));
  struct Drag {
    std::size_t to;
    std::pair<DWORD, DWORD> selected;
  };
  for (const Drag& drag : {Drag{19, {11, 22}}, Drag{2, {0, 16}}, Drag{7, {6, 16}}, Drag{14, {11, 16}},
                           Drag{26, {11, 28}}}) {
    Send(window, WM_MOUSEMOVE, MK_LBUTTON, at(drag.to));
    EXPECT_EQ(Selection(window), drag.selected) << "to " << drag.to;
  }
  Send(window, WM_LBUTTONUP, 0, at(26));
  // A single click and a drag go by characters again.
  Send(window, WM_LBUTTONDOWN, MK_LBUTTON, at(13));
  Send(window, WM_MOUSEMOVE, MK_LBUTTON, at(19));
  Send(window, WM_LBUTTONUP, 0, at(19));
  EXPECT_EQ(Selection(window), (std::pair<DWORD, DWORD>{13, 19}));
}

// End on a row that wraps inside a word too long for it goes after the row's
// last character, as in the edit control: typing then adds to that row's end.
TEST_F(TextViewInputTest, EndOnARowWrappedInsideAWordGoesAfterItsLastCharacter) {
  std::wstring word;
  while (word.size() < 300) word += L"abcdefghij";
  for (const HWND window : Both(kWrap, 200)) {
    SCOPED_TRACE(::testing::PrintToString(NameOf(window)));
    SetText(window, word);
    ::SetFocus(window);
    const auto secondRow = static_cast<std::size_t>(Send(window, EM_LINEINDEX, 1));
    ASSERT_GT(secondRow, 5u);
    ASSERT_LT(secondRow, word.size());
    Select(window, 5, 5);
    Key(window, VK_END);
    if (NameOf(window) == kTextViewClass) {
      // Drawn on the first row, after its last character.
      const POINT caret = CaretPlace(), last = PlaceOf(window, secondRow - 1);
      EXPECT_EQ(caret.y, last.y);
      EXPECT_GT(caret.x, last.x);
    }
    Type(window, L"X");
    EXPECT_EQ(Text(window), word.substr(0, secondRow) + L"X" + word.substr(secondRow));
  }
}

// However a text comes in, its line breaks are CR LF: no lone CR or LF is
// kept, where the edit control keeps them as one line with box glyphs.
TEST_F(TextViewInputTest, TextComingInGetsCrLfBreaksOnEveryPath) {
  const HWND window = Child(kTextViewClass, kNoWrap);
  SetText(window, L"a\nb\rc\r\nd\n\r");
  EXPECT_EQ(Text(window), L"a\r\nb\r\nc\r\nd\r\n\r\n");
  EXPECT_EQ(Send(window, EM_GETLINECOUNT), 6);
  EXPECT_EQ(Send(window, EM_GETMODIFY), FALSE);

  SetText(window, L"start");
  Select(window, 5, 5);
  Send(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\nx\ry\r"));
  EXPECT_EQ(Text(window), L"start\r\nx\r\ny\r\n");
  EXPECT_EQ(Selection(window), (std::pair<DWORD, DWORD>{13, 13}));
  Send(window, EM_UNDO);
  EXPECT_EQ(Text(window), L"start");

  {
    ClipboardSession clipboard(parent_.get());
    ASSERT_TRUE(clipboard.IsOpen());
    clipboard.PutText(u"p\nq\rr");
  }
  Select(window, 0, 0);
  Send(window, WM_PASTE);
  EXPECT_EQ(Text(window), L"p\r\nq\r\nrstart");
}

// A place between a CR and its LF (EM_SETSEL can put the caret there) is the
// line's end for every edit, so no edit parts the break.
TEST_F(TextViewInputTest, EditsAtAPlaceInsideALineBreakKeepTheBreakWhole) {
  const HWND window = Child(kTextViewClass, kNoWrap);
  struct Case {
    const wchar_t* keys;  // b Backspace, d Delete, otherwise typed
    const wchar_t* expected;
  };
  for (const Case& c : {Case{L"x", L"abx\r\ncd"}, Case{L"b", L"a\r\ncd"}, Case{L"d", L"abcd"}, Case{L"\r", L"ab\r\n\r\ncd"}}) {
    SetText(window, L"ab\r\ncd");
    Select(window, 3, 3);
    if (c.keys[0] == L'b') Type(window, L"\b");
    else if (c.keys[0] == L'd') Key(window, VK_DELETE);
    else Type(window, c.keys);
    EXPECT_EQ(Text(window), c.expected) << ::testing::PrintToString(std::wstring(c.keys));
  }
  SetText(window, L"ab\r\ncd");
  Select(window, 3, 5);
  Send(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"-"));
  EXPECT_EQ(Text(window), L"ab-d");
}

// Widened while scrolled right (no wrap), the view scrolls back so that the
// text fills it: up to the end of a line wider than the view, or from the
// start of one that now fits.
TEST_F(TextViewInputTest, WideningTheWindowScrollsBackToFillTheView) {
  for (const std::size_t units : {std::size_t{150}, std::size_t{40}}) {
    SCOPED_TRACE(units);
    const HWND window = Child(kTextViewClass, kNoWrap);
    const std::wstring wide(units, L'm');
    SetText(window, wide + L"\r\nshort");
    const POINT start = PlaceOf(window, 0);
    Select(window, static_cast<int>(units), static_cast<int>(units));
    Send(window, EM_SCROLLCARET);
    ASSERT_LT(PlaceOf(window, 0).x, 0);  // scrolled right
    ::SetWindowPos(window, nullptr, 0, 0, 680, 200, SWP_NOZORDER | SWP_NOMOVE);
    RECT client{};
    ::GetClientRect(window, &client);
    const POINT last = PlaceOf(window, units - 1);
    const int unit = last.x - PlaceOf(window, units - 2).x;
    if (unit * static_cast<int>(units) > client.right) {
      EXPECT_LT(last.x + unit, client.right);
      EXPECT_GT(last.x + 3 * unit, client.right) << "blank room on the right";
    } else {
      EXPECT_EQ(PlaceOf(window, 0).x, start.x);
    }
  }
}

// Touchpads send a notch in parts; each part counts, at the system's lines a
// notch, or a page a notch where the system asks for pages.
TEST_F(TextViewInputTest, WheelPartsAddUpToTheSystemsLinesANotch) {
  UINT lines = 0;
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  ASSERT_GT(lines, 0u);
  ASSERT_NE(lines, WHEEL_PAGESCROLL);
  for (const HWND window : Both(kNoWrap)) {
    SCOPED_TRACE(::testing::PrintToString(NameOf(window)));
    SetText(window, Lines(200));
    for (int i = 0; i < 3; ++i) Send(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-40)), 0);
    EXPECT_EQ(Send(window, EM_GETFIRSTVISIBLELINE), static_cast<LRESULT>(lines));
    for (int i = 0; i < 8; ++i) Send(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-30)), 0);
    EXPECT_EQ(Send(window, EM_GETFIRSTVISIBLELINE), static_cast<LRESULT>(3 * lines));
    Send(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(WHEEL_DELTA)), 0);
    EXPECT_EQ(Send(window, EM_GETFIRSTVISIBLELINE), static_cast<LRESULT>(2 * lines));
  }
  // A page a notch: the edit control under Wine takes the setting for a count of lines.
  ASSERT_TRUE(::SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0));
  const HWND window = Child(kTextViewClass, kNoWrap);
  SetText(window, Lines(200));
  Send(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
  Send(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
  const LRESULT page = Send(window, EM_GETFIRSTVISIBLELINE);
  ::SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0);
  RECT client{};
  ::GetClientRect(window, &client);
  TEXTMETRICW metrics{};
  {
    const HDC dc = ::GetDC(window);
    const HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
  }
  EXPECT_EQ(page, client.bottom / metrics.tmHeight);
}

// Ctrl+Delete deletes to the start of the next word, as Ctrl+Right steps;
// Shift+Delete deletes the next character, or cuts a selection. The edit
// control under Wine deletes to the line's end and the character before.
struct DeleteKeyCase {
  const char* name;
  int start, end;
  bool shift, control;
  std::wstring expected;
};

class TextViewDeleteKeyTest : public TextViewInputTest, public ::testing::WithParamInterface<DeleteKeyCase> {};

TEST_P(TextViewDeleteKeyTest, DeletesWhatTheKeysName) {
  const DeleteKeyCase& c = GetParam();
  const HWND window = Child(kTextViewClass, kNoWrap);
  {
    ClipboardSession clipboard(parent_.get());
    ASSERT_TRUE(clipboard.IsOpen());
    clipboard.PutText(u"before");
  }
  SetText(window, L"alpha beta, gamma\r\nnext");
  Select(window, c.start, c.end);
  Key(window, VK_DELETE, c.shift, c.control);
  EXPECT_EQ(Text(window), c.expected);
  const std::wstring selected = std::wstring(L"alpha beta, gamma\r\nnext").substr(static_cast<std::size_t>(c.start),
                                                                                   static_cast<std::size_t>(c.end - c.start));
  const bool cut = c.shift && c.start != c.end;
  EXPECT_EQ(ClipboardSession(parent_.get()).Text(), cut ? std::u16string(selected.begin(), selected.end()) : u"before");
  Send(window, EM_UNDO);
  EXPECT_EQ(Text(window), L"alpha beta, gamma\r\nnext");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextViewDeleteKeyTest,
    ::testing::Values(DeleteKeyCase{"CtrlAtAWordsStart", 0, 0, false, true, L"beta, gamma\r\nnext"},
                      DeleteKeyCase{"CtrlInsideAWord", 8, 8, false, true, L"alpha be, gamma\r\nnext"},
                      DeleteKeyCase{"CtrlOnPunctuation", 10, 10, false, true, L"alpha betagamma\r\nnext"},
                      DeleteKeyCase{"CtrlAtTheLinesEnd", 17, 17, false, true, L"alpha beta, gammanext"},
                      DeleteKeyCase{"CtrlWithASelection", 0, 6, false, true, L"beta, gamma\r\nnext"},
                      DeleteKeyCase{"ShiftWithoutASelection", 6, 6, true, false, L"alpha eta, gamma\r\nnext"},
                      DeleteKeyCase{"ShiftCutsASelection", 6, 10, true, false, L"alpha , gamma\r\nnext"}),
    [](const ::testing::TestParamInfo<DeleteKeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelp::testing
