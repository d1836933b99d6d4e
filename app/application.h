// The process-wide application object: title, hint timing, the message filter,
// processing of pending messages and the default report of an escaped error.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace kelp {

inline constexpr wchar_t kApplicationTitle[] = L"Kelp text editor";

class Application {
 public:
  // A filter sees every message before it is dispatched; returning true drops it.
  using MessageFilter = std::function<bool(MSG&)>;
  // Sees key-down messages meant for the main window or its children first,
  // before the key is translated into characters.
  using KeyPreview = std::function<void(MSG&)>;

  void SetMessageFilter(MessageFilter filter) { filter_ = std::move(filter); }
  void SetKeyPreview(HWND mainWindow, KeyPreview preview) {
    previewWindow_ = mainWindow;
    keyPreview_ = std::move(preview);
  }
  void ClearKeyPreview(HWND mainWindow) {
    if (mainWindow == previewWindow_) SetKeyPreview(nullptr, nullptr);
  }

  // Called by a key preview: the key being previewed still reaches its
  // window, but is not translated, so none of its characters follow it. Keys
  // typed after it, and their characters, are left alone.
  void DropCharactersOfKey() { dropCharacters_ = true; }

  // Runs until WM_QUIT; returns its exit code.
  int Run();
  // Dispatches whatever is pending, then returns. For the tests' own loop:
  // no command calls it, since a click or a timer dispatched in the middle of
  // one would find the document half changed (commands show the wait cursor instead).
  void ProcessMessages();

  // The hourglass for every window of the program while at least one is alive.
  bool Busy() const { return busy_ > 0; }
  void BeginBusy();
  void EndBusy();

  // The program's answer to an error that escaped a command.
  static void ShowError(HWND owner, const std::wstring& message);

  static Application& Instance();

 private:
  bool Dispatch(MSG& msg);

  MessageFilter filter_;
  KeyPreview keyPreview_;
  HWND previewWindow_ = nullptr;
  bool dropCharacters_ = false;  // for the key being previewed
  int busy_ = 0;
};

// Shows the wait cursor for the life of the object.
class WaitCursor {
 public:
  WaitCursor() { Application::Instance().BeginBusy(); }
  ~WaitCursor() { Application::Instance().EndBusy(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The text an escaped error is reported with: a full stop appended when the
// last character sorts above the full stop.
std::wstring ErrorReportText(const std::wstring& message);

}  // namespace kelp
