/*
 * Runs a form's window from creation to destruction, with a message loop of its own while it is
 * modal. WindowProc ties the window to its ModalForm during WM_NCCREATE and unties it at
 * WM_NCDESTROY, so window_ tells whether the form is open, and that ends the loop in ShowModal.
 * Messages go through Respond and Dispatch to the derived form first, then to the handlers here,
 * then to the system. The owner is disabled while the loop runs and must be enabled again before
 * the window is destroyed.
 */
#include "app/dialogs/modal_form.h"

#include "app/dialogs/user_dialogs.h"

namespace kelp {

void UserDialogs::ShowModal(HWND owner, ModalForm& form) { form.ShowModal(owner); }

void ModalForm::Create(HWND owner) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A window class can be registered only once per process under a name, so later forms of the
  // same class reuse it.
  if (!::GetClassInfoExW(instance, design_.className, &existing)) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = design_.className;
    ::RegisterClassExW(&wc);
  }
  background_.reset(::CreateSolidBrush(design_.color));
  const SIZE client = clientSizeScaled_ ? design_.clientSize
                                        : SIZE{Scale(design_.clientSize.cx), Scale(design_.clientSize.cy)};
  RECT frame{0, 0, client.cx, client.cy};
  ::AdjustWindowRectEx(&frame, design_.style, FALSE, design_.exStyle);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // Half of what the frame leaves free goes to each side: a 400 pixel frame on a 1920 pixel screen
  // starts at 760.
  const int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  ::CreateWindowExW(design_.exStyle, design_.className, design_.caption.c_str(), design_.style, left, top, width,
                    height, owner, nullptr, instance, this);
}

void ModalForm::Show() {
  if (!IsOpen()) return;
  FormShow();
  ::ShowWindow(Handle(), SW_SHOW);
  ::UpdateWindow(Handle());
}

void ModalForm::ShowModal(HWND owner) {
  if (!IsOpen()) Create(owner);
  // Still not open here means that the creation failed; without this return the owner would be
  // disabled for nothing.
  if (!IsOpen()) return;
  // An owner that is already disabled was disabled by someone else, so it is neither recorded nor
  // enabled again at the end.
  if (owner && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    disabledOwner_ = owner;
  }
  Show();
  ::SetForegroundWindow(Handle());
  MSG msg;
  while (IsOpen()) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    // 0 is WM_QUIT and -1 an error; both close the form, but only the first is posted again.
    if (got <= 0) {
      // The program is ending: the main loop must see the request too.
      if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
      Close();
      break;
    }
    if (msg.message == WM_KEYDOWN && (msg.hwnd == Handle() || ::IsChild(Handle(), msg.hwnd)) &&
        FormKeyDown(static_cast<WORD>(msg.wParam)))
      continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  ReleaseOwner();
}

void ModalForm::Close() {
  if (!IsOpen()) return;
  // The owner takes input again before this window goes, so that it, not
  // another program, becomes the active window.
  ReleaseOwner();
  window_.reset();
}

void ModalForm::ReleaseOwner() {
  if (!disabledOwner_) return;
  // Clearing the member first makes a second call do nothing: Close calls this, and so does the
  // end of ShowModal, for a window destroyed some other way.
  HWND owner = std::exchange(disabledOwner_, nullptr);
  ::EnableWindow(owner, TRUE);
  if (IsOpen() && ::GetActiveWindow() == Handle()) ::SetActiveWindow(owner);
}

Font ModalForm::MakeFont(const wchar_t* name, int designHeight, std::uint8_t style) const {
  Font font;
  font.SetName(name);
  font.SetHeight(Scale(designHeight));
  font.SetStyle(style);
  return font;
}

void ModalForm::SetColor(COLORREF color) {
  design_.color = color;
  background_.reset(::CreateSolidBrush(color));
  if (IsOpen()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT CALLBACK ModalForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<ModalForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    // Set this early so that Handle() already works when WM_CREATE runs FormCreate, before
    // CreateWindowExW has returned.
    form->window_.reset(window);
  }
  auto* form = reinterpret_cast<ModalForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return ::DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // The window is already being destroyed, so the handle is given up instead of destroyed once
    // more.
    form->window_.release();
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return form->Respond(message, wParam, lParam);
}

LRESULT ModalForm::Respond(UINT message, WPARAM wParam, LPARAM lParam) {
  if (std::optional<LRESULT> result = Dispatch(message, wParam, lParam)) return *result;
  return ::DefWindowProcW(Handle(), message, wParam, lParam);
}

// The form's own handling first, then each message to its handler; a handler
// that gives nothing leaves the message to the default handling.
std::optional<LRESULT> ModalForm::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // A derived form that answers WM_CREATE here keeps FormCreate from running.
  if (std::optional<LRESULT> handled = HandleMessage(message, wParam, lParam)) return handled;
  switch (message) {
    case WM_CREATE: FormCreate(); return 0;
    case WM_ERASEBKGND: return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE: return OnActivate(LOWORD(wParam));
    case WM_KEYDOWN: return OnKeyDown(static_cast<WORD>(wParam));
    case WM_CLOSE: Close(); return 0;
  }
  return std::nullopt;
}

std::optional<LRESULT> ModalForm::OnEraseBackground(HDC dc) {
  RECT client;
  ::GetClientRect(Handle(), &client);
  ::FillRect(dc, &client, background_.get());
  return 1;
}

std::optional<LRESULT> ModalForm::OnActivate(WORD state) {
  // The window itself takes the keys: without a focus they would come as system keys.
  if (state != WA_INACTIVE) ::SetFocus(Handle());
  return 0;
}

// Serves a form opened with Show alone, whose keys do not pass through ShowModal's loop.
std::optional<LRESULT> ModalForm::OnKeyDown(WORD key) {
  if (!FormKeyDown(key)) return std::nullopt;
  return 0;
}

}  // namespace kelp
