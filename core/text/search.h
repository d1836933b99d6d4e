// Forward search, Replace All and the word around the caret. Every search
// runs from the end of the selection to the end of the text and never wraps.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/tools/text_frames.h"

namespace kelp {

// The locale's upper-casing as the search needs it: each code unit maps to
// one code unit, so positions in the folded text are positions in the text.
class LocaleUpperCase {
 public:
  virtual ~LocaleUpperCase() = default;
  virtual void ToUpper(std::span<char16_t> text) const = 0;
};

// Locale-free upper-casing of ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic; the program hands in the system's rules instead.
class InvariantUpperCase final : public LocaleUpperCase {
 public:
  void ToUpper(std::span<char16_t> text) const override;
};

// The word characters of the whole-word test; every other character, and
// every character above 255, is a word boundary.
inline constexpr std::u16string_view WholeWordChars =
    u"0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_`abcdefghijklmnopqrstuvwxyz"
    u"\u00B4\u00C4\u00D6\u00DC\u00DF\u00E4\u00F6\u00FC";

// The characters that end the word around the caret; TAB, digits, letters,
// other punctuation and every character above 255 do not.
inline constexpr std::u16string_view WordDelimiters = u" !\"'(),./:;<>?@[\\]_{}";

bool IsWholeWordChar(char16_t c);
bool IsWordDelimiter(char16_t c);

struct SearchOptions {
  bool matchCase = false;
  bool wholeWord = false;
};

// Letter case is folded this many units at a time, so a search does not copy
// the rest of a big text; tests pass smaller blocks to reach their edges.
inline constexpr std::size_t kFindFoldBlockUnits = std::size_t{1} << 20;

// Start of the first hit of `findText` in text[from..], the hit as long as
// `findText`; nothing for no hit or an empty `findText`. The whole-word test
// looks only inside text[from..]: its first character has no left neighbour.
std::optional<std::size_t> FindForward(std::u16string_view text, std::size_t from,
                                       std::u16string_view findText, SearchOptions options,
                                       const LocaleUpperCase& upper = InvariantUpperCase{},
                                       std::size_t foldBlockUnits = kFindFoldBlockUnits);

struct ReplaceAllResult {
  TextEdit edit;  // spans the first to the last hit; caret after the last insertion
  std::size_t count = 0;
};

// The repeated search-and-replace from `from`: each search starts right after
// the previous insertion, so no inserted text is searched again.
ReplaceAllResult ReplaceAll(std::u16string_view text, std::size_t from, std::u16string_view findText,
                            std::u16string_view replacement, SearchOptions options,
                            const LocaleUpperCase& upper = InvariantUpperCase{},
                            std::size_t foldBlockUnits = kFindFoldBlockUnits);

// Replace All as the Replace dialog runs it: a hit that its Find Next has
// just selected (`hitSelected`, with a selection) is replaced first, then
// every hit from the end of the selection on. Without a hit found, nothing
// is replaced, not even the selection.
ReplaceAllResult ReplaceAllFromSelection(std::u16string_view text, Selection selection, bool hitSelected,
                                         std::u16string_view findText, std::u16string_view replacement,
                                         SearchOptions options, const LocaleUpperCase& upper = InvariantUpperCase{});

// Where the word around the caret begins and ends within its line, ended by
// `IsWordDelimiter` characters; empty when the caret stands between two delimiters.
struct WordSpan {
  std::size_t first = 0;
  std::size_t last = 0;  // one past the end

  friend bool operator==(const WordSpan&, const WordSpan&) = default;
};
WordSpan CurrentWordSpan(std::u16string_view text, std::size_t caret);
// The text of that word.
std::u16string GetCurrentWord(std::u16string_view text, std::size_t caret);

inline constexpr std::u16string_view kFindDialogTitle = u"Find text";
inline constexpr std::u16string_view kReplaceDialogTitle = u"Replace text";

// The instruction of the not-found message; `leastFound` after a hit or a
// replacement since the dialog was shown.
std::u16string NotFoundMessage(std::u16string_view findText, bool leastFound);

}  // namespace kelp
