/*
 * Keeps a font as plain attributes and turns them into a GDI font when Handle() is first asked for
 * one. Setters that change what the GDI font depends on go through Changed(), which drops both
 * handles, so the next Handle() builds a new font. Taking a font over works the other way round:
 * its attributes are read into the fields and the given handle is then used as it is.
 */
#include "platform/display/font.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace kelp {

int ScreenPixelsPerInch() {
  ScreenDC screen(::GetDC(nullptr));
  if (!screen) return 96;
  const int pixelsPerInch = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
  return pixelsPerInch > 0 ? pixelsPerInch : 96;
}

// pixelsPerInch_ always ends up above 0, which Size() needs because it divides by it.
Font::Font(int pixelsPerInch) : pixelsPerInch_(pixelsPerInch > 0 ? pixelsPerInch : ScreenPixelsPerInch()) {}

Font Font::AtPixelsPerInch(int pixelsPerInch) const {
  Font font(pixelsPerInch);
  font.SetName(name_);
  font.SetStyle(style_);
  font.SetColor(color_);
  font.SetCharset(charset_);
  // Size() converts at this font's resolution and SetSize at the new one: height -11 at 96 is 8
  // points, which becomes -21 at 192.
  font.SetSize(Size());
  return font;
}

// handle_ is left out because each Font deletes its own; the copy makes one on demand. A stock
// handle can be shared, as nobody deletes it.
Font::Font(const Font& other)
    : name_(other.name_),
      height_(other.height_),
      style_(other.style_),
      color_(other.color_),
      charset_(other.charset_),
      pixelsPerInch_(other.pixelsPerInch_),
      stockHandle_(other.stockHandle_) {}

Font& Font::operator=(const Font& other) {
  if (this != &other) {
    Font copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void Font::SetName(const std::wstring& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

void Font::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

// The rounding of MulDiv (half away from zero) is part of what a stored size means.
int Font::Size() const { return -::MulDiv(height_, 72, pixelsPerInch_); }

// Stored negative, as a character height: 8 points at 96 give 10.67, kept as -11, and Size() reads
// that back as 8.
void Font::SetSize(int points) { SetHeight(-::MulDiv(points, pixelsPerInch_, 72)); }

void Font::SetStyle(std::uint8_t style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void Font::SetCharset(std::uint8_t charset) {
  if (charset == charset_) return;
  charset_ = charset;
  Changed();
}

LOGFONTW Font::ToLogFont() const {
  LOGFONTW font{};
  font.lfHeight = height_;
  font.lfWeight = (style_ & kFontBold) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = (style_ & kFontItalic) ? TRUE : FALSE;
  font.lfUnderline = (style_ & kFontUnderline) ? TRUE : FALSE;
  font.lfStrikeOut = (style_ & kFontStrikeOut) ? TRUE : FALSE;
  font.lfCharSet = charset_;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // Longer names are cut to leave room for the terminator, which the zeroed structure already
  // holds.
  const std::size_t length = std::min<std::size_t>(name_.size(), LF_FACESIZE - 1);
  std::wmemcpy(font.lfFaceName, name_.c_str(), length);
  return font;
}

HFONT Font::Handle() const {
  if (stockHandle_) return stockHandle_;
  if (!handle_) {
    const LOGFONTW font = ToLogFont();
    handle_.reset(::CreateFontIndirectW(&font));
  }
  return handle_.get();
}

void Font::AdoptHandle(HFONT font) {
  TakeAttributesFrom(font);
  stockHandle_ = nullptr;
  handle_.reset(font);
}

void Font::UseStockHandle(HFONT font) {
  TakeAttributesFrom(font);
  handle_.reset();
  stockHandle_ = font;
}

// Writes the fields directly, without Changed(), since both callers set the handles themselves
// afterwards. If the font can't be read, the attributes stay as they were. A LOGFONT has no
// colour, so color_ is kept.
void Font::TakeAttributesFrom(HFONT font) {
  LOGFONTW attributes{};
  if (!font || ::GetObjectW(font, sizeof attributes, &attributes) == 0) return;
  name_.assign(attributes.lfFaceName, ::wcsnlen(attributes.lfFaceName, LF_FACESIZE));
  height_ = attributes.lfHeight;
  // Weight shrinks to one bit: 600 counts as not bold, and a font rebuilt from these attributes
  // gets FW_NORMAL.
  style_ = static_cast<std::uint8_t>((attributes.lfWeight >= FW_BOLD ? kFontBold : 0) |
                                     (attributes.lfItalic ? kFontItalic : 0) |
                                     (attributes.lfUnderline ? kFontUnderline : 0) |
                                     (attributes.lfStrikeOut ? kFontStrikeOut : 0));
  charset_ = attributes.lfCharSet;
}

void Font::Changed() {
  handle_.reset();
  stockHandle_ = nullptr;
}

}  // namespace kelp
