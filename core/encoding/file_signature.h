// Classification of a text file from its bytes: the signature of its first
// four bytes and the line-break style it uses. Both look at bytes only and
// never validate the content.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/encoding/text_types.h"

namespace kelp {

// Looks at up to the first four bytes. A test that needs a byte the file does
// not have does not match, so "FF FE" alone is Utf16LeBom and "" NoSignature.
FileSignature DetectFileSignature(std::string_view leadingBytes);

// Length of the byte-order mark a signature stands for (0 for guesses and NoSignature).
std::size_t BomLengthOf(FileSignature signature);

enum class LineBreakFound { None, CrLf, Lf, Cr };

// Searches the bytes after the BOM for the signature's CR LF pattern anywhere,
// then its LF pattern, then its CR pattern; one CR LF decides the whole file.
LineBreakFound DetectLineBreaks(std::string_view fileBytes, FileSignature signature);

// A file without line breaks is taken as a Windows file.
LineBreakStyle LineBreakStyleOf(LineBreakFound found);

}  // namespace kelp
