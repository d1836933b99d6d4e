// A visible top-level window of a test's own class, for the controls under test
// to live in; the test reads what they tell their parent through its procedure.
#pragma once

#include <windows.h>

#include "platform/handles.h"

namespace kelp::testing {

// userData goes to GWLP_USERDATA before any child can send a notification.
inline WindowHandle CreateTestParent(const wchar_t* className, WNDPROC procedure, SIZE size, void* userData) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = className;
  // A second registration of the same class fails harmlessly; the first one stands.
  ::RegisterClassExW(&windowClass);
  WindowHandle parent(::CreateWindowExW(0, className, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, size.cx, size.cy,
                                        nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr));
  ::SetWindowLongPtrW(parent.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(userData));
  return parent;
}

// Runs every message waiting for this thread's windows.
inline void Pump() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace kelp::testing
