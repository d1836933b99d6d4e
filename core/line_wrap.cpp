#include "core/line_wrap.h"

#include <algorithm>

namespace kelp {

std::vector<std::size_t> WrapRowStarts(std::u16string_view line, std::span<const int> edges, int width) {
  std::vector<std::size_t> starts{0};
  std::size_t start = 0;
  const std::size_t size = line.size();
  while (true) {
    // The most units from start that fit: the last end whose edge is within reach.
    const auto limit = edges.begin() + static_cast<std::ptrdiff_t>(start);
    const auto fits = std::upper_bound(limit, edges.begin() + static_cast<std::ptrdiff_t>(size) + 1, *limit + width);
    std::size_t end = std::max(static_cast<std::size_t>(fits - edges.begin()) - 1, start + 1);
    if (end >= size) break;
    // Blanks after the last fitting unit hang at the row's end rather than start the next.
    while (end < size && (line[end] == u' ' || line[end] == u'\t')) ++end;
    if (end >= size) break;
    std::size_t breakAt = end;
    while (breakAt > start && line[breakAt - 1] != u' ' && line[breakAt - 1] != u'\t') --breakAt;
    if (breakAt == start) breakAt = end;
    starts.push_back(breakAt);
    start = breakAt;
  }
  return starts;
}

}  // namespace kelp
