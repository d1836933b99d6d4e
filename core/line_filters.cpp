/*
 * Rewrites lines and whole texts for the editing commands. The simpler functions return a new
 * string, while ClearBlankLines and SortLines return an edit: the stretch to replace, its
 * replacement and the caret. Those two work on the selection if it has a length and starts inside
 * the text, else on the whole text. Letter case is changed for ASCII letters only, which keeps the
 * text's length.
 */
#include "core/line_filters.h"

#include <algorithm>
#include <vector>

namespace kelp {
namespace {

// Takes in tabs, line breaks and other control characters, but not the no-break space.
bool IsTrimSpace(char16_t c) { return c <= 0x20; }
bool IsAsciiLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsAsciiUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
char16_t ToAsciiUpper(char16_t c) { return IsAsciiLower(c) ? static_cast<char16_t>(c - 0x20) : c; }
char16_t ToAsciiLower(char16_t c) { return IsAsciiUpper(c) ? static_cast<char16_t>(c + 0x20) : c; }

// Quotation marks count too, so a line that ends in quoted speech keeps its break in ReflowText.
bool IsSentenceEnd(char16_t c) {
  return c == u'!' || c == u'"' || c == u'\'' || c == u'.' || c == u':' || c == u'?';
}

// At least 1, since callers take a remainder by it and zero would divide by zero.
std::size_t TabStopDistance(int tabLength) { return static_cast<std::size_t>(std::max(tabLength, 1)); }

template <typename Map>
std::u16string MapEach(std::u16string_view line, Map map) {
  std::u16string mapped(line);
  for (char16_t& c : mapped) c = map(c);
  return mapped;
}

}  // namespace

std::u16string TrimLeftSpaces(std::u16string_view line) {
  const auto first = std::find_if_not(line.begin(), line.end(), IsTrimSpace);
  return std::u16string(first, line.end());
}

std::u16string TrimRightSpaces(std::u16string_view line) {
  // base() points just behind the last character kept; a line of spaces alone gives the beginning,
  // and so an empty result.
  const auto last = std::find_if_not(line.rbegin(), line.rend(), IsTrimSpace);
  return std::u16string(line.begin(), last.base());
}

std::u16string AsciiUpperCase(std::u16string_view line) { return MapEach(line, ToAsciiUpper); }

std::u16string AsciiLowerCase(std::u16string_view line) { return MapEach(line, ToAsciiLower); }

std::u16string NameCase(std::u16string_view line) {
  bool wordStart = true;
  // Relies on MapEach going from left to right. Only a space opens a new word, so "o'neil
  // SMITH-jones" becomes "O'neil Smith-jones", and the letter in "3d" stays small.
  return MapEach(line, [&wordStart](char16_t c) {
    c = ToAsciiLower(c);
    if (!IsAsciiLower(c)) {
      wordStart = c == u' ';
      return c;
    }
    if (!wordStart) return c;
    wordStart = false;
    return ToAsciiUpper(c);
  });
}

std::u16string TabsToSpaces(std::u16string_view line, int tabLength) {
  const std::size_t stop = TabStopDistance(tabLength);
  std::u16string expanded;
  expanded.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t tab = std::min(line.find(u'\t', i), line.size());
    expanded.append(line.substr(i, tab - i));
    if (tab == line.size()) break;
    // The column is taken from the expanded text, so that earlier tabs count at their full width.
    // With stops every 4, a tab after "ab" gives 2 spaces, and one right at a stop gives 4.
    expanded.append(stop - expanded.size() % stop, u' ');
    i = tab + 1;
  }
  return expanded;
}

std::u16string SpacesToTabs(std::u16string_view line, int tabLength) {
  const std::size_t stop = TabStopDistance(tabLength);
  std::u16string compressed;
  compressed.reserve(line.size());
  std::size_t runEnd = 0;  // end of the run of spaces that holds c, once c is in one
  for (std::size_t c = 0; c < line.size();) {
    if (line[c] == u' ' && runEnd <= c)
      runEnd = std::min(line.find_first_not_of(u' ', c), line.size());
    // A tab is written only if the spaces reach the next stop. With stops every 4, six spaces at
    // the line's start give one tab and two spaces, and the single space in "abc d" becomes a tab.
    const std::size_t toStop = stop - c % stop;
    if (line[c] == u' ' && c + toStop <= runEnd) {
      compressed += u'\t';
      c += toStop;
    } else {
      compressed += line[c++];
    }
  }
  return compressed;
}

std::u16string ReflowText(std::u16string_view text) {
  std::u16string flowed;
  flowed.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t br = std::min(text.find(u"\r\n", i), text.size());
    flowed.append(text.substr(i, br - i));
    if (br == text.size()) break;
    // The result so far is the text before the break as the joins left it.
    const std::size_t kept = flowed.find_last_not_of(u' ');
    // "One\r\ntwo.\r\nThree" gives "One two.\r\nThree": the first break follows no sentence end
    // and becomes a space, the second stays.
    if (kept != std::u16string::npos && IsSentenceEnd(flowed[kept])) {
      flowed += u"\r\n";
    } else {
      // Drops the spaces before the break, so that the join leaves just one.
      flowed.resize(kept == std::u16string::npos ? 0 : kept + 1);
      flowed += u' ';
    }
    i = br + 2;
  }
  return flowed;
}

TextEdit ClearBlankLines(std::u16string_view text, Selection selection) {
  if (selection.length > 0 && selection.start < text.size()) {
    return ApplyTextFrame(text, selection, [](std::u16string_view selected) {
      auto lines = SelectionLines(selected);
      std::erase_if(lines, [](std::u16string_view line) { return line.empty(); });
      return JoinLines(lines, true);
    });
  }
  // Only the stretch from the first to the last blank line is rewritten.
  TextEdit edit;
  // Marks that no blank line was found yet; later, how far the text has been dealt with. In
  // "a\r\n\r\nb\r\n\r\nc" the edit starts at 3, covers 7 units and puts "b\r\n" in their place,
  // which leaves the caret at 6.
  std::size_t copied = std::u16string_view::npos;
  for (auto line : TextLines(text)) {
    if (!line.empty()) continue;
    // Works because the lines are views into `text` itself, so the distance between the pointers
    // is the offset.
    const auto lineStart = static_cast<std::size_t>(line.data() - text.data());
    if (copied == std::u16string_view::npos) {
      edit.start = copied = lineStart;
    }
    edit.replacement += text.substr(copied, lineStart - copied);
    copied = lineStart + 2;  // a blank line always ends with its CR LF
  }
  if (copied == std::u16string_view::npos) return {};
  edit.length = copied - edit.start;
  edit.caret = edit.start + edit.replacement.size();
  edit.changed = true;
  return edit;
}

// Compares code units after folding to upper case, not by any language's rules; "_" therefore
// comes after the letters. When one text begins the other, the shorter comes first.
int CaseInsensitiveCollation::Compare(std::u16string_view a, std::u16string_view b) const {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char16_t ca = ToAsciiUpper(a[i]);
    const char16_t cb = ToAsciiUpper(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

TextEdit SortLines(std::u16string_view text, Selection selection, const LineCollation& collation) {
  const bool inSelection = selection.length > 0 && selection.start < text.size();
  auto sortLines = [&collation, inSelection](std::u16string_view part) {
    auto lines = inSelection ? SelectionLines(part) : TextLines(part);
    // Stable, so lines the collation calls equal, such as "b" and "B" without regard to case, keep
    // their order. The collation must order lines consistently, as the sort requires.
    std::stable_sort(lines.begin(), lines.end(), [&collation](std::u16string_view a, std::u16string_view b) {
      return collation.Compare(a, b) < 0;
    });
    return JoinLines(lines, !inSelection);
  };
  if (inSelection) return ApplyTextFrame(text, selection, sortLines);
  if (text.empty()) return {};
  TextEdit edit{0, text.size(), sortLines(text), 0, true};
  // Set afterwards because it depends on the length of the sorted text.
  edit.caret = edit.replacement.size();
  return edit;
}

}  // namespace kelp
