// The editing area: the system's multi-line edit control or the program's own,
// subclassed, with the operations and events the main window needs.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/settings.h"
#include "platform/handles.h"

namespace kelp {

// Modifier keys and mouse buttons held while an event happened.
enum ShiftState : unsigned {
  kShift = 1,
  kAlt = 2,
  kCtrl = 4,
  kLeftButton = 8,
  kRightButton = 16,
  kMiddleButton = 32,
};
unsigned CurrentShiftState();

// What screen readers call the document area of the program's own control; the
// system's edit control is named by the system.
inline constexpr wchar_t kEditorAccessibleName[] = L"Text editor";

class TMemoEx {
 public:
  TMemoEx() = default;
  ~TMemoEx();
  TMemoEx(const TMemoEx&) = delete;
  TMemoEx& operator=(const TMemoEx&) = delete;

  void Create(HWND parent, int controlId, bool wordWrap);
  HWND Handle() const { return hwnd_; }

  // Events, raised on the user-interface thread.
  std::function<void(WORD& key, unsigned shift)> onKeyDown;
  std::function<void(WORD& key, unsigned shift)> onKeyUp;
  std::function<void(unsigned shift)> onMouseDown;
  std::function<void(unsigned shift)> onMouseUp;
  std::function<void()> onDblClick;
  std::function<void(POINT screen)> onContextMenu;
  // Lets the owner take a message first; true when it handled it.
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> onMessage;

  std::wstring Text() const;
  // The text as core takes it, copied once.
  std::u16string TextU16() const;
  // Lends the whole text to `read`: where the own control keeps it, without a
  // copy, or a copy from the system's control. `read` must not change the text.
  void ReadText(const std::function<void(std::u16string_view)>& read) const;
  void SetText(const std::wstring& text);  // one replacement; not modified afterwards
  // The same for a decoded file (CR LF breaks), whose storage the own control keeps.
  void SetText(std::u16string&& text);
  // A loaded text in the editor's form (CR LF breaks only) with its line starts.
  void SetText(std::u16string&& text, std::vector<std::size_t>&& lineStarts);
  int TextLength() const;
  bool Empty() const { return TextLength() == 0; }
  void Clear();

  int SelStart() const;
  int SelLength() const;
  std::wstring SelText() const;
  std::u16string SelTextU16() const;  // the selection only, never the whole text
  std::u16string TextRangeU16(int start, int length) const;
  void SetSel(int start, int length);
  void ReplaceSel(const std::wstring& text, bool canUndo = true);
  // The same from core's text, without a wide copy of it.
  void ReplaceSel(const std::u16string& text, bool canUndo = true);
  // Undoable; the own control keeps the text itself as the step's new text, not a copy.
  void ReplaceSel(std::u16string&& text);
  void SelectAll() { SetSel(0, TextLength()); }

  bool Modified() const;
  void SetModified(bool modified);

  int LineCount() const;
  int LineFromChar(int offset) const;
  int LineIndex(int line) const;
  int LineLength(int line) const;
  std::wstring Line(int line) const;

  bool WordWrap() const { return wordWrap_; }
  // The edit control cannot change its wrapping in place: it is created anew with the same text.
  void SetWordWrap(bool wrap);

  // The system's edit control, or the program's own for big documents (editor/text_view.h);
  // switching creates the control anew with the same text.
  bool UsesStandardControl() const { return standardControl_; }
  void UseStandardControl(bool standard);

  void SetFont(HFONT font);
  COLORREF Color() const { return color_; }
  void SetColor(COLORREF color);
  HBRUSH BackgroundBrush() const { return brush_.get(); }

  void SetHint(const std::wstring& hint);
  const std::wstring& Hint() const { return hint_; }

  // Every paste into the control, whatever starts it, runs through this when
  // set (the multiple clipboard); `standardPaste` inserts the clipboard's text.
  std::function<LRESULT(const std::function<LRESULT()>& standardPaste)> onPaste;

  void CutToClipboard() { ::SendMessageW(hwnd_, WM_CUT, 0, 0); }
  void CopyToClipboard() { ::SendMessageW(hwnd_, WM_COPY, 0, 0); }
  void PasteFromClipboard() { ::SendMessageW(hwnd_, WM_PASTE, 0, 0); }

 private:
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControl(DWORD extraStyle);
  // A new control of the chosen kind and wrapping in place of the old, with its text, selection and modified flag.
  void RecreateControl();
  LRESULT Paste(WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
  HWND parent_ = nullptr;
  HWND tooltip_ = nullptr;
  int controlId_ = 0;
  bool wordWrap_ = false;
  bool standardControl_ = kStandardEditControlByDefault;
  COLORREF color_ = RGB(0xF0, 0xF0, 0xF0);
  BrushHandle brush_;
  HFONT font_ = nullptr;  // the owner's
  std::wstring hint_;

};

}  // namespace kelp
