#include "editor/clipboard_watcher.h"

namespace kelp {
namespace {

constexpr wchar_t kClipboardWindowClass[] = L"KelpClipboardViewer";

void RegisterClipboardWindowClass(WNDPROC procedure) {
  static const ATOM registered = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClipboardWindowClass;
    return ::RegisterClassExW(&windowClass);
  }();
  (void)registered;
}

}  // namespace

ClipboardWatcher::~ClipboardWatcher() {
  // The owner leaves the chain first; a chain left with a dead link would stop
  // every viewer after this one, so an owner that forgot must not cost that.
  if (history_.Watching()) ::ChangeClipboardChain(window_.get(), nextInChain_);
  // Before the history it reports to goes.
  window_.reset();
}

void ClipboardWatcher::Create() {
  RegisterClipboardWindowClass(WindowProc);
  // Top-level and unowned, or the lock broadcast would not reach it.
  window_.reset(::CreateWindowExW(WS_EX_TOOLWINDOW, kClipboardWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, ::GetModuleHandleW(nullptr), this));
  clipboard_.SetOwner(window_.get());
}

void ClipboardWatcher::SetActiveClp(bool watching) {
  if (watching == history_.Watching()) return;
  const bool raise = history_.SetWatching(watching);
  if (watching) {
    nextInChain_ = ::SetClipboardViewer(window_.get());
  } else {
    ::ChangeClipboardChain(window_.get(), nextInChain_);
    nextInChain_ = nullptr;
  }
  Raise(raise);
}

void ClipboardWatcher::ClipbrdClearAll() { Raise(history_.ClearAll()); }

void ClipboardWatcher::Raise(bool changed) {
  if (changed && OnChangeClipBrd) OnChangeClipBrd();
}

void ClipboardWatcher::DropLockOfFailedWrite() {
  // A write that never reached the clipboard brings no change notification to
  // clear the lock, which would then swallow the user's next real copy.
  if (clipboard_.TakeWriteFailure() && history_.IgnoresNextChange()) Raise(history_.OnClipboardChanged());
}

LRESULT ClipboardWatcher::Paste(const std::function<LRESULT()>& standardPaste) {
  history_.BeforePaste();
  DropLockOfFailedWrite();
  const LRESULT result = standardPaste();
  Raise(history_.AfterPaste());
  DropLockOfFailedWrite();
  return result;
}

LRESULT CALLBACK ClipboardWatcher::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* watcher = reinterpret_cast<ClipboardWatcher*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!watcher || watcher->window_.get() != hwnd) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  return watcher->HandleMessage(message, wParam, lParam);
}

LRESULT ClipboardWatcher::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DRAWCLIPBOARD: return ClipboardChanged();
    case WM_CHANGECBCHAIN: return ChainChanged(wParam, lParam);
  }
  if (message != 0 && message == clipboard_.LockClipBrdMsg()) {
    history_.OnLockMessage(reinterpret_cast<HWND>(wParam) == window_.get());
    return 0;
  }
  return ::DefWindowProcW(window_.get(), message, wParam, lParam);
}

LRESULT ClipboardWatcher::ClipboardChanged() {
  Raise(history_.OnClipboardChanged());
  // Posted, so the next viewer hears of the change after this one is done with it.
  if (nextInChain_) ::PostMessageW(nextInChain_, WM_DRAWCLIPBOARD, 0, 0);
  return 0;
}

LRESULT ClipboardWatcher::ChainChanged(WPARAM leaving, LPARAM successor) {
  if (reinterpret_cast<HWND>(leaving) == nextInChain_) {
    nextInChain_ = reinterpret_cast<HWND>(successor);
  } else if (nextInChain_) {
    ::PostMessageW(nextInChain_, WM_CHANGECBCHAIN, leaving, successor);
  }
  return 0;
}

}  // namespace kelp
