#include "core/files/rename_rules.h"

namespace kelp {

std::u16string_view FileExtensionOf(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot);
}

RenamePlan PlanRename(std::u16string_view currentName, std::u16string_view typed) {
  if (typed.empty() || typed == currentName) return {};
  // A separator or a drive would let the move take the file out of its folder;
  // a colon would also name a stream of another file.
  if (typed.find_first_of(u"\\/:") != std::u16string_view::npos) return {RenameStep::Refused, {}};
  std::u16string name(typed);
  if (FileExtensionOf(name).empty()) name += FileExtensionOf(currentName);
  // "a" typed for "a.txt" completes to the name the file already has.
  if (name == currentName) return {};
  return {RenameStep::Move, std::move(name)};
}

}  // namespace kelp
