// The program's pictures: strips of square pictures side by side in a bitmap
// resource, magenta (255, 0, 255) transparent.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "core/view/dpi_scale.h"

namespace kelp {

// An image list of the strip's pictures, each `size` pixels square; null when the resource is missing.
// The list is made in full colour whatever the strip's depth, so that a strip kept with a
// palette still finds its magenta and shows its colours as drawn.
inline HIMAGELIST LoadPictureStrip(int resource, int size) {
  const auto strip = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource),
                                                       IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!strip) return nullptr;
  BITMAP info{};
  ::GetObjectW(strip, sizeof info, &info);
  HIMAGELIST list = ::ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, size > 0 ? info.bmWidth / size : 0, 0);
  if (list && ::ImageList_AddMasked(list, strip, RGB(255, 0, 255)) < 0) {
    ::ImageList_Destroy(list);
    list = nullptr;
  }
  ::DeleteObject(strip);
  return list;
}

// The strip drawn for the scale nearest to `dpi`, from its 100 % resource and
// picture size; the pictures are then PictureSizeForDpi(designSize, dpi) square.
inline HIMAGELIST LoadScaledPictureStrip(int designResource, int designSize, int dpi) {
  return LoadPictureStrip(PictureResourceForDpi(designResource, dpi), PictureSizeForDpi(designSize, dpi));
}

}  // namespace kelp
