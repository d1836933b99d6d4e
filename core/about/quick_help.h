// The quick help window's text and its layout. A line with a TAB is a hot key
// and what it does, shown in two columns: TAB stops counted in average
// character widths let a long key run into its description in one font and
// not in another, so the second column starts after the widest key as the
// window's own font measures it, plus a gap. Lines without a TAB (the title,
// the tip) run across both columns. The window grows to hold every line, and
// keeps its designed size where that is enough.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/view/print_layout.h"

namespace kelp {

// The lines in their order; a run of TABs parts a key from its description.
std::span<const std::u16string_view> QuickHelpLines();
// The lines joined by CR LF (none after the last), as the window's label holds them.
std::u16string QuickHelpText();

struct HelpLineColumns {
  std::u16string_view key;          // the whole line when it has no TAB
  std::u16string_view description;  // empty when the line has no TAB
  bool twoColumns = false;
};
HelpLineColumns SplitHelpLine(std::u16string_view line);

struct HelpRect {
  int left = 0, top = 0, width = 0, height = 0;

  constexpr int Right() const { return left + width; }
  constexpr int Bottom() const { return top + height; }
  friend bool operator==(const HelpRect&, const HelpRect&) = default;
};

// Places in the window's client area; line i of the text lies at
// text.top + i * lineHeight, a key at text.left, its description at
// text.left + descriptionLeft.
struct QuickHelpLayout {
  HelpRect text;
  int lineHeight = 0;
  int descriptionLeft = 0;
  int clientWidth = 0, clientHeight = 0;
  HelpRect closeButton;
  HelpRect picture;

  friend bool operator==(const QuickHelpLayout&, const QuickHelpLayout&) = default;
};

// The blank between the columns: as wide as this run in the window's font.
inline constexpr std::u16string_view kHelpColumnGap = u"    ";

// `lineHeight` is the font's line spacing, as DrawText sets lines apart; the
// designed places and sizes are scaled to `dpi`, and the text measured in a font made for it.
QuickHelpLayout LayOutQuickHelp(std::span<const std::u16string_view> lines, const TextMeasure& measure,
                                int lineHeight, int dpi = 96);

}  // namespace kelp
