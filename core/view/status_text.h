// The texts of the status bar's panels and of the window caption.
#pragma once

#include <string>
#include <string_view>

#include "core/encoding/text_types.h"

namespace kelp {

// The editor's hint while it is empty and the clipboard holds text.
inline constexpr std::u16string_view kPasteFromClipboardHint = u"Double click to paste from clipboard";

// "ASCII", "UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE".
std::u16string_view EncodingStatusName(TextEncoding encoding);
// " Win", " Uni", " Mac".
std::u16string_view LineBreakStatusName(LineBreakStyle style);

// "UTF-8+BOM Win"; an unset encoding or line break leaves its part out (" Win").
std::u16string FormatStatusText(const DocumentFormat& f);

// fileName without its folder, empty for an unnamed document; sizeText as
// FormatFileSize gives it without bytes.
std::u16string FileStatusText(std::u16string_view fileName, std::u16string_view sizeText, const DocumentFormat& f);

// "Line: 1  Column: 1", two spaces before "Column".
std::u16string CursorStatusText(int line, int column);

// "Total lines: 0".
std::u16string LinesStatusText(int count);

// "name.txt - Kelp", or the program name alone for an unnamed document.
std::u16string CaptionText(std::u16string_view fileName, std::u16string_view programName);

}  // namespace kelp
