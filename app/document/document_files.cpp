// The commands on the current document's file: delete it, wipe it securely,
// rename it. None of them touches the editor's text, and none touches a file
// other than the current one.
#include <windows.h>

#include "app/application.h"
#include "app/document/document.h"
#include "core/files/rename_rules.h"
#include "platform/display/message_queue.h"
#include "platform/display/task_dialog.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reading.h"
#include "platform/files/read_only.h"
#include "platform/files/rename_file.h"
#include "platform/files/wipe_file.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// How often a long wipe repaints the window and tells the system it still runs.
constexpr ULONGLONG kWipeRepaintMilliseconds = 100;

}  // namespace

bool Document::HasCurrentFile(const wchar_t* title) {
  if (!FileName_.empty() && FileExists(FileName_)) return true;
  Ask(title, L"No file currently selected.", L"", kIconInformation, kButtonOk);
  return false;
}

// The question and the read-only check that delete and wipe share; true when
// the file may go.
bool Document::ConfirmFileRemoval(const wchar_t* notDeletedTitle, const std::wstring& question) {
  const int answer = Ask(L"Delete file", L"The file \"" + ExtractFileName(FileName_) + L"\" will be deleted", question,
                         kIconQuestion, kButtonYes | kButtonNo | kButtonCancel);
  if (answer == kResultNone) return false;
  const HWND owner = Window();
  if (answer != kResultYes ||
      !ConfirmClearReadOnly(FileName_,
                            [this, owner](const std::wstring& q) { return window_.dialogs.Confirm(owner, q); })) {
    Ask(notDeletedTitle, L"File was not deleted.", L"", kIconInformation, kButtonOk);
    return false;
  }
  return true;
}

void Document::FinishFileRemoval() {
  FileName_.clear();
  window_.memo.SetModified(true);
  UpdateDocumentInfo();
}

void Document::UtlDeletefileClick() {
  if (!HasCurrentFile(L"Delete file")) return;
  if (!ConfirmFileRemoval(L"Delete file", L"Are you sure you want to permanently delete this file?")) return;
  if (!::DeleteFileW(FileName_.c_str())) {
    Ask(L"Delete file", L"Error occurred", L"File cannot be deleted.", kIconError, kButtonOk);
    return;
  }
  FinishFileRemoval();
}

void Document::UtlWipefileClick() {
  if (!HasCurrentFile(L"Wipe file")) return;
  if (!ConfirmFileRemoval(L"Wipe file", L"Are you sure you want to permanently delete and destroy (using \"3-pass "
                                        L"random\" wipe method) this file?"))
    return;
  bool wiped = false;
  {
    WaitCursor wait;
    ::UpdateWindow(Window());
    // Nothing is dispatched while the file is open: a command run in the
    // middle would find the document half changed. The window is repainted,
    // and the queue looked at, so that it is drawn and not taken for hung.
    ULONGLONG lastRepaint = ::GetTickCount64();
    wiped = WipeFile(FileName_, [this, &lastRepaint](std::uint64_t, std::uint64_t) {
      const ULONGLONG now = ::GetTickCount64();
      if (now - lastRepaint < kWipeRepaintMilliseconds) return;
      lastRepaint = now;
      ::RedrawWindow(Window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      MSG message;
      ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    });
    links_.flushKeyboardMessages();
  }
  if (!wiped) {
    Ask(L"Wipe file", L"File cannot be deleted.", L"", kIconError, kButtonOk);
    return;
  }
  FinishFileRemoval();
}

void Document::UtlRenamefileClick() {
  if (!HasCurrentFile(L"Rename file")) return;
  const std::wstring currentName = ExtractFileName(FileName_);
  std::wstring typed = currentName;
  if (!window_.dialogs.InputQuery(Window(), L"Rename file", L"Please enter new filename:", typed)) return;
  const RenamePlan plan = PlanRename(ToU16(currentName), ToU16(typed));
  if (plan.step == RenameStep::Nothing) return;
  const std::wstring newPath = ExtractFileDir(FileName_) + ToWide(plan.newName);
  if (plan.step == RenameStep::Refused || !RenameFile(FileName_, newPath)) {
    Ask(L"Rename file", L"File cannot be renamed.", L"", kIconError, kButtonOk);
    return;
  }
  FileName_ = newPath;
  AddRecentFile(newPath);
  UpdateDocumentInfo();
}

}  // namespace kelp
