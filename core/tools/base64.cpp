/*
 * Both encoders run through one template that asks a callable for each byte, so text is encoded
 * without first being copied into bytes. Decoding text goes through the byte decoder, which then
 * has its result joined in pairs. The lookup tables are built at compile time from the one
 * alphabet and never change, so calls do not depend on each other.
 */
#include "core/tools/base64.h"

#include <array>
#include <cstring>

#include "core/tools/text_frames.h"

namespace kelp {
namespace {

constexpr char kPad = '=';

// Filled with -1 first, as an entry left at 0 would read as the digit "A".
constexpr std::array<int, 256> kDigitValues = [] {
  std::array<int, 256> values{};
  values.fill(-1);
  for (std::size_t i = 0; i < Base64Alphabet.size(); ++i)
    values[static_cast<unsigned char>(Base64Alphabet[i])] = static_cast<int>(i);
  return values;
}();

// The cast keeps a byte of 0x80 or above from becoming a negative index where char is signed.
int DigitValue(char c) { return kDigitValues[static_cast<unsigned char>(c)]; }

// The two digits of every 12 bits: a group of three bytes takes two lookups, not four.
using DigitPair = std::array<char16_t, 2>;
constexpr std::array<DigitPair, 4096> kDigitPairs = [] {
  std::array<DigitPair, 4096> pairs{};
  for (std::size_t bits = 0; bits < pairs.size(); ++bits)
    pairs[bits] = {static_cast<char16_t>(Base64Alphabet[bits >> 6]),
                   static_cast<char16_t>(Base64Alphabet[bits & 0x3F])};
  return pairs;
}();

// Encodes byteCount bytes, byteAt(i) giving byte i, into a text sized once.
template <typename ByteAt>
std::u16string EncodeBase64(std::size_t byteCount, ByteAt byteAt) {
  std::u16string encoded;
  encoded.reserve((byteCount + 2) / 3 * 4 + kRoomForEditing);
  // Padding everywhere first, so a short last group writes only its digits: one byte leaves two
  // "=", two bytes leave one.
  encoded.assign((byteCount + 2) / 3 * 4, kPad);
  char16_t* out = encoded.data();
  auto digit = [](unsigned value) { return static_cast<char16_t>(Base64Alphabet[value & 0x3F]); };
  std::size_t i = 0;
  for (; i + 3 <= byteCount; i += 3, out += 4) {
    const unsigned group = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
    // "Man" is 0x4D616E: the upper 12 bits, 0x4D6, give "TW" and the lower, 0x16E, give "Fu".
    std::memcpy(out, kDigitPairs[group >> 12].data(), sizeof(DigitPair));
    std::memcpy(out + 2, kDigitPairs[group & 0xFFF].data(), sizeof(DigitPair));
  }
  if (const std::size_t rest = byteCount - i; rest > 0) {
    const unsigned group = byteAt(i) << 16 | (rest == 2 ? byteAt(i + 1) << 8 : 0u);
    out[0] = digit(group >> 18);
    out[1] = digit(group >> 12);
    if (rest == 2) out[2] = digit(group >> 6);
  }
  return encoded;
}

}  // namespace

std::u16string Base64EncodeBytes(std::string_view bytes) {
  return EncodeBase64(bytes.size(), [bytes](std::size_t i) { return unsigned{static_cast<unsigned char>(bytes[i])}; });
}

std::u16string Base64EncodeText(std::u16string_view text) {
  // Even i is the low byte of unit i / 2, odd i the high one: U+20AC gives 0xAC, then 0x20.
  return EncodeBase64(text.size() * 2, [text](std::size_t i) { return unsigned{text[i / 2]} >> (8 * (i % 2)) & 0xFFu; });
}

ByteString Base64DecodeBytes(std::string_view base64) {
  ByteString decoded(base64.size() / 4 * 3, '\0');
  std::size_t size = 0;
  // Plain int arithmetic: division truncates and the remainder takes the
  // dividend's sign, so a -1 digit gives the bytes the format's rules give.
  for (std::size_t i = 0; i + 4 <= base64.size(); i += 4) {
    const bool thirdPad = base64[i + 2] == kPad;
    const bool fourthPad = base64[i + 3] == kPad;
    const int d1 = DigitValue(base64[i]);
    const int d2 = DigitValue(base64[i + 1]);
    const int d3 = thirdPad ? 0 : DigitValue(base64[i + 2]);
    const int d4 = fourthPad ? 0 : DigitValue(base64[i + 3]);
    // For d2 = -1 the division gives 0, where a right shift would give -1 and another byte.
    decoded[size++] = static_cast<char>((4 * d1 + d2 / 16) & 0xFF);
    // The two pads are tested apart, so "QQ=B" drops only its second byte and gives 0x41, 0x01.
    if (!thirdPad) decoded[size++] = static_cast<char>((16 * (d2 % 16) + d3 / 4) & 0xFF);
    if (!fourthPad) decoded[size++] = static_cast<char>((64 * (d3 % 4) + d4) & 0xFF);
  }
  decoded.resize(size);
  return decoded;
}

std::u16string Base64DecodeText(std::string_view base64) {
  const ByteString bytes = Base64DecodeBytes(base64);
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return text;
}

}  // namespace kelp
