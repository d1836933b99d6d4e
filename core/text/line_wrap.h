// Where a line breaks into rows when words wrap: after the last blank that
// still fits, or inside a word too long for a row of its own.
//
// The line's units and edges are read through `size()` and `[]` alone, so a
// layout may hold them in one block or around a gap (core/text/gap_vector.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ranges>
#include <span>
#include <string_view>
#include <vector>

#include "core/text/gap_vector.h"

namespace kelp {

// The first index in [first, last) whose value exceeds `value`, or last; the
// values ascend. By index, so it serves a gap vector as well as a plain array.
template <typename Values, typename T>
std::size_t UpperBoundIndex(const Values& values, std::size_t first, std::size_t last, T value) {
  const auto indices = std::views::iota(first, last);
  const auto valueAt = [&values](std::size_t i) { return values[i]; };
  return first + static_cast<std::size_t>(std::ranges::upper_bound(indices, value, {}, valueAt) - indices.begin());
}

// The first index in [first, last) whose value is not below `value`, or last.
template <typename Values, typename T>
std::size_t LowerBoundIndex(const Values& values, std::size_t first, std::size_t last, T value) {
  const auto indices = std::views::iota(first, last);
  const auto valueAt = [&values](std::size_t i) { return values[i]; };
  return first + static_cast<std::size_t>(std::ranges::lower_bound(indices, value, {}, valueAt) - indices.begin());
}

namespace wrap_detail {

inline bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }

// Where the row that starts at start ends, or nothing when it is the last.
// It reads only the units and the edges' differences from start on, so a row
// that starts where an unchanged part of the line starts breaks as before.
template <typename Units, typename Edges>
std::optional<std::size_t> NextRowStart(const Units& line, const Edges& edges, int width, std::size_t start) {
  const std::size_t size = line.size();
  // The most units from start that fit: the last end whose edge is within reach.
  const std::size_t fits = UpperBoundIndex(edges, start, size + 1, edges[start] + width);
  std::size_t end = std::max(fits - 1, start + 1);
  if (end >= size) return std::nullopt;
  // Blanks after the last fitting unit hang at the row's end rather than start the next.
  while (end < size && IsBlank(line[end])) ++end;
  if (end >= size) return std::nullopt;
  std::size_t breakAt = end;
  while (breakAt > start && !IsBlank(line[breakAt - 1])) --breakAt;
  return breakAt == start ? end : breakAt;
}

}  // namespace wrap_detail

// edges[i] is the x of the left of unit i, edges[line.size()] the line's
// width (line.size() + 1 values, ascending). The first row starts at 0, and
// every row holds at least one unit, however narrow the width.
template <typename Units, typename Edges>
std::vector<std::size_t> WrapRowStarts(const Units& line, const Edges& edges, int width) {
  std::vector<std::size_t> starts{0};
  while (const auto next = wrap_detail::NextRowStart(line, edges, width, starts.back())) starts.push_back(*next);
  return starts;
}

// WrapRowStarts(...).size() without keeping the starts.
template <typename Units, typename Edges>
std::size_t WrapRowCount(const Units& line, const Edges& edges, int width) {
  std::size_t rows = 1, start = 0;
  while (const auto next = wrap_detail::NextRowStart(line, edges, width, start)) {
    start = *next;
    ++rows;
  }
  return rows;
}

// Rows [first, last) of a line.
struct RowSpan {
  std::size_t first = 0;
  std::size_t last = 0;
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// Brings rows up to date after an edit inside the line without wrapping all
// of it again: the units from `from` on changed, `shift` units were added
// (less than 0: removed), and from `settled` on (not before the edit's end)
// every unit is as wide as the unit it was before the edit. rows are the
// rows before the edit, at the same width. Answers the rows that may show
// other units than before: those before them are as they were, and so are
// those after them, each in its old place, unless the span ends at the last row.
// The rows are held around a gap at the last edit, so the rows after it move
// by one addition to the offset they share: a key in a line of a million rows
// moves none of them.
template <typename Units, typename Edges>
RowSpan RewrapRowStarts(const Units& line, const Edges& edges, int width, GapVector<std::size_t>& rows,
                        std::size_t from, std::size_t settled, std::ptrdiff_t shift) {
  // A row's break looks ahead at most into the row after the next, so the
  // rows that end three rows before the edit's row are untouched by it.
  const std::size_t holding = UpperBoundIndex(rows, 0, rows.size(), from) - 1;
  const std::size_t kept = holding > 3 ? holding - 3 : 0;
  std::vector<std::size_t> fresh;  // the rows that follow the kept ones, until they meet an old one
  std::size_t start = rows[kept], old = kept + 1;
  // Rows [kept + 1, end) give way to the fresh ones.
  const auto replaceWithFresh = [&rows, &fresh, kept](std::size_t end) {
    rows.Replace(kept + 1, end - kept - 1, fresh.size(), 0);
    for (std::size_t i = 0; i < fresh.size(); ++i) rows.Set(kept + 1 + i, fresh[i]);
  };
  while (const auto next = wrap_detail::NextRowStart(line, edges, width, start)) {
    // Once a row starts where an old row started, in the part that is as it
    // was, every later row is the old one moved by the units the edit added.
    if (*next >= settled) {
      const auto before = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*next) - shift);
      old = LowerBoundIndex(rows, old, rows.size(), before);
      if (old < rows.size() && rows[old] == before) {
        // Unsigned, so adding a negative shift wraps around to the right value.
        rows.AddFrom(old, static_cast<std::size_t>(shift));
        const bool sameCount = fresh.size() == old - kept - 1;
        replaceWithFresh(old);
        // As many rows as before: the old ones after the fresh ones keep their places.
        if (sameCount) return {kept, kept + 1 + fresh.size()};
        return {kept, rows.size()};
      }
    }
    fresh.push_back(*next);
    start = *next;
  }
  replaceWithFresh(rows.size());
  return {kept, rows.size()};
}

}  // namespace kelp
