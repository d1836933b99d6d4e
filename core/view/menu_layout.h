// Where the parts of a flat pop-up menu item go: its size from the measured
// text, and the places of the icon column, the picture or mark, the caption,
// the accelerator text and the sub-menu arrow. Also which item a typed
// character reaches. The paint routine in app/ only follows these numbers.
#pragma once

#include <optional>
#include <span>

#include "core/commands/commands.h"
#include <string>
#include <string_view>

namespace kelp {

struct MenuRect {
  int left = 0, top = 0, right = 0, bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const MenuRect&, const MenuRect&) = default;
};

struct MenuSize {
  int width = 0, height = 0;
  friend bool operator==(const MenuSize&, const MenuSize&) = default;
};

// Sizes in pixels at 96 dpi; the layout scales them to the screen's.
inline constexpr int kMenuIconColumnWidth = 24;
inline constexpr int kMenuPictureSize = 16;
inline constexpr int kMenuItemMinHeight = 22;  // a 16-pixel picture with room around it
inline constexpr int kMenuSeparatorHeight = 5;
inline constexpr int kMenuTextGap = 8;        // after the icon column, and after the caption
inline constexpr int kMenuAcceleratorGap = 24;  // between caption and accelerator text
inline constexpr int kMenuArrowWidth = 16;    // kept at the right of every item, as a system menu does

// The caption's part before a TAB is the item's text, the part after it the
// accelerator text shown at the right.
struct MenuCaption {
  std::u16string_view text;
  std::u16string_view accelerator;
};
MenuCaption SplitMenuCaption(std::u16string_view caption);

// A separator is a thin line; an item is high enough for its text and a picture.
MenuSize MeasureMenuItem(bool separator, int textWidth, int acceleratorWidth, int textHeight, int dpi = 96);

struct MenuItemLayout {
  MenuRect iconColumn;   // the column on its own colour at the left
  MenuRect mark;         // the picture, or the check or radio mark, centred in the column
  MenuRect text;         // the caption, vertically centred in it
  MenuRect accelerator;  // right-aligned in it
  MenuRect arrow;        // the sub-menu arrow
  MenuRect selection;    // the selected item's fill and border
  MenuRect separator;    // one pixel high, from after the column to the right edge
};
// The picture's box is as large as the pictures drawn for the scale nearest to `dpi`.
MenuItemLayout LayoutMenuItem(const MenuRect& item, int dpi = 96);

// Which item a typed character reaches, as a system menu decides: an item
// whose caption marks the character with "&" ("&&" is a plain "&"), else an
// item whose caption begins with it; letters compare without regard to case.
// Several candidates: the next one after the current item is selected; one
// candidate: it is chosen at once. Items that are not selectable are skipped.
struct MenuCharTarget {
  int index = -1;
  bool execute = false;
  friend bool operator==(const MenuCharTarget&, const MenuCharTarget&) = default;
};
struct MenuCharItem {
  std::u16string_view caption;
  bool selectable = true;  // not a separator, and enabled
};
std::optional<MenuCharTarget> FindMenuChar(std::span<const MenuCharItem> items, int current, char16_t typed);

// The picture a command's menu item shows in its icon column: its tool
// button's, from the strip of that button's tool bar.
enum class PictureStrip { None, Left, Right };
struct MenuPicture {
  PictureStrip strip = PictureStrip::None;
  int index = -1;
  friend bool operator==(const MenuPicture&, const MenuPicture&) = default;
};
MenuPicture MenuPictureOf(std::optional<Command> command);

// The character an "&" marks in a caption, if any.
std::optional<char16_t> MnemonicOf(std::u16string_view caption);

}  // namespace kelp
