// Copies of unsaved text: kept while the document is modified, given back at
// the next start when the program ended without a chance to save (killed, a
// crash, power lost). The copy is written a few seconds after the last
// change, never on the typing path; it goes when the document is saved, made
// new, replaced by another, or closed.
#include <map>

#include "app/main_window/main_form.h"
#include "core/files/recovery_plan.h"
#include "platform/display/task_dialog.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reading.h"
#include "platform/files/recovery_folder.h"
#include "platform/shell/shortcuts.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

std::optional<UnsavedCopy> ReadUnsavedCopy(const std::wstring& path) {
  const auto bytes = ReadFileDenyWrite(path);
  if (!bytes) return std::nullopt;
  return DecodeUnsavedCopy(*bytes).copy;
}

}  // namespace

UnsavedCopyKeeper& MainForm::UnsavedCopies() {
  if (!unsavedCopies_) unsavedCopies_ = std::make_unique<UnsavedCopyKeeper>(RecoveryFolder(IniFileName_));
  return *unsavedCopies_;
}

void MainForm::ScheduleUnsavedCopy() {
  // Runs on every key: a flag and a timer, never the text.
  if (!memo_.Modified()) {
    // The text was replaced by a file or a new document: the changes were given up.
    if (unsavedCopies_ && unsavedCopies_->Kept()) DiscardUnsavedCopy();
    return;
  }
  if (options_.recoverUnsaved) ::SetTimer(hwnd_, kUnsavedCopyTimer, unsavedCopyDelay, nullptr);
}

void MainForm::KeepUnsavedCopy() {
  ::KillTimer(hwnd_, kUnsavedCopyTimer);
  if (!options_.recoverUnsaved) return;
  // An empty text has nothing to lose; a saved file still holds its old text.
  if (!memo_.Modified() || memo_.Empty()) {
    DiscardUnsavedCopy();
    return;
  }
  // The text is copied here, on the window's thread; encoding and writing run on the keeper's.
  UnsavedCopies().Write({memo_.TextU16(), ToU16(FileName_), format_});
}

void MainForm::DiscardUnsavedCopy() {
  if (hwnd_) ::KillTimer(hwnd_, kUnsavedCopyTimer);
  if (unsavedCopies_) unsavedCopies_->Remove();
}

void MainForm::CoRecoverunsavedClick() {
  options_.recoverUnsaved = !options_.recoverUnsaved;
  if (options_.recoverUnsaved)
    ScheduleUnsavedCopy();
  else
    DiscardUnsavedCopy();
}

void MainForm::RestoreUnsavedCopy(const UnsavedCopy& copy) {
  SetDocumentFormat(copy.format);
  memo_.SetText(ToWide(copy.text));
  // Modified, under its old name: Save writes where the user meant.
  memo_.SetModified(true);
  FileName_ = ToWide(copy.fileName);
  UpdateFileInfo();
  UpdateCursorInfo();
  UpdateTextInfo();
}

bool MainForm::StartRecoveringInstance(const std::wstring& copyName) {
  const std::wstring program = ProgramFilePath();
  return startProgram({.owner = hwnd_,
                       .file = program,
                       .parameters = ToWide(RecoveryArgument(ToU16(copyName))),
                       .folder = ExtractFileDir(program)});
}

namespace {

// The copies found, each free one claimed until it is taken, handed on or set aside.
struct ClaimedCopies {
  std::vector<FoundCopy> found;
  std::map<std::wstring, FileHandle> locks;
};

ClaimedCopies ClaimLeftCopies(const std::wstring& folder, const std::optional<std::u16string>& only) {
  ClaimedCopies claimed;
  for (const CopyOnDisk& copy : ListUnsavedCopies(folder)) {
    if (only && ToU16(copy.name) != *only) continue;
    FileHandle lock = ClaimUnsavedCopy(folder, copy.name);
    CopyCondition condition = CopyCondition::InUse;
    if (lock) condition = ReadUnsavedCopy(folder + copy.name) ? CopyCondition::Readable : CopyCondition::Unreadable;
    claimed.found.push_back({ToU16(copy.name), copy.lastWrite, condition});
    if (lock) claimed.locks.emplace(copy.name, std::move(lock));
  }
  return claimed;
}

}  // namespace

void MainForm::RecoverUnsavedText() {
  const std::wstring folder = RecoveryFolder(IniFileName_);
  if (folder.empty()) return;
  // An instance started for one copy takes that one only; its starter has the rest.
  std::optional<std::u16string> only;
  if (!arguments_.empty()) only = CopyNameOfArgument(ToU16(arguments_.front()));
  ClaimedCopies claimed = ClaimLeftCopies(folder, only);

  std::optional<std::u16string> recoveredName;
  std::size_t newInstances = 0, setAside = 0;
  for (const RecoveryStep& step : PlanRecovery(std::move(claimed.found), FileName_.empty() && memo_.Empty())) {
    const std::wstring name = ToWide(step.name);
    if (step.action == RecoveryAction::SetAside && SetCopyAside(folder, name)) ++setAside;
    if (step.action == RecoveryAction::IntoNewInstance) {
      claimed.locks.erase(name);  // the new instance takes it
      if (StartRecoveringInstance(name)) ++newInstances;
    }
    if (step.action != RecoveryAction::IntoThisWindow) continue;
    if (const auto copy = ReadUnsavedCopy(folder + name)) {
      RestoreUnsavedCopy(*copy);
      UnsavedCopies().Adopt(name, std::move(claimed.locks[name]));
      recoveredName = ToU16(ExtractFileName(ToWide(copy->fileName)));
    }
  }
  if (const auto message = RecoveryMessageFor(recoveredName, newInstances, setAside, ToU16(folder)))
    Ask(ToWide(message->title), ToWide(message->instruction), ToWide(message->content),
        message->warning ? kIconWarning : kIconInformation, kButtonOk);
}

}  // namespace kelp
