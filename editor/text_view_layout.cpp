// Measuring, drawing and scrolling: only the lines in sight are measured,
// so the cost of a paint does not grow with the document.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/encoding/unicode.h"
#include "core/text/line_wrap.h"
#include "core/text/script_check.h"
#include "editor/text_view_shaping.h"
#include "editor/text_view_window.h"
#include "platform/guards.h"

namespace kelp {
namespace {

constexpr int kMargin = 2;
// Measured in slices, so one very long line needs no buffer of its own size per call.
constexpr std::size_t kMeasureSlice = 4096;
// Enough lines for several screens; beyond it the cache starts afresh.
constexpr std::size_t kMaxLayouts = 1024;
constexpr std::size_t kBarSteps = 4096;
// Units that GDI measures the same alone as among others: Latin letters, digits
// and punctuation. Marks that join the letter before them, surrogates and
// scripts shaped with their neighbours stay with GDI, measured in their run.
constexpr char16_t kFirstKnownUnit = 0x20;
constexpr char16_t kKnownUnits = 0x300;
// Only lines this long add advances from the table; an ordinary line keeps one GDI call per run,
// unless words wrap: then every line is measured alike, so that the rows of the whole document
// are counted without a GDI call per line.
constexpr std::size_t kTableLine = 4 * kMeasureSlice;

// Longer lines keep the measured advances whatever they hold: each edit measures a shaped line whole again.
// They are also the lines kept by blocks of edges, so no layout grows with its line's length.
constexpr std::size_t kLongestShapedLine = kTableLine;

int NextTabStop(int x, int tabWidth) { return (x / tabWidth + 1) * tabWidth; }

// An x on screen: a line kept by blocks may reach past what an int holds, and is
// drawn and scrolled up to here, with room left for margins and the window's width.
constexpr EdgeBlocks::Edge kFarthestX = INT_MAX - (1 << 20);
int Pixels(EdgeBlocks::Edge x) { return static_cast<int>(std::clamp(x, -kFarthestX, kFarthestX)); }

bool ShapesLine(std::u16string_view text) { return text.size() <= kLongestShapedLine && NeedsShaping(text); }

// The units after an edit keep their advances: up to the next TAB their edges
// move by the edit's delta, and each TAB stop takes up what it can of it. Once
// nothing is left to move, all later units already hold their old edges.
// Answers the unit from which on every unit is as wide as before.
template <typename Layout>
std::size_t MoveEdgesAfter(Layout& layout, std::size_t to, int delta, int tabWidth) {
  const auto& text = layout.text;
  auto& edges = layout.edges;
  const std::size_t size = text.size();
  std::size_t settled = to;
  for (std::size_t k = to; delta != 0 && k < size;) {
    std::size_t tab = layout.tabs == 0 ? size : k;
    while (tab < size && text[tab] != u'\t') ++tab;
    if (tab == size) {
      // No TAB takes the delta up: all the later edges move, in one addition.
      edges.AddFrom(k + 1, delta);
      break;
    }
    for (int& edge : edges.Writable(k + 1, tab + 1)) edge += delta;
    const int stop = NextTabStop(edges[tab], tabWidth);
    if (stop - edges[tab + 1] != delta) settled = tab + 1;
    delta = stop - edges[tab + 1];
    edges.Set(tab + 1, stop);
    k = tab + 1;
  }
  return settled;
}

}  // namespace

void TextViewWindow::MeasureFont() {
  if (!measure_) measure_.reset(::CreateCompatibleDC(nullptr));
  ::SelectObject(measure_.get(), font_ ? static_cast<HGDIOBJ>(font_) : ::GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(measure_.get(), &metrics);
  lineHeight_ = std::max<int>(1, metrics.tmHeight);
  ascent_ = metrics.tmAscent;
  averageWidth_ = std::max<int>(1, metrics.tmAveCharWidth);
  // An edit control's default TAB stops: every 32 dialog units, eight average characters, the
  // average taken over the alphabet and rounded as dialog units are, so TABs line up as there.
  static constexpr wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE alphabet{};
  const bool measured = ::GetTextExtentPoint32W(measure_.get(), kAlphabet, 52, &alphabet) && alphabet.cx > 0;
  tabWidth_ = (measured ? (alphabet.cx / 26 + 1) / 2 : averageWidth_) * 8;
  // A font made bold or slanted by GDI adds its overhang once per string, so its units do not simply add up.
  knownAdvances_.assign(metrics.tmOverhang == 0 ? kKnownUnits : 0, -1);
  DropLayouts();
}

void TextViewWindow::DropLayouts() {
  layouts_.clear();
  layoutVersion_ = doc_.Version();
}

int TextViewWindow::TextWidth() const { return std::max(1, static_cast<int>(client_.cx) - 2 * kMargin); }

int TextViewWindow::VisibleRows() const { return std::max(1, static_cast<int>(client_.cy) / lineHeight_); }

const TextViewWindow::Layout& TextViewWindow::LayoutOf(std::size_t line) {
  if (layoutVersion_ != doc_.Version() || layouts_.size() > kMaxLayouts) DropLayouts();
  auto [it, added] = layouts_.try_emplace(line);
  Layout& layout = it->second;
  if (!added) return layout;
  BuildLayout(layout, line);
  // A line not counted yet holds a guess until it is measured.
  if (wrap_ && rowsVersion_ == doc_.Version()) rowIndex_.SetRows(line, layout.rows.size());
  return layout;
}

void TextViewWindow::BuildLayout(Layout& layout, std::size_t line) {
  const std::size_t start = doc_.LineStart(line), length = doc_.LineEnd(line) - start;
  if (length > kLongestShapedLine) {
    MeasureBlocks(layout, line, length);
    if (wrap_) layout.rows.Assign(WrapRowStarts(UnitsOf(line), *layout.blocks, TextWidth()));
    return;
  }
  layout.blocks.reset();
  // Room for a page of typing, so the first keys in a long line do not move all its measures to a larger block.
  layout.text.Assign(length, u'\0', kMeasureSlice);
  const std::span<char16_t> units = layout.text.Writable(0, length);
  doc_.CopyRange(start, length, units.data());
  layout.tabs = static_cast<std::size_t>(std::count(units.begin(), units.end(), u'\t'));
  MeasureLine(layout);
}

void TextViewWindow::MeasureBlocks(Layout& layout, std::size_t line, std::size_t length) {
  layout.text = {};
  layout.edges = {};
  layout.tabs = 0;
  layout.shaped = false;
  layout.shaping.reset();
  layout.rows = {0};
  // By its number, not its start: an edit in a line above moves the start and keeps this layout.
  layout.blocks = std::make_unique<EdgeBlocks>(
      [this, line](std::size_t first, std::size_t count, char16_t* out) {
        doc_.CopyRange(doc_.LineStart(line) + first, count, out);
      },
      [this](std::u16string_view units, std::span<int> edges) { MeasureRun(units, edges, false, true); }, tabWidth_);
  layout.blocks->Measure(length);
  widest_ = std::max(widest_, Pixels(layout.blocks->back()));
}

TextViewWindow::DocumentUnits TextViewWindow::UnitsOf(std::size_t line) const {
  const std::size_t start = doc_.LineStart(line);
  return {&doc_, start, doc_.LineEnd(line) - start};
}

void TextViewWindow::MeasureLine(Layout& layout) {
  const std::size_t length = layout.text.size();
  layout.shaped = ShapesLine(TextOf(layout, 0, length));
  layout.shaping.reset();
  layout.edges.Assign(length + 1, 0, kMeasureSlice);
  MeasureUnits(layout, 0, length);
  widest_ = std::max(widest_, layout.edges.back());
  // Both gaps are behind the line now: it is wrapped from plain views.
  if (wrap_)
    layout.rows.Assign(WrapRowStarts(TextOf(layout, 0, length), layout.edges.View(0, length + 1), TextWidth()));
}

std::u16string_view TextViewWindow::TextOf(const Layout& layout, std::size_t first, std::size_t last) {
  const std::span<const char16_t> units = layout.text.View(first, last);
  return {units.data(), units.size()};
}

const TextViewWindow::Layout* TextViewWindow::MeasuredLayout(std::size_t line) const {
  if (layoutVersion_ != doc_.Version()) return nullptr;
  const auto it = layouts_.find(line);
  return it == layouts_.end() ? nullptr : &it->second;
}

std::size_t TextViewWindow::CountRows(std::size_t line) {
  if (const Layout* layout = MeasuredLayout(line)) return layout->rows.size();
  // A line in sight is kept, as painting measures it anyway.
  const auto inSight = static_cast<std::size_t>(VisibleRows());
  if (line >= top_.line && line <= top_.line + inSight) return LayoutOf(line).rows.size();
  const std::size_t start = doc_.LineStart(line), length = doc_.LineEnd(line) - start;
  if (length > kLongestShapedLine) {
    MeasureBlocks(counting_, line, length);
    const std::size_t rows = WrapRowCount(UnitsOf(line), *counting_.blocks, TextWidth());
    counting_.blocks.reset();
    return rows;
  }
  counting_.text.Assign(length, u'\0');
  doc_.CopyRange(start, length, counting_.text.Writable(0, length).data());
  counting_.shaped = ShapesLine(TextOf(counting_, 0, length));
  counting_.edges.Assign(length + 1, 0);
  MeasureUnits(counting_, 0, length);
  return WrapRowCount(TextOf(counting_, 0, length), counting_.edges.View(0, length + 1), TextWidth());
}

void TextViewWindow::MeasureUnits(Layout& layout, std::size_t from, std::size_t to) {
  // Both in one piece from `from` on; an edit's units lie by the gaps, so moving the gaps out of the way costs little.
  MeasureRun(TextOf(layout, from, to), layout.edges.Writable(from, to + 1), layout.shaped,
             layout.text.size() >= kTableLine);
}

void TextViewWindow::MeasureRun(std::u16string_view text, std::span<int> edges, bool shaped, bool tableLine) {
  const std::size_t count = text.size();
  std::vector<int> extents;  // only when GDI measures: lines counted from the table need none
  int x = edges[0];
  std::size_t i = 0;
  while (i < count) {
    if (text[i] == u'\t') {
      x = NextTabStop(x, tabWidth_);
      edges[++i] = x;
      continue;
    }
    std::size_t end = i;
    while (end < count && text[end] != u'\t' && end - i < kMeasureSlice) ++end;
    // A slice never parts a surrogate pair: each half alone would be measured as a glyph of its own.
    if (end < count && end - i > 1 && IsHighSurrogate(text[end - 1]) && IsLowSurrogate(text[end])) --end;
    if (shaped &&
        MeasureShapedRun(measure_.get(), text.substr(i, end - i), x, edges.subspan(i + 1, end - i))) {
      ++measureCalls_;
      x = edges[end];
      i = end;
      continue;
    }
    if ((wrap_ || tableLine) && KnowsAdvances(text.substr(i, end - i))) {
      for (; i < end; ++i) edges[i + 1] = x += knownAdvances_[text[i]];
      continue;
    }
    SIZE size{};
    ++measureCalls_;
    extents.resize(std::min(kMeasureSlice, count));
    ::GetTextExtentExPointW(measure_.get(), reinterpret_cast<const wchar_t*>(text.data() + i),
                            static_cast<int>(end - i), 0, nullptr, extents.data(), &size);
    for (std::size_t k = i; k < end; ++k) edges[k + 1] = x + extents[k - i];
    x += static_cast<int>(size.cx);
    i = end;
  }
}

bool TextViewWindow::KnowsAdvances(std::u16string_view units) {
  for (const char16_t unit : units) {
    if (unit < kFirstKnownUnit || unit >= knownAdvances_.size()) return false;
    int& advance = knownAdvances_[unit];
    if (advance >= 0) continue;
    SIZE size{};
    ::GetTextExtentPoint32W(measure_.get(), reinterpret_cast<const wchar_t*>(&unit), 1, &size);
    advance = static_cast<int>(size.cx);
  }
  return true;
}

void TextViewWindow::PatchLayout(std::size_t versionBefore, std::size_t line, std::size_t column, std::size_t removed,
                                 std::u16string_view inserted) {
  // Layouts already stale before the edit are dropped on their next use anyway.
  if (layoutVersion_ != versionBefore) return;
  const auto it = layouts_.find(line);
  if (it == layouts_.end()) {
    DropLayouts();
    return;
  }
  Layout& layout = it->second;
  if (layout.blocks) {
    PatchBlocks(layout, line, column, removed, inserted);
    return;
  }
  auto& text = layout.text;
  auto& edges = layout.edges;
  const auto isBreak = [](char16_t unit) { return unit == u'\r' || unit == u'\n'; };
  // Only an edit that neither made nor took a line break leaves the other lines where they were;
  // the line's new length confirms the layout saw the same text the document held.
  const bool fits = column + removed <= text.size();
  const std::u16string_view gone = fits ? TextOf(layout, column, column + removed) : std::u16string_view{};
  const bool inLine = fits && std::none_of(gone.begin(), gone.end(), isBreak) &&
                      std::none_of(inserted.begin(), inserted.end(), isBreak) &&
                      doc_.LineEnd(line) - doc_.LineStart(line) == text.size() - removed + inserted.size();
  if (!inLine) {
    DropLayouts();
    return;
  }
  layoutVersion_ = doc_.Version();
  if (text.size() - removed + inserted.size() > kLongestShapedLine) {
    BuildLayout(layout, line);
    return;
  }
  const auto tabsIn = [](std::u16string_view units) {
    return static_cast<std::size_t>(std::count(units.begin(), units.end(), u'\t'));
  };
  layout.tabs = layout.tabs - tabsIn(gone) + tabsIn(inserted);
  text.Replace(column, removed, inserted.size(), u'\0');
  std::copy(inserted.begin(), inserted.end(), text.Writable(column, column + inserted.size()).begin());
  // Shaping joins a unit to its neighbours, so a shaped line is measured whole again; so is one
  // that the edit brought down to a length that is shaped.
  const bool shortened = text.size() <= kLongestShapedLine && text.size() + removed - inserted.size() > kLongestShapedLine;
  if (layout.shaped || (text.size() <= kLongestShapedLine && (shortened || NeedsShaping(inserted)))) {
    MeasureLine(layout);
    return;
  }
  // A surrogate half beside the edit may have gained or lost its partner: measured again with the new units.
  std::size_t from = column, to = column + inserted.size();
  if (from > 0 && IsHighSurrogate(text[from - 1])) --from;
  if (to < text.size() && IsLowSurrogate(text[to])) ++to;
  // The old left edge of the first unit kept after the edit, before the edges move.
  const int oldLeft = edges[to - inserted.size() + removed];
  edges.Replace(column + 1, removed, inserted.size(), 0);
  MeasureUnits(layout, from, to);
  const std::size_t settled = MoveEdgesAfter(layout, to, edges[to] - oldLeft, tabWidth_);
  widest_ = std::max(widest_, edges.back());
  if (wrap_) {
    const RowSpan changed = RewrapRowStarts(
        text, edges, TextWidth(), layout.rows, from, settled,
        static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(removed));
    if (changed.last < layout.rows.size()) rewrapped_ = RewrappedRows{line, changed};
  }
}

void TextViewWindow::PatchBlocks(Layout& layout, std::size_t line, std::size_t column, std::size_t removed,
                                 std::u16string_view inserted) {
  // The layout keeps no copy of the units: the line's new length confirms it saw the text the
  // document held, and no break went in. None went out either, as the edit kept the line count.
  const std::size_t length = doc_.LineEnd(line) - doc_.LineStart(line);
  const auto isBreak = [](char16_t unit) { return unit == u'\r' || unit == u'\n'; };
  const bool inLine = column + removed <= layout.Length() &&
                      std::none_of(inserted.begin(), inserted.end(), isBreak) &&
                      length == layout.Length() - removed + inserted.size();
  if (!inLine) {
    DropLayouts();
    return;
  }
  layoutVersion_ = doc_.Version();
  if (length <= kLongestShapedLine) {
    BuildLayout(layout, line);
    return;
  }
  const std::size_t settled = layout.blocks->Replace(column, removed, inserted.size());
  widest_ = std::max(widest_, Pixels(layout.blocks->back()));
  if (wrap_) {
    const RowSpan changed = RewrapRowStarts(
        UnitsOf(line), *layout.blocks, TextWidth(), layout.rows, column > 0 ? column - 1 : 0, settled,
        static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(removed));
    if (changed.last < layout.rows.size()) rewrapped_ = RewrappedRows{line, changed};
  }
}

std::size_t TextViewWindow::RowOfColumn(const Layout& layout, std::size_t column) const {
  return UpperBoundIndex(layout.rows, 0, layout.rows.size(), column) - 1;
}

std::size_t TextViewWindow::ColumnOf(const Layout& layout, std::size_t line, std::size_t position) const {
  return std::min(position - doc_.LineStart(line), layout.Length());
}

std::size_t TextViewWindow::RowEnd(const Layout& layout, std::size_t row) const {
  return row + 1 < layout.rows.size() ? layout.rows[row + 1] : layout.Length();
}

std::optional<TextViewWindow::RowRef> TextViewWindow::NextRow(RowRef row) {
  if (row.row + 1 < LayoutOf(row.line).rows.size()) return RowRef{row.line, row.row + 1};
  if (row.line + 1 < doc_.LineCount()) return RowRef{row.line + 1, 0};
  return std::nullopt;
}

std::optional<TextViewWindow::RowRef> TextViewWindow::PreviousRow(RowRef row) {
  if (row.row > 0) return RowRef{row.line, row.row - 1};
  if (row.line == 0) return std::nullopt;
  return RowRef{row.line - 1, LayoutOf(row.line - 1).rows.size() - 1};
}

TextViewWindow::RowRef TextViewWindow::RowOfPosition(std::size_t position) {
  const std::size_t line = doc_.LineFromPosition(position);
  return {line, RowOfColumn(LayoutOf(line), position - doc_.LineStart(line))};
}

std::size_t TextViewWindow::PositionInRow(RowRef row, int x) {
  const Layout& layout = LayoutOf(row.line);
  const std::size_t first = layout.rows[row.row], last = RowEnd(layout, row.row);
  const EdgeBlocks::Edge target = x + layout.Edge(first);
  // The unit whose middle lies right of x starts where the caret belongs.
  std::size_t column = first;
  if (layout.shaped) {
    column = ShapingOf(layout).ColumnAt(ShapedRowOf(layout, row.row), x);
  } else {
    column = layout.EdgeLowerBound(first, last, target);
    if (column > first && column <= last && target - layout.Edge(column - 1) < layout.Edge(column) - target)
      --column;
  }
  // A row that wraps ends before the unit that starts the next one.
  if (column == last && row.row + 1 < layout.rows.size() && column > first) --column;
  return doc_.LineStart(row.line) + column;
}

int TextViewWindow::XInRow(const Layout& layout, std::size_t row, std::size_t column) const {
  if (!layout.shaped) return Pixels(layout.Edge(column) - layout.Edge(layout.rows[row]));
  return ShapingOf(layout).CaretX(ShapedRowOf(layout, row), column);
}

ShapedRow TextViewWindow::ShapedRowOf(const Layout& layout, std::size_t row) const {
  const std::size_t length = layout.text.size();
  return {TextOf(layout, 0, length), layout.edges.View(0, length + 1), layout.rows[row], RowEnd(layout, row)};
}

ShapedLine& TextViewWindow::ShapingOf(const Layout& layout) const {
  if (!layout.shaping) layout.shaping = std::make_shared<ShapedLine>(measure_.get());
  return *layout.shaping;
}

std::optional<POINT> TextViewWindow::PointOf(std::size_t position) {
  const RowRef target = RowOfPosition(position);
  if (target < top_) return std::nullopt;
  int y = 0;
  const int rows = VisibleRows() + 1;
  RowRef row = top_;
  for (int i = 0; i < rows; ++i) {
    if (row == target) {
      const Layout& layout = LayoutOf(row.line);
      return POINT{kMargin - xOffset_ + XInRow(layout, row.row, ColumnOf(layout, row.line, position)), y};
    }
    const auto next = NextRow(row);
    if (!next) break;
    row = *next;
    y += lineHeight_;
  }
  return std::nullopt;
}

std::optional<POINT> TextViewWindow::PlaceOf(std::size_t position) {
  if (const auto point = PointOf(position)) return point;
  // Unwrapped, a line is one row, so its distance from the top costs nothing; wrapped rows out of
  // sight would need every line between measured, and get no place.
  if (wrap_) return std::nullopt;
  const std::size_t line = doc_.LineFromPosition(position);
  const Layout& layout = LayoutOf(line);
  const long long rows = static_cast<long long>(line) - static_cast<long long>(top_.line);
  return POINT{kMargin - xOffset_ + XInRow(layout, 0, ColumnOf(layout, line, position)),
               static_cast<int>(rows * lineHeight_)};
}

RECT TextViewWindow::FormatRect() const {
  return {kMargin, 0, kMargin + TextWidth(), VisibleRows() * lineHeight_};
}

std::size_t TextViewWindow::PositionAt(POINT point) {
  RowRef row = top_;
  for (int y = point.y; y >= lineHeight_; y -= lineHeight_) {
    const auto next = NextRow(row);
    if (!next) break;
    row = *next;
  }
  if (point.y < 0) {
    if (const auto previous = PreviousRow(row)) row = *previous;
  }
  return PositionInRow(row, point.x - kMargin + xOffset_);
}

void TextViewWindow::Paint(HDC target, const RECT& area) {
  const int width = std::max<int>(1, area.right - area.left), height = std::max<int>(1, area.bottom - area.top);
  // Drawn off screen and copied in one go, so typing does not flicker; only the rows the area holds.
  MemoryDC dc(::CreateCompatibleDC(target));
  GdiHandle<HBITMAP> bitmap(::CreateCompatibleBitmap(target, width, height));
  SelectedObject chosenBitmap(dc.get(), bitmap.get());
  ::SetViewportOrgEx(dc.get(), -area.left, -area.top, nullptr);
  SelectedObject chosenFont(dc.get(), font_ ? static_cast<HGDIOBJ>(font_) : ::GetStockObject(SYSTEM_FONT));
  ::SetTextColor(dc.get(), ::GetSysColor(COLOR_WINDOWTEXT));
  ::SetBkColor(dc.get(), ::GetSysColor(COLOR_WINDOW));
  auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetParent(hwnd_), WM_CTLCOLOREDIT,
                                                        reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(hwnd_)));
  if (!brush) brush = ::GetSysColorBrush(COLOR_WINDOW);
  const COLORREF text = ::GetTextColor(dc.get());
  ::FillRect(dc.get(), &area, brush);
  ::SetBkMode(dc.get(), TRANSPARENT);
  ::SetTextAlign(dc.get(), TA_TOP | TA_LEFT | TA_NOUPDATECP);
  RowRef row = top_;
  for (int y = 0; y < area.bottom; y += lineHeight_) {
    if (y + lineHeight_ > area.top) PaintRow(dc.get(), LayoutOf(row.line), doc_.LineStart(row.line), row.row, y, text);
    const auto next = NextRow(row);
    if (!next) break;
    row = *next;
  }
  ::BitBlt(target, area.left, area.top, width, height, dc.get(), area.left, area.top, SRCCOPY);
}

void TextViewWindow::InvalidateLine(std::size_t line) {
  // Unwrapped, a line is its one row; wrapped, its rows after the edit may have moved the rest down.
  RowSpan rows{0, wrap_ ? SIZE_MAX : 1};
  if (rewrapped_ && rewrapped_->line == line) rows = rewrapped_->rows;
  const auto inside = [&](RowRef row) { return row.line == line && row.row >= rows.first && row.row < rows.last; };
  int top = -1, bottom = client_.cy;
  RowRef row = top_;
  for (int y = 0; y < client_.cy && row.line <= line; y += lineHeight_) {
    if (inside(row) && top < 0) top = y;
    if (!inside(row) && top >= 0) {
      bottom = y;
      break;
    }
    const auto next = NextRow(row);
    if (!next) break;
    row = *next;
  }
  if (top < 0) return;
  if (rows.last == SIZE_MAX) bottom = client_.cy;
  const RECT area{0, top, client_.cx, bottom};
  ::InvalidateRect(hwnd_, &area, FALSE);
}

void TextViewWindow::PaintRow(HDC dc, const Layout& layout, std::size_t lineStart, std::size_t row, int y,
                              COLORREF text) {
  const std::size_t first = layout.rows[row], last = RowEnd(layout, row);
  const std::size_t selStart = doc_.Selection().Start(), selEnd = doc_.Selection().End();
  if (layout.shaped) {
    const auto column = [lineStart](std::size_t position) { return position > lineStart ? position - lineStart : 0; };
    PaintShapedRow(dc, ShapedRowOf(layout, row), kMargin - xOffset_, y, lineHeight_, client_.cx, column(selStart),
                   column(selEnd), text);
    return;
  }
  const EdgeBlocks::Edge left = kMargin - xOffset_ - layout.Edge(first);
  // Only the units in sight are drawn, however long the line.
  const std::size_t from = layout.EdgeUpperBound(first, last, -left);
  // The unit that straddles the left edge is drawn too; none before the row's first.
  const std::size_t begin = std::max(first, from > 0 ? from - 1 : 0);
  const std::size_t to = layout.EdgeLowerBound(begin, last, client_.cx - left);
  const std::size_t end = std::min(last, to + 1);
  // A line kept by blocks is read from the document: only its units in sight.
  std::u16string read;
  if (layout.blocks) {
    read.resize(end - begin);
    doc_.CopyRange(lineStart + begin, end - begin, read.data());
  }
  const std::u16string_view units = layout.blocks ? std::u16string_view(read) : TextOf(layout, begin, end);
  const auto unit = [&units, begin](std::size_t k) { return units[k - begin]; };

  std::vector<INT> advances;
  std::size_t i = begin;
  while (i < end) {
    const bool selected = lineStart + i >= selStart && lineStart + i < selEnd;
    std::size_t j = i;
    while (j < end && (lineStart + j >= selStart && lineStart + j < selEnd) == selected) ++j;
    if (selected) {
      const RECT box{Pixels(left + layout.Edge(i)), y, Pixels(left + layout.Edge(j)), y + lineHeight_};
      ::FillRect(dc, &box, ::GetSysColorBrush(COLOR_HIGHLIGHT));
      ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      ::SetTextColor(dc, text);
    }
    // TABs are room, not glyphs: each run between them is placed at its measured edges.
    for (std::size_t k = i; k < j;) {
      if (unit(k) == u'\t') {
        ++k;
        continue;
      }
      std::size_t m = k;
      advances.clear();
      while (m < j && unit(m) != u'\t') {
        advances.push_back(static_cast<INT>(layout.Edge(m + 1) - layout.Edge(m)));
        ++m;
      }
      const std::u16string_view run = units.substr(k - begin, m - k);
      ::ExtTextOutW(dc, Pixels(left + layout.Edge(k)), y, 0, nullptr, reinterpret_cast<const wchar_t*>(run.data()),
                    static_cast<UINT>(run.size()), advances.data());
      k = m;
    }
    i = j;
  }
}

bool TextViewWindow::ScrollToCaret() {
  const RowRef oldTop = top_;
  const int oldOffset = xOffset_;
  const std::size_t caret = doc_.Selection().caret;
  const RowRef row = RowOfPosition(caret);
  if (row < top_) {
    top_ = row;
  } else {
    RowRef first = row;
    for (int i = 1; i < VisibleRows(); ++i) {
      const auto previous = PreviousRow(first);
      if (!previous) break;
      first = *previous;
    }
    if (top_ < first) top_ = first;
  }
  if (!wrap_) {
    const Layout& layout = LayoutOf(row.line);
    const int x = XInRow(layout, 0, ColumnOf(layout, row.line, caret));
    const int width = TextWidth();
    if (x < xOffset_) xOffset_ = std::max(0, x - width / 4);
    if (x > xOffset_ + width - 2) xOffset_ = x - width * 3 / 4;
  }
  UpdateScrollBars();
  if (top_ == oldTop && xOffset_ == oldOffset) return false;
  ::InvalidateRect(hwnd_, nullptr, FALSE);
  return true;
}

TextViewWindow::RowRef TextViewWindow::LastTop() {
  const std::size_t lastLine = doc_.LineCount() - 1;
  RowRef first{lastLine, LayoutOf(lastLine).rows.size() - 1};
  for (int i = 1; i < VisibleRows(); ++i) {
    const auto previous = PreviousRow(first);
    if (!previous) break;
    first = *previous;
  }
  return first;
}

void TextViewWindow::ScrollRows(long long rows) {
  const RowRef last = LastTop();
  for (; rows > 0 && top_ < last; --rows) {
    const auto next = NextRow(top_);
    if (!next) break;
    top_ = *next;
  }
  for (; rows < 0; ++rows) {
    const auto previous = PreviousRow(top_);
    if (!previous) break;
    top_ = *previous;
  }
  UpdateScrollBars();
  UpdateCaret();
  ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextViewWindow::ScrollToDisplayLine(std::size_t displayLine) {
  top_ = std::min(RowAt(displayLine), LastTop());
  UpdateScrollBars();
  UpdateCaret();
  ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextViewWindow::ScrollHorizontally(int x) {
  xOffset_ = wrap_ ? 0 : std::clamp(x, 0, std::max(0, widest_ + averageWidth_ - TextWidth()));
  UpdateScrollBars();
  UpdateCaret();
  ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextViewWindow::UpdateScrollBars() {
  // Showing or hiding a bar resizes the client, which comes back here.
  if (updatingBars_) return;
  updatingBars_ = true;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // Drawing a bar under Wine costs time in proportion to its range, so a long
  // document's lines are counted in steps: the bar stays at a few thousand.
  const std::size_t lines = DisplayLineCount();
  lineStep_ = lines / kBarSteps + 1;
  info.nMax = static_cast<int>((lines - 1) / lineStep_);
  info.nPage = static_cast<UINT>(std::max<std::size_t>(1, static_cast<std::size_t>(VisibleRows()) / lineStep_));
  info.nPos = static_cast<int>(TopDisplayLine() / lineStep_);
  // Unchanged bars are not set again: each setting redraws the bar.
  if (info.nMax != verticalBar_.nMax || info.nPage != verticalBar_.nPage || info.nPos != verticalBar_.nPos) {
    verticalBar_ = info;
    ::SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
  }
  if (!wrap_) {
    // Lines are otherwise measured when first painted, too late for a bar set before the paint.
    const std::size_t inSight = std::min(lines, top_.line + static_cast<std::size_t>(VisibleRows()) + 1);
    for (std::size_t line = top_.line; line < inSight; ++line) LayoutOf(line);
    info.nMax = widest_ + averageWidth_;
    info.nPage = static_cast<UINT>(TextWidth());
    info.nPos = xOffset_;
    if (info.nMax != horizontalBar_.nMax || info.nPage != horizontalBar_.nPage || info.nPos != horizontalBar_.nPos) {
      horizontalBar_ = info;
      ::SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
    }
  }
  updatingBars_ = false;
}

// The thumb's place while it is dragged, in 32 bits: the message carries only 16.
int TextViewWindow::TrackPosition(int bar) const {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  ::GetScrollInfo(hwnd_, bar, &info);
  return info.nTrackPos;
}

void TextViewWindow::VScroll(WORD request) {
  switch (request) {
    case SB_LINEUP: ScrollRows(-1); break;
    case SB_LINEDOWN: ScrollRows(1); break;
    case SB_PAGEUP: ScrollRows(-VisibleRows()); break;
    case SB_PAGEDOWN: ScrollRows(VisibleRows()); break;
    case SB_TOP: ScrollToDisplayLine(0); break;
    case SB_BOTTOM: ScrollToDisplayLine(DisplayLineCount() - 1); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      ScrollToDisplayLine(static_cast<std::size_t>(std::max(0, TrackPosition(SB_VERT))) * lineStep_);
      break;
    default: break;
  }
}

void TextViewWindow::HScroll(WORD request) {
  switch (request) {
    case SB_LINELEFT: ScrollHorizontally(xOffset_ - averageWidth_); break;
    case SB_LINERIGHT: ScrollHorizontally(xOffset_ + averageWidth_); break;
    case SB_PAGELEFT: ScrollHorizontally(xOffset_ - TextWidth()); break;
    case SB_PAGERIGHT: ScrollHorizontally(xOffset_ + TextWidth()); break;
    case SB_LEFT: ScrollHorizontally(0); break;
    case SB_RIGHT: ScrollHorizontally(widest_); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      ScrollHorizontally(TrackPosition(SB_HORZ));
      break;
    default: break;
  }
}

}  // namespace kelp
