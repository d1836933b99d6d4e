// The top-most band of windows: a window goes in and out of it together with
// the windows it owns, which stay above it.
#pragma once

#include <windows.h>

namespace kelp {

// Makes the window top-most, or ordinary again, without moving, sizing or
// activating it; the windows it owns (tooltips, a find dialog) go with it.
void SetTopMost(HWND window, bool topMost);

}  // namespace kelp
