/*
 * Asks for one line of text in a modal dialog whose template is built in memory. ShowInputBox
 * writes the header and four controls into a byte buffer, then gives the system that buffer and a
 * struct pointing at the caller's strings. The dialog procedure keeps the struct's address in the
 * dialog's own data at WM_INITDIALOG and reads it back on OK, the one path that writes the
 * caller's value.
 */
#include "app/dialogs/input_box.h"

#include <cstdint>
#include <vector>

namespace kelp {
namespace {

constexpr int kPromptId = 100;
constexpr int kValueId = 101;

struct InputBoxState {
  const std::wstring* prompt;
  std::wstring* value;
};

// Builds a dialog template in memory, so the box needs no resource.
class TemplateWriter {
 public:
  // Pads with zero bytes to a multiple of `to`, counted from the buffer's start: 18 bytes become
  // 20 for 4.
  void Align(std::size_t to) {
    while (bytes_.size() % to) bytes_.push_back(0);
  }
  template <typename T>
  void Put(T v) {
    auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    bytes_.insert(bytes_.end(), p, p + sizeof v);
  }
  void PutString(const wchar_t* s) {
    do Put<WORD>(static_cast<WORD>(*s)); while (*s++);
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const wchar_t* text) {
    // An item must start on a DWORD boundary. After its fixed part, 0xFFFF announces a predefined
    // class atom instead of a class name, and the closing zero WORD means no creation data.
    Align(4);
    DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
    Put(item);
    Put<WORD>(0xFFFF);
    Put<WORD>(classAtom);
    PutString(text);
    Put<WORD>(0);
  }
  const DLGTEMPLATE* Get() {
    Align(4);
    return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data());
  }
  std::vector<std::uint8_t> bytes_;
};

INT_PTR OnInitDialog(HWND dialog, LPARAM lParam) {
  ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  const auto& state = *reinterpret_cast<const InputBoxState*>(lParam);
  ::SetDlgItemTextW(dialog, kPromptId, state.prompt->c_str());
  ::SetDlgItemTextW(dialog, kValueId, state.value->c_str());
  ::SendDlgItemMessageW(dialog, kValueId, EM_SETSEL, 0, -1);
  return TRUE;
}

INT_PTR OnOk(HWND dialog) {
  auto* state = reinterpret_cast<InputBoxState*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  HWND edit = ::GetDlgItem(dialog, kValueId);
  // The extra place is for the terminator: for "abc" the buffer holds 4, GetWindowTextW returns 3,
  // and the resize drops the zero.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  *state->value = text;
  ::EndDialog(dialog, IDOK);
  return TRUE;
}

INT_PTR OnCommand(HWND dialog, WORD id) {
  switch (id) {
    case IDOK: return OnOk(dialog);
    case IDCANCEL: ::EndDialog(dialog, IDCANCEL); return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK InputBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog, lParam);
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam));
  }
  return FALSE;
}

}  // namespace

bool ShowInputBox(HWND owner, const std::wstring& caption, const std::wstring& prompt, std::wstring& value) {
  TemplateWriter t;
  // The 4 is the count of controls and must match the Item calls below.
  DLGTEMPLATE header{DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 4, 0, 0, 180, 64};
  t.Put(header);
  t.Put<WORD>(0);  // no menu
  t.Put<WORD>(0);  // standard dialog class
  t.PutString(caption.c_str());
  // DS_SETFONT makes the system expect a point size and a face name here.
  t.Put<WORD>(8);
  t.PutString(L"MS Shell Dlg");
  t.Item(SS_LEFT, 7, 7, 166, 10, kPromptId, 0x0082, L"");
  t.Item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 20, 166, 12, kValueId, 0x0081, L"");
  t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 69, 42, 50, 14, IDOK, 0x0080, L"OK");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 123, 42, 50, 14, IDCANCEL, 0x0080, L"Cancel");
  InputBoxState state{&prompt, &value};
  return ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), t.Get(), owner, InputBoxProc,
                                   reinterpret_cast<LPARAM>(&state)) == IDOK;
}

}  // namespace kelp
