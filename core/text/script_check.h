// Which lines the editor can draw from per-unit advances and which it hands
// to the system's script engine. Shaping costs far more than adding up
// advances, so the check is one cheap pass: a line of Latin, Greek,
// Cyrillic or CJK text without combining marks keeps the fast path; right-to-
// left scripts, scripts whose letters join or reorder, combining marks,
// direction and joiner controls, variation selectors, surrogates (emoji and
// other characters a font often lacks) and the symbol blocks that hold emoji
// are shaped, with font fallback.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kelp {

bool NeedsShaping(std::u16string_view text) noexcept;

// A run of units [begin, end) of one line.
struct TextRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The runs a shaped stretch [from, to) of a line is analysed in: TABs are room,
// not glyphs, so they part runs and belong to none; a run holds at most
// maxUnits units, so one huge line is never shaped at once, and is never cut
// inside a surrogate pair.
std::vector<TextRun> ShapingRuns(std::u16string_view text, std::size_t from, std::size_t to, std::size_t maxUnits);

}  // namespace kelp
