/*
 * Converts bytes and UTF-16 text to and from Base64. The text functions lay each 16-bit unit out
 * as two bytes, low byte first, and leave the Base64 work to the byte functions. Encoding yields
 * UTF-16 characters, while decoding takes single-byte ones and reports no errors.
 */
#include "core/base64.h"

#include <array>

namespace kelp {
namespace {

constexpr char kPad = '=';

constexpr std::array<int, 256> kDigitValues = [] {
  std::array<int, 256> values{};
  values.fill(-1);
  for (std::size_t i = 0; i < Base64Alphabet.size(); ++i)
    values[static_cast<unsigned char>(Base64Alphabet[i])] = static_cast<int>(i);
  return values;
}();

// The cast keeps characters from 0x80 up from becoming negative indexes where char is signed.
int DigitValue(char c) { return kDigitValues[static_cast<unsigned char>(c)]; }

}  // namespace

std::u16string Base64EncodeBytes(std::string_view bytes) {
  std::u16string encoded;
  encoded.reserve((bytes.size() + 2) / 3 * 4);
  // The mask drops the higher bits, so callers can pass a group that is merely shifted.
  auto digit = [](unsigned value) { return static_cast<char16_t>(Base64Alphabet[value & 0x3F]); };
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned group = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 | static_cast<unsigned char>(bytes[i + 2]);
    // The bytes of "Man", 0x4D616E, split into 19, 22, 5 and 46, which is "TWFu" in standard
    // Base64.
    const char16_t quad[] = {digit(group >> 18), digit(group >> 12), digit(group >> 6), digit(group)};
    encoded.append(quad, 4);
  }
  // One byte left gives two digits and two pads, two bytes give three digits and one pad; the
  // missing bits are zero.
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    const unsigned group = static_cast<unsigned char>(bytes[i]) << 16 |
                           (rest == 2 ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
    encoded += digit(group >> 18);
    encoded += digit(group >> 12);
    encoded += rest == 2 ? digit(group >> 6) : char16_t{kPad};
    encoded += kPad;
  }
  return encoded;
}

std::u16string Base64EncodeText(std::u16string_view text) {
  // Surrogates are not looked at: each unit is split as it is, so 'A' becomes 41 00.
  ByteString bytes(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return Base64EncodeBytes(bytes);
}

// Characters after the last full group of four are ignored.
ByteString Base64DecodeBytes(std::string_view base64) {
  ByteString decoded;
  decoded.reserve(base64.size() / 4 * 3);
  // Plain int arithmetic: division truncates and the remainder takes the
  // dividend's sign, so a -1 digit gives the bytes the format's rules give.
  for (std::size_t i = 0; i + 4 <= base64.size(); i += 4) {
    const bool thirdPad = base64[i + 2] == kPad;
    const bool fourthPad = base64[i + 3] == kPad;
    const int d1 = DigitValue(base64[i]);
    const int d2 = DigitValue(base64[i + 1]);
    const int d3 = thirdPad ? 0 : DigitValue(base64[i + 2]);
    const int d4 = fourthPad ? 0 : DigitValue(base64[i + 3]);
    // A first digit of -1 followed by 0 gives -4, which the mask turns into 0xFC.
    decoded += static_cast<char>((4 * d1 + d2 / 16) & 0xFF);
    // A pad counts as digit 0, and the byte it would have completed is left out.
    if (!thirdPad) decoded += static_cast<char>((16 * (d2 % 16) + d3 / 4) & 0xFF);
    if (!fourthPad) decoded += static_cast<char>((64 * (d3 % 4) + d4) & 0xFF);
  }
  return decoded;
}

std::u16string Base64DecodeText(std::string_view base64) {
  const ByteString bytes = Base64DecodeBytes(base64);
  // Halving the size drops an odd last byte: five bytes give two units.
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return text;
}

}  // namespace kelp
