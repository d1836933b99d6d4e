#include "editor/text_view_shaping.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "core/encoding/unicode.h"

#include "platform/guards.h"

namespace kelp {
namespace {

// The engine's advice for its glyph buffer.
int GlyphRoom(std::size_t units) { return static_cast<int>(units + units / 2 + 16); }

// Units the engine does not shape (TABs, or a run it refused) take the caret at the nearer of their edges.
std::size_t NearerEdge(const ShapedRow& row, std::size_t unit, int x) {
  return x - row.Left(unit) < row.Left(unit + 1) - x ? unit : unit + 1;
}

// The unit whose logical box holds x; x is within the row.
std::size_t UnitAt(const ShapedRow& row, int x) {
  const auto first = row.edges.begin() + static_cast<std::ptrdiff_t>(row.first);
  const auto last = row.edges.begin() + static_cast<std::ptrdiff_t>(row.last);
  const auto after = std::upper_bound(first, last, x + row.edges[row.first]);
  return std::min(row.last - 1, static_cast<std::size_t>(after - row.edges.begin()) - 1);
}

// Boxes in the run's x that cover its units [from, to), neighbours merged.
std::vector<std::pair<int, int>> SelectionBoxes(const ShapedRun& run, std::size_t from, std::size_t to) {
  std::vector<std::pair<int, int>> boxes;
  for (std::size_t k = from; k < to; ++k) {
    const int leading = run.EdgeOf(k, false), trailing = run.EdgeOf(k, true);
    boxes.emplace_back(std::min(leading, trailing), std::max(leading, trailing));
  }
  std::sort(boxes.begin(), boxes.end());
  std::vector<std::pair<int, int>> merged;
  for (const auto& box : boxes) {
    if (!merged.empty() && box.first <= merged.back().second) merged.back().second = std::max(merged.back().second, box.second);
    else merged.push_back(box);
  }
  return merged;
}

void FillBox(HDC dc, int left, int right, int y, int height) {
  const RECT box{left, y, right, y + height};
  ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_HIGHLIGHT));
}

// A run the engine refused is drawn unit by unit at its measured edges.
void DrawUnshaped(HDC dc, const ShapedRow& row, TextRun run, int left, int y) {
  std::vector<INT> advances;
  for (std::size_t k = run.begin; k < run.end; ++k) advances.push_back(row.edges[k + 1] - row.edges[k]);
  ::ExtTextOutW(dc, left + row.Left(run.begin), y, 0, nullptr, reinterpret_cast<const wchar_t*>(row.text.data() + run.begin),
                static_cast<UINT>(run.end - run.begin), advances.data());
}

void PaintRun(HDC dc, const ShapedRow& row, TextRun run, int x, int y, int height, std::size_t selFirst,
              std::size_t selLast, COLORREF text) {
  const ShapedRun shaped(dc, row.text.substr(run.begin, run.end - run.begin));
  const std::size_t from = std::clamp(selFirst, run.begin, run.end), to = std::clamp(selLast, run.begin, run.end);
  if (!shaped) {
    if (from < to) FillBox(dc, x + row.Left(from) - row.Left(run.begin), x + row.Left(to) - row.Left(run.begin), y, height);
    ::SetTextColor(dc, from < to ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    DrawUnshaped(dc, row, run, x - row.Left(run.begin), y);
    return;
  }
  const auto boxes = SelectionBoxes(shaped, from - run.begin, to - run.begin);
  for (const auto& [boxLeft, boxRight] : boxes) FillBox(dc, x + boxLeft, x + boxRight, y, height);
  ::SetTextColor(dc, text);
  shaped.Draw(x, y);
  // The selected glyphs again in the selection's text colour, clipped to their boxes.
  for (const auto& [boxLeft, boxRight] : boxes) {
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, x + boxLeft, y, x + boxRight, y + height);
    ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    shaped.Draw(x, y);
    ::RestoreDC(dc, saved);
  }
}

}  // namespace

ShapedRun::ShapedRun(HDC dc, std::u16string_view units) : length_(units.size()) {
  if (units.empty()) return;
  SCRIPT_STRING_ANALYSIS analysis = nullptr;
  const HRESULT result = ::ScriptStringAnalyse(dc, units.data(), static_cast<int>(units.size()), GlyphRoom(units.size()),
                                               -1, SSA_GLYPHS | SSA_FALLBACK | SSA_LINK, 0, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, &analysis);
  if (SUCCEEDED(result)) analysis_.reset(analysis);
}

bool ShapedRun::LogicalWidths(std::span<int> widths) const {
  return analysis_ && widths.size() >= length_ && SUCCEEDED(::ScriptStringGetLogicalWidths(analysis_.get(), widths.data()));
}

int ShapedRun::EdgeOf(std::size_t unit, bool trailing) const {
  int x = 0;
  if (!analysis_ || FAILED(::ScriptStringCPtoX(analysis_.get(), static_cast<int>(unit), trailing, &x))) return 0;
  return x;
}

std::vector<int> ShapedRun::CaretPlaces(std::u16string_view units) const {
  // Far off for a position inside a pair, so that no click finds it.
  std::vector<int> places(length_ + 1, INT_MIN);
  for (std::size_t k = 0; k < length_; ++k) {
    if (k == 0 || !IsHighSurrogate(units[k - 1]) || !IsLowSurrogate(units[k])) places[k] = EdgeOf(k, false);
  }
  if (length_ > 0) places[length_] = EdgeOf(length_ - 1, true);
  return places;
}

void ShapedRun::Draw(int x, int y) const {
  if (analysis_) ::ScriptStringOut(analysis_.get(), x, y, 0, nullptr, 0, 0, FALSE);
}

bool MeasureShapedRun(HDC dc, std::u16string_view units, int left, std::span<int> edges) {
  const ShapedRun run(dc, units);
  if (!run || !run.LogicalWidths(edges)) return false;
  for (int& edge : edges.first(units.size())) edge = left += edge;
  return true;
}

std::vector<ShapedLine::Run>& ShapedLine::RunsOf(const ShapedRow& row) {
  auto [it, added] = rows_.try_emplace(std::pair(row.first, row.last));
  if (added) {
    for (const TextRun run : ShapingRuns(row.text, row.first, row.last, kShapedRunUnits))
      it->second.push_back({run, ShapedRun(dc_, row.text.substr(run.begin, run.end - run.begin)), {}});
  }
  return it->second;
}

int ShapedLine::CaretX(const ShapedRow& row, std::size_t column) {
  for (const Run& run : RunsOf(row)) {
    if (!run.shaped || column < run.units.begin || column > run.units.end) continue;
    if (column < run.units.end) return row.Left(run.units.begin) + run.shaped.EdgeOf(column - run.units.begin, false);
    // After a run's last unit only at the row's end; before a TAB the caret stands at the TAB.
    if (column == row.last) return row.Left(run.units.begin) + run.shaped.EdgeOf(column - 1 - run.units.begin, true);
  }
  return row.Left(column);
}

std::size_t ShapedLine::ColumnAt(const ShapedRow& row, int x) {
  if (row.first == row.last || x < 0) return row.first;
  if (x > row.Left(row.last)) return row.last;
  const std::size_t unit = UnitAt(row, x);
  for (Run& run : RunsOf(row)) {
    if (unit < run.units.begin || unit >= run.units.end) continue;
    if (!run.shaped) break;
    // The position whose caret stands nearest: where two directions meet, the engine's own answer
    // for x may be a position whose caret it places elsewhere.
    if (run.places.empty()) {
      run.places = run.shaped.CaretPlaces(row.text.substr(run.units.begin, run.units.end - run.units.begin));
      // Before a TAB the caret stands at the TAB, as CaretX puts it.
      if (run.units.end != row.last) run.places.back() = row.Left(run.units.end) - row.Left(run.units.begin);
    }
    const int target = x - row.Left(run.units.begin);
    const auto nearest = std::min_element(run.places.begin(), run.places.end(), [target](int a, int b) {
      return std::abs(static_cast<long long>(a) - target) < std::abs(static_cast<long long>(b) - target);
    });
    return run.units.begin + static_cast<std::size_t>(nearest - run.places.begin());
  }
  return NearerEdge(row, unit, x);
}

void PaintShapedRow(HDC dc, const ShapedRow& row, int left, int y, int height, int right, std::size_t selFirst,
                    std::size_t selLast, COLORREF text) {
  // Selected TABs are room on the selection's colour.
  for (std::size_t k = std::max(selFirst, row.first); k < std::min(selLast, row.last); ++k) {
    if (row.text[k] == u'\t') FillBox(dc, left + row.Left(k), left + row.Left(k + 1), y, height);
  }
  for (const TextRun run : ShapingRuns(row.text, row.first, row.last, kShapedRunUnits)) {
    if (left + row.Left(run.end) < 0 || left + row.Left(run.begin) >= right) continue;
    PaintRun(dc, row, run, left + row.Left(run.begin), y, height, selFirst, selLast, text);
  }
}

}  // namespace kelp
