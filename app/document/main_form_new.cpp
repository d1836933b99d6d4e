// A new document and files dropped from the shell.
#include "app/main_window/main_form.h"
#include "platform/display/task_dialog.h"
#include "platform/files/file_reading.h"
#include "platform/handles.h"

namespace kelp {
namespace {

// The first dropped item's whole path; empty when nothing was dropped.
// The path is read at its full length: a cut-off one could name another file.
// The drop is finished on return, before any question about the document.
std::wstring FirstDroppedPath(DroppedFiles files) {
  const HDROP drop = files.get();
  if (::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 0) return {};
  UINT length = ::DragQueryFileW(drop, 0, nullptr, 0);
  if (length == 0) return {};
  std::wstring path(length + 1, L'\0');
  path.resize(::DragQueryFileW(drop, 0, path.data(), length + 1));
  return path;
}

}  // namespace

// Asks about unsaved changes before the text is replaced; false stops the
// command. Yes means the text is kept: a save that fails or is cancelled stops too.
bool MainForm::KeepChangesBeforeReplacing(bool askWhenEmpty) {
  if (!memo_.Modified() || (!askWhenEmpty && memo_.Empty())) return true;
  int answer = AskSaveChanges();
  if (answer == kResultCancel) return false;
  if (answer == kResultYes && !SaveCommand()) return false;
  return true;
}

void MainForm::NewBtClick() {
  if (!Shown(Command::NewBt).enabled) return;
  if (!KeepChangesBeforeReplacing(true)) return;
  // The format stays: a new document is written as the previous one was.
  memo_.Clear();
  FileName_.clear();
  recovery_.DiscardUnsavedCopy();
  UpdateFileInfo();
  UpdateCursorInfo();
  UpdateTextInfo();
}

void MainForm::FormDropFiles(HDROP drop) {
  std::wstring path = FirstDroppedPath(DroppedFiles(drop));
  if (FileExists(path) && KeepChangesBeforeReplacing(false) && LoadFile(path)) FinishOpen(path, true);
  ::SetForegroundWindow(hwnd_);
}

}  // namespace kelp
