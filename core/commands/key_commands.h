// The rules behind the main window's keyboard commands that need no window:
// TAB typed as spaces, the word Ctrl+Backspace deletes, and the line that
// go to line reaches.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelp {

// Spaces from `column` to the next TAB stop: between 1 and the TAB length,
// a length below 1 counting as the default.
int SpacesToNextTabStop(int column, int tabLength);

// TAB and the characters that end the word around the caret.
bool IsPrevWordDelimiter(char16_t c);

struct ColumnRange {
  std::size_t first = 0;
  std::size_t last = 0;  // one past the end

  friend bool operator==(const ColumnRange&, const ColumnRange&) = default;
};

// The columns of `line` that Ctrl+Backspace deletes with the caret at
// `column`: the word before the caret, or the whole word the caret stands in,
// with the delimiters in front of it; delimiters between that word and the
// caret stay. Empty when there is nothing to delete.
ColumnRange PreviousWordRange(std::u16string_view line, std::size_t column);

inline constexpr std::u16string_view kGoToLineCaption = u"Go to line...";
inline constexpr std::u16string_view kGoToLineTitle = u"Go to line";

std::u16string GoToLinePrompt(int lineCount);

// The 1-based line that go to line reaches for the entered text: a number is
// clamped to 1 and the line count; nothing when the text is no whole number.
std::optional<int> GoToLineTarget(std::u16string_view entered, int lineCount);

}  // namespace kelp
