// Lines the fast path of per-unit advances cannot draw (see
// core/text/script_check.h) go through the system's script engine: it joins and
// orders letters, and draws what the chosen font lacks from a font that has
// it. A shaped line keeps its logical widths in the layout's edges, so wrapping,
// scrolling and TAB stops stay as for any line; caret places, hit tests,
// selection boxes and drawing come from the shaped runs.
#pragma once

#include <windows.h>
#include <usp10.h>

#include <cstddef>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/script_check.h"
#include "platform/handles.h"

namespace kelp {

// Longest run shaped at once, in units: a huge line is never analysed whole.
inline constexpr std::size_t kShapedRunUnits = 4096;

inline void FreeScriptString(SCRIPT_STRING_ANALYSIS analysis) { ::ScriptStringFree(&analysis); }
using ScriptStringHandle = UniqueHandle<HandleTraits<SCRIPT_STRING_ANALYSIS, &FreeScriptString>>;

// One run shaped with the font selected into a DC. An empty handle means the
// engine refused the run; callers then fall back to the measured advances.
class ShapedRun {
 public:
  ShapedRun(HDC dc, std::u16string_view units);
  explicit operator bool() const { return static_cast<bool>(analysis_); }
  // Each unit's share of the run's width, in logical order.
  bool LogicalWidths(std::span<int> widths) const;
  // The caret's x before a unit (its leading edge) or after it (trailing), from the run's left.
  int EdgeOf(std::size_t unit, bool trailing) const;
  // The caret's place at every position of the run, its end included; none inside a surrogate pair.
  std::vector<int> CaretPlaces(std::u16string_view units) const;
  // Into the DC it was shaped with, in the DC's text colour.
  void Draw(int x, int y) const;

 private:
  ScriptStringHandle analysis_;
  std::size_t length_ = 0;
};

// Measures one run of a shaped line: edges[k] becomes the right edge of unit k
// in logical order, the run starting at x = left. False when it cannot be shaped.
bool MeasureShapedRun(HDC dc, std::u16string_view units, int left, std::span<int> edges);

// A row of a shaped line as its layout holds it: the line's text, the left edge
// of every unit, and the units [first, last) the row shows.
struct ShapedRow {
  std::u16string_view text;
  std::span<const int> edges;
  std::size_t first = 0;
  std::size_t last = 0;
  int Left(std::size_t column) const { return edges[column] - edges[first]; }
};

// Caret places and hit tests in the rows of one shaped line, each row's runs
// analysed once on the measuring DC and kept until the line changes.
class ShapedLine {
 public:
  explicit ShapedLine(HDC dc) : dc_(dc) {}
  // The caret's x at a column, from the row's left edge.
  int CaretX(const ShapedRow& row, std::size_t column);
  // The column a click at x (from the row's left edge) puts the caret at.
  std::size_t ColumnAt(const ShapedRow& row, int x);

 private:
  struct Run {
    TextRun units;
    ShapedRun shaped;
    std::vector<int> places;  // CaretPlaces, on the first click
  };
  std::vector<Run>& RunsOf(const ShapedRow& row);

  HDC dc_;
  std::map<std::pair<std::size_t, std::size_t>, std::vector<Run>> rows_;  // by the row's units
};

// Draws a shaped row with its left edge at left, units [selFirst, selLast) on
// the selection's colours; only runs that reach into [0, right) are shaped.
void PaintShapedRow(HDC dc, const ShapedRow& row, int left, int y, int height, int right, std::size_t selFirst,
                    std::size_t selLast, COLORREF text);

}  // namespace kelp
