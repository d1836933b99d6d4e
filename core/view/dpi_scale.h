// Sizes for a screen of any scale. The program declares itself aware of each
// monitor's scale, so the system no longer stretches its windows: every size
// designed in pixels at 96 dpi is scaled here, and each picture is taken from
// the set drawn for the nearest scale rather than stretched.
#pragma once

#include <array>

namespace kelp {

inline constexpr int kDesignDpi = 96;

// A design size at `dpi`, rounded to the nearest pixel (halves away from
// zero, as MulDiv does). A dpi of 0 or below stands for the design's.
int ScaleForDpi(int pixels, int dpi) noexcept;

// The scales the pictures are drawn for, in percent of the design's; their
// resources follow one another kPictureResourceStep apart.
inline constexpr std::array<int, 4> kPictureScales = {100, 125, 150, 200};
inline constexpr int kPictureResourceStep = 100;

// The index into kPictureScales nearest to `dpi`; halfway goes to the larger,
// so that a picture is never drawn smaller than its room asks.
int PictureScaleIndex(int dpi) noexcept;

// A picture designed at `designSize` pixels as drawn for the scale nearest to `dpi`.
int PictureSizeForDpi(int designSize, int dpi) noexcept;

// The resource of a picture strip for that scale, from its 100 % resource.
int PictureResourceForDpi(int designResource, int dpi) noexcept;

}  // namespace kelp
