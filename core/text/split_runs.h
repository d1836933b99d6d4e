// Ascending values kept in two runs around the place where they change, as
// LineIndex and RowIndex keep theirs: those before the split as they are,
// those behind it as distances from a total (the last value first), which a
// change before them does not move.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kelp {

// The i-th value of both runs; past the last, the total.
inline std::size_t SplitRunsValue(const std::vector<std::size_t>& front, const std::vector<std::size_t>& back,
                                  std::size_t total, std::size_t i) {
  if (i < front.size()) return front[i];
  const std::size_t j = i - front.size();
  if (j >= back.size()) return total;
  return total - back[back.size() - 1 - j];
}

// How many values of both runs are at or below value (at most total).
inline std::size_t SplitRunsCountUpTo(const std::vector<std::size_t>& front, const std::vector<std::size_t>& back,
                                      std::size_t total, std::size_t value) {
  const auto inFront = static_cast<std::size_t>(std::upper_bound(front.begin(), front.end(), value) - front.begin());
  // A value behind the split lies at or below value when its distance is at least total - value.
  const auto inBack = static_cast<std::size_t>(back.end() - std::lower_bound(back.begin(), back.end(), total - value));
  return inFront + inBack;
}

}  // namespace kelp
