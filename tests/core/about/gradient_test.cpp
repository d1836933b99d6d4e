/*
 * Checks single pixels of a two-colour gradient on a picture of 200 x 100, then the case of a
 * picture without size.
 */
#include "core/about/gradient.h"

#include <gtest/gtest.h>

namespace kelp {
namespace {

constexpr RgbColor kLight{241, 240, 239};
constexpr RgbColor kDark{172, 167, 162};

// The comments give each channel before rounding. Position 199 of 200 stops just short of the full
// way, so the last pixel is 172.009 and becomes the second colour only by rounding.
TEST(GradientPixel, FallsOffFromTheFirstColourAtTheTopLeftToTheSecond) {
  const struct {
    int x;
    int y;
    RgbColor color;
  } cases[] = {
      {0, 0, kLight},
      {199, 99, kDark},             // 172.009, 167.009, 162.009
      {199, 0, {173, 168, 163}},    // 172.54, 167.57, 162.60
      {0, 99, {173, 168, 163}},     // 173.08, 168.15, 163.21
      {100, 50, {206, 204, 200}},   // exactly 206.5, 203.5, 200.5: halves to even
      {50, 25, {231, 229, 228}},    // 230.90, 229.31, 227.72
  };
  for (const auto& c : cases) {
    const RgbColor pixel = GradientPixel(kLight, kDark, c.x, c.y, 200, 100);
    EXPECT_EQ(pixel, c.color) << c.x << "," << c.y << ": " << int{pixel.red} << " " << int{pixel.green} << " "
                              << int{pixel.blue};
  }
}

TEST(GradientPixel, GivesTheFirstColourForAnEmptyPicture) {
  // With width and height 0 a position is no fraction of the size, so the first colour is the
  // defined answer.
  EXPECT_EQ(GradientPixel(kLight, kDark, 0, 0, 0, 0), kLight);
}

}  // namespace
}  // namespace kelp
