// The editor's own text control, for documents the system's edit control is
// too slow for: the text lives in a TextEngine, only the visible lines are
// measured and drawn, and it answers the edit-control messages the program
// sends (EM_GETSEL, EM_REPLACESEL, EM_LINEINDEX, WM_GETTEXT and the rest),
// notifies its parent with EN_CHANGE and asks it for colours with
// WM_CTLCOLOREDIT, as the edit control does. Lines are display lines, as
// there: while words wrap, each row counts as a line of its own.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

inline constexpr wchar_t kTextViewClass[] = L"KelpTextView";

// Registers the window class in this process; later calls do nothing.
void RegisterTextViewClass();

// Redo, as the rich edit control numbers it; undo is EM_UNDO.
inline constexpr UINT kTextViewRedo = WM_USER + 84;
inline constexpr UINT kTextViewCanRedo = WM_USER + 85;
// Puts a display line (wParam) at the top at once, where EM_LINESCROLL walks
// there row by row.
inline constexpr UINT kTextViewScrollToLine = WM_USER + 86;
// Sent to the parent in WM_COMMAND, as EN_CHANGE is, when the rows of wrapped
// lines, counted in steps after a load, a resize or a new font, are all
// known: the line count and the caret's line are then final.
inline constexpr WORD kTextViewRowsCounted = 0x0F00;
// The name screen readers give the control (lParam: a NUL-terminated string,
// copied; null gives back the default). Its window text is the document.
inline constexpr UINT kTextViewSetAccessibleName = WM_USER + 87;
// WM_SETTEXT without the copy, for a loaded file within this process
// (lParam: a std::u16string*, emptied by the control; breaks mended as for WM_SETTEXT).
inline constexpr UINT kTextViewAdoptText = WM_USER + 95;
// EM_REPLACESEL, undoable, keeping the new text itself in the undo history
// rather than a copy (lParam: a std::u16string*, emptied when kept).
inline constexpr UINT kTextViewReplaceSelTakingText = WM_USER + 96;

// The same for a loaded text that holds only CR LF breaks, with its line
// starts found while it was decoded, so the text is not walked again. A call,
// not a message: both belong to this process and this thread.
void AdoptLoadedText(HWND view, std::u16string&& text, std::vector<std::size_t>&& lineStarts);

// A part of the text, copied once: WM_GETTEXT can only give all of it, which
// a selection's few characters should not cost in a big document.
std::u16string TextViewRange(HWND view, std::size_t start, std::size_t count);

// The whole text where the control keeps it, for a pass that reads it all
// (a search, a save): no copy. Valid until the text next changes.
std::u16string_view TextViewTextInPlace(HWND view);

}  // namespace kelp
