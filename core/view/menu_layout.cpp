/*
 * Places the parts of a menu item and decides what a typed character does. Measuring and layout
 * scale the same constants one by one, so an item as wide as MeasureMenuItem asks has room for its
 * caption and accelerator text in LayoutMenuItem. FindMenuChar takes the index of the current item
 * and draws on MnemonicOf and SplitMenuCaption. Nothing is kept between calls.
 */
#include "core/view/menu_layout.h"

#include <algorithm>
#include <vector>

#include "core/view/dpi_scale.h"

namespace kelp {
namespace {

// Folds A to Z only; accented and other letters must match exactly.
char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// An odd pixel left over goes to the right or bottom: size 16 in a height of 23 leaves 3 above and
// 4 below.
MenuRect CentredSquare(const MenuRect& within, int size) {
  const int left = within.left + (within.Width() - size) / 2;
  const int top = within.top + (within.Height() - size) / 2;
  return {left, top, left + size, top + size};
}

}  // namespace

MenuCaption SplitMenuCaption(std::u16string_view caption) {
  // Only the first TAB splits. Both parts are views into the caller's text, so that text must
  // outlive them.
  const std::size_t tab = caption.find(u'\t');
  if (tab == std::u16string_view::npos) return {caption, {}};
  return {caption.substr(0, tab), caption.substr(tab + 1)};
}

MenuSize MeasureMenuItem(bool separator, int textWidth, int acceleratorWidth, int textHeight, int dpi) {
  auto scale = [dpi](int pixels) { return ScaleForDpi(pixels, dpi); };
  if (separator) return {scale(kMenuIconColumnWidth + kMenuTextGap), scale(kMenuSeparatorHeight)};
  // At 96 dpi a 50-pixel caption needs 24 + 8 + 50 + 8 + 16 = 106, and a 30-pixel accelerator adds
  // 24 + 30, giving 160.
  int width = scale(kMenuIconColumnWidth) + scale(kMenuTextGap) + textWidth + scale(kMenuTextGap) +
              scale(kMenuArrowWidth);
  if (acceleratorWidth > 0) width += scale(kMenuAcceleratorGap) + acceleratorWidth;
  return {width, std::max(scale(kMenuItemMinHeight), textHeight + scale(8))};
}

MenuItemLayout LayoutMenuItem(const MenuRect& item, int dpi) {
  auto scale = [dpi](int pixels) { return ScaleForDpi(pixels, dpi); };
  MenuItemLayout layout;
  layout.iconColumn = {item.left, item.top, item.left + scale(kMenuIconColumnWidth), item.bottom};
  layout.mark = CentredSquare(layout.iconColumn, PictureSizeForDpi(kMenuPictureSize, dpi));
  layout.arrow = {item.right - scale(kMenuArrowWidth), item.top, item.right, item.bottom};
  const int textLeft = layout.iconColumn.right + scale(kMenuTextGap);
  // In an item too narrow for its parts the text box shrinks to zero width, never to a negative
  // one.
  const int textRight = std::max(textLeft, layout.arrow.left - scale(kMenuTextGap));
  layout.text = {textLeft, item.top, textRight, item.bottom};
  layout.accelerator = layout.text;
  // The border stays inside the item, so neighbouring items never paint over it.
  layout.selection = {item.left + 1, item.top, item.right - 1, item.bottom};
  const int middle = item.top + item.Height() / 2;
  layout.separator = {textLeft, middle, item.right, middle + 1};
  return layout;
}

MenuPicture MenuPictureOf(std::optional<Command> command) {
  if (!command || RowOf(*command).picture < 0) return {};
  auto on = [&](const auto& bar) { return std::find(bar.begin(), bar.end(), *command) != bar.end(); };
  // The command's row gives the index but not the strip; that comes from the bar listing the
  // command, the left one first.
  if (on(kLeftToolBarCommands)) return {PictureStrip::Left, RowOf(*command).picture};
  if (on(kRightToolBarCommands)) return {PictureStrip::Right, RowOf(*command).picture};
  return {};
}

std::optional<char16_t> MnemonicOf(std::u16string_view caption) {
  // Stopping one short keeps caption[i + 1] in range, so a final "&" marks nothing. In "A && &B"
  // the pair is skipped and B is returned.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1];
    ++i;  // "&&" stands for a plain "&"
  }
  return std::nullopt;
}

std::optional<MenuCharTarget> FindMenuChar(std::span<const MenuCharItem> items, int current, char16_t typed) {
  const char16_t wanted = Fold(typed);
  auto collect = [&](auto matches) {
    std::vector<int> found;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].selectable && matches(items[i].caption)) found.push_back(static_cast<int>(i));
    return found;
  };
  std::vector<int> found = collect([&](std::u16string_view caption) {
    const auto mnemonic = MnemonicOf(caption);
    return mnemonic && Fold(*mnemonic) == wanted;
  });
  if (found.empty())
    found = collect([&](std::u16string_view caption) {
      const std::u16string_view text = SplitMenuCaption(caption).text;
      const std::size_t first = text.find_first_not_of(u' ');
      return first != std::u16string_view::npos && Fold(text[first]) == wanted;
    });
  if (found.empty()) return std::nullopt;
  if (found.size() == 1) return MenuCharTarget{found.front(), true};
  // The indices are ascending, so the first above `current` is the next candidate. With matches 0,
  // 2 and 5, current 2 gives 5, and current 5 wraps to 0.
  for (int index : found)
    if (index > current) return MenuCharTarget{index, false};
  return MenuCharTarget{found.front(), false};
}

}  // namespace kelp
