// The multiple clipboard of the editor: a hidden top-level window in the
// clipboard viewer chain that feeds the history every clipboard change and
// every other instance's lock broadcast, and runs each paste into the editor
// through the history.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/clipboard/clipboard_history.h"
#include "editor/win32_clipboard_port.h"
#include "platform/handles.h"

namespace kelp {

class ClipboardWatcher {
 public:
  ClipboardWatcher() = default;
  ~ClipboardWatcher();
  ClipboardWatcher(const ClipboardWatcher&) = delete;
  ClipboardWatcher& operator=(const ClipboardWatcher&) = delete;

  // The hidden window; before it, nothing is watched.
  void Create();

  bool ActiveClp() const { return history_.Watching(); }
  void SetActiveClp(bool watching);  // joins or leaves the clipboard viewer chain
  bool ActiveMultiClp() const { return history_.Recording(); }
  void SetActiveMultiClp(bool on) { history_.SetRecording(on); }
  const std::vector<std::u16string>& MultiClipBrd() const { return history_.Entries(); }
  bool HasMultiItems() const { return history_.HasCollectedEntries(); }
  int MultiClpDepth() const { return history_.Depth(); }
  void SetMultiClpDepth(int depth) { history_.SetDepth(depth); }
  bool IsClpTextFormat() const { return clipboard_.HasText(); }
  void ClipbrdClearAll();
  // Raised after every clipboard or history change (see ClipboardHistory).
  std::function<void()> OnChangeClipBrd;

  // A paste into the editor; `standardPaste` inserts the clipboard's text.
  LRESULT Paste(const std::function<LRESULT()>& standardPaste);

  std::optional<std::u16string> ClipboardText() const { return clipboard_.Text(); }
  bool ClipboardIsPrivate() const { return clipboard_.IsPrivate(); }
  HWND ClipboardWindow() const { return window_.get(); }
  HWND NextInChain() const { return nextInChain_; }
  UINT LockClipBrdMsg() const { return clipboard_.LockClipBrdMsg(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT ClipboardChanged();
  LRESULT ChainChanged(WPARAM leaving, LPARAM successor);
  void Raise(bool changed);
  void DropLockOfFailedWrite();

  // Top-level and unowned, so that it receives the other instances' lock broadcasts.
  WindowHandle window_;
  HWND nextInChain_ = nullptr;
  Win32ClipboardPort clipboard_;
  ClipboardHistory history_{clipboard_};
};

}  // namespace kelp
