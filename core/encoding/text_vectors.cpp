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

std::size_t WidenUntilBreakOrNulPlain(const unsigned char* bytes, std::size_t count, char16_t* units) noexcept {
  const std::size_t run = FindBreakOrNulPlain(bytes, count);
  WidenBytesPlain(bytes, run, units);
  return run;
}

std::size_t NarrowAsciiUntilBreakOrNulPlain(const char16_t* units, std::size_t count, unsigned char* out) noexcept {
  const std::size_t ascii = NarrowAsciiRunPlain(units, count, out);
  return FindBreakOrNulPlain(units, ascii);
}

void ChangeAsciiCasePlain(const char16_t* units, std::size_t count, AsciiCase to, char16_t* out) noexcept {
  const char16_t first = to == AsciiCase::Upper ? u'a' : u'A';
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t unit = units[i];
    out[i] = static_cast<char16_t>(static_cast<unsigned>(unit - first) < 26 ? unit ^ 0x20 : unit);
  }
}

#ifdef KELP_SSE2

namespace {

__m128i Load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }
void Store(void* at, __m128i value) { _mm_storeu_si128(static_cast<__m128i*>(at), value); }

// Lanes of 16 bits swapped byte for byte.
__m128i SwapPairs(__m128i value) { return _mm_or_si128(_mm_slli_epi16(value, 8), _mm_srli_epi16(value, 8)); }

__m128i BreakOrNulBytes(__m128i block) {
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                      _mm_cmpeq_epi8(block, _mm_setzero_si128()));
}

__m128i BreakOrNulUnits(__m128i block) {
  const __m128i cr = _mm_set1_epi16(u'\r'), lf = _mm_set1_epi16(u'\n');
  return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, cr), _mm_cmpeq_epi16(block, lf)),
                      _mm_cmpeq_epi16(block, _mm_setzero_si128()));
}

std::size_t AsciiRunLengthSse2(const unsigned char* bytes, std::size_t count) noexcept {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const int high = _mm_movemask_epi8(Load(bytes + i));
    if (high != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
  }
  return i + AsciiRunLengthPlain(bytes + i, count - i);
}

std::size_t FindBreakOrNulSse2(const unsigned char* bytes, std::size_t count) noexcept {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const int mask = _mm_movemask_epi8(BreakOrNulBytes(Load(bytes + i)));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
  return i + FindBreakOrNulPlain(bytes + i, count - i);
}

std::size_t FindBreakOrNulSse2(const char16_t* units, std::size_t count) noexcept {
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const int mask = _mm_movemask_epi8(BreakOrNulUnits(Load(units + i)));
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

std::size_t WidenUntilBreakOrNulSse2(const unsigned char* bytes, std::size_t count, char16_t* units) noexcept {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i block = Load(bytes + i);
    Store(units + i, _mm_unpacklo_epi8(block, zero));
    Store(units + i + 8, _mm_unpackhi_epi8(block, zero));
    const int stops = _mm_movemask_epi8(BreakOrNulBytes(block));
    if (stops != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(stops)));
  }
  return i + WidenUntilBreakOrNulPlain(bytes + i, count - i, units + i);
}

// Packing with unsigned saturation keeps every ASCII unit as its byte and
// turns every other unit into a byte from 0x80 up, or into a NUL (a unit from
// 0x8000 up, which the packing takes as negative): either way a place to stop.
int NarrowedStops(__m128i packed) { return _mm_movemask_epi8(packed) | _mm_movemask_epi8(BreakOrNulBytes(packed)); }

std::size_t NarrowAsciiUntilBreakOrNulSse2(const char16_t* units, std::size_t count, unsigned char* out) noexcept {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i packed = _mm_packus_epi16(Load(units + i), Load(units + i + 8));
    Store(out + i, packed);
    const int stops = NarrowedStops(packed);
    if (stops != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(stops)));
  }
  return i + NarrowAsciiUntilBreakOrNulPlain(units + i, count - i, out + i);
}

// A lane is a letter to change when unit - first, taken without sign, is
// below 26: flipping the sign bit lets a signed comparison ask that.
void ChangeAsciiCaseSse2(const char16_t* units, std::size_t count, AsciiCase to, char16_t* out) noexcept {
  const __m128i first = _mm_set1_epi16(static_cast<short>(to == AsciiCase::Upper ? u'a' : u'A'));
  const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i pastLast = _mm_set1_epi16(static_cast<short>(0x8000 + 26));
  const __m128i caseBit = _mm_set1_epi16(0x20);
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i block = Load(units + i);
    const __m128i fromFirst = _mm_xor_si128(_mm_sub_epi16(block, first), sign);
    const __m128i letters = _mm_cmplt_epi16(fromFirst, pastLast);
    Store(out + i, _mm_xor_si128(block, _mm_and_si128(letters, caseBit)));
  }
  ChangeAsciiCasePlain(units + i, count - i, to, out + i);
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

KELP_TARGET_AVX2 __m256i BreakOrNulBytes32(__m256i block) {
  const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
  return _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(block, cr), _mm256_cmpeq_epi8(block, lf)),
                         _mm256_cmpeq_epi8(block, _mm256_setzero_si256()));
}

KELP_TARGET_AVX2 __m256i BreakOrNulUnits32(__m256i block) {
  const __m256i cr = _mm256_set1_epi16(u'\r'), lf = _mm256_set1_epi16(u'\n');
  return _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(block, cr), _mm256_cmpeq_epi16(block, lf)),
                         _mm256_cmpeq_epi16(block, _mm256_setzero_si256()));
}

KELP_TARGET_AVX2 std::size_t FindBreakOrNulAvx2(const unsigned char* bytes, std::size_t count) noexcept {
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(BreakOrNulBytes32(Load32(bytes + i))));
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
  return i + KELP_BASELINE(FindBreakOrNul)(bytes + i, count - i);
}

KELP_TARGET_AVX2 std::size_t FindBreakOrNulAvx2(const char16_t* units, std::size_t count) noexcept {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(BreakOrNulUnits32(Load32(units + i))));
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

KELP_TARGET_AVX2 std::size_t WidenUntilBreakOrNulAvx2(const unsigned char* bytes, std::size_t count,
                                                      char16_t* units) noexcept {
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i block = Load32(bytes + i);
    Store32(units + i, _mm256_cvtepu8_epi16(_mm256_castsi256_si128(block)));
    Store32(units + i + 16, _mm256_cvtepu8_epi16(_mm256_extracti128_si256(block, 1)));
    const auto stops = static_cast<unsigned>(_mm256_movemask_epi8(BreakOrNulBytes32(block)));
    if (stops != 0) return i + static_cast<std::size_t>(__builtin_ctz(stops));
  }
  return i + KELP_BASELINE(WidenUntilBreakOrNul)(bytes + i, count - i, units + i);
}

KELP_TARGET_AVX2 std::size_t NarrowAsciiUntilBreakOrNulAvx2(const char16_t* units, std::size_t count,
                                                            unsigned char* out) noexcept {
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    // Packing works within each 128-bit half: the quarters are put back in order.
    const __m256i packed =
        _mm256_permute4x64_epi64(_mm256_packus_epi16(Load32(units + i), Load32(units + i + 16)), 0xD8);
    Store32(out + i, packed);
    // As in NarrowedStops: every unit that is not ASCII packs to a byte from 0x80 up or to a NUL.
    const auto stops = static_cast<unsigned>(_mm256_movemask_epi8(packed)) |
                       static_cast<unsigned>(_mm256_movemask_epi8(BreakOrNulBytes32(packed)));
    if (stops != 0) return i + static_cast<std::size_t>(__builtin_ctz(stops));
  }
  return i + KELP_BASELINE(NarrowAsciiUntilBreakOrNul)(units + i, count - i, out + i);
}

KELP_TARGET_AVX2 void ChangeAsciiCaseAvx2(const char16_t* units, std::size_t count, AsciiCase to,
                                          char16_t* out) noexcept {
  const __m256i first = _mm256_set1_epi16(static_cast<short>(to == AsciiCase::Upper ? u'a' : u'A'));
  const __m256i sign = _mm256_set1_epi16(static_cast<short>(0x8000));
  const __m256i pastLast = _mm256_set1_epi16(static_cast<short>(0x8000 + 26));
  const __m256i caseBit = _mm256_set1_epi16(0x20);
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i block = Load32(units + i);
    const __m256i fromFirst = _mm256_xor_si256(_mm256_sub_epi16(block, first), sign);
    const __m256i letters = _mm256_cmpgt_epi16(pastLast, fromFirst);
    Store32(out + i, _mm256_xor_si256(block, _mm256_and_si256(letters, caseBit)));
  }
  KELP_BASELINE(ChangeAsciiCase)(units + i, count - i, to, out + i);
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

std::size_t WidenUntilBreakOrNul(const unsigned char* bytes, std::size_t count, char16_t* units) noexcept {
#ifdef KELP_AVX2
  if (count >= 32 && ProcessorHasAvx2()) return WidenUntilBreakOrNulAvx2(bytes, count, units);
#endif
  return KELP_BASELINE(WidenUntilBreakOrNul)(bytes, count, units);
}

std::size_t NarrowAsciiUntilBreakOrNul(const char16_t* units, std::size_t count, unsigned char* out) noexcept {
#ifdef KELP_AVX2
  if (count >= 32 && ProcessorHasAvx2()) return NarrowAsciiUntilBreakOrNulAvx2(units, count, out);
#endif
  return KELP_BASELINE(NarrowAsciiUntilBreakOrNul)(units, count, out);
}

void ChangeAsciiCase(const char16_t* units, std::size_t count, AsciiCase to, char16_t* out) noexcept {
#ifdef KELP_AVX2
  if (count >= 16 && ProcessorHasAvx2()) return ChangeAsciiCaseAvx2(units, count, to, out);
#endif
  KELP_BASELINE(ChangeAsciiCase)(units, count, to, out);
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
      {"plain", AsciiRunLengthPlain, FindBreakOrNulPlain, FindBreakOrNulPlain, WidenBytesPlain, NarrowAsciiRunPlain,
       ChangeAsciiCasePlain, WidenUntilBreakOrNulPlain, NarrowAsciiUntilBreakOrNulPlain}};
#ifdef KELP_SSE2
  routines.push_back({"SSE2", AsciiRunLengthSse2, FindBreakOrNulSse2, FindBreakOrNulSse2, WidenBytesSse2,
                      NarrowAsciiRunSse2, ChangeAsciiCaseSse2, WidenUntilBreakOrNulSse2,
                      NarrowAsciiUntilBreakOrNulSse2});
#endif
#ifdef KELP_AVX2
  if (ProcessorHasAvx2()) {
    routines.push_back({"AVX2", AsciiRunLengthAvx2, FindBreakOrNulAvx2, FindBreakOrNulAvx2, WidenBytesAvx2,
                        NarrowAsciiRunAvx2, ChangeAsciiCaseAvx2, WidenUntilBreakOrNulAvx2,
                        NarrowAsciiUntilBreakOrNulAvx2});
  }
#endif
  return routines;
}

}  // namespace kelp
