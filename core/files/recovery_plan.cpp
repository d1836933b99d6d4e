/*
 * Decides what happens to leftover copies of unsaved text, without touching any file itself. The
 * naming functions build and recognise the copies' names, and the command-line argument is
 * accepted only when it carries such a name. PlanRecovery turns the copies found into one step
 * each, newest first. RecoveryMessageFor then words the outcome from the recovered name and the
 * counts its caller passes.
 */
#include "core/files/recovery_plan.h"

#include <algorithm>

namespace kelp {
namespace {

constexpr std::u16string_view kCopyExtension = u".unsaved";
constexpr std::u16string_view kLockExtension = u".lock";
constexpr std::u16string_view kRecoverOption = u"/recover:";
// Two hexadecimal numbers of at most 16 digits and the dash between them.
constexpr std::size_t kMaxStemLength = 33;

// Digits come out lowest first, so each goes in at the front. The do-while gives "0" for zero,
// never an empty run, which IsHexRun would refuse.
std::u16string Hex(std::uint64_t value) {
  constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return digits;
}

std::u16string Decimal(std::size_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

bool IsHexRun(std::u16string_view run) {
  return !run.empty() && run.size() <= 16 && std::all_of(run.begin(), run.end(), [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
  });
}

// Folds ASCII letters only; other characters must match exactly.
bool EqualFolded(std::u16string_view a, std::u16string_view b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

std::u16string Counted(std::size_t count, std::u16string_view one, std::u16string_view many) {
  return Decimal(count) + u" " + std::u16string(count == 1 ? one : many);
}

// Each sentence brings its own leading space, so the result can follow the message's text directly
// and is empty when both counts are zero.
std::u16string OthersSentences(std::size_t newInstances, std::size_t setAside, std::u16string_view folder) {
  // Appended piece by piece: a literal put before a temporary string trips
  // GCC 12's overlap warning at -O3.
  std::u16string text;
  if (newInstances > 0) {
    text += u' ';
    text += Counted(newInstances, u"more unsaved document opens", u"more unsaved documents open");
    text += u" in a new window.";
  }
  if (setAside > 0) {
    text += u' ';
    text += Counted(setAside, u"copy", u"copies");
    text += u" of unsaved text could not be read and stayed in \"";
    text += folder;
    text += u"\" with the ending \".bad\".";
  }
  return text;
}

}  // namespace

// Process 4660 with stamp 255 gives "1234-ff.unsaved".
std::u16string UnsavedCopyName(std::uint32_t processId, std::uint64_t stamp) {
  return Hex(processId) + u"-" + Hex(stamp) + std::u16string(kCopyExtension);
}

// Expects a name IsUnsavedCopyName accepts: the last eight characters are cut off without a look
// at what they are.
std::u16string LockNameOf(std::u16string_view copyName) {
  return std::u16string(copyName.substr(0, copyName.size() - kCopyExtension.size())) + std::u16string(kLockExtension);
}

bool IsUnsavedCopyName(std::u16string_view name) {
  if (name.size() <= kCopyExtension.size() || name.substr(name.size() - kCopyExtension.size()) != kCopyExtension)
    return false;
  const std::u16string_view stem = name.substr(0, name.size() - kCopyExtension.size());
  // The first dash splits the stem. A second one would land in the right-hand run and fail
  // IsHexRun, as would a dot or a path separator.
  const std::size_t dash = stem.find(u'-');
  return stem.size() <= kMaxStemLength && dash != std::u16string_view::npos && IsHexRun(stem.substr(0, dash)) &&
         IsHexRun(stem.substr(dash + 1));
}

// The result ends in ".bad", so IsUnsavedCopyName no longer accepts it. The number appears from
// the second attempt on.
std::u16string SetAsideName(std::u16string_view copyName, int attempt) {
  std::u16string name(copyName);
  if (attempt > 1) {
    name += u'.';
    name += Decimal(static_cast<std::size_t>(attempt));
  }
  return name + u".bad";
}

std::u16string RecoveryArgument(std::u16string_view copyName) {
  return std::u16string(kRecoverOption) + std::u16string(copyName);
}

std::optional<std::u16string> CopyNameOfArgument(std::u16string_view argument) {
  if (argument.size() <= kRecoverOption.size()) return std::nullopt;
  // The option may be typed in either letter case, but the name after it must be in the exact
  // lower-case form.
  if (!EqualFolded(argument.substr(0, kRecoverOption.size()), kRecoverOption)) return std::nullopt;
  const std::u16string_view name = argument.substr(kRecoverOption.size());
  if (!IsUnsavedCopyName(name)) return std::nullopt;
  return std::u16string(name);
}

std::vector<RecoveryStep> PlanRecovery(std::vector<FoundCopy> copies, bool windowIsFree) {
  // Equal times are ordered by name, so the plan does not depend on the order in which the copies
  // were found.
  std::stable_sort(copies.begin(), copies.end(), [](const FoundCopy& a, const FoundCopy& b) {
    return a.lastWrite != b.lastWrite ? a.lastWrite > b.lastWrite : a.name < b.name;
  });
  std::vector<RecoveryStep> steps;
  for (FoundCopy& copy : copies) {
    RecoveryAction action = RecoveryAction::Leave;
    if (copy.condition == CopyCondition::Unreadable) action = RecoveryAction::SetAside;
    if (copy.condition == CopyCondition::Readable) {
      action = windowIsFree ? RecoveryAction::IntoThisWindow : RecoveryAction::IntoNewInstance;
      // The first readable copy uses up the window. With a free window, copies from newest to
      // oldest that are in use, readable, readable and unreadable get Leave, IntoThisWindow,
      // IntoNewInstance and SetAside.
      windowIsFree = false;
    }
    steps.push_back({std::move(copy.name), action});
  }
  return steps;
}

std::optional<RecoveryMessage> RecoveryMessageFor(const std::optional<std::u16string>& recoveredName,
                                                  std::size_t newInstances, std::size_t setAside,
                                                  std::u16string_view folder) {
  const std::u16string others = OthersSentences(newInstances, setAside, folder);
  // This tests whether a name is present, not whether it is empty: an empty one still means a
  // document came back, one that never had a file.
  if (recoveredName) {
    const std::u16string instruction =
        recoveredName->empty() ? u"A new document that was not saved is back"
                               : u"The unsaved changes of \"" + *recoveredName + u"\" are back";
    return RecoveryMessage{u"Unsaved text", instruction,
                           u"Kelp ended before they were saved. Save the document to keep them." + others,
                           setAside > 0};
  }
  // With nothing recovered here and nothing set aside there is no message, even if new instances
  // were started.
  if (setAside == 0) return std::nullopt;
  return RecoveryMessage{u"Unsaved text", u"A copy of unsaved text cannot be read",
                         u"Nothing was deleted." + others, true};
}

}  // namespace kelp
