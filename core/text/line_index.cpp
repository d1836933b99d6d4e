/*
 * Lookups read the two runs as one ascending list without the first line's 0, so line n is entry n
 * - 1; an edit first brings the split to its place.
 */
#include "core/text/line_index.h"

#include <algorithm>
#include <utility>

#include "core/text/split_runs.h"

namespace kelp {

void LineIndex::Reset(std::vector<std::size_t> starts, std::size_t textLength) {
  front_ = std::move(starts);
  back_.clear();
  length_ = textLength;
}

std::size_t LineIndex::LineStart(std::size_t line) const {
  return line == 0 ? 0 : SplitRunsValue(front_, back_, length_, line - 1);
}

std::size_t LineIndex::LineOf(std::size_t position) const {
  return SplitRunsCountUpTo(front_, back_, length_, std::min(position, length_));
}

void LineIndex::SplitAt(std::size_t position) {
  while (!front_.empty() && front_.back() > position) {
    back_.push_back(length_ - front_.back());
    front_.pop_back();
  }
  while (!back_.empty() && length_ - back_.back() <= position) {
    front_.push_back(length_ - back_.back());
    back_.pop_back();
  }
}

void LineIndex::Replace(std::size_t start, std::size_t removed, std::size_t inserted,
                        std::span<const std::size_t> newStarts) {
  SplitAt(start);
  while (!back_.empty() && length_ - back_.back() <= start + removed + 1) back_.pop_back();
  // Changed only now, since the distances above count from the old length. At length 10, a start
  // at 8 is kept as 2; inserting 3 units before it makes it read 13 - 2 = 11.
  length_ = length_ - removed + inserted;
  // These all lie past start, so front_ stays ascending.
  front_.insert(front_.end(), newStarts.begin(), newStarts.end());
}

}  // namespace kelp
