// Child control identifiers and the command ranges of the two tool bars.
#pragma once

#include <windows.h>

namespace kelp {

inline constexpr int kStatusBarId = 1001;
inline constexpr int kMemoId = 1002;
inline constexpr int kLeftToolBarId = 1003;
inline constexpr int kRightToolBarId = 1004;
inline constexpr int kLeftFirstCommand = 2000;
inline constexpr int kRightFirstCommand = 2100;

}  // namespace kelp
