// The names a save gives its temporary files beside the target. A name
// carries the creating process and a counter, so that a leftover can be told
// from a user's own file, and the save that made it from one still running.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelp {

// "~kelp-save-<process>-<counter>.tmp", the numbers in decimal.
std::u16string SaveTemporaryName(std::uint32_t processId, std::uint32_t counter);

// The process that made a temporary of that form (letter case aside); nothing
// for any other name, so that no file of the user's is ever taken for ours.
std::optional<std::uint32_t> SaveTemporaryOwner(std::u16string_view name);

// What a folder search for the temporaries asks for; SaveTemporaryOwner decides.
inline constexpr std::u16string_view kSaveTemporaryPattern = u"~kelp-save-*.tmp";

}  // namespace kelp
