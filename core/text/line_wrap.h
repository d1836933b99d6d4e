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

// WrapRowStarts(...).size() without keeping the starts.
std::size_t WrapRowCount(std::u16string_view line, std::span<const int> edges, int width);

// Brings rows up to date after an edit inside the line without wrapping all
// of it again: the units from `from` on changed, `shift` units were added
// (less than 0: removed), and from `settled` on (not before the edit's end)
// every unit is as wide as the unit it was before the edit. rows are the
// rows before the edit, at the same width.
void RewrapRowStarts(std::u16string_view line, std::span<const int> edges, int width, std::vector<std::size_t>& rows,
                     std::size_t from, std::size_t settled, std::ptrdiff_t shift);

}  // namespace kelp
