// How many rows each text line takes while words wrap, and where its rows
// start, so that display lines and text lines convert both ways without
// walking the document. Counting a line's rows means measuring it, so a
// line may hold a guess (one row) until it is counted; the lines that may
// still hold one lie in Uncounted().
//
// Kept as LineIndex keeps line starts: the first row of every line after the
// first, in two runs around the line last changed. Those behind it are held
// as distances from the last row, which a change before them does not move,
// so a line's count changes with one entry once the split is there; a jump
// to another line moves the entries between, one each. A line costs one
// entry of 8 bytes; line to row is O(1), row to line O(log n).
#pragma once

#include <cstddef>
#include <vector>

namespace kelp {

// Lines [first, end).
struct LineSpan {
  std::size_t first = 0;
  std::size_t end = 0;
  bool Empty() const { return first >= end; }
  friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

class RowIndex {
 public:
  // lineCount lines (at least one) of one row each, every one of them uncounted.
  void Reset(std::size_t lineCount);

  std::size_t LineCount() const { return 1 + front_.size() + back_.size(); }
  std::size_t RowCount() const { return rows_; }
  // O(1); a line past the last answers RowCount().
  std::size_t FirstRow(std::size_t line) const;
  std::size_t RowsOf(std::size_t line) const { return FirstRow(line + 1) - FirstRow(line); }
  // O(log n); a row past the last answers the last line.
  std::size_t LineOfRow(std::size_t row) const;

  // The line's counted rows (at least one). Counting front to back shrinks Uncounted().
  void SetRows(std::size_t line, std::size_t rows);
  // Lines [first, first + before) became `after` lines (both at least one) of
  // one row each; they are not marked uncounted, the caller counts them or
  // calls Uncount.
  void ReplaceLines(std::size_t first, std::size_t before, std::size_t after);
  // These lines wait to be counted too.
  void Uncount(LineSpan lines);
  // No line outside it holds a guess.
  LineSpan Uncounted() const { return uncounted_; }

 private:
  // Moves the split so that front_ holds exactly the first rows of lines 1 to line.
  void SplitAt(std::size_t line);

  std::vector<std::size_t> front_;  // absolute, ascending
  std::vector<std::size_t> back_;   // distance from rows_, ascending (the last line first)
  std::size_t rows_ = 1;
  LineSpan uncounted_{0, 1};
};

}  // namespace kelp
