// The line filters of the Tools menu: pure functions of one line (for the
// line frame), the text formatter (for the text frame), and the two tools with
// frames of their own, "Clear blank lines" and "Sort lines".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/tab_length.h"
#include "core/tools/text_frames.h"

namespace kelp {

// White space for trimming is every code unit from U+0000 to U+0020.
std::u16string TrimLeftSpaces(std::u16string_view line);
std::u16string TrimRightSpaces(std::u16string_view line);

// Only ASCII letters change case; accented and other letters stay.
std::u16string AsciiUpperCase(std::u16string_view line);
std::u16string AsciiLowerCase(std::u16string_view line);

// Lower case, then a capital for each letter that starts the line or follows a space.
std::u16string NameCase(std::u16string_view line);

// TAB stops lie at the multiples of `tabLength`, counted from the line's
// first character. A `tabLength` below 1 counts as 1.
std::u16string TabsToSpaces(std::u16string_view line, int tabLength);
// Spaces that reach a TAB stop become a TAB; columns are input indexes.
std::u16string SpacesToTabs(std::u16string_view line, int tabLength);

// The line frame's form of each filter above, for ApplyLineFrame.
enum class LineFilter { TrimLeft, TrimRight, UpperCase, LowerCase, NameCase, TabsToSpaces, SpacesToTabs };
LineFunction LineFilterFunction(LineFilter filter, int tabLength = kDefaultTabLength);

// The Tools menu's way to run a filter: ApplyLineFrame with the filter's line
// function, and the same edit. The case of the whole text changes in one pass
// over it, since the line frame keeps every break unit as it is.
TextEdit ApplyLineFilter(std::u16string_view text, Selection selection, LineFilter filter,
                         int tabLength = kDefaultTabLength);

// The text formatter: joins every CR LF break whose line does not end, trailing
// spaces aside, with a sentence end, the spaces before it dropped, into one space.
std::u16string ReflowText(std::u16string_view text);

// "Clear blank lines": with a selection its non-empty lines, each followed by
// CR LF, replace it; otherwise every empty line goes with its break.
TextEdit ClearBlankLines(std::u16string_view text, Selection selection);

// The user's collation for "Sort lines", letter case ignored: negative, zero
// or positive as a sorts before, with or after b.
class LineCollation {
 public:
  // A part of a line's sort key: the key is its parts one after another.
  using KeyPart = std::array<std::uint64_t, 4>;

  virtual ~LineCollation() = default;
  virtual int Compare(std::u16string_view a, std::u16string_view b) const = 0;
  // Part `part` (from 0) of a key of the line that Compare never contradicts:
  // where two lines' keys differ, Compare orders the lines the same way or
  // finds them equal. A part whose last byte is 0 ends the key: lines whose
  // keys are equal up to there are put in order by Compare. The sort settles
  // most comparisons on parts held beside each other, each made once a line,
  // instead of reading the lines; a part past the first only for lines that
  // tie on the parts before it. Called on several threads at once, for
  // different lines: it keeps nothing from one call to the next.
  virtual KeyPart OrderKey(std::u16string_view, std::size_t /*part*/) const { return {}; }
};

// Code-unit order with the ASCII letters folded to capitals.
class CaseInsensitiveCollation final : public LineCollation {
 public:
  int Compare(std::u16string_view a, std::u16string_view b) const override;
  KeyPart OrderKey(std::u16string_view line, std::size_t part) const override;  // 16 folded code units a part
};

// "Sort lines": the selection's lines sorted and joined by CR LF; without a
// selection all lines sorted, each followed by CR LF, the caret at the end.
TextEdit SortLines(std::u16string_view text, Selection selection,
                   const LineCollation& collation = CaseInsensitiveCollation{});

}  // namespace kelp
