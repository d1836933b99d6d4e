#include "core/about/gradient.h"

#include <cmath>
#include <numbers>

namespace kelp {
namespace {

// The C libraries' cosines differ in their last place, so a value within a
// hair of a half counts as the half it stands for: the picture comes out the
// same everywhere, and halves go to the even neighbour.
double RoundHalfEven(double value) {
  const double below = std::floor(value);
  if (std::fabs(value - below - 0.5) < 1e-9) return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
  return std::nearbyint(value);
}

std::uint8_t Channel(std::uint8_t c1, std::uint8_t c2, double factor) {
  const double value = RoundHalfEven(c2 + (static_cast<double>(c1) - c2) * factor);
  return static_cast<std::uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

double Falloff(int position, int size) {
  return size <= 0 ? 1.0 : std::cos(position * std::numbers::pi / (2.0 * size));
}

}  // namespace

RgbColor GradientPixel(RgbColor c1, RgbColor c2, int x, int y, int width, int height) {
  const double factor = Falloff(x, width) * Falloff(y, height);
  return {Channel(c1.red, c2.red, factor), Channel(c1.green, c2.green, factor), Channel(c1.blue, c2.blue, factor)};
}

}  // namespace kelp
