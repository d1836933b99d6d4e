/*
 * Builds the main window and routes its messages. Create makes the window, ties this object to it
 * and then makes the controls, so Show has to come after it. From then on a message passes through
 * WindowProc and HandleMessage to Dispatch, whose handlers return an optional: a value answers the
 * message, an empty one sends it on to DefWindowProcW. The handlers share hwnd_, which is null
 * before Create and again after OnDestroy.
 */
#include "app/main_window/main_form.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <optional>
#include <stdexcept>

#include "app/application.h"
#include "app/main_window/control_ids.h"
#include "editor/text_view.h"
#include "platform/display/dpi.h"
#include "resources/picture_ids.h"

namespace kelp {
namespace {

constexpr COLORREF kWindowColor = RGB(0xDE, 0xE4, 0xE4);  // 0xE4E4DE

// The static registers the class at the first call and keeps the atom, since registering the same
// name twice fails.
ATOM RegisterMainFormClass() {
  static ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    // Messages sent while CreateWindowExW runs get the default handling; Create puts WindowProc in
    // once the window can find its form.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconW(wc.hInstance, MAKEINTRESOURCEW(IDI_KELP));
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kMainFormClass;
    return ::RegisterClassExW(&wc);
  }();
  return atom;
}

// A message whose handler gives no answer of its own: it is handled, with `result`.
template <typename Handler>
std::optional<LRESULT> Answered(LRESULT result, Handler&& handle) {
  handle();
  return result;
}

}  // namespace

// The services are built before the window exists; their lambdas read hwnd_ and the shown states
// when called, so they see what Create sets later.
MainForm::MainForm(UserDialogs& dialogs, std::vector<std::wstring> arguments)
    : dialogs_(dialogs),
      arguments_(std::move(arguments)),
      services_{dialogs_, memo_, [this] { return hwnd_; },
                [this](Command command) -> const CommandState& { return Shown(command); },
                [this] { UpdateCursorInfo(); }, [this] { UpdateTextInfo(); }} {}

// DestroyWindow sends WM_DESTROY before it returns, so FormDestroy still finds the members alive.
// After an ordinary close hwnd_ is null and nothing is destroyed twice.
MainForm::~MainForm() {
  if (hwnd_) ::DestroyWindow(hwnd_);
}

void MainForm::Create() {
  RegisterMainFormClass();
  backgroundBrush_.reset(::CreateSolidBrush(kWindowColor));
  // Design size: a client area of 492 x 366, on the screen the window opens on.
  dpi_ = WindowDpi(nullptr);
  RECT r{0, 0, Scale(492), Scale(366)};
  ::AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
  // AdjustWindowRectEx moves left and top below zero for the frame, so the outer size is the
  // difference of the edges.
  hwnd_ = ::CreateWindowExW(0, kMainFormClass, L"Kelp", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                            CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                            ::GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw std::runtime_error("The main window cannot be created");
  ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainForm::WindowProc));
  // Asked again because the window may have opened on another screen; the controls made next take
  // this scale.
  dpi_ = WindowDpi(hwnd_);
  CreateControls();
  FormCreate();
}

void MainForm::Show(int showCommand) {
  ::ShowWindow(hwnd_, showCommand);
  FormShow();
  ::UpdateWindow(hwnd_);
}

// Realign ends the method because it arranges the bars and moves the editor, which must exist by
// then.
void MainForm::CreateControls() {
  statusBar_.Create(hwnd_, kStatusBarId, kWindowColor, dpi_);

  memo_.Create(hwnd_, kMemoId, false);
  memo_.SetColor(RGB(0xF0, 0xF0, 0xF0));
  clipboard_.Create();
  // The watcher receives the editor's own paste as a callable, and what it returns is the paste's
  // answer.
  memo_.onPaste = [this](const std::function<LRESULT()>& standardPaste) { return clipboard_.Paste(standardPaste); };
  BuildToolBars();
  BuildMenus();
  Realign();
}

void MainForm::Realign() {
  // A minimized window has no room to lay out; it is laid out again when restored.
  if (!hwnd_ || ::IsIconic(hwnd_)) return;
  RECT client;
  ::GetClientRect(hwnd_, &client);
  // The status bar takes its height first: with a client height of 366 and a bar of 20, the tool
  // bars and the editor share the upper 346.
  int bottom = client.bottom - statusBar_.Arrange();
  const RECT editor = toolBars_.Arrange(client.right, bottom);
  ::MoveWindow(memo_.Handle(), editor.left, editor.top, editor.right - editor.left, editor.bottom - editor.top, TRUE);
}

LRESULT CALLBACK MainForm::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<MainForm*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  // An exception must not travel out through the system code that called this procedure, so it
  // ends here as a message box.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (const std::exception& error) {
    // A command that fails ends; the program goes on.
    std::string what = error.what();
    self->dialogs_.Error(hwnd, std::wstring(what.begin(), what.end()));
    return 0;
  }
}

LRESULT MainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Tests whether there is an answer, not its value: a 0 is returned and skips the default
  // handling.
  if (std::optional<LRESULT> result = Dispatch(message, wParam, lParam)) return *result;
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

// Each message to its handler; a handler that gives nothing leaves the message to the default handling.
std::optional<LRESULT> MainForm::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == FindDialog::Message()) return Answered(0, [&] { search_.FindDialogNotify(lParam); });
  switch (message) {
    case WM_SIZE: return Answered(0, [this] { Realign(); });
    case WM_ERASEBKGND: return OnEraseBackground(reinterpret_cast<HDC>(wParam));
    case WM_GETMINMAXINFO: return OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
    case WM_DPICHANGED:
      return Answered(0, [&] { FormDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); });
    case WM_SETCURSOR: return OnSetCursor();
    case WM_CTLCOLOREDIT: return OnEditorColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_COMMAND: return OnCommand(wParam, reinterpret_cast<HWND>(lParam));
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
    case WM_DRAWITEM: return OnDrawItem(wParam, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_ACTIVATE: return OnActivate(LOWORD(wParam));
    case WM_SETFOCUS: return Answered(0, [this] { ::SetFocus(memo_.Handle()); });
    // The system uses the low four bits itself: 0xF032 has to become 0xF030 to compare equal to
    // SC_MAXIMIZE.
    case WM_SYSCOMMAND: return OnSysCommand(wParam & 0xFFF0);
    case WM_NCLBUTTONDBLCLK: return OnNonClientDoubleClick(wParam);
    case WM_DROPFILES: return Answered(0, [&] { document_.FormDropFiles(reinterpret_cast<HDROP>(wParam)); });
    case WM_DEFERREDSTART: return Answered(0, [&] { DeferredStart(wParam == 1, lParam == 1); });
    case WM_REALIGN: return Answered(0, [this] { Realign(); });
    case WM_TIMER: return OnTimer(wParam);
    case WM_CLOSE: return OnClose();
    case WM_DESTROY: return OnDestroy();
  }
  return std::nullopt;
}

std::optional<LRESULT> MainForm::OnEraseBackground(HDC dc) {
  RECT r;
  ::GetClientRect(hwnd_, &r);
  ::FillRect(dc, &r, backgroundBrush_.get());
  // Nonzero tells the system that the background is already erased.
  return 1;
}

std::optional<LRESULT> MainForm::OnGetMinMaxInfo(MINMAXINFO& info) {
  info.ptMinTrackSize = {Scale(300), Scale(220)};
  return 0;
}

std::optional<LRESULT> MainForm::OnSetCursor() {
  // When idle, the default handling picks the cursor; TRUE while busy keeps it from putting the
  // arrow back.
  if (!Application::Instance().Busy()) return std::nullopt;
  ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  return TRUE;
}

std::optional<LRESULT> MainForm::OnEditorColors(HDC dc, HWND control) {
  // Other edit controls keep the system's colors. The returned brush stays the editor's and fills
  // the area behind its text.
  if (control != memo_.Handle()) return std::nullopt;
  ::SetBkColor(dc, memo_.Color());
  ::SetTextColor(dc, view_.EditorFont().Color());
  return reinterpret_cast<LRESULT>(memo_.BackgroundBrush());
}

std::optional<LRESULT> MainForm::OnCommand(WPARAM wParam, HWND control) {
  if (control == memo_.Handle()) {
    if (HIWORD(wParam) == EN_CHANGE) OnMemoChange();
    // Wrapped rows of a long document are counted after the command that asked for them.
    if (HIWORD(wParam) == kTextViewRowsCounted) {
      UpdateTextInfo();
      UpdateCursorInfo();
    }
    return 0;
  }
  if (toolBars_.HandleCommand(LOWORD(wParam))) return 0;
  return std::nullopt;
}

std::optional<LRESULT> MainForm::OnNotify(NMHDR& header) {
  LRESULT result = 0;
  if (toolBars_.HandleNotify(header, result)) return result;
  if (statusBar_.HandleNotify(header)) return 0;
  return std::nullopt;
}

std::optional<LRESULT> MainForm::OnDrawItem(WPARAM control, const DRAWITEMSTRUCT& item) {
  if (control != kStatusBarId) return std::nullopt;
  statusBar_.DrawStatePanel(item, toolBars_.StatePictures(), memo_.Modified());
  return TRUE;
}

std::optional<LRESULT> MainForm::OnActivate(WORD state) {
  if (state != WA_INACTIVE) FormActivate();
  // Left to the default handling even after FormActivate, because that gives the window the focus,
  // which WM_SETFOCUS then hands to the editor.
  return std::nullopt;
}

std::optional<LRESULT> MainForm::OnSysCommand(WPARAM command) {
  if (command == SC_MAXIMIZE) Maximized_ = true;
  if (command == SC_RESTORE) Maximized_ = false;
  return std::nullopt;
}

// IsZoomed is asked before the default handling acts on the click, so its opposite is the state to
// come: a maximized window gives false.
std::optional<LRESULT> MainForm::OnNonClientDoubleClick(WPARAM hitTest) {
  // A double click on the caption maximizes or restores without WM_SYSCOMMAND reaching us first.
  if (hitTest == HTCAPTION) Maximized_ = !::IsZoomed(hwnd_);
  return std::nullopt;
}

std::optional<LRESULT> MainForm::OnTimer(WPARAM timer) {
  if (timer != kUnsavedCopyTimer) return std::nullopt;
  recovery_.KeepUnsavedCopy();
  return 0;
}

std::optional<LRESULT> MainForm::OnClose() {
  // A refused close also answers 0, since the default handling of WM_CLOSE would destroy the
  // window.
  if (FormCloseQuery()) {
    FormClose();
    ::DestroyWindow(hwnd_);
  }
  return 0;
}

std::optional<LRESULT> MainForm::OnDestroy() {
  // FormDestroy runs while hwnd_ is still valid; clearing it afterwards keeps Realign and the
  // destructor off a dead handle.
  FormDestroy();
  hwnd_ = nullptr;
  if (quitWhenDestroyed) ::PostQuitMessage(0);
  return 0;
}

}  // namespace kelp
