/*
 * Finds line starts and line numbers in a text while edits move them. The starts are split in two
 * runs: front_ holds offsets from the text's start, and back_ holds distances from its end, with
 * the start nearest the split last. SplitAt carries starts across until the split sits at the
 * edit, and Replace then changes only what lies there.
 */
#include "core/line_index.h"

#include <algorithm>
#include <utility>

namespace kelp {

void LineIndex::Reset(std::vector<std::size_t> starts, std::size_t textLength) {
  front_ = std::move(starts);
  back_.clear();
  length_ = textLength;
}

std::size_t LineIndex::LineStart(std::size_t line) const {
  if (line == 0) return 0;
  const std::size_t i = line - 1;
  if (i < front_.size()) return front_[i];
  const std::size_t j = i - front_.size();
  if (j >= back_.size()) return length_;
  // With length_ 100 and back_ {10, 30}, j = 0 picks 30 and gives 70, the first start behind the
  // split.
  return length_ - back_[back_.size() - 1 - j];
}

std::size_t LineIndex::LineOf(std::size_t position) const {
  position = std::min(position, length_);
  const auto inFront = static_cast<std::size_t>(std::upper_bound(front_.begin(), front_.end(), position) - front_.begin());
  // A start behind the split lies at or before position when its distance is at least length_ - position.
  const auto inBack =
      static_cast<std::size_t>(back_.end() - std::lower_bound(back_.begin(), back_.end(), length_ - position));
  return inFront + inBack;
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
  // Changing length_ alone moves the starts in back_, as they are distances from the end.
  length_ = length_ - removed + inserted;
  front_.insert(front_.end(), newStarts.begin(), newStarts.end());
}

}  // namespace kelp
