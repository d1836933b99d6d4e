/*
 * Scales design sizes to a screen's dpi and picks the picture set, with its size and resource,
 * through one shared index.
 */
#include "core/view/dpi_scale.h"

#include <cstdint>
#include <cstdlib>

namespace kelp {

int ScaleForDpi(int pixels, int dpi) noexcept {
  if (dpi <= 0) return pixels;
  const std::int64_t product = static_cast<std::int64_t>(pixels) * dpi;
  const std::int64_t half = kDesignDpi / 2;
  // Rounding the magnitude sends halves away from zero: -3 at 144 dpi gives (432 + 48) / 96 = 5,
  // so -5.
  const std::int64_t magnitude = (std::llabs(product) + half) / kDesignDpi;
  return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

int PictureScaleIndex(int dpi) noexcept {
  if (dpi <= 0) return 0;
  // Compared in 96ths of a percent, so that no rounding picks the wrong neighbour.
  const int wanted = dpi * 100;
  int best = 0;
  for (int i = 1; i < static_cast<int>(kPictureScales.size()); ++i) {
    const int bestDistance = std::abs(kPictureScales[best] * kDesignDpi - wanted);
    const int distance = std::abs(kPictureScales[i] * kDesignDpi - wanted);
    // The scales ascend, so "<=" gives a tie to the larger: 168 dpi lies 2400 from both 150 and
    // 200, and index 3 wins.
    if (distance <= bestDistance) best = i;
  }
  return best;
}

int PictureSizeForDpi(int designSize, int dpi) noexcept {
  return ScaleForDpi(designSize, kDesignDpi * kPictureScales[PictureScaleIndex(dpi)] / 100);
}

int PictureResourceForDpi(int designResource, int dpi) noexcept {
  return designResource + kPictureResourceStep * PictureScaleIndex(dpi);
}

}  // namespace kelp
