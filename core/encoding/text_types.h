// Shared vocabulary of documents: encodings, line-break styles and the format
// of the open document. Text is UTF-16 (std::u16string); raw file content and
// other 8-bit strings are std::string.
#pragma once

#include <optional>
#include <string>

namespace kelp {

using ByteString = std::string;

enum class TextEncoding { Ascii, Utf8, Utf16Le, Utf16Be, Utf32Le };

enum class LineBreakStyle { Windows, Unix, Macintosh };

// The open document's format, held by the main window as a value; the Format
// menu and the status bar show it, loading sets it and saving reads it.
struct DocumentFormat {
  std::optional<TextEncoding> encoding = TextEncoding::Ascii;
  bool withBom = false;
  std::optional<LineBreakStyle> lineBreak = LineBreakStyle::Windows;

  friend bool operator==(const DocumentFormat&, const DocumentFormat&) = default;
};

// Numbers are the classification's own; keep them.
enum class FileSignature {
  Utf8Bom = 0,
  Utf16LeBom = 1,
  Utf16BeBom = 2,
  Utf32LeBom = 3,
  Utf32BeBom = 4,
  NoSignature = 5,
  Utf16LeGuess = 6,
  Utf16BeGuess = 7,
  Utf32LeGuess = 8,
  Utf32BeGuess = 9,
};

}  // namespace kelp
