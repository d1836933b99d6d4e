// The rules of Unicode's encoding forms, once: surrogates, one step of
// reading UTF-8, writing a code point as UTF-8 or UTF-16, joining UTF-16
// back into code points, and strict validation. Every codec of the program
// reads and writes through these, so each rule has one implementation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/encoding/text_types.h"

namespace kelp {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

// char32_t parameters take UTF-16 units of either type (char16_t, wchar_t) as they are.
constexpr bool IsHighSurrogate(char32_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDFFF; }

constexpr char32_t JoinSurrogates(char32_t high, char32_t low) noexcept {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Calls put(unit) for the one or two UTF-16 units of a code point. A value
// above U+10FFFF keeps only the bits a surrogate pair can hold; a surrogate
// value passes as the unit it is.
template <class Put>
constexpr void PutUtf16(char32_t codePoint, Put&& put) noexcept(std::is_nothrow_invocable_v<Put&, char16_t>) {
  if (codePoint < 0x10000) {
    put(static_cast<char16_t>(codePoint));
    return;
  }
  put(static_cast<char16_t>(0xD800 + (((codePoint - 0x10000) >> 10) & 0x3FF)));
  put(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// Calls put(byte) for the UTF-8 form of a code point up to U+10FFFF. A
// surrogate has no UTF-8 form; U+FFFD stands for it, as in the system's converter.
template <class Put>
constexpr void PutUtf8(char32_t codePoint, Put&& put) noexcept(std::is_nothrow_invocable_v<Put&, char>) {
  auto byte = [&put](char32_t value) { put(static_cast<char>(value & 0xFF)); };
  if (codePoint < 0x80) {
    byte(codePoint);
    return;
  }
  if (IsSurrogate(codePoint)) codePoint = kReplacementCharacter;
  if (codePoint < 0x800) {
    byte(0xC0 | codePoint >> 6);
    byte(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    byte(0xE0 | codePoint >> 12);
    byte(0x80 | (codePoint >> 6 & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  } else {
    byte(0xF0 | codePoint >> 18);
    byte(0x80 | (codePoint >> 12 & 0x3F));
    byte(0x80 | (codePoint >> 6 & 0x3F));
    byte(0x80 | (codePoint & 0x3F));
  }
}

// Not noexcept: the string grows, and running out of memory while saving must
// reach the caller as an error, never end the program with the text unsaved.
inline void AppendUtf8(ByteString& bytes, char32_t codePoint) {
  PutUtf8(codePoint, [&bytes](char byte) { bytes.push_back(byte); });
}

inline void AppendUtf16(std::u16string& text, char32_t codePoint) {
  PutUtf16(codePoint, [&text](char16_t unit) { text.push_back(unit); });
}

constexpr bool IsUtf8Continuation(char byte) noexcept { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// One step of reading UTF-8: a well-formed character, or the maximal part of
// an ill-formed one (the longest start of it that some well-formed character
// begins with, at least one byte), whose code point is then U+FFFD.
struct Utf8Step {
  char32_t codePoint;
  std::size_t length;
  bool wellFormed;
};

// Reads the character that starts at bytes[at]; at must be inside bytes.
// Well-formed is the table of well-formed byte sequences: no overlong form,
// no encoded surrogate, nothing above U+10FFFF, no sequence cut short.
constexpr Utf8Step DecodeUtf8Step(std::string_view bytes, std::size_t at) noexcept {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t trail = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;
  char32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail = 1;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail = 2;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail = 3;
    codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return {kReplacementCharacter, 1, false};
  }
  for (std::size_t k = 1; k <= trail; ++k) {
    if (bytes.size() - at <= k) return {kReplacementCharacter, k, false};
    const auto b = static_cast<unsigned char>(bytes[at + k]);
    if (b < low || b > high) return {kReplacementCharacter, k, false};
    codePoint = codePoint << 6 | (b & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {codePoint, trail + 1, true};
}

struct Utf8Validation {
  bool valid;
  std::size_t validBytes;  // where the first ill-formed character starts; all of them when valid
};

// Strict UTF-8, by the same table as DecodeUtf8Step.
Utf8Validation ValidateUtf8(std::string_view bytes) noexcept;

// Joins UTF-16 units, handed over one at a time, into code points for
// emit(codePoint); a lone surrogate comes out as its own value.
template <class EmitCodePoint>
class CodePointJoiner {
 public:
  explicit CodePointJoiner(EmitCodePoint emit) : emit_(emit) {}

  void Put(char16_t unit) {
    if (high_ != 0) {
      const char32_t high = high_;
      high_ = 0;
      if (IsLowSurrogate(unit)) {
        emit_(JoinSurrogates(high, unit));
        return;
      }
      emit_(high);
    }
    if (IsHighSurrogate(unit)) {
      high_ = unit;
    } else {
      emit_(unit);
    }
  }
  void Finish() {
    if (high_ != 0) emit_(high_);
    high_ = 0;
  }

 private:
  EmitCodePoint emit_;
  char32_t high_ = 0;
};

}  // namespace kelp
