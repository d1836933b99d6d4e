// The window procedure's routes: each message the view answers goes to a handler of its own.
#include "editor/text_view_window.h"

#include <imm.h>

#include <algorithm>

#include "editor/text_view.h"

namespace kelp {
namespace {

// A null pointer gives an empty view. Otherwise the length is found by scanning to the terminating
// zero, and the view still points at the sender's memory, so it is good only while the message is
// being handled.
std::u16string_view ViewOf(LPARAM text) {
  return text ? std::u16string_view(reinterpret_cast<const char16_t*>(text)) : std::u16string_view();
}

// The halves are read as signed 16-bit numbers because a captured mouse can be left of or above
// the view: a low word of 0xFFFB means -5, not 65531.
POINT PointOfMouse(LPARAM lParam) { return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

}  // namespace

using T = TextViewWindow;

// The table is searched from the top and the first match wins, so a second row for the same
// message would never be reached. Two messages may share a handler, as EM_UNDO and WM_UNDO do. A
// handler isn't told which message brought it, so those that fall back on the default procedure
// name their message themselves.
const TextViewWindow::MessageRoute TextViewWindow::kMessageRoutes[] = {
    {WM_CREATE, &T::OnCreate},
    {WM_SIZE, &T::OnSize},
    {WM_TIMER, &T::OnTimer},
    {WM_STYLECHANGED, &T::OnStyleChanged},
    {WM_ERASEBKGND, &T::OnEraseBackground},
    {WM_PAINT, &T::OnPaint},
    {WM_SETFONT, &T::OnSetFont},
    {WM_GETFONT, &T::OnGetFont},
    {WM_SETFOCUS, &T::OnSetFocus},
    {WM_KILLFOCUS, &T::OnKillFocus},
    {WM_GETOBJECT, &T::OnGetObject},
    {kTextViewSetAccessibleName, &T::OnSetAccessibleName},
    {WM_GETDLGCODE, &T::OnGetDialogCode},

    {WM_SETTEXT, &T::OnSetText},
    {kTextViewAdoptText, &T::OnAdoptText},
    {WM_GETTEXT, &T::OnGetText},
    {WM_GETTEXTLENGTH, &T::OnGetTextLength},
    {EM_GETSEL, &T::OnGetSel},
    {EM_SETSEL, &T::OnSetSel},
    {EM_REPLACESEL, &T::OnReplaceSel},
    {kTextViewReplaceSelTakingText, &T::OnReplaceSelTakingText},
    {EM_GETLINECOUNT, &T::OnGetLineCount},
    {EM_LINEFROMCHAR, &T::OnLineFromChar},
    {EM_LINEINDEX, &T::OnLineIndex},
    {EM_LINELENGTH, &T::OnLineLength},
    {EM_GETLINE, &T::OnGetLine},
    {EM_GETRECT, &T::OnGetRect},
    {EM_GETFIRSTVISIBLELINE, &T::OnGetFirstVisibleLine},
    {EM_SCROLLCARET, &T::OnScrollCaret},
    {EM_LINESCROLL, &T::OnLineScroll},
    {EM_SCROLL, &T::OnScroll},
    {EM_POSFROMCHAR, &T::OnPosFromChar},
    {EM_CHARFROMPOS, &T::OnCharFromPos},
    {EM_CANUNDO, &T::OnCanUndo},
    {kTextViewCanRedo, &T::OnCanRedo},
    {kTextViewScrollToLine, &T::OnScrollToLine},
    {EM_UNDO, &T::OnUndo},
    {WM_UNDO, &T::OnUndo},
    {kTextViewRedo, &T::OnRedo},
    {EM_EMPTYUNDOBUFFER, &T::OnEmptyUndoBuffer},
    {EM_GETMODIFY, &T::OnGetModify},
    {EM_SETMODIFY, &T::OnSetModify},
    {EM_SETLIMITTEXT, &T::OnSetLimitText},
    {EM_GETLIMITTEXT, &T::OnGetLimitText},

    {WM_COPY, &T::OnCopy},
    {WM_CUT, &T::OnCut},
    {WM_PASTE, &T::OnPaste},
    {WM_CLEAR, &T::OnClear},

    {WM_KEYDOWN, &T::OnKeyDown},
    {WM_CHAR, &T::OnChar},
    {WM_IME_CHAR, &T::OnChar},
    {WM_IME_STARTCOMPOSITION, &T::OnImeStartComposition},
    {WM_IME_COMPOSITION, &T::OnImeComposition},

    {WM_LBUTTONDOWN, &T::OnLeftButtonDown},
    {WM_MOUSEMOVE, &T::OnMouseMove},
    {WM_LBUTTONUP, &T::OnLeftButtonUp},
    {WM_CAPTURECHANGED, &T::OnCaptureChanged},
    {WM_LBUTTONDBLCLK, &T::OnLeftButtonDoubleClick},
    {WM_RBUTTONDOWN, &T::OnRightButtonDown},
    {WM_MOUSEWHEEL, &T::OnMouseWheel},
    {WM_VSCROLL, &T::OnVScroll},
    {WM_HSCROLL, &T::OnHScroll},
};

// Gives nullptr for a message with no row, which Message takes as the sign to use the default
// procedure.
TextViewWindow::MessageHandler TextViewWindow::HandlerOf(UINT message) {
  const auto route = std::find_if(std::begin(kMessageRoutes), std::end(kMessageRoutes),
                                  [message](const MessageRoute& r) { return r.message == message; });
  return route == std::end(kMessageRoutes) ? nullptr : route->handle;
}

LRESULT TextViewWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  const MessageHandler handle = HandlerOf(message);
  return handle ? (this->*handle)(wParam, lParam) : ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

// --- the window

LRESULT TextViewWindow::OnCreate(WPARAM, LPARAM) {
  UpdateScrollBars();
  return 0;
}

LRESULT TextViewWindow::OnSize(WPARAM, LPARAM lParam) {
  Resized({LOWORD(lParam), HIWORD(lParam)});
  return 0;
}

LRESULT TextViewWindow::OnTimer(WPARAM wParam, LPARAM lParam) {
  // Only the row counting timer is handled here; each of its ticks does one step of the count.
  if (wParam != kRowCountTimer) return ::DefWindowProcW(hwnd_, WM_TIMER, wParam, lParam);
  CountRowsStep();
  return 0;
}

LRESULT TextViewWindow::OnStyleChanged(WPARAM wParam, LPARAM lParam) {
  // The message also arrives for changes to the extended style, whose bits mean other things, so
  // those are passed over.
  if (wParam != static_cast<WPARAM>(GWL_STYLE)) return 0;
  // Words wrap exactly when ES_AUTOHSCROLL is absent from the new style.
  const bool wrap = (reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew & ES_AUTOHSCROLL) == 0;
  // A change to some other style bit leaves the wrapping as it was, and the costly work below is
  // skipped.
  if (wrap == wrap_) return 0;
  wrap_ = wrap;
  xOffset_ = 0;
  // A row number within a line means nothing once the wrapping differs, so the view goes back to
  // the first row of the same line. The sideways offset is reset for the same reason.
  top_ = {top_.line, 0};
  // Layouts made for the old wrapping have to go before the rows are recounted, and the caret can
  // be scrolled to and placed only after that.
  DropLayouts();
  RecountRows(true);
  ScrollToCaret();
  UpdateCaret();
  ::InvalidateRect(hwnd_, nullptr, FALSE);
  return 0;
}

// Nonzero tells the system that the background is dealt with, which avoids a flash before each
// paint. Paint therefore has to fill the background of the area it is given.
LRESULT TextViewWindow::OnEraseBackground(WPARAM, LPARAM) { return 1; }

LRESULT TextViewWindow::OnPaint(WPARAM, LPARAM) {
  PAINTSTRUCT paint;
  // BeginPaint also marks the area as valid; without it and its matching EndPaint, WM_PAINT would
  // keep coming.
  HDC dc = ::BeginPaint(hwnd_, &paint);
  Paint(dc, paint.rcPaint);
  ::EndPaint(hwnd_, &paint);
  return 0;
}

LRESULT TextViewWindow::OnSetFont(WPARAM wParam, LPARAM lParam) {
  // Just the handle is kept, and it is not deleted here when another font replaces it.
  font_ = reinterpret_cast<HFONT>(wParam);
  // Measuring comes first, since the row count, the scroll bars and the caret below depend on the
  // new font's sizes.
  MeasureFont();
  widest_ = 0;
  top_.row = 0;
  RecountRows(false);
  UpdateScrollBars();
  UpdateCaret();
  // A caret's height is fixed when it is created, so a new line height needs a new caret. It
  // starts hidden, hence the placing before the showing. Without the focus there is no caret to
  // replace; OnSetFocus will make one from the current height.
  if (focused_) {
    ::DestroyCaret();
    ::CreateCaret(hwnd_, nullptr, 1, lineHeight_);
    UpdateCaret();
    ::ShowCaret(hwnd_);
  }
  // The low word of lParam is the sender's request to redraw at once.
  if (LOWORD(lParam)) ::InvalidateRect(hwnd_, nullptr, FALSE);
  return 0;
}

LRESULT TextViewWindow::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(font_); }

// The caret is shared by the windows of a thread, so it exists here just while the view has the
// focus: created, placed and shown now, destroyed in OnKillFocus.
LRESULT TextViewWindow::OnSetFocus(WPARAM, LPARAM) {
  focused_ = true;
  ::CreateCaret(hwnd_, nullptr, 1, lineHeight_);
  UpdateCaret();
  ::ShowCaret(hwnd_);
  Notify(EN_SETFOCUS);
  return 0;
}

LRESULT TextViewWindow::OnKillFocus(WPARAM, LPARAM) {
  // Losing the focus also ends a drag, so later mouse moves no longer change the selection.
  focused_ = false;
  selecting_ = false;
  wordAnchor_.reset();
  ::DestroyCaret();
  Notify(EN_KILLFOCUS);
  return 0;
}

LRESULT TextViewWindow::OnGetObject(WPARAM wParam, LPARAM lParam) { return access_.GetObject(wParam, lParam); }

LRESULT TextViewWindow::OnSetAccessibleName(WPARAM, LPARAM lParam) {
  access_.SetName(reinterpret_cast<const wchar_t*>(lParam));
  return TRUE;
}

LRESULT TextViewWindow::OnGetDialogCode(WPARAM, LPARAM) {
  // Inside a dialog these codes bring the view the arrows, Tab, Enter and Escape instead of
  // letting the dialog act on them. DLGC_HASSETSEL says that it answers EM_SETSEL.
  return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_HASSETSEL;
}

// --- the text and the selection

LRESULT TextViewWindow::OnSetText(WPARAM, LPARAM lParam) {
  SetText(ViewOf(lParam));
  return TRUE;
}

LRESULT TextViewWindow::OnAdoptText(WPARAM, LPARAM lParam) {
  // lParam must point to a live string in this process, as it is dereferenced unchecked. It is
  // handed over as movable, so the sender can't count on its contents afterwards.
  AdoptText(std::move(*reinterpret_cast<std::u16string*>(lParam)));
  return TRUE;
}

LRESULT TextViewWindow::OnGetText(WPARAM wParam, LPARAM lParam) { return GetText(wParam, lParam); }

LRESULT TextViewWindow::OnGetTextLength(WPARAM, LPARAM) { return static_cast<LRESULT>(doc_.Length()); }

LRESULT TextViewWindow::OnGetSel(WPARAM wParam, LPARAM lParam) { return GetSel(wParam, lParam); }

LRESULT TextViewWindow::OnSetSel(WPARAM wParam, LPARAM lParam) {
  // Narrowing to int first makes -1 come out negative even when it was sent as 0xFFFFFFFF in a
  // 64-bit parameter.
  const auto start = static_cast<long long>(static_cast<int>(wParam));
  const auto end = static_cast<long long>(static_cast<int>(lParam));
  // A negative start drops the selection and leaves the caret where it is. A negative end means
  // the end of the text, so 0 and -1 select everything.
  if (start < 0) {
    SetSelection(doc_.Selection().caret, doc_.Selection().caret);
  } else {
    SetSelection(static_cast<std::size_t>(start), end < 0 ? doc_.Length() : static_cast<std::size_t>(end));
  }
  return 0;
}

LRESULT TextViewWindow::OnReplaceSel(WPARAM wParam, LPARAM lParam) {
  // A nonzero wParam asks for a replacement that can be undone.
  Edit(ViewOf(lParam), EditKind::Whole, wParam != 0);
  return 0;
}

LRESULT TextViewWindow::OnReplaceSelTakingText(WPARAM, LPARAM lParam) {
  auto* text = reinterpret_cast<std::u16string*>(lParam);
  // The string goes in twice, as the text to insert and by address as the string to take from. It
  // must not be null, and the sender should not rely on what it holds afterwards.
  EditRange(doc_.Selection().Start(), doc_.Selection().End(), *text, EditKind::Whole, true, text);
  return 0;
}

// --- lines; here they are display lines: rows while words wrap, as the edit control counts them

LRESULT TextViewWindow::OnGetLineCount(WPARAM, LPARAM) { return static_cast<LRESULT>(DisplayLineCount()); }

LRESULT TextViewWindow::OnLineFromChar(WPARAM wParam, LPARAM) {
  const auto at = static_cast<int>(wParam);
  // A negative position asks for the line where the selection starts, whereas OnLineIndex goes by
  // the caret.
  return static_cast<LRESULT>(DisplayLineOf(at < 0 ? doc_.Selection().Start() : static_cast<std::size_t>(at)));
}

LRESULT TextViewWindow::OnLineIndex(WPARAM wParam, LPARAM) {
  const auto line = static_cast<int>(wParam);
  const std::size_t wanted = line < 0 ? DisplayLineOf(doc_.Selection().caret) : static_cast<std::size_t>(line);
  if (wanted >= DisplayLineCount()) return -1;
  return static_cast<LRESULT>(DisplayLineUnits(wanted).first);
}

// wParam is a position in the text, not a line number; the answer is the length of the display
// line holding it.
LRESULT TextViewWindow::OnLineLength(WPARAM wParam, LPARAM) {
  const auto at = static_cast<int>(wParam);
  if (at < 0) {
    // The units on the selection's lines that are not selected.
    const std::size_t start = doc_.Selection().Start(), end = doc_.Selection().End();
    const std::size_t first = DisplayLineUnitsAt(start).first, last = DisplayLineUnitsAt(end).second;
    // With 5 to 12 selected, a first line starting at 3 and a last one ending at 20, this is 5 - 3
    // + 20 - 12 = 10. The min covers a selection ending past the line's last unit: with an end of
    // 21 the tail counts as 0 and doesn't wrap below zero.
    return static_cast<LRESULT>(start - first + last - std::min(last, end));
  }
  const auto [first, last] = DisplayLineUnitsAt(static_cast<std::size_t>(at));
  return static_cast<LRESULT>(last - first);
}

LRESULT TextViewWindow::OnGetLine(WPARAM wParam, LPARAM lParam) { return GetLine(wParam, lParam); }

LRESULT TextViewWindow::OnGetRect(WPARAM, LPARAM lParam) {
  if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect();
  return 0;
}

LRESULT TextViewWindow::OnGetFirstVisibleLine(WPARAM, LPARAM) { return static_cast<LRESULT>(TopDisplayLine()); }

LRESULT TextViewWindow::OnScrollCaret(WPARAM, LPARAM) {
  ScrollToCaret();
  // The caret was placed before the view moved to it: drawn again where it now shows.
  UpdateCaret();
  return TRUE;
}

LRESULT TextViewWindow::OnLineScroll(WPARAM wParam, LPARAM lParam) {
  // wParam counts characters of average width, and the cast lets it be negative: from offset 40
  // with a width of 8, -2 asks for 24.
  ScrollHorizontally(xOffset_ + static_cast<int>(wParam) * averageWidth_);
  ScrollRows(static_cast<int>(lParam));
  return TRUE;
}

LRESULT TextViewWindow::OnScroll(WPARAM wParam, LPARAM) {
  const std::size_t before = TopDisplayLine();
  VScroll(LOWORD(wParam));
  // The low word is the number of display lines moved. Scrolling up from 10 to 7 wraps the
  // unsigned difference, and its low 16 bits, 0xFFFD, read as -3.
  return MAKELRESULT(static_cast<WORD>(TopDisplayLine() - before), TRUE);
}

LRESULT TextViewWindow::OnPosFromChar(WPARAM wParam, LPARAM) {
  // Not even the end of the text has a place, as the edit control answers: readers follow the caret for that.
  if (wParam >= doc_.Length()) return -1;
  // There may be no point for a position, and the answer is then -1 as well.
  const auto point = PlaceOf(wParam);
  // Sign-extended from 32 bits, so a place left of or above the view reads as negative halves.
  return point ? static_cast<LRESULT>(static_cast<LONG>(MAKELONG(point->x, point->y))) : -1;
}

LRESULT TextViewWindow::OnCharFromPos(WPARAM, LPARAM lParam) {
  const std::size_t at = PositionAt({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
  // Each half keeps just the low 16 bits: position 70000 comes back as 4464.
  return MAKELRESULT(static_cast<WORD>(at), static_cast<WORD>(DisplayLineOf(at)));
}

LRESULT TextViewWindow::OnScrollToLine(WPARAM wParam, LPARAM) {
  ScrollToDisplayLine(static_cast<std::size_t>(wParam));
  return TRUE;
}

// --- undo and the modified flag

LRESULT TextViewWindow::OnCanUndo(WPARAM, LPARAM) { return doc_.CanUndo(); }

LRESULT TextViewWindow::OnCanRedo(WPARAM, LPARAM) { return doc_.CanRedo(); }

// Undo serves both directions, false for undo and true for redo. The answer is TRUE whether or not
// there was anything to undo.
LRESULT TextViewWindow::OnUndo(WPARAM, LPARAM) {
  Undo(false);
  return TRUE;
}

LRESULT TextViewWindow::OnRedo(WPARAM, LPARAM) {
  Undo(true);
  return TRUE;
}

LRESULT TextViewWindow::OnEmptyUndoBuffer(WPARAM, LPARAM) {
  doc_.ClearUndo();
  return 0;
}

LRESULT TextViewWindow::OnGetModify(WPARAM, LPARAM) { return modified_; }

LRESULT TextViewWindow::OnSetModify(WPARAM wParam, LPARAM) {
  modified_ = wParam != 0;
  return 0;
}

LRESULT TextViewWindow::OnSetLimitText(WPARAM wParam, LPARAM) {
  // Zero stands for the largest limit, not for an empty text. Text already present is not
  // shortened here.
  limit_ = wParam ? wParam : 0x7FFFFFFE;
  return 0;
}

LRESULT TextViewWindow::OnGetLimitText(WPARAM, LPARAM) { return static_cast<LRESULT>(limit_); }

// --- the clipboard

LRESULT TextViewWindow::OnCopy(WPARAM, LPARAM) {
  Copy();
  return 0;
}

LRESULT TextViewWindow::OnCut(WPARAM, LPARAM) {
  // The copy has to come first, because the edit replaces the selection with nothing.
  Copy();
  Edit(u"", EditKind::Whole);
  return 0;
}

LRESULT TextViewWindow::OnPaste(WPARAM, LPARAM) {
  Paste();
  return 0;
}

LRESULT TextViewWindow::OnClear(WPARAM, LPARAM) {
  Edit(u"", EditKind::Whole);
  return 0;
}

// --- keys and the input method

LRESULT TextViewWindow::OnKeyDown(WPARAM wParam, LPARAM lParam) {
  // Keys that KeyDown doesn't take still get the system's default handling.
  return KeyDown(wParam) ? 0 : ::DefWindowProcW(hwnd_, WM_KEYDOWN, wParam, lParam);
}

LRESULT TextViewWindow::OnChar(WPARAM wParam, LPARAM) {
  // One UTF-16 unit arrives at a time, so a character outside the basic plane comes as two calls,
  // one for each surrogate.
  Char(static_cast<wchar_t>(wParam));
  return 0;
}

LRESULT TextViewWindow::OnImeStartComposition(WPARAM wParam, LPARAM lParam) {
  // The default procedure opens the composition window, so its place is set beforehand.
  PlaceImeWindow();
  return ::DefWindowProcW(hwnd_, WM_IME_STARTCOMPOSITION, wParam, lParam);
}

LRESULT TextViewWindow::OnImeComposition(WPARAM wParam, LPARAM lParam) {
  // Finished text is taken here and kept from the default procedure, which would send it again as
  // WM_IME_CHAR messages and so insert it a second time through OnChar.
  if (lParam & GCS_RESULTSTR) {
    ImeResult();
    return 0;
  }
  PlaceImeWindow();
  return ::DefWindowProcW(hwnd_, WM_IME_COMPOSITION, wParam, lParam);
}

// --- the mouse and the scroll bars

LRESULT TextViewWindow::OnLeftButtonDown(WPARAM wParam, LPARAM lParam) {
  ::SetFocus(hwnd_);
  ::SetCapture(hwnd_);
  // Set after SetCapture, which can send WM_CAPTURECHANGED straight away; OnCaptureChanged would
  // clear a flag set earlier.
  selecting_ = true;
  wordAnchor_.reset();
  // With Shift held the selection is extended to the click, as in a drag; otherwise the caret just
  // moves there.
  MoveCaret(PositionAt(PointOfMouse(lParam)), (wParam & MK_SHIFT) != 0);
  return 0;
}

LRESULT TextViewWindow::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  // The button is checked as well as the flag, so a move with the button up never extends the
  // selection.
  if (selecting_ && (wParam & MK_LBUTTON)) {
    const std::size_t position = PositionAt(PointOfMouse(lParam));
    // An anchor word is present just when the drag began with a double click.
    if (wordAnchor_) ExtendByWords(position);
    else MoveCaret(position, true);
  }
  return 0;
}

LRESULT TextViewWindow::OnLeftButtonUp(WPARAM, LPARAM) {
  wordAnchor_.reset();
  if (selecting_) {
    // Cleared before the release, which sends WM_CAPTURECHANGED at once and re-enters this class
    // through OnCaptureChanged. The capture is released only when a drag was under way.
    selecting_ = false;
    ::ReleaseCapture();
  }
  return 0;
}

// When another window takes the capture, the button's release may never arrive here, so the drag
// ends now.
LRESULT TextViewWindow::OnCaptureChanged(WPARAM, LPARAM) {
  selecting_ = false;
  wordAnchor_.reset();
  return 0;
}

LRESULT TextViewWindow::OnLeftButtonDoubleClick(WPARAM, LPARAM lParam) {
  const auto word = WordAround(PositionAt(PointOfMouse(lParam)));
  SetSelection(word.first, word.second);
  // The button is still down: dragging from here goes by whole words.
  ::SetCapture(hwnd_);
  selecting_ = true;
  // The whole word is kept as the anchor, to give ExtendByWords a fixed word to extend from while
  // the mouse moves.
  wordAnchor_ = word;
  return 0;
}

LRESULT TextViewWindow::OnRightButtonDown(WPARAM, LPARAM) {
  ::SetFocus(hwnd_);
  return 0;
}

LRESULT TextViewWindow::OnMouseWheel(WPARAM wParam, LPARAM) {
  // The turn is signed, 120 for one notch and negative when the wheel is rolled towards the user.
  Wheel(GET_WHEEL_DELTA_WPARAM(wParam));
  return 0;
}

LRESULT TextViewWindow::OnVScroll(WPARAM wParam, LPARAM) {
  // The low word is the kind of scroll asked for. The thumb position in the high word has only 16
  // bits and is not passed on.
  VScroll(LOWORD(wParam));
  return 0;
}

LRESULT TextViewWindow::OnHScroll(WPARAM wParam, LPARAM) {
  HScroll(LOWORD(wParam));
  return 0;
}

}  // namespace kelp
