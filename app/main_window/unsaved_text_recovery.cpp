#include "app/main_window/unsaved_text_recovery.h"

#include <map>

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

UnsavedCopyKeeper& UnsavedTextRecovery::UnsavedCopies() {
  if (!unsavedCopies_) unsavedCopies_ = std::make_unique<UnsavedCopyKeeper>(RecoveryFolder(iniFileName_));
  return *unsavedCopies_;
}

void UnsavedTextRecovery::ScheduleUnsavedCopy() {
  // Runs on every key: a flag and a timer, never the text.
  if (!window_.memo.Modified()) {
    // The text was replaced by a file or a new document: the changes were given up.
    if (unsavedCopies_ && unsavedCopies_->Kept()) DiscardUnsavedCopy();
    return;
  }
  if (document_.enabled()) ::SetTimer(window_.window(), kUnsavedCopyTimer, unsavedCopyDelay, nullptr);
}

void UnsavedTextRecovery::KeepUnsavedCopy() {
  ::KillTimer(window_.window(), kUnsavedCopyTimer);
  if (!document_.enabled()) return;
  // An empty text has nothing to lose; a saved file still holds its old text.
  const TMemoEx& memo = window_.memo;
  if (!memo.Modified() || memo.Empty()) {
    DiscardUnsavedCopy();
    return;
  }
  // The text is copied here, on the window's thread; encoding and writing run on the keeper's.
  UnsavedCopies().Write({memo.TextU16(), ToU16(document_.fileName()), document_.format()});
}

void UnsavedTextRecovery::DiscardUnsavedCopy() {
  if (const HWND window = window_.window()) ::KillTimer(window, kUnsavedCopyTimer);
  if (unsavedCopies_) unsavedCopies_->Remove();
}

bool UnsavedTextRecovery::StartRecoveringInstance(const std::wstring& copyName) {
  const std::wstring program = ProgramFilePath();
  return startProgram_({.owner = window_.window(),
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

void UnsavedTextRecovery::RecoverUnsavedText(const std::vector<std::wstring>& arguments) {
  const std::wstring folder = RecoveryFolder(iniFileName_);
  if (folder.empty()) return;
  // An instance started for one copy takes that one only; its starter has the rest.
  std::optional<std::u16string> only;
  if (!arguments.empty()) only = CopyNameOfArgument(ToU16(arguments.front()));
  ClaimedCopies claimed = ClaimLeftCopies(folder, only);

  std::optional<std::u16string> recoveredName;
  std::size_t newInstances = 0, setAside = 0;
  const bool untouched = document_.fileName().empty() && window_.memo.Empty();
  for (const RecoveryStep& step : PlanRecovery(std::move(claimed.found), untouched)) {
    const std::wstring name = ToWide(step.name);
    if (step.action == RecoveryAction::SetAside && SetCopyAside(folder, name)) ++setAside;
    if (step.action == RecoveryAction::IntoNewInstance) {
      claimed.locks.erase(name);  // the new instance takes it
      if (StartRecoveringInstance(name)) ++newInstances;
    }
    if (step.action != RecoveryAction::IntoThisWindow) continue;
    if (const auto copy = ReadUnsavedCopy(folder + name)) {
      document_.restore(*copy);
      UnsavedCopies().Adopt(name, std::move(claimed.locks[name]));
      recoveredName = ToU16(ExtractFileName(ToWide(copy->fileName)));
    }
  }
  if (const auto message = RecoveryMessageFor(recoveredName, newInstances, setAside, ToU16(folder)))
    window_.Ask(ToWide(message->title), ToWide(message->instruction), ToWide(message->content),
                message->warning ? kIconWarning : kIconInformation, kButtonOk);
}

}  // namespace kelp
