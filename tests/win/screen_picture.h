// What the screen shows of a window, read back for checks and kept beside the
// other test pictures.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/guards.h"
#include "platform/handles.h"

namespace kelp::testing {

// What the screen shows of a window: rows top-down, pixels as COLORREF.
struct Picture {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  // Rows lie one after another: with a width of 10, (3, 2) is pixel 23. x and y must lie inside
  // the picture.
  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Copies from the screen and not from the window, so whatever covers the window is in the picture
// too. Gives an empty picture when the bitmap cannot be made.
inline Picture Capture(HWND window) {
  RECT area;
  ::GetWindowRect(window, &area);
  Picture picture{area.right - area.left, area.bottom - area.top, {}};
  ScreenDC screen(::GetDC(nullptr));
  MemoryDC memory(::CreateCompatibleDC(screen.get()));
  BITMAPINFO info{};
  // The negative height makes the rows run top-down, and 32 bits per pixel leave no padding
  // between them, so the loop below can read the pixels in one run.
  info.bmiHeader = {sizeof info.bmiHeader, picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  BitmapHandle bitmap(::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return {};
  // Declared after the bitmap and the memory DC, so it is destroyed before them.
  SelectedObject selected(memory.get(), bitmap.get());
  ::BitBlt(memory.get(), 0, 0, picture.width, picture.height, screen.get(), area.left, area.top, SRCCOPY);
  ::GdiFlush();
  // GDI may queue drawing calls, so the flush has to come before the bits are read directly.
  const auto* quads = static_cast<const RGBQUAD*>(bits);
  for (int i = 0; i < picture.width * picture.height; ++i)
    picture.pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
  return picture;
}

// Kept beside the other test pictures.
inline void KeepAsArtifact(const Picture& picture, const std::string& name) {
  const char* folder = std::getenv("KELP_ARTIFACTS");
  std::ofstream out(std::string(folder ? folder : ".") + "/" + name + ".bmp", std::ios::binary);
  // BMP rows end on a multiple of 4 bytes: 5 pixels take 15, which becomes 18 & ~3 = 16.
  const std::uint32_t rowBytes = static_cast<std::uint32_t>((picture.width * 3 + 3) & ~3);
  BITMAPFILEHEADER header{};
  BITMAPINFOHEADER info{sizeof info, picture.width, -picture.height, 1, 24, BI_RGB, rowBytes * picture.height, 0, 0, 0, 0};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof header + sizeof info;
  header.bfSize = header.bfOffBits + info.biSizeImage;
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  std::vector<char> row(rowBytes, 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const COLORREF c = picture.At(x, y);
      // BMP stores blue, green, red; the padding at the row's end keeps its zeros.
      row[static_cast<std::size_t>(x * 3)] = static_cast<char>(GetBValue(c));
      row[static_cast<std::size_t>(x * 3 + 1)] = static_cast<char>(GetGValue(c));
      row[static_cast<std::size_t>(x * 3 + 2)] = static_cast<char>(GetRValue(c));
    }
    out.write(row.data(), rowBytes);
  }
}

}  // namespace kelp::testing
