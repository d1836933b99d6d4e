/*
 * Steps over runs of units of one class, keeping no state between calls. Moving right passes the
 * run at the caret and then blanks; moving left passes blanks first and then a run, so both stop
 * at a run's start or an end of the line. In "ab  cd", right from 0 gives 4 and left from 4 gives
 * 0.
 */
#include "core/text/word_bounds.h"

#include "core/text/search.h"

namespace kelp {

UnitClass ClassOf(char16_t unit) {
  if (unit == u' ' || unit == u'\t' || unit == u'\u00A0' || unit == u'\u3000') return UnitClass::Blank;
  // An underscore belongs to a word even if the delimiters hold it.
  if (unit != u'_' && WordDelimiters.find(unit) != std::u16string_view::npos) return UnitClass::Punctuation;
  return UnitClass::Word;
}

std::size_t NextWordStart(std::u16string_view line, std::size_t column) {
  if (column >= line.size()) return line.size();
  const UnitClass first = ClassOf(line[column]);
  while (column < line.size() && ClassOf(line[column]) == first) ++column;
  while (column < line.size() && ClassOf(line[column]) == UnitClass::Blank) ++column;
  return column;
}

std::size_t PreviousWordStart(std::u16string_view line, std::size_t column) {
  if (column > line.size()) column = line.size();
  while (column > 0 && ClassOf(line[column - 1]) == UnitClass::Blank) --column;
  // Only blanks lay before the caret, so there is no unit at column - 1 to classify.
  if (column == 0) return 0;
  const UnitClass run = ClassOf(line[column - 1]);
  while (column > 0 && ClassOf(line[column - 1]) == run) --column;
  return column;
}

std::pair<std::size_t, std::size_t> WordAt(std::u16string_view line, std::size_t column) {
  if (line.empty()) return {0, 0};
  if (column >= line.size()) column = line.size() - 1;
  const UnitClass run = ClassOf(line[column]);
  std::size_t first = column, last = column + 1;
  while (first > 0 && ClassOf(line[first - 1]) == run) --first;
  while (last < line.size() && ClassOf(line[last]) == run) ++last;
  return {first, last};
}

}  // namespace kelp
