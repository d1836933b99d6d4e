// Display lines: while words wrap, the edit-control messages count rows, as
// the system's edit control does, and so do the status bar, Go to line and
// the vertical scroll bar that are built on them. Each text line's rows are
// kept in a RowIndex: counted when the line is measured, and for the whole
// document in steps on a timer after a load, a resize or a new font, so that
// turning wrap on for a long document does not hold the window.
#include <algorithm>

#include "editor/text_view.h"
#include "editor/text_view_window.h"

namespace kelp {
namespace {

// The units counted in one step: a few milliseconds with the font's table of advances.
constexpr std::size_t kCountStepUnits = std::size_t{1} << 20;
// What a line and a GDI call cost against that, in units.
constexpr std::size_t kLineCost = 16;
constexpr std::size_t kMeasureCallCost = 4096;
// An edit's lines up to this size are counted at once; a larger paste or undo is counted in steps.
constexpr std::size_t kCountNowUnits = std::size_t{1} << 16;

}  // namespace

std::size_t TextViewWindow::DisplayLineCount() const { return wrap_ ? rowIndex_.RowCount() : doc_.LineCount(); }

std::size_t TextViewWindow::DisplayLineOf(RowRef row) const {
  return wrap_ ? rowIndex_.FirstRow(row.line) + row.row : row.line;
}

std::size_t TextViewWindow::DisplayLineOf(std::size_t position) {
  if (!wrap_) return doc_.LineFromPosition(position);
  // Measured first: that settles the line's count, should it still be a guess.
  const RowRef row = RowOfPosition(position);
  return DisplayLineOf(row);
}

TextViewWindow::RowRef TextViewWindow::RowAt(std::size_t displayLine) {
  if (!wrap_) return {std::min(displayLine, doc_.LineCount() - 1), 0};
  // Measuring a line settles its count, which moves the rows after it, so the
  // line is looked up again until it holds: each round settles one more line.
  std::size_t line = rowIndex_.LineOfRow(displayLine);
  for (;;) {
    LayoutOf(line);
    const std::size_t again = rowIndex_.LineOfRow(displayLine);
    if (again == line) break;
    line = again;
  }
  const std::size_t rows = LayoutOf(line).rows.size();
  const std::size_t first = rowIndex_.FirstRow(line);
  return {line, std::min(displayLine - std::min(displayLine, first), rows - 1)};
}

std::pair<std::size_t, std::size_t> TextViewWindow::DisplayLineUnits(std::size_t displayLine) {
  const RowRef row = RowAt(displayLine);
  const std::size_t start = doc_.LineStart(row.line);
  if (!wrap_) return {start, doc_.LineEnd(row.line)};
  const Layout& layout = LayoutOf(row.line);
  return {start + layout.rows[row.row], start + RowEnd(layout, row.row)};
}

std::pair<std::size_t, std::size_t> TextViewWindow::DisplayLineUnitsAt(std::size_t position) {
  if (!wrap_) {
    const std::size_t line = doc_.LineFromPosition(position);
    return {doc_.LineStart(line), doc_.LineEnd(line)};
  }
  return DisplayLineUnits(DisplayLineOf(position));
}

void TextViewWindow::TextLinesChanged() {
  if (!wrap_ || rowsVersion_ == doc_.Version()) return;
  const LineChange change = doc_.LastLineChange();
  // The one change since the rows were in step is replayed; should more have come, all are counted again.
  if (rowsVersion_ + 1 != doc_.Version() || change.first + change.before > rowIndex_.LineCount()) {
    RecountRows(true);
    return;
  }
  rowsVersion_ = doc_.Version();
  rowIndex_.ReplaceLines(change.first, change.before, change.after);
  // The changed lines are counted now while that is quick; a line already measured costs nothing.
  std::size_t budget = kCountNowUnits;
  const std::size_t end = change.first + change.after;
  for (std::size_t line = change.first; line < end; ++line) {
    const std::size_t length = doc_.LineEnd(line) - doc_.LineStart(line);
    if (!MeasuredLayout(line)) {
      if (length > budget) {
        rowIndex_.Uncount({line, end});
        CountRowsLater();
        return;
      }
      budget -= length;
    }
    rowIndex_.SetRows(line, CountRows(line));
  }
}

void TextViewWindow::RecountRows(bool reset) {
  if (!wrap_) return;
  if (reset) {
    rowIndex_.Reset(doc_.LineCount());
    rowsVersion_ = doc_.Version();
  } else {
    rowIndex_.Uncount({0, doc_.LineCount()});
  }
  CountRowsStep();
}

void TextViewWindow::CountRowsLater() {
  countingLater_ = true;
  ::SetTimer(hwnd_, kRowCountTimer, USER_TIMER_MINIMUM, nullptr);
}

void TextViewWindow::CountRowsStep() {
  // Rows need a width: a window not sized yet is counted once it is.
  if (!wrap_ || client_.cx <= 0) {
    ::KillTimer(hwnd_, kRowCountTimer);
    return;
  }
  std::size_t cost = 0;
  while (cost < kCountStepUnits) {
    const LineSpan uncounted = rowIndex_.Uncounted();
    if (uncounted.Empty()) break;
    const std::size_t line = uncounted.first, calls = measureCalls_;
    rowIndex_.SetRows(line, CountRows(line));
    cost += doc_.LineEnd(line) - doc_.LineStart(line) + kLineCost + (measureCalls_ - calls) * kMeasureCallCost;
  }
  UpdateScrollBars();
  if (!rowIndex_.Uncounted().Empty()) {
    CountRowsLater();
    return;
  }
  ::KillTimer(hwnd_, kRowCountTimer);
  if (!countingLater_) return;
  countingLater_ = false;
  Notify(kTextViewRowsCounted);
}

}  // namespace kelp
