#include "core/settings/color_list.h"

#include <gtest/gtest.h>

#include "core/settings/settings.h"

namespace kelp {
namespace {

constexpr std::u16string_view kDefaultLines = u"ColorA=F0F0F0\r\nColorB=E4E4DE\r\nColorC=E3DFE0\r\n";

TEST(ColorList, TurnsTheStoredListIntoTheDialogsLinesAndBack) {
  EXPECT_EQ(ParseColorList(kDefaultCustomColors), kDefaultLines);
  EXPECT_EQ(FormatColorList(kDefaultLines), kDefaultCustomColors);
}

TEST(ColorList, RoundTripsAnyListAndChangesNothingElse) {
  for (const std::u16string_view list : {u"", u"|", u"||x|", u"ColorA=f0f0f0|ColorP=000000|", u"a\rb\nc"}) {
    EXPECT_EQ(FormatColorList(ParseColorList(list)), list) << testing::PrintToString(list);
  }
  EXPECT_EQ(FormatColorList(u"a\rb\n\r\n\n\r"), u"a\rb\n|\n\r");  // only CR LF is a line break
  EXPECT_EQ(ParseColorList(u"a\r|"), u"a\r\r\n");
}

TEST(ReadCustomColors, FillsTheSlotsTheLinesName) {
  const CustomColors defaults = ReadCustomColors(kDefaultLines);
  EXPECT_EQ(defaults[0], 0xF0F0F0u);
  EXPECT_EQ(defaults[1], 0xE4E4DEu);
  EXPECT_EQ(defaults[2], 0xE3DFE0u);
  for (std::size_t slot = 3; slot < kCustomColorCount; ++slot) EXPECT_FALSE(defaults[slot]) << slot;

  const CustomColors odd = ReadCustomColors(
      u"ColorP=ff\r\nColorQ=123456\r\ncolorA=111111\r\nColorB=xyz\r\nColorC=1234567\r\nColorD=\r\n"
      u"ColorE=abcdef\r\nColorE=000001\r\nColorF 000001");
  EXPECT_EQ(odd[15], 0xFFu);
  EXPECT_EQ(odd[4], 0x000001u);  // a later entry wins
  for (const std::size_t slot : {0, 1, 2, 3, 5}) EXPECT_FALSE(odd[slot]) << slot;
}

TEST(WriteCustomColors, GivesAllSixteenSlotsInLowerCaseThatReadBack) {
  std::array<std::uint32_t, kCustomColorCount> colors{};
  for (std::size_t slot = 0; slot < kCustomColorCount; ++slot) colors[slot] = 0xFFFFFF - 0x0A0B0C * slot;
  const std::u16string lines = WriteCustomColors(colors);
  EXPECT_TRUE(lines.starts_with(u"ColorA=ffffff\r\nColorB=f5f4f3\r\n")) << testing::PrintToString(lines);
  EXPECT_TRUE(lines.ends_with(u"\r\nColorP=695a4b\r\n")) << testing::PrintToString(lines);
  const std::u16string stored = FormatColorList(lines);
  const CustomColors read = ReadCustomColors(ParseColorList(stored));
  for (std::size_t slot = 0; slot < kCustomColorCount; ++slot) EXPECT_EQ(read[slot], colors[slot]) << slot;
}

}  // namespace
}  // namespace kelp
