/*
 * Checks how sizes designed for 96 dpi are scaled to a screen's dpi, both freely and by the
 * nearest of four drawn picture scales. Free scaling rounds to the nearest pixel, whereas pictures
 * jump between fixed sizes and resource numbers.
 */
#include "core/view/dpi_scale.h"

#include <gtest/gtest.h>

namespace kelp {
namespace {

struct ScaleCase {
  int pixels, dpi, scaled;
};

TEST(ScaleForDpi, RoundsAsMulDivDoes) {
  const ScaleCase cases[] = {
      {25, 96, 25},   {25, 120, 31},  // 31.25
      {25, 144, 38},                  // 37.5: halves away from zero
      {23, 144, 35},  {23, 192, 46},  {500, 144, 750}, {400, 120, 500},
      {300, 168, 525}, {11, 144, 17},  // 16.5
      {-11, 144, -17},                // a font's negative height scales the same way
      {0, 144, 0},    {1, 72, 1},     // 0.75
      {3, 72, 2},                     // 2.25
      {130, 0, 130},  {130, -5, 130}, // no dpi known: the design's
  };
  for (const ScaleCase& c : cases)
    EXPECT_EQ(ScaleForDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
}

// The product before the division by 96 is 19200000000, far beyond a 32-bit int, although the
// result fits into one.
TEST(ScaleForDpi, DoesNotOverflowForLargeSizes) {
  EXPECT_EQ(ScaleForDpi(100000000, 192), 200000000);
}

struct PictureCase {
  int dpi, index, toolSize, stateSize, resource;
};

TEST(PictureSizeForDpi, TakesTheNearestDrawnScale) {
  // The index stands for 100, 125, 150 or 200 percent and adds 100 to the resource number for each
  // step. At index 1 a size of 10 gives 12.5 and so 13. A dpi of 0 falls to the smallest scale.
  const PictureCase cases[] = {
      {96, 0, 16, 10, 101},  {72, 0, 16, 10, 101},  {0, 0, 16, 10, 101},
      {107, 0, 16, 10, 101},                   // 111 %: nearer 100
      {108, 1, 20, 13, 201},                   // 112.5 %: halfway goes up
      {120, 1, 20, 13, 201}, {132, 2, 24, 15, 301},  // 137.5 %: halfway
      {144, 2, 24, 15, 301}, {168, 3, 32, 20, 401},  // 175 %: halfway
      {192, 3, 32, 20, 401}, {288, 3, 32, 20, 401},  // above the largest: the largest
  };
  for (const PictureCase& c : cases) {
    EXPECT_EQ(PictureScaleIndex(c.dpi), c.index) << c.dpi;
    EXPECT_EQ(PictureSizeForDpi(16, c.dpi), c.toolSize) << c.dpi;
    EXPECT_EQ(PictureSizeForDpi(10, c.dpi), c.stateSize) << c.dpi;
    EXPECT_EQ(PictureResourceForDpi(101, c.dpi), c.resource) << c.dpi;
  }
}

}  // namespace
}  // namespace kelp
