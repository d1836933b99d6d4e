#include "editor/text_view.h"

#include <imm.h>

#include <algorithm>
#include <memory>

#include "core/encoding/line_breaks.h"
#include "core/text/word_bounds.h"
#include "editor/text_view_window.h"
#include "platform/text/clipboard_session.h"

namespace kelp {
namespace {

bool Held(int key) { return ::GetKeyState(key) < 0; }

// Words are looked for in this much of the line around the caret, twice as much
// while the word runs on past it: a step over a word in a line of millions of
// units copies the word, not the line.
constexpr std::size_t kWordReach = 256;

// Text from outside with its line breaks made CR LF; a text that has only those is not copied.
std::u16string_view WithCrLfBreaks(std::u16string_view text, std::u16string& storage) {
  if (HasOnlyCrLfBreaks(text)) return text;
  storage = NormalizeLineBreaks(text);
  return storage;
}

LRESULT CALLBACK TextViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<TextViewWindow*>(::GetWindowLongPtrW(hwnd, 0));
  if (message == WM_NCCREATE) {
    view = new TextViewWindow(hwnd);
    ::SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(view));
  }
  if (!view) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, 0, 0);
    delete view;
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return view->Message(message, wParam, lParam);
}

}  // namespace

void RegisterTextViewClass() {
  static const ATOM registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = TextViewProc;
    windowClass.cbWndExtra = sizeof(TextViewWindow*);
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
    windowClass.lpszClassName = kTextViewClass;
    return ::RegisterClassExW(&windowClass);
  }();
  (void)registered;
}

TextViewWindow::TextViewWindow(HWND hwnd) : hwnd_(hwnd) {
  wrap_ = (::GetWindowLongPtrW(hwnd, GWL_STYLE) & ES_AUTOHSCROLL) == 0;
  MeasureFont();
}

LRESULT TextViewWindow::GetText(WPARAM size, LPARAM buffer) const {
  if (size == 0 || buffer == 0) return 0;
  const std::size_t count = std::min<std::size_t>(size - 1, doc_.Length());
  auto* out = reinterpret_cast<char16_t*>(buffer);
  doc_.CopyRange(0, count, out);
  out[count] = u'\0';
  return static_cast<LRESULT>(count);
}

LRESULT TextViewWindow::GetSel(WPARAM wParam, LPARAM lParam) const {
  const auto start = static_cast<DWORD>(doc_.Selection().Start());
  const auto end = static_cast<DWORD>(doc_.Selection().End());
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
  // Packed in 16-bit halves, as the edit control answers; the pointers carry the full values.
  return MAKELRESULT(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)), static_cast<WORD>(std::min<DWORD>(end, 0xFFFF)));
}

LRESULT TextViewWindow::GetLine(WPARAM line, LPARAM buffer) {
  if (line >= DisplayLineCount() || buffer == 0) return 0;
  auto* out = reinterpret_cast<char16_t*>(buffer);
  const std::size_t room = *reinterpret_cast<const WORD*>(buffer);
  const auto [start, end] = DisplayLineUnits(line);
  const std::size_t count = std::min(room, end - start);
  doc_.CopyRange(start, count, out);
  // Terminated where there is room, as the edit control does; readers that expect it read no further.
  if (count < room) out[count] = u'\0';
  return static_cast<LRESULT>(count);
}

void TextViewWindow::Resized(SIZE client) {
  const bool newWidth = client.cx != client_.cx;
  client_ = client;
  if (wrap_) DropLayouts();
  if (wrap_ && newWidth) {
    // Counted again, the first lines now and the rest on the timer; the parent hears when all are.
    countingLater_ = true;
    RecountRows(false);
    // The top line may now wrap into fewer rows.
    top_.row = std::min(top_.row, LayoutOf(top_.line).rows.size() - 1);
  }
  top_ = std::min(top_, LastTop());
  // Wider, a view scrolled right would show blank room the text can fill: the offset is clamped again.
  ScrollHorizontally(xOffset_);
}

void TextViewWindow::Wheel(int delta) {
  UINT lines = 3;
  ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const bool pages = lines == WHEEL_PAGESCROLL;
  const long long steps = wheel_.Add(delta, pages ? 1 : lines);
  if (steps != 0) ScrollRows(-steps * (pages ? VisibleRows() : 1));
}

void TextViewWindow::SetText(std::u16string_view text) {
  std::u16string mended;
  doc_.SetText(WithCrLfBreaks(text, mended));
  ShowNewText();
}

void TextViewWindow::AdoptText(std::u16string&& text) {
  // A loaded file comes in the editor's form; anything else is mended as SetText mends it.
  if (!HasOnlyCrLfBreaks(text)) return SetText(text);
  doc_.AdoptText(std::move(text));
  ShowNewText();
}

void TextViewWindow::AdoptText(std::u16string&& text, std::vector<std::size_t>&& lineStarts) {
  doc_.AdoptText(std::move(text), std::move(lineStarts));
  ShowNewText();
}

void AdoptLoadedText(HWND view, std::u16string&& text, std::vector<std::size_t>&& lineStarts) {
  if (auto* window = reinterpret_cast<TextViewWindow*>(::GetWindowLongPtrW(view, 0)))
    window->AdoptText(std::move(text), std::move(lineStarts));
}

std::u16string TextViewRange(HWND view, std::size_t start, std::size_t count) {
  const auto* window = reinterpret_cast<const TextViewWindow*>(::GetWindowLongPtrW(view, 0));
  if (!window) return {};
  const std::size_t length = window->doc_.Length();
  start = std::min(start, length);
  return window->doc_.Range(start, start + std::min(count, length - start));
}

std::u16string_view TextViewTextInPlace(HWND view) {
  auto* window = reinterpret_cast<TextViewWindow*>(::GetWindowLongPtrW(view, 0));
  return window ? window->doc_.TextInPlace() : std::u16string_view{};
}

void TextViewWindow::ShowNewText() {
  modified_ = false;
  caretAfterWrap_ = false;
  top_ = {};
  xOffset_ = 0;
  widest_ = 0;
  desiredX_ = -1;
  DropLayouts();
  // The owner refreshes what it shows after a load: only a count that outlasts this step is reported.
  countingLater_ = false;
  RecountRows(true);
  UpdateScrollBars();
  UpdateCaret();
  // No EN_CHANGE: a multi-line edit control sends none for WM_SETTEXT, and its owner relies on that.
  ::InvalidateRect(hwnd_, nullptr, FALSE);
  access_.TextChanged();
}

void TextViewWindow::Edit(std::u16string_view text, EditKind kind, bool canUndo) {
  EditRange(doc_.Selection().Start(), doc_.Selection().End(), text, kind, canUndo);
}

void TextViewWindow::EditRange(std::size_t start, std::size_t end, std::u16string_view text, EditKind kind,
                               bool canUndo, std::u16string* taken) {
  std::u16string mended;
  text = WithCrLfBreaks(text, mended);
  start = OutsideBreak(start);
  end = OutsideBreak(end);
  const std::size_t kept = doc_.Length() - (end - start);
  if (kept + text.size() > limit_) {
    text = text.substr(0, limit_ > kept ? limit_ - kept : 0);
    // A break goes in whole or not at all.
    if (!text.empty() && text.back() == u'\r') text.remove_suffix(1);
    Notify(EN_MAXTEXT);
  }
  // Nothing to remove and nothing to put in changes nothing, and marks nothing changed.
  if (text.empty() && start == end) return;
  const std::size_t lines = doc_.LineCount();
  const std::size_t removed = end - start;
  const std::size_t line = doc_.LineFromPosition(start);
  const std::size_t version = doc_.Version();
  // An edit that cannot be undone leaves nothing earlier to undo either: those steps no longer fit the text.
  // A text that was neither mended nor cut short is kept as it came.
  const bool keepTaken =
      taken && kind == EditKind::Whole && text.data() == taken->data() && text.size() == taken->size();
  if (!canUndo)
    doc_.ReplaceForgettingHistory(start, end, text);
  else if (keepTaken)
    text = doc_.ReplaceTakingText(start, end, std::move(*taken));
  else
    doc_.Replace(start, end, text, kind);
  const bool oneLine = lines == doc_.LineCount() && doc_.LineFromPosition(doc_.Selection().caret) == line;
  if (oneLine) PatchLayout(version, line, start - doc_.LineStart(line), removed, text);
  TextLinesChanged();
  Changed(oneLine ? std::optional(line) : std::nullopt);
}

std::size_t TextViewWindow::OutsideBreak(std::size_t position) const {
  const bool inside =
      position > 0 && position < doc_.Length() && doc_.At(position - 1) == u'\r' && doc_.At(position) == u'\n';
  return inside ? position - 1 : position;
}

void TextViewWindow::Changed(std::optional<std::size_t> onlyLine) {
  modified_ = true;
  desiredX_ = -1;
  caretAfterWrap_ = false;
  if (!ScrollToCaret()) {
    if (onlyLine) InvalidateLine(*onlyLine);
    else ::InvalidateRect(hwnd_, nullptr, FALSE);
  }
  rewrapped_.reset();
  UpdateCaret();
  Notify(EN_UPDATE);
  Notify(EN_CHANGE);
  access_.TextChanged();
}

void TextViewWindow::Notify(WORD code) {
  const HWND parent = ::GetParent(hwnd_);
  if (!parent) return;
  const auto id = static_cast<WORD>(::GetDlgCtrlID(hwnd_));
  ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(hwnd_));
}

void TextViewWindow::SetSelection(std::size_t anchor, std::size_t caret) {
  doc_.Select(anchor, caret);
  desiredX_ = -1;
  caretAfterWrap_ = false;
  SelectionChanged();
}

void TextViewWindow::MoveCaret(std::size_t position, bool extend, bool keepColumn) {
  doc_.Select(extend ? doc_.Selection().anchor : position, position);
  if (!keepColumn) desiredX_ = -1;
  caretAfterWrap_ = false;
  ScrollToCaret();
  SelectionChanged();
}

std::pair<std::size_t, std::size_t> TextViewWindow::WordAround(std::size_t position) {
  const std::size_t line = doc_.LineFromPosition(position);
  const std::size_t start = doc_.LineStart(line), end = doc_.LineEnd(line);
  for (std::size_t reach = kWordReach;; reach *= 2) {
    const std::size_t first = position - std::min(position - start, reach), last = std::min(end, position + reach);
    const auto [from, to] = WordAt(doc_.Range(first, last), position - first);
    if ((from > 0 || first == start) && (first + to < last || last == end)) return {first + from, first + to};
  }
}

void TextViewWindow::ExtendByWords(std::size_t position) {
  const auto [first, last] = *wordAnchor_;
  // The double-clicked word stays selected whichever way the pointer goes.
  std::size_t anchor = first, caret = last;
  if (position < first) {
    anchor = last;
    caret = WordAround(position).first;
  } else if (position > last) {
    caret = WordAround(position).second;
  }
  doc_.Select(anchor, anchor);
  MoveCaret(caret, true);
}

void TextViewWindow::SelectionChanged() {
  UpdateCaret();
  ::InvalidateRect(hwnd_, nullptr, FALSE);
  access_.SelectionChanged();
}

void TextViewWindow::UpdateCaret() {
  if (!focused_) return;
  const auto point = CaretPoint();
  ::SetCaretPos(point ? point->x : -1000, point ? point->y : -1000);
}

bool TextViewWindow::CaretAfterWrap() {
  if (!caretAfterWrap_ || !wrap_) return false;
  // Only while the caret still stands where a row of its line starts: a new width may have moved the rows.
  const std::size_t caret = doc_.Selection().caret;
  const RowRef row = RowOfPosition(caret);
  return row.row > 0 && caret - doc_.LineStart(row.line) == LayoutOf(row.line).rows[row.row];
}

TextViewWindow::RowRef TextViewWindow::CaretRow() {
  const RowRef row = RowOfPosition(doc_.Selection().caret);
  return CaretAfterWrap() ? RowRef{row.line, row.row - 1} : row;
}

std::optional<POINT> TextViewWindow::CaretPoint() {
  const std::size_t caret = doc_.Selection().caret;
  if (!CaretAfterWrap()) return PointOf(caret);
  // Where the last unit of the row above ends.
  const std::size_t last = PreviousUnit(caret);
  auto point = PointOf(last);
  if (!point) return point;
  const std::size_t line = doc_.LineFromPosition(caret);
  const Layout& layout = LayoutOf(line);
  const std::size_t start = doc_.LineStart(line);
  point->x += static_cast<LONG>(layout.Edge(caret - start) - layout.Edge(last - start));
  return point;
}

std::size_t TextViewWindow::RowEdge(bool end) {
  const RowRef row = CaretRow();
  const Layout& layout = LayoutOf(row.line);
  const std::size_t start = doc_.LineStart(row.line), first = layout.rows[row.row];
  if (!end) return start + first;
  const std::size_t last = RowEnd(layout, row.row);
  if (row.row + 1 == layout.rows.size() || last == first) return start + last;
  // A row that wraps at a blank ends before it; one that wraps inside a word, after its last unit.
  const char16_t unit = doc_.At(start + last - 1);
  return start + (unit == u' ' || unit == u'\t' ? last - 1 : last);
}

std::size_t TextViewWindow::NextUnit(std::size_t position) const {
  if (position >= doc_.Length()) return doc_.Length();
  const char16_t unit = doc_.At(position);
  if (position + 1 < doc_.Length()) {
    const char16_t after = doc_.At(position + 1);
    if ((unit == u'\r' && after == u'\n') || (unit >= 0xD800 && unit < 0xDC00 && after >= 0xDC00 && after < 0xE000))
      return position + 2;
  }
  return position + 1;
}

std::size_t TextViewWindow::PreviousUnit(std::size_t position) const {
  if (position == 0) return 0;
  const char16_t unit = doc_.At(position - 1);
  if (position >= 2) {
    const char16_t before = doc_.At(position - 2);
    if ((before == u'\r' && unit == u'\n') || (before >= 0xD800 && before < 0xDC00 && unit >= 0xDC00 && unit < 0xE000))
      return position - 2;
  }
  return position - 1;
}

std::size_t TextViewWindow::WordStep(std::size_t position, bool forward) {
  const std::size_t line = doc_.LineFromPosition(position);
  const std::size_t start = doc_.LineStart(line), end = doc_.LineEnd(line);
  // At a line's edge the step crosses the break, as a caret does.
  if (forward && position >= end) return NextUnit(position);
  if (!forward && position <= start) return PreviousUnit(position);
  for (std::size_t reach = kWordReach;; reach *= 2) {
    if (forward) {
      const std::size_t last = std::min(end, position + reach);
      const std::size_t next = position + NextWordStart(doc_.Range(position, last), 0);
      if (next < last || last == end) return next;
    } else {
      // From inside a line's break the step starts at the line's end.
      const std::size_t from = std::min(position, end);
      const std::size_t first = from - std::min(from - start, reach);
      const std::size_t previous = first + PreviousWordStart(doc_.Range(first, from), from - first);
      if (previous > first || first == start) return previous;
    }
  }
}

std::size_t TextViewWindow::VerticalStep(std::size_t position, long long rows) {
  RowRef row = position == doc_.Selection().caret ? CaretRow() : RowOfPosition(position);
  if (desiredX_ < 0) {
    const Layout& layout = LayoutOf(row.line);
    desiredX_ = XInRow(layout, row.row, ColumnOf(layout, row.line, position));
  }
  for (; rows > 0; --rows) {
    const auto next = NextRow(row);
    if (!next) return doc_.Length();
    row = *next;
  }
  for (; rows < 0; ++rows) {
    const auto previous = PreviousRow(row);
    if (!previous) return 0;
    row = *previous;
  }
  return PositionInRow(row, desiredX_);
}

bool TextViewWindow::KeyDown(WPARAM key) {
  const bool shift = Held(VK_SHIFT), control = Held(VK_CONTROL);
  const TextSelection selection = doc_.Selection();
  const std::size_t caret = selection.caret;
  switch (key) {
    case VK_LEFT:
      if (!shift && !control && selection.anchor != caret) MoveCaret(selection.Start(), false);
      else MoveCaret(control ? WordStep(caret, false) : PreviousUnit(caret), shift);
      return true;
    case VK_RIGHT:
      if (!shift && !control && selection.anchor != caret) MoveCaret(selection.End(), false);
      else MoveCaret(control ? WordStep(caret, true) : NextUnit(caret), shift);
      return true;
    case VK_UP:
    case VK_DOWN:
      // Ctrl with an arrow scrolls the view, which the owner does with WM_VSCROLL
      // before the key arrives here; the caret stays.
      if (control) return true;
      MoveCaret(VerticalStep(caret, key == VK_UP ? -1 : 1), shift, true);
      return true;
    case VK_PRIOR:
    case VK_NEXT: {
      const long long rows = key == VK_PRIOR ? -VisibleRows() : VisibleRows();
      const std::size_t target = VerticalStep(caret, rows);
      ScrollRows(rows);
      MoveCaret(target, shift, true);
      return true;
    }
    case VK_HOME:
    case VK_END:
      if (control) {
        MoveCaret(key == VK_HOME ? 0 : doc_.Length(), shift);
        return true;
      }
      MoveCaret(RowEdge(key == VK_END), shift);
      // End that stops after a row wrapped inside a word shows the caret there, not at the next row's start.
      caretAfterWrap_ = key == VK_END;
      UpdateCaret();
      return true;
    case VK_DELETE:
      DeleteKey(shift, control);
      return true;
    case VK_INSERT:
      if (control) ::SendMessageW(hwnd_, WM_COPY, 0, 0);
      if (shift && !control) ::SendMessageW(hwnd_, WM_PASTE, 0, 0);
      return true;
    default:
      break;
  }
  if (!control || Held(VK_MENU)) return false;
  switch (key) {
    case 'C': ::SendMessageW(hwnd_, WM_COPY, 0, 0); return true;
    case 'X': ::SendMessageW(hwnd_, WM_CUT, 0, 0); return true;
    case 'V': ::SendMessageW(hwnd_, WM_PASTE, 0, 0); return true;
    case 'Z': Undo(shift); return true;
    default: return false;
  }
}

void TextViewWindow::DeleteKey(bool shift, bool control) {
  const TextSelection selection = doc_.Selection();
  if (selection.anchor != selection.caret) {
    // Shift+Delete cuts a selection; Delete and Ctrl+Delete clear it.
    if (shift) ::SendMessageW(hwnd_, WM_CUT, 0, 0);
    else Edit(u"", EditKind::Whole);
    return;
  }
  if (shift && control) return;
  const std::size_t caret = OutsideBreak(selection.caret);
  // Ctrl takes the rest of the word and the blanks after it, up to where Ctrl+Right stops.
  if (control) EditRange(caret, WordStep(caret, true), u"", EditKind::Whole);
  else EditRange(caret, NextUnit(caret), u"", EditKind::Delete);
}

void TextViewWindow::Char(wchar_t unit) {
  switch (unit) {
    case L'\b': {
      const TextSelection selection = doc_.Selection();
      if (selection.anchor != selection.caret) {
        Edit(u"", EditKind::Whole);
        return;
      }
      const std::size_t caret = OutsideBreak(selection.caret);
      if (caret > 0) EditRange(PreviousUnit(caret), caret, u"", EditKind::Backspace);
      return;
    }
    case L'\r':
    case L'\n':
      Edit(u"\r\n", EditKind::Typing);
      return;
    case L'\t':
      Edit(u"\t", EditKind::Typing);
      return;
    default:
      // Control characters come from Ctrl with a letter, handled as keys.
      if (unit < 0x20 || unit == 0x7F) return;
      const char16_t typed = static_cast<char16_t>(unit);
      Edit(std::u16string_view(&typed, 1), EditKind::Typing);
      return;
  }
}

void TextViewWindow::Copy() {
  const TextSelection selection = doc_.Selection();
  if (selection.anchor == selection.caret) return;
  ClipboardSession clipboard(hwnd_);
  if (clipboard.IsOpen()) clipboard.PutText(doc_.Range(selection.Start(), selection.End()));
}

void TextViewWindow::Paste() {
  std::optional<std::u16string> text;
  {
    ClipboardSession clipboard(hwnd_);
    if (clipboard.IsOpen()) text = clipboard.Text();
  }
  if (text) Edit(*text, EditKind::Whole);
}

void TextViewWindow::Undo(bool redo) {
  if (!(redo ? doc_.Redo() : doc_.Undo())) return;
  TextLinesChanged();
  Changed();
}

void TextViewWindow::ImeResult() {
  const HIMC context = ::ImmGetContext(hwnd_);
  if (!context) return;
  const LONG bytes = ::ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
  std::u16string text(bytes > 0 ? static_cast<std::size_t>(bytes) / sizeof(char16_t) : 0, u'\0');
  if (!text.empty()) ::ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
  ::ImmReleaseContext(hwnd_, context);
  if (!text.empty()) Edit(text, EditKind::Whole);
}

void TextViewWindow::PlaceImeWindow() {
  const HIMC context = ::ImmGetContext(hwnd_);
  if (!context) return;
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  const auto point = CaretPoint();
  form.ptCurrentPos = point.value_or(POINT{0, 0});
  ::ImmSetCompositionWindow(context, &form);
  ::ImmReleaseContext(hwnd_, context);
}

}  // namespace kelp
