/*
 * Wraps one multi-line edit window, either the system's EDIT or the program's own text view, and
 * turns its window messages into callbacks for the owner. Text, selection and line operations go
 * out as edit-control messages that both kinds answer; a few branch on standardControl_ to avoid
 * copying big texts. Input comes the other way, through a subclass procedure that offers a message
 * to onMessage before anything else handles it. Create must run first. A change of wrapping or
 * kind replaces the window, so hwnd_ is not stable and callers should not keep it.
 */
#include "editor/memo_ex.h"

#include <commctrl.h>

#include <algorithm>

#include "editor/text_view.h"
#include "platform/guards.h"

namespace kelp {
namespace {

constexpr UINT_PTR kSubclassId = 1;
// Room for the largest file the program opens, with every line break doubled.
constexpr WPARAM kTextLimit = 0x7FFFFFFE;
}  // namespace

// GetKeyState is negative while a key is down and reflects the input message being handled, not
// the hardware at this instant. The bits add up: Ctrl with Shift gives 4 | 1 = 5.
unsigned CurrentShiftState() {
  unsigned state = 0;
  if (::GetKeyState(VK_SHIFT) < 0) state |= kShift;
  if (::GetKeyState(VK_MENU) < 0) state |= kAlt;
  if (::GetKeyState(VK_CONTROL) < 0) state |= kCtrl;
  if (::GetKeyState(VK_LBUTTON) < 0) state |= kLeftButton;
  if (::GetKeyState(VK_RBUTTON) < 0) state |= kRightButton;
  if (::GetKeyState(VK_MBUTTON) < 0) state |= kMiddleButton;
  return state;
}

// Unhooks the control in case its window outlives this object: a later message would otherwise
// reach a destroyed TMemoEx. The window itself is not destroyed here.
TMemoEx::~TMemoEx() {
  if (hwnd_) ::RemoveWindowSubclass(hwnd_, SubclassProc, kSubclassId);
}

void TMemoEx::Create(HWND parent, int controlId, bool wordWrap) {
  parent_ = parent;
  controlId_ = controlId;
  wordWrap_ = wordWrap;
  brush_.reset(::CreateSolidBrush(color_));
  CreateControl(0);
  tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
}

// Used both for the first control and for a replacement, and overwrites hwnd_. Whatever must
// survive a replacement and is not carried over by RecreateControl, such as the font, is applied
// again here.
void TMemoEx::CreateControl(DWORD extraStyle) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL |
                ES_NOHIDESEL | ES_WANTRETURN | extraStyle;
  // Wrapping has no style of its own: a multi-line control wraps when ES_AUTOHSCROLL is absent,
  // and the own view reads the same bit.
  if (!wordWrap_) style |= WS_HSCROLL | ES_AUTOHSCROLL;
  RECT r{};
  // A replacement takes the place of the control still in hwnd_; the first control starts with an
  // empty rectangle and has to be sized by the owner.
  if (hwnd_) {
    ::GetWindowRect(hwnd_, &r);
    ::MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&r), 2);
  }
  if (!standardControl_) RegisterTextViewClass();
  hwnd_ = ::CreateWindowExW(0, standardControl_ ? L"EDIT" : kTextViewClass, nullptr, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId_)),
                            ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(hwnd_, EM_SETLIMITTEXT, kTextLimit, 0);
  if (!standardControl_)
    ::SendMessageW(hwnd_, kTextViewSetAccessibleName, 0, reinterpret_cast<LPARAM>(kEditorAccessibleName));
  if (font_) ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  ::SetWindowSubclass(hwnd_, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void TMemoEx::SetWordWrap(bool wrap) {
  if (wrap == wordWrap_) return;
  wordWrap_ = wrap;
  RecreateControl();
}

// The flag changes while hwnd_ is still the old kind of window. Until CreateControl has run,
// RecreateControl may therefore use only methods that do not look at standardControl_, such as
// Text(); ReadText() or TextRangeU16() would treat the old window as the new kind.
void TMemoEx::UseStandardControl(bool standard) {
  if (standard == standardControl_) return;
  standardControl_ = standard;
  RecreateControl();
}

// Reads the state from the old window, creates the new one, then puts the state back. The undo
// history is not carried over.
void TMemoEx::RecreateControl() {
  std::wstring text = Text();
  bool modified = Modified();
  int start = SelStart(), length = SelLength();
  // The hint's tool belongs to the control, which goes.
  const std::wstring hint = hint_;
  // Must come before hwnd_ changes, since the tool is identified by that handle. Clearing hint_
  // also keeps the later SetHint(hint) from returning early as unchanged.
  SetHint(L"");
  // The character at the top stays at the top, whatever line it falls on now.
  const int topCharacter = LineIndex(static_cast<int>(::SendMessageW(hwnd_, EM_GETFIRSTVISIBLELINE, 0, 0)));
  HWND old = hwnd_;
  bool focused = ::GetFocus() == old;
  ::RemoveWindowSubclass(old, SubclassProc, kSubclassId);
  // The old window must still exist here, because its rectangle is the new one's position.
  CreateControl(0);
  ::DestroyWindow(old);
  {
    // Drawn once with its text and selection in place, not while they arrive.
    RedrawSuspended quiet(hwnd_);
    ::SetWindowTextW(hwnd_, text.c_str());
    // Has to follow the text, since setting a text clears the modified flag.
    SetModified(modified);
    SetSel(start, length);
    const int top = LineFromChar(topCharacter > 0 ? topCharacter : 0);
    const int shown = static_cast<int>(::SendMessageW(hwnd_, EM_GETFIRSTVISIBLELINE, 0, 0));
    // The own view takes the target line itself, while EM_LINESCROLL takes a distance: with top 40
    // and shown 12 it scrolls by 28.
    if (!standardControl_)
      ::SendMessageW(hwnd_, kTextViewScrollToLine, static_cast<WPARAM>(top), 0);
    else if (top != shown)
      ::SendMessageW(hwnd_, EM_LINESCROLL, 0, top - shown);
  }
  if (focused) ::SetFocus(hwnd_);
  SetHint(hint);
}

// The extra unit is for the terminating NUL, which the returned count leaves out: 5 units of text
// need a buffer of 6, and the resize brings it back to 5.
std::wstring TMemoEx::Text() const {
  std::wstring text(static_cast<std::size_t>(TextLength()) + 1, L'\0');
  int got = ::GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

std::u16string TMemoEx::TextU16() const {
  std::u16string text(static_cast<std::size_t>(TextLength()), u'\0');
  // The terminating NUL goes where the string keeps its own.
  const int got = ::GetWindowTextW(hwnd_, reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size() + 1));
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

// The view passed to `read` is valid only during the call: it points at a temporary copy or into
// the control's own storage.
void TMemoEx::ReadText(const std::function<void(std::u16string_view)>& read) const {
  if (standardControl_) {
    read(TextU16());
    return;
  }
  read(TextViewTextInPlace(hwnd_));
}

void TMemoEx::SetText(const std::wstring& text) {
  ::SendMessageW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SetModified(false);
}

void TMemoEx::SetText(std::u16string&& text) {
  if (standardControl_)
    ::SendMessageW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  else
    ::SendMessageW(hwnd_, kTextViewAdoptText, 0, reinterpret_cast<LPARAM>(&text));
  SetModified(false);
}

// The own view is called directly, not by message, so onMessage does not see this load. The
// system's control finds its lines itself and lineStarts goes unused.
void TMemoEx::SetText(std::u16string&& text, std::vector<std::size_t>&& lineStarts) {
  if (standardControl_)
    ::SendMessageW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  else
    AdoptLoadedText(hwnd_, std::move(text), std::move(lineStarts));
  SetModified(false);
}

int TMemoEx::TextLength() const { return ::GetWindowTextLengthW(hwnd_); }

void TMemoEx::Clear() {
  ::SendMessageW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  SetModified(false);
}

// Takes the offset from the pointer argument, because the message's return value has only 16 bits
// for each end.
int TMemoEx::SelStart() const {
  DWORD start = 0, end = 0;
  ::SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(start);
}

int TMemoEx::SelLength() const {
  DWORD start = 0, end = 0;
  ::SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

std::wstring TMemoEx::SelText() const {
  const std::u16string selected = SelTextU16();
  return std::wstring(selected.begin(), selected.end());
}

std::u16string TMemoEx::SelTextU16() const {
  return TextRangeU16(SelStart(), SelLength());
}

// Clamps to the text: with 10 units, start 8 and length 5 give the last 2, and start 12 gives an
// empty string. Without the clamp, substr would throw for a start past the end.
std::u16string TMemoEx::TextRangeU16(int start, int length) const {
  if (start < 0 || length <= 0) return {};
  if (standardControl_) {
    const std::u16string text = TextU16();
    return text.substr(std::min(static_cast<std::size_t>(start), text.size()), static_cast<std::size_t>(length));
  }
  return TextViewRange(hwnd_, static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

void TMemoEx::SetSel(int start, int length) {
  ::SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + length));
}

void TMemoEx::ReplaceSel(const std::wstring& text, bool canUndo) {
  ::SendMessageW(hwnd_, EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMemoEx::ReplaceSel(const std::u16string& text, bool canUndo) {
  ::SendMessageW(hwnd_, EM_REPLACESEL, canUndo ? TRUE : FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMemoEx::ReplaceSel(std::u16string&& text) {
  if (standardControl_)
    ::SendMessageW(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  else
    ::SendMessageW(hwnd_, kTextViewReplaceSelTakingText, 0, reinterpret_cast<LPARAM>(&text));
}

bool TMemoEx::Modified() const { return ::SendMessageW(hwnd_, EM_GETMODIFY, 0, 0) != 0; }

void TMemoEx::SetModified(bool modified) { ::SendMessageW(hwnd_, EM_SETMODIFY, modified ? TRUE : FALSE, 0); }

int TMemoEx::LineCount() const { return static_cast<int>(::SendMessageW(hwnd_, EM_GETLINECOUNT, 0, 0)); }

int TMemoEx::LineFromChar(int offset) const {
  return static_cast<int>(::SendMessageW(hwnd_, EM_LINEFROMCHAR, static_cast<WPARAM>(offset), 0));
}

int TMemoEx::LineIndex(int line) const {
  return static_cast<int>(::SendMessageW(hwnd_, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
}

// EM_LINELENGTH expects a character offset, not a line number, hence the LineIndex call. A line
// that does not exist has index -1 and counts as empty.
int TMemoEx::LineLength(int line) const {
  int index = LineIndex(line);
  if (index < 0) return 0;
  return static_cast<int>(::SendMessageW(hwnd_, EM_LINELENGTH, static_cast<WPARAM>(index), 0));
}

std::wstring TMemoEx::Line(int line) const {
  int length = LineLength(line);
  // EM_GETLINE reads the buffer's capacity from its first WORD, so even an empty line needs room
  // for one. A line of 5 units gets a buffer of 7 and is cut back to the 5 received. The capacity
  // stops at 65,535, so a longer line returns only its first 65,535 units.
  std::wstring text(static_cast<std::size_t>(length) + 2, L'\0');
  *reinterpret_cast<WORD*>(text.data()) = static_cast<WORD>(text.size() > 0xFFFF ? 0xFFFF : text.size());
  int got = static_cast<int>(::SendMessageW(hwnd_, EM_GETLINE, static_cast<WPARAM>(line),
                                            reinterpret_cast<LPARAM>(text.data())));
  text.resize(static_cast<std::size_t>(got));
  return text;
}

// The handle is kept for controls created later, so the owner must keep the font alive as long as
// it is set here.
void TMemoEx::SetFont(HFONT font) {
  font_ = font;
  ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (standardControl_) {
    // The system's control measures its lines anew for the font, but fits its
    // horizontal bar to them only when its size changes: told its size again.
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    ::SendMessageW(hwnd_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  }
}

void TMemoEx::SetColor(COLORREF color) {
  color_ = color;
  brush_.reset(::CreateSolidBrush(color));
  ::InvalidateRect(hwnd_, nullptr, TRUE);
}

// Removes the present tool before adding one, so the control never has two; an empty hint stops
// after the removal.
void TMemoEx::SetHint(const std::wstring& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = parent_;
  info.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  ::SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  if (hint_.empty()) return;
  info.lpszText = hint_.data();
  ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT CALLBACK TMemoEx::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self) {
  auto* memo = reinterpret_cast<TMemoEx*>(self);
  // WndProc passes messages on with hwnd_, so one for a different window must not get that far.
  if (memo->hwnd_ != hwnd) return ::DefSubclassProc(hwnd, message, wParam, lParam);
  return memo->WndProc(message, wParam, lParam);
}

LRESULT TMemoEx::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (onMessage && onMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_KEYDOWN:
      if (onKeyDown) {
        WORD key = static_cast<WORD>(wParam);
        onKeyDown(key, CurrentShiftState());
        // The handler gets the key by reference: setting it to 0 swallows the message, and another
        // value goes to the control in place of the original.
        if (key == 0) return 0;
        wParam = key;
      }
      break;
    case WM_KEYUP:
      if (onKeyUp) {
        WORD key = static_cast<WORD>(wParam);
        onKeyUp(key, CurrentShiftState());
        if (key == 0) return 0;
        wParam = key;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // The control acts first, so the handler sees the caret and selection as the click left
      // them.
      LRESULT r = ::DefSubclassProc(hwnd_, message, wParam, lParam);
      if (onMouseDown) onMouseDown(CurrentShiftState());
      return r;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      LRESULT r = ::DefSubclassProc(hwnd_, message, wParam, lParam);
      if (onMouseUp) onMouseUp(CurrentShiftState());
      return r;
    }
    // The second press of a double click arrives as this message, not as WM_LBUTTONDOWN, so
    // onMouseDown is raised once for the pair.
    case WM_LBUTTONDBLCLK: {
      LRESULT r = ::DefSubclassProc(hwnd_, message, wParam, lParam);
      if (onDblClick) onDblClick();
      return r;
    }
    case WM_PASTE:
      return Paste(wParam, lParam);
    case WM_CONTEXTMENU:
      if (onContextMenu) {
        // The casts to short keep the sign, as a monitor left of the primary has negative
        // coordinates: a low word of 65,336 is x = -200.
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // Both coordinates are -1 when the menu was asked for from the keyboard; it then opens at
        // the control's top left corner.
        if (p.x == -1 && p.y == -1) {
          p = {0, 0};
          ::ClientToScreen(hwnd_, &p);
        }
        onContextMenu(p);
        return 0;
      }
      break;
  }
  return ::DefSubclassProc(hwnd_, message, wParam, lParam);
}

LRESULT TMemoEx::Paste(WPARAM wParam, LPARAM lParam) {
  // Goes straight to the control's own handling. Sending WM_PASTE again would come back here and
  // call onPaste without end.
  const auto standardPaste = [this, wParam, lParam] { return ::DefSubclassProc(hwnd_, WM_PASTE, wParam, lParam); };
  return onPaste ? onPaste(standardPaste) : standardPaste();
}

}  // namespace kelp
