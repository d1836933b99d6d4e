#include "core/text/row_index.h"

#include <algorithm>

#include "core/text/split_runs.h"

namespace kelp {

void RowIndex::Reset(std::size_t lineCount) {
  lineCount = std::max<std::size_t>(lineCount, 1);
  front_.clear();
  back_.clear();
  front_.reserve(lineCount - 1);
  for (std::size_t line = 1; line < lineCount; ++line) front_.push_back(line);
  rows_ = lineCount;
  uncounted_ = {0, lineCount};
}

std::size_t RowIndex::FirstRow(std::size_t line) const {
  return line == 0 ? 0 : SplitRunsValue(front_, back_, rows_, line - 1);
}

std::size_t RowIndex::LineOfRow(std::size_t row) const {
  return SplitRunsCountUpTo(front_, back_, rows_, std::min(row, rows_ - 1));
}

void RowIndex::SplitAt(std::size_t line) {
  while (front_.size() > line) {
    back_.push_back(rows_ - front_.back());
    front_.pop_back();
  }
  while (front_.size() < line && !back_.empty()) {
    front_.push_back(rows_ - back_.back());
    back_.pop_back();
  }
}

void RowIndex::SetRows(std::size_t line, std::size_t rows) {
  if (line >= LineCount()) return;
  rows = std::max<std::size_t>(rows, 1);
  if (line == uncounted_.first && !uncounted_.Empty()) ++uncounted_.first;
  const std::size_t old = RowsOf(line);
  if (rows == old) return;
  // With the split just after the line, no entry but the total changes.
  SplitAt(line);
  rows_ = rows_ - old + rows;
}

void RowIndex::ReplaceLines(std::size_t first, std::size_t before, std::size_t after) {
  first = std::min(first, LineCount() - 1);
  before = std::clamp<std::size_t>(before, 1, LineCount() - first);
  after = std::max<std::size_t>(after, 1);
  SplitAt(first);
  const std::size_t from = FirstRow(first), to = FirstRow(first + before);
  // The first rows of the replaced lines after their first go; the lines behind keep their distances.
  back_.resize(back_.size() - (before - 1));
  for (std::size_t i = 1; i < after; ++i) front_.push_back(from + i);
  rows_ = rows_ - (to - from) + after;
  if (uncounted_.Empty()) return;
  // The span moves with the lines around the change; an end inside it takes in the new lines, which costs a
  // count but never leaves a guess outside the span.
  const auto moved = [&](std::size_t line) {
    if (line <= first) return line;
    if (line >= first + before) return line - before + after;
    return first + after;
  };
  uncounted_ = {moved(uncounted_.first), moved(uncounted_.end)};
}

void RowIndex::Uncount(LineSpan lines) {
  lines.end = std::min(lines.end, LineCount());
  if (lines.Empty()) return;
  if (uncounted_.Empty()) {
    uncounted_ = lines;
    return;
  }
  uncounted_ = {std::min(uncounted_.first, lines.first), std::max(uncounted_.end, lines.end)};
}

}  // namespace kelp
