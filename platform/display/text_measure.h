// Widths of runs of text as a device context draws them, in the font
// selected into it: the measure behind core's layouts on a screen or a printer.
#pragma once

#include <windows.h>

#include <string_view>

#include "core/view/print_layout.h"

namespace kelp {

class DcTextMeasure final : public TextMeasure {
 public:
  explicit DcTextMeasure(HDC dc) : dc_(dc) {}
  int Width(std::u16string_view run) const override;

 private:
  HDC dc_;
};

}  // namespace kelp
