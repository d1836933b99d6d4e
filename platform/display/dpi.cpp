/*
 * Answers with the window's own dpi where it can get one, otherwise with the screen's.
 */
#include "platform/display/dpi.h"

#include "platform/display/font.h"

namespace kelp {

int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  // Looked up on the first call only; a null result is kept too.
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (window && getDpiForWindow) {
    const UINT dpi = getDpiForWindow(window);
    // GetDpiForWindow gives 0 for an invalid window.
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenPixelsPerInch();
}

}  // namespace kelp
