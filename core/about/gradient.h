// The About window's background picture: a colour that falls off from its
// top-left corner towards a second colour along both axes with a cosine curve.
#pragma once

#include <cstdint>

namespace kelp {

struct RgbColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// Pixel (x, y) of a width × height picture: each channel is
// c2 + (c1 − c2) · cos(x·π / 2·width) · cos(y·π / 2·height), rounded to the
// nearest integer with halves to even, so the top-left pixel is exactly `c1`.
RgbColor GradientPixel(RgbColor c1, RgbColor c2, int x, int y, int width, int height);

}  // namespace kelp
