// A window of the running program found by its title: the find, replace and
// input dialogs stay open beside a message, so "the" dialog is not enough.
#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e/kelp_driver.h"

namespace kelp::e2e {

inline HWND VisibleWindowTitled(DWORD processId, const std::wstring& title) {
  struct Search {
    DWORD processId;
    const std::wstring* title;
    HWND found = nullptr;
  } search{processId, &title};
  ::EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        wchar_t text[256] = {};
        ::GetWindowTextW(window, text, 256);
        if (owner != s->processId || !::IsWindowVisible(window) || *s->title != text) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline HWND WaitForWindowTitled(KelpDriver& kelp, const std::wstring& title) {
  HWND found = nullptr;
  kelp.WaitUntil([&] { return (found = VisibleWindowTitled(kelp.ProcessId(), title)) != nullptr; },
                 "a window titled " + std::string(title.begin(), title.end()));
  return found;
}

// The texts of a message, read and answered with OK.
inline std::wstring AnswerMessageTitled(KelpDriver& kelp, const std::wstring& title) {
  const HWND message = WaitForWindowTitled(kelp, title);
  if (!message) return {};
  const std::wstring texts = kelp.ReadDialog(message).Joined();
  kelp.PressDialogButton(message, IDOK);
  return texts;
}

inline std::wstring ControlText(HWND dialog, int id) {
  wchar_t text[512] = {};
  ::GetDlgItemTextW(dialog, id, text, 512);
  return text;
}

}  // namespace kelp::e2e
