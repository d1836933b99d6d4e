// The About window's texts and its contact request, from the scrambled-string
// store. The request carries a machine identifier: a lead, the serial number
// of the volume that holds the temporary folder, the build and the computer's
// name, scrambled so that it travels as plain characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/encoding/ansi_code_page.h"
#include "core/encoding/text_types.h"

namespace kelp {

inline constexpr std::u16string_view kBuildText = u"043000";

struct AboutTexts {
  std::u16string productName;  // the title between two spaces on each side
  std::u16string makerLink;    // the maker's address without its scheme, between two spaces on each side
  std::u16string info;         // version line, a blank line, the two information lines
  std::u16string homeHint;
  std::u16string donateHint;
  std::u16string contactHint;
};
AboutTexts MakeAboutTexts(const AnsiCodePage& codePage);

// "%8.8X" of the serial; "00000000" when it could not be read.
std::string VolumeSerialText(std::optional<std::uint32_t> serial);

// The root of the volume that holds a folder: its drive ("C:\") or the server
// and share of a network path ("\\server\share\"); empty when the path names neither.
std::u16string VolumeRootOf(std::u16string_view path);

// lead|serial|0|043000|name| with the name as the ANSI code page's bytes, or
// "<noname>" when the computer's name could not be read; then scrambled.
ByteString ScrambleMachineIdentifier(std::string_view serialText, std::optional<ByteString> computerName);

// The contact page's address with its query: the first key, the program name
// as stored (scrambled, not decoded), "&", the second key, the identifier.
// Nothing is percent-encoded: the page reads the scrambled forms as they are.
std::u16string ContactRequestAddress(std::string_view machineIdentifier, const AnsiCodePage& codePage);

}  // namespace kelp
