// Decoding a file's bytes, read once into memory, into the editor's text
// with the format the Format menu shows for it.
#pragma once

#include <string>
#include <string_view>

#include "core/ansi_code_page.h"
#include "core/text_types.h"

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

struct DecodedText {
  LoadOutcome outcome = LoadOutcome::Loaded;
  DocumentFormat format;      // encoding unset unless Loaded; lineBreak always the detected style
  std::u16string editorText;  // empty unless Loaded; CR LF line breaks, cut at the first NUL

  friend bool operator==(const DecodedText&, const DecodedText&) = default;
};

// Reads the file the way its signature says.
DecodedText DecodeDetected(std::string_view fileBytes, FileSignature signature, const AnsiCodePage& ansi);

// Reads the file in the encoding the user chose, when its signature allows it:
// the encoding's own BOM signature or guess, or NoSignature.
DecodedText DecodeForced(std::string_view fileBytes, FileSignature signature, TextEncoding forced,
                         const AnsiCodePage& ansi);

}  // namespace kelp
