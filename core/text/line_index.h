// Where the editor's lines start, kept up to date edit by edit: a line starts
// after every CR LF. Edits cluster where the user types, so the starts are
// held in two runs around that place; those behind it are kept as distances
// from the end of the text, which an edit before them does not change.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kelp {

class LineIndex {
 public:
  // starts: every line start after the first, ascending, in a text of textLength units.
  void Reset(std::vector<std::size_t> starts, std::size_t textLength);

  std::size_t LineCount() const { return 1 + front_.size() + back_.size(); }
  std::size_t TextLength() const { return length_; }
  // O(1); a line past the last answers the text's length.
  std::size_t LineStart(std::size_t line) const;
  // O(log n); a position past the end answers the last line.
  std::size_t LineOf(std::size_t position) const;

  // The units [start, start + removed) became inserted units. The starts in
  // [start + 1, start + removed + 1] of the old text are dropped (their CR LF
  // was touched); newStarts are the starts now in [start + 1, start + inserted + 1], ascending.
  void Replace(std::size_t start, std::size_t removed, std::size_t inserted, std::span<const std::size_t> newStarts);

 private:
  // Moves the split so that front_ holds exactly the starts at or before position.
  void SplitAt(std::size_t position);

  std::vector<std::size_t> front_;  // absolute, ascending
  std::vector<std::size_t> back_;   // distance from the text's end, ascending (the last line first)
  std::size_t length_ = 0;
};

}  // namespace kelp
