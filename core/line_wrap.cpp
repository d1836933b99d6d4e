#include "core/line_wrap.h"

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

std::vector<std::size_t> RewrapRowStarts(std::u16string_view line, std::span<const int> edges, int width,
                                         std::span<const std::size_t> oldRows, std::size_t from, std::size_t settled,
                                         std::ptrdiff_t shift) {
  // A row's break looks ahead at most into the row after the next, so the
  // rows that end three rows before the edit's row are untouched by it.
  const auto holding = std::upper_bound(oldRows.begin(), oldRows.end(), from) - 1;
  const auto kept = std::max(holding - 3, oldRows.begin());
  std::vector<std::size_t> starts(oldRows.begin(), kept + 1);
  auto old = kept + 1;
  while (const auto next = NextRowStart(line, edges, width, starts.back())) {
    // Once a row starts where an old row started, in the part that is as it
    // was, every later row is the old one moved by the units the edit added.
    if (*next >= settled) {
      const auto before = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*next) - shift);
      old = std::lower_bound(old, oldRows.end(), before);
      if (old != oldRows.end() && *old == before) {
        for (; old != oldRows.end(); ++old) starts.push_back(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*old) + shift));
        return starts;
      }
    }
    starts.push_back(*next);
  }
  return starts;
}

}  // namespace kelp
