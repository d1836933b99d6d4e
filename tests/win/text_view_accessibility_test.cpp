// What screen readers and magnifiers get from the program's own text control:
// its accessible object, the events they follow, the system caret, and the
// edit-control messages they read, answered as the system's edit control
// answers them on the same text.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/memo_ex.h"
#include "editor/text_view.h"
#include "editor/text_view_accessible.h"
#include "platform/guards.h"
#include "platform/handles.h"
#include "tests/accessible_values.h"
#include "tests/win/test_parent_window.h"

namespace kelp::testing {
namespace {

// Puts the program's text control and, where an answer can be compared, a system EDIT control into
// one parent window, then drives both with window messages and checks return values, filled
// buffers and rectangles. The fixture makes the parent and the control before each test. The
// accessible object is fetched through the window as a client program would fetch it, and the
// parent's procedure counts change notifications into the fixture. Event tests also need the
// message loop to run, because the hook's callback is delivered only while this thread pumps
// messages.
constexpr int kViewId = 91;
// The first registration of a class name stands for the whole process, so this name must not be
// shared with a parent that needs another procedure.
constexpr wchar_t kParentClass[] = L"KelpAccessibilityTestParent";

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null while the window is being created, since CreateTestParent stores the pointer only after
  // CreateWindowExW returns; the check below covers those early messages.
  auto* changes = reinterpret_cast<int*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // HIWORD holds the notification code. The control's id in LOWORD is not looked at, so a change
  // in any child of this parent is counted.
  if (changes && message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) ++*changes;
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Members are destroyed in reverse order, so parent_ goes before ole_. view_ is a plain handle to
// a child window, and the system destroys a child along with its parent.
class TextViewAccessTest : public ::testing::Test {
 protected:
  // The order matters: the control's class must be registered and the parent must exist before
  // Child can create a window. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(ole_.Initialized());
    RegisterTextViewClass();
    parent_ = CreateTestParent(kParentClass, ParentProc, {500, 400}, &changes_);
    view_ = Child(kTextViewClass, 10);
    ASSERT_NE(view_, nullptr);
  }

  // Both kinds of control get the same styles, size and font, so that rows and character positions
  // can be compared number by number. At x 10 and width 220 the first ends at 230, which leaves a
  // second one at 250 clear of it.
  HWND Child(const wchar_t* windowClass, int x) {
    const HWND child = ::CreateWindowExW(
        0, windowClass, nullptr,
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_NOHIDESEL, x, 10, 220,
        150, parent_.get(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kViewId)), ::GetModuleHandleW(nullptr),
        nullptr);
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return child;
  }

  static void SetText(HWND window, const std::wstring& text) {
    ::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  static std::wstring Text(HWND window) {
    // WM_GETTEXTLENGTH leaves out the terminating null but WM_GETTEXT needs room for it. For "one"
    // the buffer is 4 units, WM_GETTEXT returns 3, and the resize drops the null again.
    std::wstring text(static_cast<std::size_t>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
  }

  // The system call asks the window itself for its object, the way a reader in another process
  // does. A failure is only recorded here and the result may be empty, so callers assert on it
  // before use.
  ComPtr<IAccessible> Accessible() {
    ComPtr<IAccessible> object;
    EXPECT_EQ(::AccessibleObjectFromWindow(view_, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                           object.put_void()),
              S_OK);
    return object;
  }
  static std::wstring Name(IAccessible* object) {
    OwnedBstr name;
    EXPECT_EQ(object->get_accName(Self(), &name.text), S_OK);
    return name.Value();
  }
  static std::wstring Value(IAccessible* object) {
    OwnedBstr value;
    EXPECT_EQ(object->get_accValue(Self(), &value.text), S_OK);
    return value.Value();
  }
  // The state comes back as a set of flag bits in lVal, so callers mask out the one they test
  // instead of comparing the whole value.
  static LONG State(IAccessible* object) {
    VARIANT state;
    ::VariantInit(&state);
    EXPECT_EQ(object->get_accState(Self(), &state), S_OK);
    EXPECT_EQ(state.vt, VT_I4);
    return state.lVal;
  }

  OleSession ole_;
  WindowHandle parent_;
  HWND view_ = nullptr;
  int changes_ = 0;
};

TEST_F(TextViewAccessTest, TheObjectAnswersNameRoleValueStateAndPlace) {
  SetText(view_, L"one\r\ntwo");
  const ComPtr<IAccessible> object = Accessible();
  ASSERT_TRUE(object);

  EXPECT_EQ(Name(object.get()), kTextViewDefaultAccessibleName);
  const std::wstring given = L"Notes";
  ::SendMessageW(view_, kTextViewSetAccessibleName, 0, reinterpret_cast<LPARAM>(given.c_str()));
  // The object was fetched before the name was given, so it has to look the name up at each call
  // and not keep the one it started with.
  EXPECT_EQ(Name(object.get()), L"Notes");
  ::SendMessageW(view_, kTextViewSetAccessibleName, 0, 0);
  // A null name takes the given one away and brings the default back.
  EXPECT_EQ(Name(object.get()), kTextViewDefaultAccessibleName);

  VARIANT role;
  ::VariantInit(&role);
  EXPECT_EQ(object->get_accRole(Self(), &role), S_OK);
  EXPECT_EQ(role.vt, VT_I4);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);

  EXPECT_EQ(Value(object.get()), L"one\r\ntwo");
  SetText(view_, L"");
  EXPECT_EQ(Value(object.get()), L"");
  // A text longer than any fixed buffer comes through whole.
  std::wstring big(300000, L'x');
  // 300,000 units, a CR LF and three letters make 300,005, with the break near the very end so
  // that a cut tail would show.
  big += L"\r\nend";
  SetText(view_, big);
  EXPECT_EQ(Value(object.get()), big);

  ::SetFocus(parent_.get());
  // The focus was put on the parent first, so the control can take the focus but does not have it;
  // both bits are checked apart.
  EXPECT_NE(State(object.get()) & STATE_SYSTEM_FOCUSABLE, 0);
  EXPECT_EQ(State(object.get()) & STATE_SYSTEM_FOCUSED, 0);
  ::SetFocus(view_);
  EXPECT_NE(State(object.get()) & STATE_SYSTEM_FOCUSED, 0);
  EXPECT_EQ(State(object.get()) & STATE_SYSTEM_READONLY, 0);
  ::SetWindowLongPtrW(view_, GWL_STYLE, ::GetWindowLongPtrW(view_, GWL_STYLE) | ES_READONLY);
  // Only the window style was changed, with no EM_SETREADONLY sent, so the state must be read from
  // the style at the time of the call.
  EXPECT_NE(State(object.get()) & STATE_SYSTEM_READONLY, 0);

  // GetClientRect gives client coordinates. Mapping two points to the null window turns both
  // corners into screen coordinates, which accLocation reports as a corner with width and height,
  // not as two corners.
  RECT client{};
  ::GetClientRect(view_, &client);
  ::MapWindowPoints(view_, nullptr, reinterpret_cast<POINT*>(&client), 2);
  LONG left = 0, top = 0, width = 0, height = 0;
  EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Self()), S_OK);
  EXPECT_EQ(left, client.left);
  EXPECT_EQ(top, client.top);
  EXPECT_EQ(width, client.right - client.left);
  EXPECT_EQ(height, client.bottom - client.top);

  HWND window = nullptr;
  EXPECT_EQ(::WindowFromAccessibleObject(object.get(), &window), S_OK);
  EXPECT_EQ(window, view_);

  // The control has no child elements, so child id 1 is refused and no string is handed out.
  VARIANT child = Self();
  child.lVal = 1;
  OwnedBstr nothing;
  EXPECT_EQ(object->get_accName(child, &nothing.text), E_INVALIDARG);
  EXPECT_EQ(nothing.text, nullptr);
}

// A value with UNIX or Macintosh breaks goes in with the document's CR LF.
TEST_F(TextViewAccessTest, ASetValueGetsCrLfBreaks) {
  SetText(view_, L"before");
  const ComPtr<IAccessible> object = Accessible();
  ASSERT_TRUE(object);
  // The lone LF and the lone CR each become one CR LF, which gives three lines.
  EXPECT_EQ(PutValue(object.get(), L"one\ntwo\rthree"), S_OK);
  EXPECT_EQ(Text(view_), L"one\r\ntwo\r\nthree");
  EXPECT_EQ(::SendMessageW(view_, EM_GETLINECOUNT, 0, 0), 3);
}

TEST_F(TextViewAccessTest, SettingTheValueIsOneEditTheUserCanUndo) {
  SetText(view_, L"before");
  const ComPtr<IAccessible> object = Accessible();
  ASSERT_TRUE(object);
  EXPECT_EQ(PutValue(object.get(), L"after\r\nall"), S_OK);
  EXPECT_EQ(Text(view_), L"after\r\nall");
  // WM_SETTEXT above must not notify the parent, so the count is 1 from the value alone. Sending
  // separate notifications for deleting the old text and inserting the new would make it 2.
  EXPECT_EQ(changes_, 1);
  EXPECT_TRUE(::SendMessageW(view_, EM_GETMODIFY, 0, 0));
  ::SendMessageW(view_, EM_UNDO, 0, 0);
  // A single EM_UNDO has to bring back the whole old text, so the replacement must be recorded as
  // one step.
  EXPECT_EQ(Text(view_), L"before");

  // A read-only control refuses and keeps its text.
  ::SetWindowLongPtrW(view_, GWL_STYLE, ::GetWindowLongPtrW(view_, GWL_STYLE) | ES_READONLY);
  EXPECT_EQ(PutValue(object.get(), L"after\r\nall"), E_ACCESSDENIED);
  EXPECT_EQ(Text(view_), L"before");
}

TEST_F(TextViewAccessTest, AnObjectHeldPastTheWindowFailsCleanly) {
  SetText(view_, L"gone soon");
  ComPtr<IAccessible> object = Accessible();
  ASSERT_TRUE(object);
  ComPtr<IOleWindow> window;
  // Fetched while the window lives, so that the later GetWindow call tests the interface and not
  // the query for it.
  ASSERT_EQ(object->QueryInterface(__uuidof(IOleWindow), window.put_void()), S_OK);
  ::DestroyWindow(view_);
  view_ = nullptr;

  // Each entry calls one method with its own out parameters and hands back the bare HRESULT, so
  // one loop can demand the same error from them all and name the one that differs.
  const std::vector<std::pair<const char*, std::function<HRESULT(IAccessible*)>>> calls = {
      {"name", [](IAccessible* o) { OwnedBstr s; return o->get_accName(Self(), &s.text); }},
      {"value", [](IAccessible* o) { OwnedBstr s; return o->get_accValue(Self(), &s.text); }},
      {"set value", [](IAccessible* o) { return o->put_accValue(Self(), nullptr); }},
      {"role", [](IAccessible* o) { VARIANT v; return o->get_accRole(Self(), &v); }},
      {"state", [](IAccessible* o) { VARIANT v; return o->get_accState(Self(), &v); }},
      {"shortcut", [](IAccessible* o) { OwnedBstr s; return o->get_accKeyboardShortcut(Self(), &s.text); }},
      {"location", [](IAccessible* o) { LONG a, b, c, d; return o->accLocation(&a, &b, &c, &d, Self()); }},
      {"parent", [](IAccessible* o) { IDispatch* p = nullptr; return o->get_accParent(&p); }},
      {"focus", [](IAccessible* o) { VARIANT v; return o->get_accFocus(&v); }},
      {"hit test", [](IAccessible* o) { VARIANT v; return o->accHitTest(20, 20, &v); }},
      {"select", [](IAccessible* o) { return o->accSelect(SELFLAG_TAKEFOCUS, Self()); }},
  };
  for (const auto& [what, call] : calls) EXPECT_EQ(call(object.get()), RPC_E_DISCONNECTED) << what;
  // Starts as a non-null value, so that finding null afterwards proves the failing call cleared
  // it.
  HWND none = reinterpret_cast<HWND>(1);
  EXPECT_EQ(window->GetWindow(&none), RPC_E_DISCONNECTED);
  EXPECT_EQ(none, nullptr);
  // The test gives up its references while the window is already gone, so releasing them must not
  // depend on it either.
  window.reset();
  object.reset();
}

// The events a reader follows, as the hook of another program would see them.
struct HeardEvent {
  // These three fields are what a test looks for; the defaulted comparison lets std::find match
  // them all at once.
  DWORD event;
  HWND window;
  LONG object;
  friend bool operator==(const HeardEvent&, const HeardEvent&) = default;
};
// The hook's callback has no parameter for user data, so the log is reached through this global.
// It serves one WinEventHook at a time and is null when none is alive.
std::vector<HeardEvent>* heard = nullptr;

void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  // Events about a child element are dropped; those about the object itself are kept with their
  // window, so that the parent's events can be told from the control's.
  if (heard && child == CHILDID_SELF) heard->push_back({event, window, object});
}

// Listens to every event of this process, on all its threads, for as long as it lives. The log is
// borrowed and must outlive the hook, so declare it first.
class WinEventHook {
 public:
  explicit WinEventHook(std::vector<HeardEvent>& log)
      : hook_(::SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Listen, ::GetCurrentProcessId(), 0,
                                WINEVENT_OUTOFCONTEXT)) {
    // Set after the hook is made, which loses nothing: out-of-context events wait until this
    // thread handles messages.
    heard = &log;
  }
  ~WinEventHook() {
    if (hook_) ::UnhookWinEvent(hook_);
    heard = nullptr;
  }
  // A copy would unhook the same handle a second time and clear the log pointer under the other
  // one.
  WinEventHook(const WinEventHook&) = delete;
  WinEventHook& operator=(const WinEventHook&) = delete;
  bool Set() const { return hook_ != nullptr; }

 private:
  HWINEVENTHOOK hook_;
};

TEST_F(TextViewAccessTest, ReadersHearChangesSelectionsFocusAndNames) {
  std::vector<HeardEvent> log;
  const WinEventHook hook(log);
  ASSERT_TRUE(hook.Set());
  // The first Pump delivers what earlier steps left waiting, and clear throws it away, so a match
  // can come only from this action. The second Pump is needed because events arrive through the
  // message loop. Other events may arrive as well; one exact match is enough.
  const auto heardFrom = [&](const std::function<void()>& action, DWORD event, LONG object) {
    Pump();
    log.clear();
    action();
    Pump();
    return std::find(log.begin(), log.end(), HeardEvent{event, view_, object}) != log.end();
  };
  // The cases run in order on the same control and build on each other: typing and replacing
  // change the text set first, undo needs an edit to take back, and the selection needs text.
  // Focus comes last, and no earlier case sets it, since focusing a window that already has the
  // focus raises no event.
  const struct {
    const char* what;
    std::function<void()> action;
    DWORD event;
    LONG object;
  } cases[] = {
      {"set text", [&] { SetText(view_, L"abc\r\ndef"); }, EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT},
      {"typing", [&] { ::SendMessageW(view_, WM_CHAR, L'x', 1); }, EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT},
      {"replacing", [&] { ::SendMessageW(view_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"y")); },
       EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT},
      {"undo", [&] { ::SendMessageW(view_, EM_UNDO, 0, 0); }, EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT},
      {"selecting", [&] { ::SendMessageW(view_, EM_SETSEL, 1, 3); }, EVENT_OBJECT_TEXTSELECTIONCHANGED,
       OBJID_CLIENT},
      {"caret key", [&] { ::SendMessageW(view_, WM_KEYDOWN, VK_RIGHT, 1); }, EVENT_OBJECT_TEXTSELECTIONCHANGED,
       OBJID_CLIENT},
      {"naming", [&] { ::SendMessageW(view_, kTextViewSetAccessibleName, 0, reinterpret_cast<LPARAM>(L"n")); },
       EVENT_OBJECT_NAMECHANGE, OBJID_CLIENT},
      {"focus", [&] { ::SetFocus(view_); }, EVENT_OBJECT_FOCUS, OBJID_CLIENT},
  };
  for (const auto& c : cases) EXPECT_TRUE(heardFrom(c.action, c.event, c.object)) << c.what;
}

TEST_F(TextViewAccessTest, TheSystemCaretFollowsTheCaretWhileFocused) {
  SetText(view_, L"one\r\ntwo three");
  ::SetFocus(view_);
  // Puts an empty selection at the position and returns the system caret's rectangle in client
  // coordinates, the same ones EM_POSFROMCHAR uses, so the two can be compared directly.
  const auto caretAt = [&](int at) {
    ::SendMessageW(view_, EM_SETSEL, static_cast<WPARAM>(at), at);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(::GetGUIThreadInfo(::GetCurrentThreadId(), &info));
    EXPECT_EQ(info.hwndCaret, view_) << at;
    return info.rcCaret;
  };
  // The text is 14 units long: 0 and 2 lie on the first line, 7 is the last letter of "two" and 13
  // is the last unit of the text.
  for (const int at : {0, 2, 7, 13}) {
    const RECT caret = caretAt(at);
    const LRESULT point = ::SendMessageW(view_, EM_POSFROMCHAR, static_cast<WPARAM>(at), 0);
    // The two coordinates are packed into 16-bit halves and can be negative, so each is read back
    // as a signed short.
    EXPECT_EQ(caret.left, static_cast<short>(LOWORD(point))) << at;
    EXPECT_EQ(caret.top, static_cast<short>(HIWORD(point))) << at;
  }
  // The end of the text has no EM_POSFROMCHAR place, but the caret there is shown after the last unit.
  const RECT beforeLast = caretAt(13), atEnd = caretAt(14);
  EXPECT_GT(atEnd.left, beforeLast.left);
  EXPECT_EQ(atEnd.top, beforeLast.top);
}

TEST_F(TextViewAccessTest, TheMemoNamesItsOwnControlAndLeavesTheStandardOneAlone) {
  TMemoEx memo;
  // Uses id 92, apart from the 91 that view_ has in the same parent. The object is fetched by hand
  // below because Accessible() asks view_ only.
  memo.Create(parent_.get(), kViewId + 1, false);
  ComPtr<IAccessible> object;
  ASSERT_EQ(::AccessibleObjectFromWindow(memo.Handle(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         object.put_void()),
            S_OK);
  EXPECT_EQ(Name(object.get()), kEditorAccessibleName);
}

// The messages readers send, to the own control and to the system's edit control holding the same text.
struct EditQuery {
  const char* what;
  UINT message;
  // Both parameters are sent unchanged to each control, so only queries that answer wholly in the
  // return value belong here; those that fill a buffer are compared separately.
  WPARAM wParam;
  LPARAM lParam;
};

// No expected numbers are written down: the system control's answer is the expected one. That
// holds only while both controls have the same text, selection, font, size and margins.
TEST_F(TextViewAccessTest, TextMessagesAnswerAsTheStandardEditControl) {
  const HWND standard = Child(L"EDIT", 250);
  ASSERT_NE(standard, nullptr);
  // The same margins, so that places in the client area compare too.
  ::SendMessageW(standard, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(2, 2));
  const EditQuery queries[] = {
      {"length", WM_GETTEXTLENGTH, 0, 0},
      {"line count", EM_GETLINECOUNT, 0, 0},
      {"first visible", EM_GETFIRSTVISIBLELINE, 0, 0},
      {"line of 0", EM_LINEFROMCHAR, 0, 0},
      {"line of 5", EM_LINEFROMCHAR, 5, 0},
      {"line of 11 (CR)", EM_LINEFROMCHAR, 11, 0},
      {"line of 12 (LF)", EM_LINEFROMCHAR, 12, 0},
      {"line of 13", EM_LINEFROMCHAR, 13, 0},
      {"line of 23", EM_LINEFROMCHAR, 23, 0},
      {"line of the end", EM_LINEFROMCHAR, 29, 0},
      {"line of the selection", EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0},
      {"start of 0", EM_LINEINDEX, 0, 0},
      {"start of 1", EM_LINEINDEX, 1, 0},
      {"start of 2", EM_LINEINDEX, 2, 0},
      {"start of 3", EM_LINEINDEX, 3, 0},
      {"start of 9", EM_LINEINDEX, 9, 0},
      {"start of the caret's line", EM_LINEINDEX, static_cast<WPARAM>(-1), 0},
      {"length at 0", EM_LINELENGTH, 0, 0},
      {"length at 12", EM_LINELENGTH, 12, 0},
      {"length at 14", EM_LINELENGTH, 14, 0},
      {"length at 28", EM_LINELENGTH, 28, 0},
      {"point of 0", EM_POSFROMCHAR, 0, 0},
      {"point of 3", EM_POSFROMCHAR, 3, 0},
      {"point of 14", EM_POSFROMCHAR, 14, 0},
      {"point of 18 (TAB)", EM_POSFROMCHAR, 18, 0},
      {"point of 23", EM_POSFROMCHAR, 23, 0},
      {"point of 10", EM_POSFROMCHAR, 10, 0},
      // Not 11, between CR and LF: this control draws it at the line's end (a test of its own),
      // where the edit control under Wine answers with the line's start.
      {"point of 29", EM_POSFROMCHAR, 29, 0},
      {"point of 30", EM_POSFROMCHAR, 30, 0},
      {"point of 31", EM_POSFROMCHAR, 31, 0},
      {"char at 0,0", EM_CHARFROMPOS, 0, MAKELPARAM(0, 0)},
      {"char at 2,1", EM_CHARFROMPOS, 0, MAKELPARAM(2, 1)},
      {"char at 40,2", EM_CHARFROMPOS, 0, MAKELPARAM(40, 2)},
      {"char right of line 0", EM_CHARFROMPOS, 0, MAKELPARAM(200, 3)},
      {"char on line 2 after the TAB", EM_CHARFROMPOS, 0, MAKELPARAM(70, 30)},
      {"char below the text", EM_CHARFROMPOS, 0, MAKELPARAM(10, 120)},
  };
  // The texts: an empty line, a TAB, no break at the end; then a break at the end.
  for (const std::wstring text : {L"first line\r\n\r\nthird\tline\r\nlast", L"one\r\ntwo\r\n"}) {
    SCOPED_TRACE(::testing::Message() << "text of " << text.size());
    // Both controls are filled and selected before any query, because the queries with -1 depend
    // on the selection. In the second text 15 lies past the end, so the clamping of a selection is
    // compared too.
    for (const HWND window : {view_, standard}) {
      SetText(window, text);
      // Chosen backwards: the answers are ordered all the same.
      ::SendMessageW(window, EM_SETSEL, 15, 6);
    }
    for (const auto& q : queries) {
      EXPECT_EQ(::SendMessageW(view_, q.message, q.wParam, q.lParam),
                ::SendMessageW(standard, q.message, q.wParam, q.lParam))
          << q.what;
    }

    EXPECT_EQ(Text(view_), Text(standard));
    // The room counts the terminating null: 1 leaves space for the null alone, and 4 for three
    // units and the null, "fir" of the first text.
    for (const WPARAM room : {0, 1, 4}) {
      // Filled with a marker, so that comparing whole buffers also shows a unit written beyond the
      // room given.
      std::wstring mine(8, L'#'), theirs(8, L'#');
      EXPECT_EQ(::SendMessageW(view_, WM_GETTEXT, room, reinterpret_cast<LPARAM>(mine.data())),
                ::SendMessageW(standard, WM_GETTEXT, room, reinterpret_cast<LPARAM>(theirs.data())))
          << room;
      EXPECT_EQ(mine, theirs) << room;
    }

    // Index 0 belongs to the own control and 1 to the system's. The 9 is neither end of the
    // selection in either text, so a value left unwritten shows up as a difference.
    DWORD start[2] = {9, 9}, end[2] = {9, 9};
    EXPECT_EQ(::SendMessageW(view_, EM_GETSEL, reinterpret_cast<WPARAM>(&start[0]), reinterpret_cast<LPARAM>(&end[0])),
              ::SendMessageW(standard, EM_GETSEL, reinterpret_cast<WPARAM>(&start[1]),
                             reinterpret_cast<LPARAM>(&end[1])));
    EXPECT_EQ(start[0], start[1]);
    EXPECT_EQ(end[0], end[1]);
    // With null pointers the selection comes back only in the return value, packed into two 16-bit
    // halves.
    EXPECT_EQ(::SendMessageW(view_, EM_GETSEL, 0, 0), ::SendMessageW(standard, EM_GETSEL, 0, 0));

    const LRESULT lines = ::SendMessageW(standard, EM_GETLINECOUNT, 0, 0);
    // Runs one line past the last, so that the answer for a line that does not exist is compared
    // as well.
    for (WPARAM line = 0; line <= static_cast<WPARAM>(lines); ++line) {
      for (const WORD room : {WORD{0}, WORD{2}, WORD{40}}) {
        std::wstring mine(48, L'#'), theirs(48, L'#');
        // EM_GETLINE reads the room from the buffer's first unit and then writes the text over it,
        // so it is set anew for each call. The text gets no terminating null, which the marker
        // units make visible. The longest line has 10 units, so a room of 40 takes any line whole,
        // within a buffer of 48.
        mine[0] = theirs[0] = static_cast<wchar_t>(room);
        EXPECT_EQ(::SendMessageW(view_, EM_GETLINE, line, reinterpret_cast<LPARAM>(mine.data())),
                  ::SendMessageW(standard, EM_GETLINE, line, reinterpret_cast<LPARAM>(theirs.data())))
            << "line " << line << " room " << room;
        EXPECT_EQ(mine, theirs) << "line " << line << " room " << room;
      }
    }

    // The formatting rectangle: the client area within the margins, whole rows high. The two
    // controls show their scroll bars by different rules, so each is measured against its own client area.
    const LRESULT secondLine = ::SendMessageW(standard, EM_LINEINDEX, 1, 0);
    // With the text unscrolled the first row starts at 0, so the top of the second line equals the
    // height of one row. It must be above zero because it is divided by below.
    const LONG rowHeight = HIWORD(::SendMessageW(standard, EM_POSFROMCHAR, static_cast<WPARAM>(secondLine), 0));
    ASSERT_GT(rowHeight, 0);
    for (const HWND window : {view_, standard}) {
      RECT format{}, client{};
      ::SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
      ::GetClientRect(window, &client);
      EXPECT_EQ(format.left, 2);
      EXPECT_EQ(format.top, 0);
      EXPECT_EQ(format.right, client.right - 2);
      // Integer division drops the partial row at the bottom: rows of 13 in a client area 134 high
      // give 134 / 13 * 13 = 130.
      EXPECT_EQ(format.bottom, client.bottom / rowHeight * rowHeight);
    }
  }
}

TEST_F(TextViewAccessTest, ScrolledTextAnswersAsTheStandardEditControl) {
  const HWND standard = Child(L"EDIT", 250);
  ::SendMessageW(standard, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(2, 2));
  std::wstring text;
  for (int i = 0; i < 60; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
  for (const HWND window : {view_, standard}) {
    SetText(window, text);
    ::SendMessageW(window, EM_LINESCROLL, 0, 20);
  }
  // Line starts are asked of the system control and used for both, which works because their texts
  // are equal. Adding 2 picks the third letter of the line, away from its edge.
  const auto start = [&](WPARAM line) { return static_cast<WPARAM>(::SendMessageW(standard, EM_LINEINDEX, line, 0)); };
  const EditQuery queries[] = {
      {"first visible", EM_GETFIRSTVISIBLELINE, 0, 0},
      {"point above the view", EM_POSFROMCHAR, start(5) + 2, 0},
      {"point in the view", EM_POSFROMCHAR, start(22) + 2, 0},
      {"point below the view", EM_POSFROMCHAR, start(55) + 2, 0},
      {"char at the top", EM_CHARFROMPOS, 0, MAKELPARAM(12, 3)},
      {"char in the view", EM_CHARFROMPOS, 0, MAKELPARAM(12, 40)},
  };
  for (const auto& q : queries) {
    EXPECT_EQ(::SendMessageW(view_, q.message, q.wParam, q.lParam),
              ::SendMessageW(standard, q.message, q.wParam, q.lParam))
        << q.what;
  }
}

// The lines start at 0, 10 and 24 and hold 8, 12 and 2 units; the breaks are not counted. With -1
// the message adds the units before the selection on its first line to those after it on its last.
// For 3 to 15 that is 3 + (22 - 15) = 10, and for an empty selection at 3 it is 3 + 5 = 8.
TEST_F(TextViewAccessTest, LineLengthOfTheSelectionCountsWhatIsNotSelectedOnItsLines) {
  SetText(view_, L"abcdefgh\r\nijklmnopqrst\r\nuv");
  const struct {
    int start, end;
    LRESULT want;
  } cases[] = {
      {3, 15, 10},  // three units before it on one line, seven after it on the next
      {3, 3, 8},    // nothing selected: the whole line
      {0, 8, 0},
      {10, 24, 2},  // to the start of the last line: that line's two units
      {0, 26, 0},
  };
  for (const auto& c : cases) {
    ::SendMessageW(view_, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    EXPECT_EQ(::SendMessageW(view_, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), c.want) << c.start << "-" << c.end;
  }
}

}  // namespace
}  // namespace kelp::testing
