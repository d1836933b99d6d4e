/*
 * Checks the geometry of menu items, the reading of their captions, the choice of an item by a
 * typed character and the picture that belongs to a command. Measuring adds up the parts of an
 * item and layout divides a rectangle into the same parts, so both have to scale and round them
 * alike. Sizes are for 96 dpi unless a dpi is passed.
 */
#include "core/view/menu_layout.h"

#include "core/view/dpi_scale.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelp {
namespace {

// The width adds the picture column 24, a gap 8, the text, another gap 8 and the arrow's 16. Text
// 13 high fits the minimum height of 22, while text 20 high needs 28. An accelerator adds its own
// width and a gap of 24.
TEST(MenuLayout, ItemsAreHighEnoughForAPictureOrTheirTextAndWideEnoughForAllParts) {
  EXPECT_EQ(MeasureMenuItem(false, 100, 0, 13), (MenuSize{24 + 8 + 100 + 8 + 16, 22}));
  EXPECT_EQ(MeasureMenuItem(false, 100, 0, 20), (MenuSize{156, 28}));
  EXPECT_EQ(MeasureMenuItem(false, 100, 40, 13), (MenuSize{156 + 24 + 40, 22}));
  EXPECT_EQ(MeasureMenuItem(true, 0, 0, 13).height, kMenuSeparatorHeight);
}

TEST(MenuLayout, PartsOfAnItemStayInsideItAndApart) {
  // The item is 180 wide and 22 high, with its edges given as left, top, right and bottom. The
  // text starts at 24 + 8 and ends at 180 - 16 - 8; the mark has (24 - 16) / 2 = 4 free at each
  // side and (22 - 16) / 2 = 3 above and below.
  const MenuRect item{0, 44, 180, 66};
  const MenuItemLayout layout = LayoutMenuItem(item);
  EXPECT_EQ(layout.iconColumn, (MenuRect{0, 44, 24, 66}));
  EXPECT_EQ(layout.mark, (MenuRect{4, 47, 20, 63}));  // 16 x 16, centred in the column
  EXPECT_EQ(layout.text, (MenuRect{32, 44, 156, 66}));
  EXPECT_EQ(layout.accelerator, layout.text);
  EXPECT_EQ(layout.arrow, (MenuRect{164, 44, 180, 66}));
  EXPECT_EQ(layout.selection, (MenuRect{1, 44, 179, 66}));

  // The line is one pixel high in the middle of the five, starts where texts start and runs to the
  // item's right edge.
  const MenuItemLayout separator = LayoutMenuItem({0, 10, 180, 15});
  EXPECT_EQ(separator.separator, (MenuRect{32, 12, 180, 13}));
}

// The width has to come back exactly, even at 120 and 168 dpi, where parts may need rounding.
// Rounding a sum in one function and its parts in the other could cost the text a pixel.
TEST(MenuLayout, AMeasuredItemLaidOutLeavesItsTextTheMeasuredRoom) {
  for (int dpi : {96, 120, 144, 168, 192}) {
    for (int width : {0, 1, 57, 300}) {
      const int textHeight = ScaleForDpi(13, dpi);
      const MenuSize size = MeasureMenuItem(false, width, 0, textHeight, dpi);
      const MenuItemLayout layout = LayoutMenuItem({0, 0, size.width, size.height}, dpi);
      EXPECT_EQ(layout.text.Width(), width) << dpi;
      EXPECT_GE(layout.mark.top, 0) << dpi;
      EXPECT_LE(layout.mark.bottom, size.height) << dpi;
      EXPECT_GE(layout.mark.left, 0) << dpi;
      EXPECT_LE(layout.mark.right, layout.iconColumn.right) << dpi;
    }
  }
}

TEST(MenuLayout, GrowsWithTheScreensScale) {
  EXPECT_EQ(MeasureMenuItem(false, 150, 0, 20, 144), (MenuSize{36 + 12 + 150 + 12 + 24, 33}));
  EXPECT_EQ(MeasureMenuItem(true, 0, 0, 20, 144).height, 8);  // 7.5
  // At 150 percent the text runs from 36 + 12 to 270 - 24 - 12. The mark leaves 33 - 24 = 9 pixels
  // of height to share, of which 4 go above it.
  const MenuItemLayout layout = LayoutMenuItem({0, 66, 270, 99}, 144);
  EXPECT_EQ(layout.iconColumn, (MenuRect{0, 66, 36, 99}));
  EXPECT_EQ(layout.mark, (MenuRect{6, 70, 30, 94}));  // the 24-pixel pictures of 150 %
  EXPECT_EQ(layout.text, (MenuRect{48, 66, 234, 99}));
}

// A doubled & stands for the character itself and marks nothing, so the search goes on behind it.
// A single & at the very end has no letter to mark.
TEST(MenuLayout, TheAcceleratorFollowsATab) {
  EXPECT_EQ(SplitMenuCaption(u"Find\tCtrl+F").text, u"Find");
  EXPECT_EQ(SplitMenuCaption(u"Find\tCtrl+F").accelerator, u"Ctrl+F");
  EXPECT_EQ(SplitMenuCaption(u"Find").accelerator, u"");
  EXPECT_EQ(MnemonicOf(u"Save &as"), u'a');
  EXPECT_EQ(MnemonicOf(u"Salt && &pepper"), u'p');
  EXPECT_EQ(MnemonicOf(u"Salt && pepper"), std::nullopt);
  EXPECT_EQ(MnemonicOf(u"Ends with &"), std::nullopt);
}

TEST(MenuLayout, ATypedCharacterReachesItemsAsInASystemMenu) {
  // The second field tells whether the item can be reached, which is the default. The separator
  // and Paste are switched off.
  const std::vector<MenuCharItem> items = {
      {u"Cut"}, {u"Copy"}, {u"-", false}, {u"Paste", false}, {u"Select &all"}, {u"  Clear"}, {u"Delete"},
  };
  const struct {
    // -1 means that no item is selected yet. In the target, true asks for the item to be carried
    // out and false only moves the selection to it, so repeated c goes from 0 to 1 to 5 and back
    // to 0.
    int current;
    char16_t typed;
    std::optional<MenuCharTarget> target;
  } cases[] = {
      {-1, u'a', MenuCharTarget{4, true}},   // the marked letter wins
      {-1, u'A', MenuCharTarget{4, true}},   // without regard to case
      {-1, u's', MenuCharTarget{4, true}},   // no item marks it: first letters count
      {-1, u'd', MenuCharTarget{6, true}},   // a single first letter is chosen at once
      {-1, u'c', MenuCharTarget{0, false}},  // several: the next is selected
      {0, u'c', MenuCharTarget{1, false}},
      {1, u'c', MenuCharTarget{5, false}},   // leading spaces do not count
      {5, u'c', MenuCharTarget{0, false}},   // and round again
      {-1, u'p', std::nullopt},              // a disabled item is not reached
      {-1, u'x', std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FindMenuChar(items, c.current, c.typed), c.target) << char(c.typed) << c.current;
}

// A command without a picture and an item without a command both give the default MenuPicture, so
// a caller can treat them alike.
TEST(MenuLayout, AnItemShowsItsToolButtonsPicture) {
  EXPECT_EQ(MenuPictureOf(Command::CutBt), (MenuPicture{PictureStrip::Left, 5}));
  EXPECT_EQ(MenuPictureOf(Command::DeleteBt), (MenuPicture{PictureStrip::Left, 8}));
  EXPECT_EQ(MenuPictureOf(Command::FontBt), (MenuPicture{PictureStrip::Right, 3}));
  EXPECT_EQ(MenuPictureOf(Command::MPopSelectAllBt), MenuPicture{});
  EXPECT_EQ(MenuPictureOf(Command::CoSettablength), MenuPicture{});
  EXPECT_EQ(MenuPictureOf(std::nullopt), MenuPicture{});
}

}  // namespace
}  // namespace kelp
