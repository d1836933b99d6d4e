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

}  // namespace kelp
