// UTF-8 conversions and the byte-level halves of "Encode UTF-8" and
// "Decode UTF-8", which look at UTF-8 through the system's ANSI code page.
#pragma once

#include <string>
#include <string_view>

#include "core/encoding/ansi_code_page.h"
#include "core/encoding/text_types.h"

namespace kelp {

// An unpaired surrogate becomes U+FFFD, as the system's converter does.
ByteString Utf16ToUtf8(std::u16string_view text);

// Each maximal ill-formed part becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);

// "Encode UTF-8": each byte of the text's UTF-8 form, converted on its own,
// becomes the character the code page gives it («é» becomes «Ã©» on Windows-1252).
std::u16string EncodeUtf8Text(std::u16string_view text, const AnsiCodePage& codePage);

// "Decode UTF-8": the text's ANSI bytes read as UTF-8. Bytes that form no
// UTF-8 character keep the characters the code page gives them, so text that
// was no UTF-8 to begin with comes through instead of turning into U+FFFD.
std::u16string DecodeUtf8Text(std::u16string_view text, const AnsiCodePage& codePage);

}  // namespace kelp
