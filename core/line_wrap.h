// Where a line breaks into rows when words wrap: after the last blank that
// still fits, or inside a word too long for a row of its own.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace kelp {

// edges[i] is the x of the left of unit i, edges[line.size()] the line's
// width (line.size() + 1 values, ascending). The first row starts at 0, and
// every row holds at least one unit, however narrow the width.
std::vector<std::size_t> WrapRowStarts(std::u16string_view line, std::span<const int> edges, int width);

// The same rows after an edit inside the line, found without wrapping all of
// it again: the units from `from` on changed, `shift` units were added (less
// than 0: removed), and from `settled` on (not before the edit's end) every
// unit is as wide as the unit it was before the edit. oldRows are the rows
// before it, at the same width.
std::vector<std::size_t> RewrapRowStarts(std::u16string_view line, std::span<const int> edges, int width,
                                         std::span<const std::size_t> oldRows, std::size_t from, std::size_t settled,
                                         std::ptrdiff_t shift);

}  // namespace kelp
