// The Format menu's rules as values: what a click on one of its items does to
// the document's format and the options beside it, and the character sets of
// its sub-menu.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/commands/command_state.h"
#include "core/commands/commands.h"
#include "core/encoding/text_types.h"

namespace kelp {

struct FormatChoice {
  DocumentFormat format;
  Options options;
  bool modifiesText = false;  // the document counts as changed and must be saved anew
};

// The items of one group exclude each other and the group keeps one choice: a
// click on the chosen item changes nothing. Choosing an encoding turns the BOM on
// for every Unicode encoding and off for ANSI. Commands outside the Format menu
// change nothing.
FormatChoice ChooseFromFormatMenu(const DocumentFormat& format, const Options& options, Command clicked);

struct CharacterSet {
  std::u16string_view caption;
  std::uint8_t code;  // the font character set
};

inline constexpr std::size_t kDefaultCharacterSet = 1;
extern const std::array<CharacterSet, 19> kCharacterSets;

// The sub-menu's item of a font's character set, if it has one.
std::optional<std::size_t> CharacterSetIndexOf(int code);

}  // namespace kelp
