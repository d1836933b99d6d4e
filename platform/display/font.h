// What the program keeps of a font: its attributes, and a GDI font made from
// them on demand. The handle is owned and made again after any change.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/handles.h"

namespace kelp {

enum FontStyle : std::uint8_t { kFontBold = 1, kFontItalic = 2, kFontUnderline = 4, kFontStrikeOut = 8 };

class Font {
 public:
  // pixelsPerInch relates Height and Size; 0 takes the screen's.
  explicit Font(int pixelsPerInch = 0);
  Font(const Font& other);
  Font& operator=(const Font& other);
  Font(Font&&) noexcept = default;
  Font& operator=(Font&&) noexcept = default;
  ~Font() = default;

  const std::wstring& Name() const { return name_; }
  void SetName(const std::wstring& name);

  // Pixels; negative is the character height, positive the cell height (as LOGFONT).
  int Height() const { return height_; }
  void SetHeight(int height);

  // Points, from the height at this font's pixels per inch.
  int Size() const;
  void SetSize(int points);

  std::uint8_t Style() const { return style_; }
  void SetStyle(std::uint8_t style);

  COLORREF Color() const { return color_; }
  void SetColor(COLORREF color) { color_ = color; }

  std::uint8_t Charset() const { return charset_; }
  void SetCharset(std::uint8_t charset);

  int PixelsPerInch() const { return pixelsPerInch_; }
  // The same font at another resolution (a printer's, a screen of another
  // scale): the same size in points, so its letters are as large there.
  Font AtPixelsPerInch(int pixelsPerInch) const;

  // A font made from the attributes, or the handle given last. It stays valid
  // until the next change of an attribute: a window that uses it needs the new one then.
  HFONT Handle() const;
  // Takes ownership of a font and takes its attributes over.
  void AdoptHandle(HFONT font);
  // Uses a stock font, which is never deleted, and takes its attributes over.
  void UseStockHandle(HFONT font);

  LOGFONTW ToLogFont() const;

  friend bool operator==(const Font& a, const Font& b) {
    return a.name_ == b.name_ && a.height_ == b.height_ && a.style_ == b.style_ && a.color_ == b.color_ &&
           a.charset_ == b.charset_ && a.pixelsPerInch_ == b.pixelsPerInch_;
  }

 private:
  void TakeAttributesFrom(HFONT font);
  void Changed();

  std::wstring name_ = L"Tahoma";
  int height_ = -11;
  std::uint8_t style_ = 0;
  COLORREF color_ = RGB(0, 0, 0);
  std::uint8_t charset_ = DEFAULT_CHARSET;
  int pixelsPerInch_;
  // Made lazily by Handle(); a stock font sits in stockHandle_ instead.
  mutable FontHandle handle_;
  HFONT stockHandle_ = nullptr;
};

int ScreenPixelsPerInch();

}  // namespace kelp
