// Base64 of RFC 4648 with "=" padding and no line breaks. The decoder checks
// nothing and never fails: each group of four bytes is decoded by itself.
#pragma once

#include <string>
#include <string_view>

#include "core/encoding/text_types.h"

namespace kelp {

inline constexpr std::string_view Base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::u16string Base64EncodeBytes(std::string_view bytes);

// The text's UTF-16 code units, two bytes each, low byte first.
std::u16string Base64EncodeText(std::u16string_view text);

// Only whole groups of four are read. A byte outside the alphabet counts as
// -1, and so does "=" in a group's first two places; "=" in the third or
// fourth place stands for 0 and drops the byte it would end.
ByteString Base64DecodeBytes(std::string_view base64);

// The decoded bytes read as UTF-16 code units, low byte first; an odd last
// byte is dropped.
std::u16string Base64DecodeText(std::string_view base64);

}  // namespace kelp
