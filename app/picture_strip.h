// The program's pictures: strips of square pictures side by side in a bitmap
// resource, magenta (255, 0, 255) transparent.
#pragma once

#include <windows.h>
#include <commctrl.h>

namespace kelp {

// An image list of the strip's pictures, each `size` pixels square; null when the resource is missing.
inline HIMAGELIST LoadPictureStrip(int resource, int size) {
  return ::ImageList_LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), size, 0, RGB(255, 0, 255),
                                IMAGE_BITMAP, LR_CREATEDIBSECTION);
}

}  // namespace kelp
