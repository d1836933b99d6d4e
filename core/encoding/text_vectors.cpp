#include "core/encoding/text_vectors.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KELP_SSE2 1
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KELP_AVX2 1
#define KELP_TARGET_AVX2 __attribute__((target("avx2")))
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

std::size_t AsciiRunLengthSse2(const unsigned char* bytes, std::size_t count) noexcept {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const int high = _mm_movemask_epi8(Load(bytes + i));
    if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
  }
  return i + AsciiRunLengthPlain(bytes + i, count - i);
}

std::size_t FindBreakOrNulSse2(const unsigned char* bytes, std::size_t count) noexcept {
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

std::size_t FindBreakOrNulSse2(const char16_t* units, std::size_t count) noexcept {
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

void WidenBytesSse2(const unsigned char* bytes, std::size_t count, char16_t* units) noexcept {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i block = Load(bytes + i);
    Store(units + i, _mm_unpacklo_epi8(block, zero));
    Store(units + i + 8, _mm_unpackhi_epi8(block, zero));
  }
  WidenBytesPlain(bytes + i, count - i, units + i);
}

void UnitsFromPairsSse2(const unsigned char* bytes, std::size_t units, bool bigEndian, char16_t* out) noexcept {
  if (!bigEndian) {
    std::memcpy(out, bytes, units * 2);  // x86 holds units low byte first
    return;
  }
  std::size_t i = 0;
  for (; i + 8 <= units; i += 8) Store(out + i, SwapPairs(Load(bytes + 2 * i)));
  UnitsFromPairsPlain(bytes + 2 * i, units - i, bigEndian, out + i);
}

void PairsFromUnitsSse2(const char16_t* units, std::size_t count, bool bigEndian, unsigned char* out) noexcept {
  if (!bigEndian) {
    std::memcpy(out, units, count * 2);
    return;
  }
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) Store(out + 2 * i, SwapPairs(Load(units + i)));
  PairsFromUnitsPlain(units + i, count - i, bigEndian, out + 2 * i);
}

std::size_t NarrowAsciiRunSse2(const char16_t* units, std::size_t count, unsigned char* out) noexcept {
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

}  // namespace

#endif

// The narrowest vector path, or the plain loop where the build has none: what
// a wider path leaves over at the end of its input goes there.
#ifdef KELP_SSE2
#define KELP_BASELINE(routine) routine##Sse2
#else
#define KELP_BASELINE(routine) routine##Plain
#endif

namespace {

#ifdef KELP_AVX2

// Chosen at run time: the build's baseline is SSE2, and a processor without AVX2 never runs these.
bool ProcessorHasAvx2() noexcept {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

KELP_TARGET_AVX2 __m256i Load32(const void* at) { return _mm256_loadu_si256(static_cast<const __m256i*>(at)); }
KELP_TARGET_AVX2 void Store32(void* at, __m256i value) { _mm256_storeu_si256(static_cast<__m256i*>(at), value); }

KELP_TARGET_AVX2 std::size_t AsciiRunLengthAvx2(const unsigned char* bytes, std::size_t count) noexcept {
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const auto high = static_cast<unsigned>(_mm256_movemask_epi8(Load32(bytes + i)));
    if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(high));
  }
  return i + KELP_BASELINE(AsciiRunLength)(bytes + i, count - i);
}

KELP_TARGET_AVX2 std::size_t FindBreakOrNulAvx2(const unsigned char* bytes, std::size_t count) noexcept {
  const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n'), nul = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i block = Load32(bytes + i);
    const __m256i hits = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(block, cr), _mm256_cmpeq_epi8(block, lf)),
                                         _mm256_cmpeq_epi8(block, nul));
    const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(hits));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return i + KELP_BASELINE(FindBreakOrNul)(bytes + i, count - i);
}

KELP_TARGET_AVX2 std::size_t FindBreakOrNulAvx2(const char16_t* units, std::size_t count) noexcept {
  const __m256i cr = _mm256_set1_epi16(u'\r'), lf = _mm256_set1_epi16(u'\n'), nul = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i block = Load32(units + i);
    const __m256i hits = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi16(block, cr), _mm256_cmpeq_epi16(block, lf)), _mm256_cmpeq_epi16(block, nul));
    const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(hits));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
  }
  return i + KELP_BASELINE(FindBreakOrNul)(units + i, count - i);
}

KELP_TARGET_AVX2 void WidenBytesAvx2(const unsigned char* bytes, std::size_t count, char16_t* units) noexcept {
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16));
    Store32(units + i, _mm256_cvtepu8_epi16(low));
    Store32(units + i + 16, _mm256_cvtepu8_epi16(high));
  }
  KELP_BASELINE(WidenBytes)(bytes + i, count - i, units + i);
}

KELP_TARGET_AVX2 std::size_t NarrowAsciiRunAvx2(const char16_t* units, std::size_t count, unsigned char* out) noexcept {
  const __m256i nonAscii = _mm256_set1_epi16(static_cast<short>(0xFF80));
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i low = Load32(units + i), high = Load32(units + i + 16);
    if (!_mm256_testz_si256(_mm256_or_si256(low, high), nonAscii)) break;
    // Packing works within each 128-bit half: the quarters are put back in order.
    Store32(out + i, _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8));
  }
  return i + KELP_BASELINE(NarrowAsciiRun)(units + i, count - i, out + i);
}

#endif

}  // namespace

// Each routine takes the widest path the processor has, once its input fills a block of that path.

std::size_t AsciiRunLength(const unsigned char* bytes, std::size_t count) noexcept {
#ifdef KELP_AVX2
  if (count >= 32 && ProcessorHasAvx2()) return AsciiRunLengthAvx2(bytes, count);
#endif
  return KELP_BASELINE(AsciiRunLength)(bytes, count);
}

std::size_t FindBreakOrNul(const unsigned char* bytes, std::size_t count) noexcept {
#ifdef KELP_AVX2
  if (count >= 32 && ProcessorHasAvx2()) return FindBreakOrNulAvx2(bytes, count);
#endif
  return KELP_BASELINE(FindBreakOrNul)(bytes, count);
}

std::size_t FindBreakOrNul(const char16_t* units, std::size_t count) noexcept {
#ifdef KELP_AVX2
  if (count >= 16 && ProcessorHasAvx2()) return FindBreakOrNulAvx2(units, count);
#endif
  return KELP_BASELINE(FindBreakOrNul)(units, count);
}

void WidenBytes(const unsigned char* bytes, std::size_t count, char16_t* units) noexcept {
#ifdef KELP_AVX2
  if (count >= 32 && ProcessorHasAvx2()) return WidenBytesAvx2(bytes, count, units);
#endif
  KELP_BASELINE(WidenBytes)(bytes, count, units);
}

std::size_t NarrowAsciiRun(const char16_t* units, std::size_t count, unsigned char* out) noexcept {
#ifdef KELP_AVX2
  if (count >= 32 && ProcessorHasAvx2()) return NarrowAsciiRunAvx2(units, count, out);
#endif
  return KELP_BASELINE(NarrowAsciiRun)(units, count, out);
}

// Byte order is swapped only for big-endian UTF-16, rare enough that SSE2 serves it on every processor.

void UnitsFromPairs(const unsigned char* bytes, std::size_t units, bool bigEndian, char16_t* out) noexcept {
  KELP_BASELINE(UnitsFromPairs)(bytes, units, bigEndian, out);
}

void PairsFromUnits(const char16_t* units, std::size_t count, bool bigEndian, unsigned char* out) noexcept {
  KELP_BASELINE(PairsFromUnits)(units, count, bigEndian, out);
}

std::vector<TextVectorRoutines> AvailableTextVectorRoutines() {
  std::vector<TextVectorRoutines> routines{
      {"plain", AsciiRunLengthPlain, FindBreakOrNulPlain, FindBreakOrNulPlain, WidenBytesPlain, NarrowAsciiRunPlain}};
#ifdef KELP_SSE2
  routines.push_back({"SSE2", AsciiRunLengthSse2, FindBreakOrNulSse2, FindBreakOrNulSse2, WidenBytesSse2,
                      NarrowAsciiRunSse2});
#endif
#ifdef KELP_AVX2
  if (ProcessorHasAvx2()) {
    routines.push_back({"AVX2", AsciiRunLengthAvx2, FindBreakOrNulAvx2, FindBreakOrNulAvx2, WidenBytesAvx2,
                        NarrowAsciiRunAvx2});
  }
#endif
  return routines;
}

}  // namespace kelp
