#include "core/encoding/text_vectors.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KELP_SSE2 1
#endif

namespace kelp {

std::size_t AsciiRunLengthPlain(const unsigned char* bytes, std::size_t count) noexcept {
  std::size_t i = 0;
  while (i < count && bytes[i] < 0x80) ++i;
  return i;
}

std::size_t FindBreakOrNulPlain(const unsigned char* bytes, std::size_t count) noexcept {
  std::size_t i = 0;
  while (i < count && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != 0) ++i;
  return i;
}

std::size_t FindBreakOrNulPlain(const char16_t* units, std::size_t count) noexcept {
  std::size_t i = 0;
  while (i < count && units[i] != u'\r' && units[i] != u'\n' && units[i] != 0) ++i;
  return i;
}

void WidenBytesPlain(const unsigned char* bytes, std::size_t count, char16_t* units) noexcept {
  for (std::size_t i = 0; i < count; ++i) units[i] = bytes[i];
}

void UnitsFromPairsPlain(const unsigned char* bytes, std::size_t units, bool bigEndian, char16_t* out) noexcept {
  const int high = bigEndian ? 0 : 1;
  for (std::size_t i = 0; i < units; ++i) {
    out[i] = static_cast<char16_t>(bytes[2 * i + high] << 8 | bytes[2 * i + 1 - high]);
  }
}

void PairsFromUnitsPlain(const char16_t* units, std::size_t count, bool bigEndian, unsigned char* out) noexcept {
  const int high = bigEndian ? 0 : 1;
  for (std::size_t i = 0; i < count; ++i) {
    out[2 * i + high] = static_cast<unsigned char>(units[i] >> 8);
    out[2 * i + 1 - high] = static_cast<unsigned char>(units[i] & 0xFF);
  }
}

std::size_t NarrowAsciiRunPlain(const char16_t* units, std::size_t count, unsigned char* out) noexcept {
  std::size_t i = 0;
  for (; i < count && units[i] < 0x80; ++i) out[i] = static_cast<unsigned char>(units[i]);
  return i;
}

#ifdef KELP_SSE2

namespace {

__m128i Load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
void Store(void* at, __m128i value) { _mm_storeu_si128(static_cast<__m128i*>(at), value); }

// Lanes of 16 bits swapped byte for byte.
__m128i SwapPairs(__m128i value) { return _mm_or_si128(_mm_slli_epi16(value, 8), _mm_srli_epi16(value, 8)); }

}  // namespace

std::size_t AsciiRunLength(const unsigned char* bytes, std::size_t count) noexcept {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const int high = _mm_movemask_epi8(Load(bytes + i));
    if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
  }
  return i + AsciiRunLengthPlain(bytes + i, count - i);
}

std::size_t FindBreakOrNul(const unsigned char* bytes, std::size_t count) noexcept {
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), nul = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i block = Load(bytes + i);
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)), _mm_cmpeq_epi8(block, nul));
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
  return i + FindBreakOrNulPlain(bytes + i, count - i);
}

std::size_t FindBreakOrNul(const char16_t* units, std::size_t count) noexcept {
  const __m128i cr = _mm_set1_epi16(u'\r'), lf = _mm_set1_epi16(u'\n'), nul = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i block = Load(units + i);
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, cr), _mm_cmpeq_epi16(block, lf)),
                                      _mm_cmpeq_epi16(block, nul));
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
  return i + FindBreakOrNulPlain(units + i, count - i);
}

void WidenBytes(const unsigned char* bytes, std::size_t count, char16_t* units) noexcept {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i block = Load(bytes + i);
    Store(units + i, _mm_unpacklo_epi8(block, zero));
    Store(units + i + 8, _mm_unpackhi_epi8(block, zero));
  }
  WidenBytesPlain(bytes + i, count - i, units + i);
}

void UnitsFromPairs(const unsigned char* bytes, std::size_t units, bool bigEndian, char16_t* out) noexcept {
  if (!bigEndian) {
    std::memcpy(out, bytes, units * 2);  // x86 holds units low byte first
    return;
  }
  std::size_t i = 0;
  for (; i + 8 <= units; i += 8) Store(out + i, SwapPairs(Load(bytes + 2 * i)));
  UnitsFromPairsPlain(bytes + 2 * i, units - i, bigEndian, out + i);
}

void PairsFromUnits(const char16_t* units, std::size_t count, bool bigEndian, unsigned char* out) noexcept {
  if (!bigEndian) {
    std::memcpy(out, units, count * 2);
    return;
  }
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) Store(out + 2 * i, SwapPairs(Load(units + i)));
  PairsFromUnitsPlain(units + i, count - i, bigEndian, out + 2 * i);
}

std::size_t NarrowAsciiRun(const char16_t* units, std::size_t count, unsigned char* out) noexcept {
  const __m128i nonAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i low = Load(units + i), high = Load(units + i + 8);
    const __m128i outside = _mm_and_si128(_mm_or_si128(low, high), nonAscii);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF) break;
    Store(out + i, _mm_packus_epi16(low, high));
  }
  return i + NarrowAsciiRunPlain(units + i, count - i, out + i);
}

#else

std::size_t AsciiRunLength(const unsigned char* bytes, std::size_t count) noexcept {
  return AsciiRunLengthPlain(bytes, count);
}
std::size_t FindBreakOrNul(const unsigned char* bytes, std::size_t count) noexcept {
  return FindBreakOrNulPlain(bytes, count);
}
std::size_t FindBreakOrNul(const char16_t* units, std::size_t count) noexcept {
  return FindBreakOrNulPlain(units, count);
}
void WidenBytes(const unsigned char* bytes, std::size_t count, char16_t* units) noexcept {
  WidenBytesPlain(bytes, count, units);
}
void UnitsFromPairs(const unsigned char* bytes, std::size_t units, bool bigEndian, char16_t* out) noexcept {
  UnitsFromPairsPlain(bytes, units, bigEndian, out);
}
void PairsFromUnits(const char16_t* units, std::size_t count, bool bigEndian, unsigned char* out) noexcept {
  PairsFromUnitsPlain(units, count, bigEndian, out);
}
std::size_t NarrowAsciiRun(const char16_t* units, std::size_t count, unsigned char* out) noexcept {
  return NarrowAsciiRunPlain(units, count, out);
}

#endif

}  // namespace kelp
