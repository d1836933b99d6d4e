// What a starting program does with the copies of unsaved text that earlier
// instances left (core/files/unsaved_copy.h): which it takes into its own window,
// which it hands to new instances, which it sets aside as unreadable and
// which it leaves to the instance still running that keeps them. Also the
// copies' file names, the command-line argument that hands one on, and the
// message that says what came back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

// A copy's file name in the recovery folder: "<process>-<stamp>.unsaved",
// both numbers in lower-case hexadecimal; its lock beside it ends in ".lock".
std::u16string UnsavedCopyName(std::uint32_t processId, std::uint64_t stamp);
std::u16string LockNameOf(std::u16string_view copyName);
bool IsUnsavedCopyName(std::u16string_view name);
inline constexpr std::u16string_view kUnsavedCopyPattern = u"*.unsaved";
// What an unreadable copy is renamed to, so that it is never offered again
// nor deleted: ".bad" appended, then ".2.bad", ".3.bad"... when taken.
std::u16string SetAsideName(std::u16string_view copyName, int attempt);

// The argument that starts an instance on one copy: "/recover:" and the
// copy's bare name. Nothing for any other argument, a path or a name that is
// not a copy's among them, so the argument cannot point the program elsewhere.
std::u16string RecoveryArgument(std::u16string_view copyName);
std::optional<std::u16string> CopyNameOfArgument(std::u16string_view argument);

enum class CopyCondition { InUse, Readable, Unreadable };

struct FoundCopy {
  std::u16string name;
  std::uint64_t lastWrite = 0;  // any clock that orders writes
  CopyCondition condition = CopyCondition::Readable;
};

enum class RecoveryAction { Leave, IntoThisWindow, IntoNewInstance, SetAside };

struct RecoveryStep {
  std::u16string name;
  RecoveryAction action = RecoveryAction::Leave;

  friend bool operator==(const RecoveryStep&, const RecoveryStep&) = default;
};

// Newest first: the last text worked on comes into this window when it is
// free (nothing opened from the command line), every other readable copy
// into a new instance of its own.
std::vector<RecoveryStep> PlanRecovery(std::vector<FoundCopy> copies, bool windowIsFree);

struct RecoveryMessage {
  std::u16string title, instruction, content;
  bool warning = false;  // something could not be read
};

// The one message of a start that recovered something: `recoveredName` is
// the recovered document's file name without folder (empty for a document
// never saved; nothing when none came into this window).
std::optional<RecoveryMessage> RecoveryMessageFor(const std::optional<std::u16string>& recoveredName,
                                                  std::size_t newInstances, std::size_t setAside,
                                                  std::u16string_view folder);

}  // namespace kelp
