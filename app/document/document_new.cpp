// A new document, files dropped from the shell, a copy of unsaved text coming
// back, and the question before the text is replaced.
#include "app/document/document.h"
#include "platform/display/task_dialog.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reading.h"
#include "platform/handles.h"
#include "platform/text/text_convert.h"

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

int Document::AskSaveChanges() {
  std::wstring instruction = L"The document was not saved";
  if (!FileName_.empty() && FileExists(FileName_))
    instruction = L"The contents of \"" + ExtractFileName(FileName_) + L"\" have changed";
  return Ask(L"Save Changes", instruction,
             L"Would you like to save your changes?  Click No only if you wish to abandon any changes to your "
             L"document.",
             kIconQuestion, kButtonYes | kButtonNo | kButtonCancel);
}

// Yes means the text is kept: a save that fails or is cancelled stops the command too.
bool Document::KeepChangesBeforeReplacing(bool askWhenEmpty) {
  if (!window_.memo.Modified() || (!askWhenEmpty && window_.memo.Empty())) return true;
  int answer = AskSaveChanges();
  if (answer == kResultCancel) return false;
  if (answer == kResultYes && !SaveCommand()) return false;
  return true;
}

void Document::NewBtClick() {
  if (!window_.shown(Command::NewBt).enabled) return;
  if (!KeepChangesBeforeReplacing(true)) return;
  // The format stays: a new document is written as the previous one was.
  window_.memo.Clear();
  FileName_.clear();
  links_.discardUnsavedCopy();
  links_.updateFileInfo();
  window_.updateCursorInfo();
  window_.updateTextInfo();
}

void Document::RestoreUnsavedCopy(const UnsavedCopy& copy) {
  SetDocumentFormat(copy.format);
  window_.memo.SetText(std::u16string(copy.text));
  // Modified, under its old name: Save writes where the user meant.
  window_.memo.SetModified(true);
  FileName_ = ToWide(copy.fileName);
  links_.updateFileInfo();
  window_.updateCursorInfo();
  window_.updateTextInfo();
}

void Document::FormDropFiles(HDROP drop) {
  std::wstring path = FirstDroppedPath(DroppedFiles(drop));
  if (FileExists(path) && KeepChangesBeforeReplacing(false)) OpenFile(path, true);
  ::SetForegroundWindow(Window());
}

}  // namespace kelp
