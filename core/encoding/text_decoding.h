// Decoding a file's bytes, read once into memory, into the editor's text
// with the format the Format menu shows for it.
#pragma once

#include <string>
#include <string_view>

#include "core/encoding/ansi_code_page.h"
#include "core/encoding/text_types.h"

namespace kelp {

// Four bytes a character, low byte first; a final group of one to three bytes
// is ignored. Surrogate values pass unchanged, and values above U+10FFFF keep
// only the bits a surrogate pair can hold. skipBom starts at byte 4.
std::u16string ReadUtf32LeText(std::string_view fileBytes, bool skipBom);

enum class LoadOutcome {
  Loaded,
  Utf32BeNotSupported,
  NotUtf8,  // the bytes to read as UTF-8 are not valid UTF-8: nothing is shown
  Refused,  // the signature contradicts the forced encoding
};

// Why the editor's text is not the whole file. Such a text must not be saved
// over the file it came from: what was left out would be gone.
enum class TextCut {
  Whole,
  AtNul,                // the editor holds no NUL: the text ends before the first one
  OddByteDropped,       // UTF-16 takes the bytes in pairs
  PartialGroupDropped,  // UTF-32 takes the bytes in groups of four
};

struct DecodedText {
  LoadOutcome outcome = LoadOutcome::Loaded;
  DocumentFormat format;      // encoding unset unless Loaded; lineBreak always the detected style
  std::u16string editorText;  // empty unless Loaded; CR LF line breaks, cut at the first NUL
  TextCut cut = TextCut::Whole;  // a NUL is named before a dropped tail, as it cuts more

  friend bool operator==(const DecodedText&, const DecodedText&) = default;
};

// Reads the file the way its signature says.
DecodedText DecodeDetected(std::string_view fileBytes, FileSignature signature, const AnsiCodePage& ansi);

// Reads the file in the encoding the user chose, when its signature allows it:
// the encoding's own BOM signature or guess, or NoSignature.
DecodedText DecodeForced(std::string_view fileBytes, FileSignature signature, TextEncoding forced,
                         const AnsiCodePage& ansi);

}  // namespace kelp
