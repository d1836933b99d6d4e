// The editor's own text control, for documents the system's edit control is
// too slow for: the text lives in a TextEngine, only the visible lines are
// measured and drawn, and it answers the edit-control messages the program
// sends (EM_GETSEL, EM_REPLACESEL, EM_LINEINDEX, WM_GETTEXT and the rest),
// notifies its parent with EN_CHANGE and asks it for colours with
// WM_CTLCOLOREDIT, as the edit control does. Lines are the text's own lines
// between CR LF breaks, also while words wrap.
#pragma once

#include <windows.h>

namespace kelp {

inline constexpr wchar_t kTextViewClass[] = L"KelpTextView";

// Registers the window class in this process; later calls do nothing.
void RegisterTextViewClass();

// Redo, as the rich edit control numbers it; undo is EM_UNDO.
inline constexpr UINT kTextViewRedo = WM_USER + 84;
inline constexpr UINT kTextViewCanRedo = WM_USER + 85;
// Puts the start of a text line (wParam) at the top. EM_LINESCROLL counts
// display rows, which differ from text lines while wrapping.
inline constexpr UINT kTextViewScrollToLine = WM_USER + 86;
// The name screen readers give the control (lParam: a NUL-terminated string,
// copied; null gives back the default). Its window text is the document.
inline constexpr UINT kTextViewSetAccessibleName = WM_USER + 87;

}  // namespace kelp
