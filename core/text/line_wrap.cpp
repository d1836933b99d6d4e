#include "core/text/line_wrap.h"

#include <algorithm>
#include <optional>

namespace kelp {
namespace {

bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t'; }

// Where the row that starts at start ends, or nothing when it is the last.
// It reads only the units and the edges' differences from start on, so a row
// that starts where an unchanged part of the line starts breaks as before.
std::optional<std::size_t> NextRowStart(std::u16string_view line, std::span<const int> edges, int width,
                                        std::size_t start) {
  const std::size_t size = line.size();
  // The most units from start that fit: the last end whose edge is within reach.
  const auto limit = edges.begin() + static_cast<std::ptrdiff_t>(start);
  const auto fits = std::upper_bound(limit, edges.begin() + static_cast<std::ptrdiff_t>(size) + 1, *limit + width);
  std::size_t end = std::max(static_cast<std::size_t>(fits - edges.begin()) - 1, start + 1);
  if (end >= size) return std::nullopt;
  // Blanks after the last fitting unit hang at the row's end rather than start the next.
  while (end < size && IsBlank(line[end])) ++end;
  if (end >= size) return std::nullopt;
  std::size_t breakAt = end;
  while (breakAt > start && !IsBlank(line[breakAt - 1])) --breakAt;
  return breakAt == start ? end : breakAt;
}

}  // namespace

std::vector<std::size_t> WrapRowStarts(std::u16string_view line, std::span<const int> edges, int width) {
  std::vector<std::size_t> starts{0};
  while (const auto next = NextRowStart(line, edges, width, starts.back())) starts.push_back(*next);
  return starts;
}

std::size_t WrapRowCount(std::u16string_view line, std::span<const int> edges, int width) {
  std::size_t rows = 1, start = 0;
  while (const auto next = NextRowStart(line, edges, width, start)) {
    start = *next;
    ++rows;
  }
  return rows;
}

void RewrapRowStarts(std::u16string_view line, std::span<const int> edges, int width, std::vector<std::size_t>& rows,
                     std::size_t from, std::size_t settled, std::ptrdiff_t shift) {
  // A row's break looks ahead at most into the row after the next, so the
  // rows that end three rows before the edit's row are untouched by it.
  const auto holding = static_cast<std::size_t>(std::upper_bound(rows.begin(), rows.end(), from) - rows.begin()) - 1;
  const std::size_t kept = holding > 3 ? holding - 3 : 0;
  std::vector<std::size_t> fresh;  // the rows that follow the kept ones, until they meet an old one
  std::size_t start = rows[kept], old = kept + 1;
  while (const auto next = NextRowStart(line, edges, width, start)) {
    // Once a row starts where an old row started, in the part that is as it
    // was, every later row is the old one moved by the units the edit added.
    if (*next >= settled) {
      const auto before = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*next) - shift);
      old = static_cast<std::size_t>(std::lower_bound(rows.begin() + static_cast<std::ptrdiff_t>(old), rows.end(), before) -
                                     rows.begin());
      if (old < rows.size() && rows[old] == before) {
        for (std::size_t i = old; i < rows.size(); ++i) rows[i] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(rows[i]) + shift);
        // Changed in place: a long line's rows are not copied for every key.
        const auto first = rows.begin() + static_cast<std::ptrdiff_t>(kept + 1);
        const std::size_t common = std::min(fresh.size(), old - kept - 1);
        std::copy(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(common), first);
        if (fresh.size() > common) {
          rows.insert(first + static_cast<std::ptrdiff_t>(common), fresh.begin() + static_cast<std::ptrdiff_t>(common), fresh.end());
        } else {
          rows.erase(first + static_cast<std::ptrdiff_t>(common), rows.begin() + static_cast<std::ptrdiff_t>(old));
        }
        return;
      }
    }
    fresh.push_back(*next);
    start = *next;
  }
  rows.resize(kept + 1);
  rows.insert(rows.end(), fresh.begin(), fresh.end());
}

}  // namespace kelp
