// The scale a window is shown at, in dots per inch.
#pragma once

#include <windows.h>

namespace kelp {

// The window's dpi where the system tells each window's (GetDpiForWindow,
// looked up by name as older systems lack it), else the screen's; a null
// window gives the screen's (ScreenPixelsPerInch).
int WindowDpi(HWND window);

}  // namespace kelp
