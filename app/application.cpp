#include "app/application.h"

namespace kelp {

Application& Application::Instance() {
  static Application instance;
  return instance;
}

bool Application::Dispatch(MSG& msg) {
  if (filter_ && filter_(msg)) return true;
  bool translate = true;
  if (keyPreview_ && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) &&
      (msg.hwnd == previewWindow_ || ::IsChild(previewWindow_, msg.hwnd))) {
    // A preview may open a dialog whose loop comes back here: each key keeps its own answer.
    const bool outer = dropCharacters_;
    dropCharacters_ = false;
    keyPreview_(msg);
    translate = !dropCharacters_;
    dropCharacters_ = outer;
  }
  // A dialog that is not modal (find, replace) needs its keyboard handling:
  // Tab between its controls, Enter for its default button, Esc to close it.
  HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root && root != previewWindow_ && ::IsDialogMessageW(root, &msg)) return true;
  if (translate) ::TranslateMessage(&msg);
  ::DispatchMessageW(&msg);
  return true;
}

int Application::Run() {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  return static_cast<int>(msg.wParam);
}

void Application::ProcessMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave it for the main loop.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(msg);
  }
}

void Application::BeginBusy() {
  if (busy_++ == 0) ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

void Application::EndBusy() {
  if (--busy_ == 0) {
    POINT p;
    ::GetCursorPos(&p);
    ::SetCursorPos(p.x, p.y);  // asks the window under the mouse for its own cursor again
  }
}

std::wstring ErrorReportText(const std::wstring& message) {
  std::wstring text = message;
  if (!text.empty() && text.back() > L'.') text += L'.';
  return text;
}

void Application::ShowError(HWND owner, const std::wstring& message) {
  ::MessageBoxW(owner, ErrorReportText(message).c_str(), kApplicationTitle, MB_OK | MB_ICONERROR);
}

}  // namespace kelp
