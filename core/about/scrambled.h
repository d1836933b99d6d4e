// The scrambled-string codec: Base64's bit layout over an alphabet in an order
// of our own, so that names and addresses are not stored as plain text. The
// building blocks are constexpr so that the store can be scrambled while compiling.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/encoding/text_types.h"

namespace kelp {

// Chosen once: every stored constant depends on this order.
inline constexpr std::string_view kScrambleAlphabet =
    "VGcOxevjDXgAUCT137wNHyt6SP29uinW/FzJlsKmLbaIkEpdYZrof0h5+QB48qRM";
inline constexpr char kScramblePad = '=';

constexpr std::size_t ScrambledSize(std::size_t plainSize) { return (plainSize + 2) / 3 * 4; }

namespace scrambled_detail {

constexpr std::array<signed char, 256> MakeIndexTable() {
  std::array<signed char, 256> table{};
  table.fill(-1);
  for (std::size_t i = 0; i < kScrambleAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kScrambleAlphabet[i])] = static_cast<signed char>(i);
  return table;
}

inline constexpr std::array<signed char, 256> kIndexTable = MakeIndexTable();

constexpr bool AlphabetIsAPermutationOfBase64() {
  constexpr std::string_view base64 =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (kScrambleAlphabet.size() != base64.size()) return false;
  for (char c : base64)
    if (kScrambleAlphabet.find(c) == std::string_view::npos) return false;
  return true;
}
static_assert(AlphabetIsAPermutationOfBase64());

}  // namespace scrambled_detail

// Position of c in the alphabet; -1 for any other character, the pad included.
constexpr int ScrambleIndex(char c) {
  return scrambled_detail::kIndexTable[static_cast<unsigned char>(c)];
}

// Hands each character of the scrambled form of `plain` to emit(char).
template <typename Emit>
constexpr void EmitScrambled(std::string_view plain, Emit&& emit) {
  constexpr auto at = [](unsigned index) { return kScrambleAlphabet[index]; };
  const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(plain[i])); };
  std::size_t i = 0;
  for (; i + 3 <= plain.size(); i += 3) {
    const unsigned a = byte(i), b = byte(i + 1), c = byte(i + 2);
    emit(at(a / 4));
    emit(at(a % 4 * 16 + b / 16));
    emit(at(b % 16 * 4 + c / 64));
    emit(at(c % 64));
  }
  if (plain.size() - i == 2) {
    const unsigned a = byte(i), b = byte(i + 1);
    emit(at(a / 4));
    emit(at(a % 4 * 16 + b / 16));
    emit(at(b % 16 * 4));
    emit(kScramblePad);
  } else if (plain.size() - i == 1) {
    const unsigned a = byte(i);
    emit(at(a / 4));
    emit(at(a % 4 * 16));
    emit(kScramblePad);
    emit(kScramblePad);
  }
}

// Hands each byte that `scrambled` stands for to emit(char). Never fails: a
// character outside the alphabet counts as index -1 and goes through the
// arithmetic as it is; an incomplete last group is ignored.
template <typename Emit>
constexpr void EmitUnscrambled(std::string_view scrambled, Emit&& emit) {
  const auto lowByte = [](int value) { return static_cast<char>(static_cast<unsigned char>(value & 0xFF)); };
  for (std::size_t i = 0; i + 4 <= scrambled.size(); i += 4) {
    const bool thirdIsPad = scrambled[i + 2] == kScramblePad;
    const bool fourthIsPad = scrambled[i + 3] == kScramblePad;
    const int i1 = ScrambleIndex(scrambled[i]);
    const int i2 = ScrambleIndex(scrambled[i + 1]);
    const int i3 = thirdIsPad ? 0 : ScrambleIndex(scrambled[i + 2]);
    const int i4 = fourthIsPad ? 0 : ScrambleIndex(scrambled[i + 3]);
    emit(lowByte(i1 * 4 + i2 / 16));
    if (!thirdIsPad) emit(lowByte(i2 % 16 * 16 + i3 / 4));
    if (!fourthIsPad) emit(lowByte(i3 % 4 * 64 + i4));
  }
}

// Its length is always a multiple of 4.
ByteString EncodeScrambled(std::string_view plain);
ByteString DecodeScrambled(std::string_view scrambled);

}  // namespace kelp
