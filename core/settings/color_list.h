// The colour dialog's custom colours as the settings file keeps them: entries
// "ColorA=F0F0F0" to "ColorP=...", each value with blue in its highest byte
// and red in its lowest. The dialog speaks them one per line; the settings
// keep them on one line with "|" after each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelp {

inline constexpr std::size_t kCustomColorCount = 16;

// Every CR LF replaced by "|", nothing else changed.
std::u16string FormatColorList(std::u16string_view lines);

// Every "|" replaced by CR LF, nothing else changed.
std::u16string ParseColorList(std::u16string_view list);

// The slots the dialog's lines name; a slot without a well-formed entry is
// empty, and the dialog starts it without a colour of its own. A later entry
// of the same slot wins.
using CustomColors = std::array<std::optional<std::uint32_t>, kCustomColorCount>;
CustomColors ReadCustomColors(std::u16string_view lines);

// The dialog's lines for all sixteen slots, as it gives them back: six
// lower-case hexadecimal digits each, CR LF after every entry.
std::u16string WriteCustomColors(const std::array<std::uint32_t, kCustomColorCount>& colors);

}  // namespace kelp
