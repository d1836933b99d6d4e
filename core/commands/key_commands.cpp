/*
 * Works on plain values: columns count from 0, and numbers out of range are clamped rather than
 * refused.
 */
#include "core/commands/key_commands.h"

#include <algorithm>

#include "core/settings/preference_values.h"
#include "core/text/search.h"
#include "core/text/tab_length.h"

namespace kelp {

int SpacesToNextTabStop(int column, int tabLength) {
  const int length = EffectiveTabLength(tabLength);
  return length - std::max(column, 0) % length;
}

bool IsPrevWordDelimiter(char16_t c) { return c == u'\t' || IsWordDelimiter(c); }

ColumnRange PreviousWordRange(std::u16string_view line, std::size_t column) {
  std::size_t i = std::min(column, line.size());
  while (i > 0 && IsPrevWordDelimiter(line[i - 1])) --i;
  while (i > 0 && !IsPrevWordDelimiter(line[i - 1])) --i;
  // With TAB as the only delimiter in "foo\tbar" and the caret at 5, i is 4 here; it then drops to
  // 3 and k climbs to 7, giving {3, 7}.
  std::size_t k = i;
  while (i > 0 && IsPrevWordDelimiter(line[i - 1])) --i;
  while (k < line.size() && !IsPrevWordDelimiter(line[k])) ++k;
  return {i, k};
}

std::u16string GoToLinePrompt(int lineCount) {
  std::string digits = std::to_string(lineCount);
  return u"Please enter line number (1 to " + std::u16string(digits.begin(), digits.end()) + u"):";
}

std::optional<int> GoToLineTarget(std::u16string_view entered, int lineCount) {
  const std::optional<int> number = ParseWholeNumber(entered);
  if (!number) return std::nullopt;
  return std::clamp(*number, 1, std::max(lineCount, 1));
}

}  // namespace kelp
