// Words as the editor's caret sees them on one line: Ctrl+Left and
// Ctrl+Right stop at the start of each word or run of punctuation, and a
// double click selects the word, the punctuation or the blanks it hits.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace kelp {

enum class UnitClass { Blank, Word, Punctuation };
UnitClass ClassOf(char16_t unit);

// Both answer a column in [0, line.size()].
std::size_t NextWordStart(std::u16string_view line, std::size_t column);
std::size_t PreviousWordStart(std::u16string_view line, std::size_t column);

// [first, second) of the run of one class holding the unit at column (or the
// one before it at the line's end); empty on an empty line.
std::pair<std::size_t, std::size_t> WordAt(std::u16string_view line, std::size_t column);

}  // namespace kelp
