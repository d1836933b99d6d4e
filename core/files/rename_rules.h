// The name a file gets from the rename box: the current extension carried
// over to a name typed without one, and nothing but a name in the same folder.
#pragma once

#include <string>
#include <string_view>

namespace kelp {

enum class RenameStep {
  Nothing,  // cancelled, empty, or the name the file already has
  Refused,  // the text names another folder or a stream, not a file beside this one
  Move,
};

struct RenamePlan {
  RenameStep step = RenameStep::Nothing;
  std::u16string newName;  // for Move: the file's new name, without folder

  friend bool operator==(const RenamePlan&, const RenamePlan&) = default;
};

// From the last "." on, the dot included; empty when the name has none.
std::u16string_view FileExtensionOf(std::u16string_view name);

// `currentName` is the file's name without folder, `typed` what the user
// entered. Names are compared case-sensitively, so a change of case renames.
RenamePlan PlanRename(std::u16string_view currentName, std::u16string_view typed);

}  // namespace kelp
