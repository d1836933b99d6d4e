// The program's own text control, driven through the messages the main
// window and its tests send to an edit control.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "editor/memo_ex.h"
#include "editor/text_view.h"
#include "platform/handles.h"
#include "platform/text/clipboard_session.h"
#include "tests/win/key_state.h"
#include "tests/win/test_parent_window.h"

namespace kelp::testing {
namespace {

constexpr int kViewId = 77;
constexpr wchar_t kParentClass[] = L"KelpTextViewTestParent";

// What the parent heard from its child.
struct ParentLog {
  int changes = 0;
  int colourRequests = 0;
};

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* log = reinterpret_cast<ParentLog*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (log && message == WM_COMMAND && LOWORD(wParam) == kViewId && HIWORD(wParam) == EN_CHANGE) ++log->changes;
  if (log && message == WM_CTLCOLOREDIT) {
    ++log->colourRequests;
    ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0xF0, 0xF0, 0xF0));
    return reinterpret_cast<LRESULT>(::GetStockObject(LTGRAY_BRUSH));
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

class TextViewTest : public ::testing::Test {
 protected:
  void SetUp() override { Create(ES_AUTOHSCROLL | WS_HSCROLL); }

  void Create(DWORD style) {
    RegisterTextViewClass();
    parent_ = CreateTestParent(kParentClass, ParentProc, {400, 300}, &log_);
    view_ = ::CreateWindowExW(0, kTextViewClass, nullptr,
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_NOHIDESEL | style, 0, 0, 300,
                              200, parent_.get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kViewId)),
                              ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(view_, nullptr);
  }

  void TearDown() override { SetShiftAndControl(false, false); }

  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageW(view_, message, wParam, lParam);
  }
  void SetText(const std::wstring& text) { Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }
  std::wstring Text() {
    std::wstring text(static_cast<std::size_t>(Send(WM_GETTEXTLENGTH)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(Send(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
  }
  std::pair<DWORD, DWORD> Selection() {
    DWORD start = 0, end = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  void Select(int start, int end) { Send(EM_SETSEL, static_cast<WPARAM>(start), end); }
  void Type(const std::wstring& units) {
    for (wchar_t unit : units) Send(WM_CHAR, unit, 1);
  }
  void Key(WPARAM key, bool shift = false, bool control = false) {
    SetShiftAndControl(shift, control);
    Send(WM_KEYDOWN, key, 1);
    SetShiftAndControl(false, false);
  }

  ParentLog log_;
  WindowHandle parent_;
  HWND view_ = nullptr;
};

TEST_F(TextViewTest, SetTextReadsBackUnmodifiedWithTheCaretAtTheStart) {
  SetText(L"one\r\ntwo");
  EXPECT_EQ(Text(), L"one\r\ntwo");
  EXPECT_EQ(Send(WM_GETTEXTLENGTH), 8);
  EXPECT_EQ(Send(EM_GETMODIFY), FALSE);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0}));
  // A buffer too small gets what fits and its NUL.
  wchar_t small[4]{};
  EXPECT_EQ(Send(WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 3);
  EXPECT_EQ(std::wstring(small), L"one");
}

struct SelCase {
  int start, end;
  DWORD wantStart, wantEnd;
};

TEST_F(TextViewTest, SetSelFollowsTheEditControlsRules) {
  SetText(L"abcdef");
  for (const SelCase& c : {SelCase{1, 3, 1, 3}, SelCase{4, 2, 2, 4}, SelCase{2, -1, 2, 6}, SelCase{0, 99, 0, 6},
                           SelCase{5, 5, 5, 5}}) {
    Select(c.start, c.end);
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{c.wantStart, c.wantEnd})) << c.start << "," << c.end;
    EXPECT_EQ(Send(EM_GETSEL), MAKELRESULT(c.wantStart, c.wantEnd));
  }
  Select(1, 4);
  Select(-1, 0);  // deselects, the caret stays
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{4, 4}));
}

TEST_F(TextViewTest, LineMessagesCountTheTextsOwnLines) {
  SetText(L"ab\r\ncde\r\n\r\nf");
  EXPECT_EQ(Send(EM_GETLINECOUNT), 4);
  const std::vector<int> starts{0, 4, 9, 11};
  const std::vector<std::wstring> lines{L"ab", L"cde", L"", L"f"};
  for (int line = 0; line < 4; ++line) {
    EXPECT_EQ(Send(EM_LINEINDEX, static_cast<WPARAM>(line)), starts[static_cast<std::size_t>(line)]);
    EXPECT_EQ(Send(EM_LINELENGTH, static_cast<WPARAM>(starts[static_cast<std::size_t>(line)])),
              static_cast<LRESULT>(lines[static_cast<std::size_t>(line)].size()));
    wchar_t buffer[16]{};
    buffer[0] = 16;
    const auto got = Send(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(std::wstring(buffer, static_cast<std::size_t>(got)), lines[static_cast<std::size_t>(line)]);
  }
  EXPECT_EQ(Send(EM_LINEINDEX, 4), -1);
  for (int position = 0; position <= 12; ++position) {
    const int want = position < 4 ? 0 : position < 9 ? 1 : position < 11 ? 2 : 3;
    EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(position)), want) << position;
  }
  Select(5, 5);
  EXPECT_EQ(Send(EM_LINEINDEX, static_cast<WPARAM>(-1)), 4);  // the caret's line
  EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), 1);
}

TEST_F(TextViewTest, ReplaceSelNotifiesMarksModifiedAndUndoes) {
  SetText(L"hello world");
  const int changesBefore = log_.changes;
  Select(6, 11);
  Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"there\r\nfriend"));
  EXPECT_EQ(Text(), L"hello there\r\nfriend");
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{19, 19}));
  EXPECT_EQ(log_.changes, changesBefore + 1);
  EXPECT_EQ(Send(EM_GETMODIFY), TRUE);
  EXPECT_EQ(Send(EM_GETLINECOUNT), 2);
  ASSERT_EQ(Send(EM_CANUNDO), TRUE);
  Send(EM_UNDO);
  EXPECT_EQ(Text(), L"hello world");
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{6, 11}));  // what came back is selected
  Send(kTextViewRedo);
  EXPECT_EQ(Text(), L"hello there\r\nfriend");
  Send(EM_SETMODIFY, FALSE);
  EXPECT_EQ(Send(EM_GETMODIFY), FALSE);
  // Without undo, nothing before it can be undone either.
  Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"!"));
  EXPECT_EQ(Send(EM_CANUNDO), FALSE);
}

TEST_F(TextViewTest, TypingInsertsLineBreaksAsCrLfAndBackspaceTakesThemWhole) {
  SetText(L"");
  Type(L"ab\rc");
  EXPECT_EQ(Text(), L"ab\r\nc");
  Type(L"\b\b");
  EXPECT_EQ(Text(), L"ab");
  Type(std::wstring(1, L'\x03') + L"\x16\x01");  // Ctrl+letter characters insert nothing
  EXPECT_EQ(Text(), L"ab");
  Type(L"\tz");
  EXPECT_EQ(Text(), L"ab\tz");
  EXPECT_EQ(Send(EM_GETMODIFY), TRUE);
}

TEST_F(TextViewTest, TypedCharactersInARowAreOneUndoStep) {
  SetText(L"x");
  Select(1, 1);
  Type(L"abc");
  Send(EM_UNDO);
  EXPECT_EQ(Text(), L"x");
}

TEST_F(TextViewTest, ArrowsStepOverLineBreaksAndShiftSelects) {
  SetText(L"ab\r\ncd");
  Select(2, 2);
  Key(VK_RIGHT);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{4, 4}));  // over the CR LF at once
  Key(VK_LEFT, true);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 4}));
  Key(VK_LEFT);  // collapses to the start
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 2}));
  Key(VK_DELETE);
  EXPECT_EQ(Text(), L"abcd");
}

TEST_F(TextViewTest, HomeEndUpDownAndWordSteps) {
  SetText(L"one two\r\nx\r\nthree four");
  Select(5, 5);
  Key(VK_END);
  EXPECT_EQ(Selection().first, 7u);
  Key(VK_HOME, true);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 7}));
  Select(0, 0);
  Key(VK_RIGHT, false, true);
  EXPECT_EQ(Selection().first, 4u);  // the next word's start
  Key(VK_DOWN);
  EXPECT_EQ(Selection().first, 10u);  // the short line's end
  Key(VK_DOWN);
  EXPECT_EQ(Selection().first, 16u);  // the column kept from the first line
  Key(VK_END, false, true);
  EXPECT_EQ(Selection().first, 22u);
  Key(VK_LEFT, false, true);
  EXPECT_EQ(Selection().first, 18u);
  Key(VK_HOME, true, true);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 18}));
}

// Words are looked for near the caret first: words far longer than that are
// still stepped over and selected whole, from anywhere inside them.
TEST_F(TextViewTest, WordStepsAndDoubleClicksTakeWordsOfAnyLength) {
  const std::wstring first(1500, L'w'), second(700, L'z');
  SetText(L"ab " + first + L", " + second + L"\r\nnext");
  constexpr DWORD kFirst = 3, kComma = kFirst + 1500, kSecond = kComma + 2, kEnd = kSecond + 700;
  Select(1000, 1000);
  Key(VK_RIGHT, false, true);
  EXPECT_EQ(Selection().first, kComma);
  Key(VK_RIGHT, false, true);
  EXPECT_EQ(Selection().first, kSecond);
  Select(kSecond + 1, kSecond + 1);
  Key(VK_RIGHT, false, true);
  EXPECT_EQ(Selection().first, kEnd);
  Key(VK_LEFT, false, true);
  EXPECT_EQ(Selection().first, kSecond);
  Select(1000, 1000);
  Key(VK_LEFT, false, true);
  EXPECT_EQ(Selection().first, kFirst);
  // Inside the line's break a step back starts at the line's end.
  Select(kEnd + 1, kEnd + 1);
  Key(VK_LEFT, false, true);
  EXPECT_EQ(Selection().first, kSecond);
  for (const DWORD inside : {kFirst + 1, DWORD{1000}, kComma - 1}) {
    Select(static_cast<int>(inside), static_cast<int>(inside));
    Send(EM_SCROLLCARET);
    const auto at = static_cast<DWORD>(Send(EM_POSFROMCHAR, inside));
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(LOWORD(at) + 1, HIWORD(at) + 2));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(LOWORD(at) + 1, HIWORD(at) + 2));
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{kFirst, kComma})) << inside;
  }
}

TEST_F(TextViewTest, ClipboardKeysCopyCutAndPaste) {
  SetText(L"alpha beta");
  Select(0, 5);
  Key('C', false, true);
  EXPECT_EQ(ClipboardSession(parent_.get()).Text(), u"alpha");
  Select(10, 10);
  Key(VK_INSERT, true);
  EXPECT_EQ(Text(), L"alpha betaalpha");
  Select(0, 6);
  Key('X', false, true);
  EXPECT_EQ(Text(), L"betaalpha");
  EXPECT_EQ(ClipboardSession(parent_.get()).Text(), u"alpha ");
  Key('Z', false, true);
  EXPECT_EQ(Text(), L"alpha betaalpha");
  Key('Z', true, true);  // Ctrl+Shift+Z redoes
  EXPECT_EQ(Text(), L"betaalpha");
}

TEST_F(TextViewTest, TheLimitStopsTypingAndTrimsAReplacement) {
  SetText(L"abc");
  Send(EM_SETLIMITTEXT, 5);
  EXPECT_EQ(Send(EM_GETLIMITTEXT), 5);
  Select(3, 3);
  Type(L"defg");
  EXPECT_EQ(Text(), L"abcde");
  Select(0, 1);
  Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"XYZ"));
  EXPECT_EQ(Text(), L"Xbcde");
}

TEST_F(TextViewTest, MouseClickPlacesTheCaretAndADoubleClickSelectsTheWord) {
  SetText(L"first second\r\nthird");
  ::UpdateWindow(view_);
  const auto at = static_cast<DWORD>(Send(EM_POSFROMCHAR, 8));
  ASSERT_NE(at, static_cast<DWORD>(-1));
  const LPARAM point = MAKELPARAM(LOWORD(at) + 1, HIWORD(at) + 2);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, point);
  Send(WM_LBUTTONUP, 0, point);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{8, 8}));
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, point);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{6, 12}));
  const auto below = static_cast<DWORD>(Send(EM_POSFROMCHAR, 16));
  Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(LOWORD(below) + 1, HIWORD(below) + 2));
  Send(WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{6, 16}));  // Shift extends from the anchor
}

TEST_F(TextViewTest, PaintingAsksTheParentForItsColours) {
  SetText(L"some text");
  ::InvalidateRect(view_, nullptr, TRUE);
  ::UpdateWindow(view_);
  EXPECT_GT(log_.colourRequests, 0);
}

TEST_F(TextViewTest, ScrollCaretBringsTheCaretsLineIntoView) {
  std::wstring text;
  for (int i = 0; i < 500; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
  SetText(text);
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
  Select(static_cast<int>(Send(EM_LINEINDEX, 400)), static_cast<int>(Send(EM_LINEINDEX, 400)));
  Send(EM_SCROLLCARET);
  const auto first = Send(EM_GETFIRSTVISIBLELINE);
  EXPECT_LE(first, 400);
  EXPECT_GT(first, 300);
  EXPECT_NE(Send(EM_POSFROMCHAR, static_cast<WPARAM>(Send(EM_LINEINDEX, 400))), -1);
  Send(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(Send(EM_GETFIRSTVISIBLELINE), 0);
}

TEST_F(TextViewTest, WrappedWordsCountEveryRowAsALine) {
  ::DestroyWindow(view_);
  Create(0);  // no ES_AUTOHSCROLL: words wrap
  std::wstring line;
  for (int i = 0; i < 200; ++i) line += L"word ";
  SetText(line + L"\r\nlast");
  const LRESULT rows = Send(EM_GETLINECOUNT);
  ASSERT_GT(rows, 3);
  // Every row but the first starts with a word, after the blank the row before ends in.
  for (LRESULT row = 1; row < rows - 1; ++row) {
    const LRESULT start = Send(EM_LINEINDEX, static_cast<WPARAM>(row));
    ASSERT_GT(start, Send(EM_LINEINDEX, static_cast<WPARAM>(row - 1))) << row;
    EXPECT_EQ(start % 5, 0) << row;
    EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(start)), row);
    EXPECT_EQ(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(start - 1)), row - 1);
  }
  EXPECT_EQ(Send(EM_LINEINDEX, static_cast<WPARAM>(rows - 1)), static_cast<LRESULT>(line.size() + 2));
  EXPECT_EQ(Send(EM_LINELENGTH, line.size() + 2), 4);
  EXPECT_EQ(Send(EM_LINEINDEX, static_cast<WPARAM>(rows)), -1);
  // The long line takes several rows: its end is drawn below its start.
  const auto start = static_cast<DWORD>(Send(EM_POSFROMCHAR, 0));
  const auto later = static_cast<DWORD>(Send(EM_POSFROMCHAR, 100));
  EXPECT_GT(HIWORD(later), HIWORD(start));
  Select(0, 0);
  Key(VK_DOWN);
  EXPECT_GT(Selection().first, 0u);
  EXPECT_LT(Selection().first, line.size());  // the next row, still in the first line
}

TEST_F(TextViewTest, ABigDocumentKeepsItsLinesThroughEdits) {
  std::wstring text;
  for (int i = 0; i < 200000; ++i) text += L"0123456789\r\n";
  SetText(text);
  EXPECT_EQ(Send(EM_GETLINECOUNT), 200001);
  Select(static_cast<int>(text.size()), static_cast<int>(text.size()));
  Type(L"end\r");
  EXPECT_EQ(Send(EM_GETLINECOUNT), 200002);
  Select(5, 5);
  Type(L"\r");
  EXPECT_EQ(Send(EM_LINEINDEX, 200002), static_cast<LRESULT>(text.size() + 7));
  EXPECT_EQ(Send(EM_LINEFROMCHAR, 7), 1);
}

// The facade switches controls in place and keeps what the user had.
TEST_F(TextViewTest, TheMemoSwitchesToTheOwnControlKeepingTextSelectionAndModified) {
  TMemoEx memo;
  memo.Create(parent_.get(), kViewId + 1, false);
  memo.UseStandardControl(true);
  memo.SetText(L"keep\r\nthis");
  memo.SetSel(2, 5);
  memo.SetModified(true);
  for (bool standard : {false, true, false}) {
    memo.UseStandardControl(standard);
    wchar_t name[32]{};
    ::GetClassNameW(memo.Handle(), name, 32);
    EXPECT_STREQ(name, standard ? L"Edit" : kTextViewClass);
    EXPECT_EQ(memo.Text(), L"keep\r\nthis");
    EXPECT_EQ(memo.SelStart(), 2);
    EXPECT_EQ(memo.SelLength(), 5);
    EXPECT_TRUE(memo.Modified());
    EXPECT_EQ(memo.LineCount(), 2);
    EXPECT_EQ(memo.Line(1), L"this");
  }
  memo.SetWordWrap(true);
  EXPECT_EQ(memo.Text(), L"keep\r\nthis");
  EXPECT_FALSE(memo.UsesStandardControl());
}

// The text and the selection as core reads them, from either control: the
// selection alone, whatever it holds, and nothing when nothing is selected.
TEST_F(TextViewTest, TheMemoGivesItsTextAndSelectionAsCoreReadsThem) {
  TMemoEx memo;
  memo.Create(parent_.get(), kViewId + 1, false);
  const std::wstring text = L"a\u00E9\U0001F600\r\n\u4E2D tail";
  struct Case {
    int start, length;
    std::u16string selected;
  };
  const Case cases[] = {{0, 0, u""}, {0, 1, u"a"}, {2, 2, u"\U0001F600"}, {4, 3, u"\r\n\u4E2D"},
                        {6, 6, u"\u4E2D tail"}, {0, 12, u"a\u00E9\U0001F600\r\n\u4E2D tail"}};
  for (bool standard : {false, true}) {
    memo.UseStandardControl(standard);
    memo.SetText(text);
    EXPECT_EQ(memo.TextU16(), u"a\u00E9\U0001F600\r\n\u4E2D tail") << standard;
    for (const Case& c : cases) {
      memo.SetSel(c.start, c.length);
      EXPECT_EQ(memo.SelTextU16(), c.selected) << standard << " " << c.start << "+" << c.length;
      EXPECT_EQ(memo.SelText(), std::wstring(c.selected.begin(), c.selected.end())) << standard;
    }
    EXPECT_EQ(memo.TextRangeU16(10, 50), u"il") << standard;  // a range past the end stops there
    EXPECT_EQ(memo.TextRangeU16(20, 5), u"") << standard;
  }
  memo.Clear();
  EXPECT_EQ(memo.TextU16(), u"");
  EXPECT_EQ(memo.SelTextU16(), u"");
}

// A position between a line's CR and its LF has no measure of its own: it is
// drawn where the line ends, with and without wrap, and the caret may rest there.
TEST_F(TextViewTest, APositionInsideALineBreakIsDrawnAtTheLinesEnd) {
  for (const DWORD style : {DWORD{ES_AUTOHSCROLL | WS_HSCROLL}, DWORD{0}}) {
    ::DestroyWindow(view_);
    Create(style);
    SetText(L"ab\tc\r\nnext");
    Select(4, 4);
    Send(EM_SCROLLCARET);
    EXPECT_EQ(Send(EM_POSFROMCHAR, 5), Send(EM_POSFROMCHAR, 4)) << style;
    Select(5, 5);
    Send(EM_SCROLLCARET);
    EXPECT_EQ(Send(EM_POSFROMCHAR, 5), Send(EM_POSFROMCHAR, 4)) << style;
    // The LF's far side is the next line's start.
    EXPECT_GT(HIWORD(Send(EM_POSFROMCHAR, 6)), HIWORD(Send(EM_POSFROMCHAR, 5))) << style;
    // Down from there keeps the column of the line's end.
    Select(5, 5);
    Key(VK_DOWN);
    DWORD start = 0, end = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 10u) << style;
  }
}

// Edits inside one line patch that line's measures instead of measuring it
// again. A second control given the final text measures it afresh; every
// answer that comes from the measures must be the same in both.
struct PatchCase {
  const char* name;
  bool wrap;
  std::size_t lineUnits;  // the length of the edited line
  int edits;
  bool tabsAtFirst = true;  // without, the line's first TABs come from the edits
};

class TextViewPatchTest : public TextViewTest, public ::testing::WithParamInterface<PatchCase> {
 protected:
  HWND CreateFresh(DWORD style) {
    return ::CreateWindowExW(0, kTextViewClass, nullptr,
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_NOHIDESEL | style, 0, 0, 300, 200,
                             parent_.get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kViewId + 2)),
                             ::GetModuleHandleW(nullptr), nullptr);
  }

  // With the caret brought to position (from the document's start, so both
  // views scroll alike): where positions around it are drawn, which positions
  // lie under a grid of points, the caret's place, the top line and the
  // horizontal scroll (which without wrap is the caret's x from the line's start).
  static std::vector<long long> Answers(HWND view, std::size_t position, std::size_t length, bool wrap) {
    const auto send = [view](UINT message, WPARAM wParam, LPARAM lParam) {
      return static_cast<long long>(::SendMessageW(view, message, wParam, lParam));
    };
    send(EM_SETSEL, 0, 0);
    send(EM_SCROLLCARET, 0, 0);
    send(EM_SETSEL, position, static_cast<LPARAM>(position));
    send(EM_SCROLLCARET, 0, 0);
    std::vector<long long> answers{send(EM_GETFIRSTVISIBLELINE, 0, 0), send(EM_LINEFROMCHAR, position, 0)};
    const std::size_t first = position > 8 ? position - 8 : 0;
    for (std::size_t at = first; at <= std::min(length, position + 8); ++at) answers.push_back(send(EM_POSFROMCHAR, at, 0));
    for (int y = 3; y < 200; y += 7) {
      for (int x : {0, 3, 37, 101, 150, 233, 290}) answers.push_back(send(EM_CHARFROMPOS, 0, MAKELPARAM(x, y)));
    }
    ::SetFocus(view);
    POINT caret{};
    ::GetCaretPos(&caret);
    answers.insert(answers.end(), {caret.x, caret.y});
    if (!wrap) {
      SCROLLINFO bar{};
      bar.cbSize = sizeof bar;
      bar.fMask = SIF_POS | SIF_RANGE;
      ::GetScrollInfo(view, SB_HORZ, &bar);
      answers.insert(answers.end(), {bar.nPos, bar.nMax});
    }
    return answers;
  }
};

TEST_P(TextViewPatchTest, EditsInOneLineAnswerAsAFreshMeasurement) {
  const PatchCase& c = GetParam();
  ::DestroyWindow(view_);
  Create(c.wrap ? 0 : ES_AUTOHSCROLL | WS_HSCROLL);
  const HWND fresh = CreateFresh(c.wrap ? 0 : ES_AUTOHSCROLL | WS_HSCROLL);
  ASSERT_NE(fresh, nullptr);
  std::mt19937 random(17);
  const auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  // Words, blanks, TABs, a letter with an accent and a character beyond the
  // basic plane (a surrogate pair), so edits land beside each of them.
  static const wchar_t* const kPieces[] = {L"word", L" ", L"ab", L"\u00E9", L"\xD83D\xDE00", L"\t", L"x\ty"};
  const std::size_t pieces = c.tabsAtFirst ? std::size(kPieces) : std::size(kPieces) - 2;
  std::wstring line;
  while (line.size() < c.lineUnits) line += kPieces[pick(pieces)];
  // A line wider than the edited one can grow, above it: the widest line, and so
  // the horizontal scroll range, is then the same in both views.
  const std::wstring wide = line + std::wstring(static_cast<std::size_t>(c.edits) * 4, L'\t');
  SetText(wide + L"\r\n" + line + L"\r\nlast\tline");
  // The edited text line's bounds come from the text: while words wrap, the
  // line messages count rows.
  const auto lineStart = [this] { return Text().find(L"\r\n") + 2; };
  const auto lineEnd = [this] { return Text().rfind(L"\r\n"); };
  // Lone surrogate halves join or part pairs beside them.
  static const wchar_t* const kInserted[] = {L"x", L"\t", L"\t\t", L"a\tb", L"\xD83D\xDE00", L"\xD83D", L"\xDE00", L" "};
  // A few probes after every third edit of a short line, all of them now and then.
  const auto compare = [&](int step, bool all) {
    const std::wstring text = Text();
    ::SendMessageW(fresh, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A long text's rows are counted in steps on a timer: the fresh view gets time to finish.
    const auto freshLines = [fresh] { return ::SendMessageW(fresh, EM_GETLINECOUNT, 0, 0); };
    for (int round = 0; round < 400 && freshLines() != Send(EM_GETLINECOUNT); ++round) {
      Pump();
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    ASSERT_EQ(Send(EM_GETLINECOUNT), freshLines()) << "after edit " << step;
    const std::size_t start = lineStart(), end = lineEnd();
    // Rows after the last edit too: a TAB's stop moved there may break them differently.
    const auto caret = static_cast<std::size_t>(Selection().second);
    const std::size_t probes[] = {caret, std::min(caret + 40, end), std::min(caret + 150, end), start, end,
                                  start + pick(end - start + 1), start + pick(end - start + 1), text.size(), 3};
    for (const std::size_t probe : std::span(probes).first(all ? std::size(probes) : 2)) {
      const auto own = Answers(view_, probe, text.size(), c.wrap);
      ASSERT_EQ(own, Answers(fresh, probe, text.size(), c.wrap)) << "after edit " << step << " at " << probe;
    }
  };
  for (int step = 1; step <= c.edits; ++step) {
    const std::size_t start = lineStart(), end = lineEnd();
    const std::size_t place = pick(4);
    const std::size_t at = place == 0 ? start : place == 1 ? end : start + pick(end - start + 1);
    Select(static_cast<int>(at), static_cast<int>(at));
    // Every edit scrolls the caret into view, so the edited line is measured when the next one comes.
    switch (pick(4)) {
      case 0: Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kInserted[pick(std::size(kInserted))])); break;
      case 1: Type(std::wstring(1, kInserted[pick(std::size(kInserted))][0])); break;
      case 2:
        Select(static_cast<int>(at), static_cast<int>(std::min(end, at + 1 + pick(3))));
        Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pick(2) ? L"" : kInserted[pick(std::size(kInserted))]));
        break;
      default:
        if (at > start) Type(L"\b");
        break;
    }
    if (!c.wrap) {
      ASSERT_EQ(Send(EM_GETLINECOUNT), 3);
    }
    const bool all = step % 20 == 0 || step == c.edits;
    if (all || (c.lineUnits < 1000 && step % 3 == 0)) {
      ASSERT_NO_FATAL_FAILURE(compare(step, all));
    }
  }
  ::DestroyWindow(fresh);
}

INSTANTIATE_TEST_SUITE_P(
    OneLine, TextViewPatchTest,
    ::testing::Values(PatchCase{"ShortNoWrap", false, 300, 120}, PatchCase{"ShortWrap", true, 300, 120},
                      PatchCase{"LongNoWrap", false, 300000, 60}, PatchCase{"LongWrap", true, 300000, 60},
                      // Edits take the line back and forth across the length from which it is kept by blocks.
                      PatchCase{"AroundTheLongLineMark", true, 16384, 120},
                      PatchCase{"FirstTabsTyped", false, 300, 120, false},
                      PatchCase{"FirstTabsTypedWrap", true, 300, 120, false}),
    [](const ::testing::TestParamInfo<PatchCase>& info) { return std::string(info.param.name); });

// A very long line takes the advances of Latin units from a table kept per
// font, and measures everything else with GDI in its run: the line must end
// each copy of its pieces where GDI puts them in a short line.
TEST_F(TextViewTest, AVeryLongLineIsMeasuredAsItsPiecesInAShortLine) {
  const std::wstring latin = L"Quick \u00E9t\u00E9, W.x!";
  // A letter of another script, one of another plane, a letter with a joining mark.
  const std::wstring other = L"\u0416\u4E2D\xD83D\xDE00" L"e\u0301";
  std::wstring repeated;
  while (repeated.size() < 20000) repeated += latin;
  const std::size_t copies = repeated.size() / latin.size();
  // Blanks at the end keep the last copies away from where the view stops scrolling.
  SetText(latin + other + L"\r\n" + repeated + other + repeated + std::wstring(60, L' '));
  // Without wrap the view scrolls the caret's x to a known place, so the
  // scroll position and where the caret is drawn give its x from the line's start.
  const auto xOf = [this](std::size_t position) {
    Select(0, 0);
    Send(EM_SCROLLCARET);
    Select(static_cast<int>(position), static_cast<int>(position));
    Send(EM_SCROLLCARET);
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_POS;
    ::GetScrollInfo(view_, SB_HORZ, &bar);
    return bar.nPos + static_cast<int>(LOWORD(Send(EM_POSFROMCHAR, position)));
  };
  std::vector<int> shortX;  // in the short line
  for (std::size_t i = 0; i <= latin.size() + other.size(); ++i) shortX.push_back(xOf(i));
  const int latinWidth = shortX[latin.size()] - shortX[0];
  const int otherWidth = shortX.back() - shortX[latin.size()];
  const auto start = static_cast<std::size_t>(Send(EM_LINEINDEX, 1));
  for (const std::size_t copy : {std::size_t{0}, std::size_t{1}, copies / 2, copies - 1}) {
    for (std::size_t i = 0; i <= latin.size(); ++i) {
      const int before = static_cast<int>(copy) * latinWidth + shortX[i];
      EXPECT_EQ(xOf(start + copy * latin.size() + i), before) << "copy " << copy << " unit " << i;
      EXPECT_EQ(xOf(start + repeated.size() + other.size() + copy * latin.size() + i),
                static_cast<int>(copies) * latinWidth + otherWidth + before)
          << "copy " << copy << " unit " << i << " after the other pieces";
    }
  }
  for (std::size_t i = 0; i <= other.size(); ++i) {
    // The short line's x already counts its own copy of the Latin piece.
    EXPECT_EQ(xOf(start + repeated.size() + i), static_cast<int>(copies - 1) * latinWidth + shortX[latin.size() + i]);
  }
}

}  // namespace
}  // namespace kelp::testing
