// The bytes a document is saved as: its BOM, then its text in the document's
// encoding with the document's line breaks.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/encoding/ansi_code_page.h"
#include "core/encoding/text_types.h"

namespace kelp {

// Every line of the editor's text is followed by the format's line break
// (CR LF when unset); the BOM comes first when withBom is set and the encoding
// has one. A document without an encoding is written as UTF-8 with BOM, so
// that no character is lost.
ByteString EncodeDocument(std::u16string_view editorText, const DocumentFormat& format, const AnsiCodePage& ansi);

inline constexpr std::size_t kSaveBlockUnits = 512 * 1024;

// EncodeDocument's bytes a block at a time, so a file is written as it is
// made: write(block) gets each in order, and a false answer stops the rest
// (the result is then false). Blocks end between whole characters.
bool EncodeDocumentInBlocks(std::u16string_view editorText, const DocumentFormat& format, const AnsiCodePage& ansi,
                            const std::function<bool(std::string_view block)>& write,
                            std::size_t blockUnits = kSaveBlockUnits);

// True when a code unit is above U+00FF: the text may not survive the ANSI code page.
bool HasWideChars(std::u16string_view text);

// Four bytes a code point, low byte first. A surrogate pair gives its code
// point; a lone surrogate is written as its own value, which reads back as it was.
ByteString Utf32LeBytes(std::u16string_view text, bool withBom);

}  // namespace kelp
