// Child control identifiers; the tool buttons' own come from the command table.
#pragma once

#include <windows.h>

#include "core/commands/commands.h"

namespace kelp {

inline constexpr int kStatusBarId = 1001;
inline constexpr int kMemoId = 1002;
inline constexpr int kLeftToolBarId = 1003;
inline constexpr int kRightToolBarId = 1004;

}  // namespace kelp
