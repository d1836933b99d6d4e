#include "core/encoding/text_vectors.h"

#include <cstdint>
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

void ChangeAsciiCasePlain(const char16_t* units, std::size_t count, AsciiCase to, char16_t* out) noexcept {
  const char16_t first = to == AsciiCase::Upper ? u'a' : u'A';
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t unit = units[i];
    out[i] = static_cast<char16_t>(static_cast<unsigned>(unit - first) < 26 ? unit ^ 0x20 : unit);
  }
}

namespace {

template <class Unit>
bool IsCrLf(const Unit* in, std::size_t count, std::size_t at) noexcept {
  return in[at] == '\r' && at + 1 < count && in[at + 1] == '\n';
}

// Writes CR LF for the break at `at` and steps past it, past the LF too when the break is a CR LF.
template <class Unit>
void MendBreak(const Unit* in, std::size_t count, char16_t* out, std::size_t* lineStarts, CrLfRun& at) noexcept {
  const bool pair = IsCrLf(in, count, at.read);
  out[at.written] = u'\r';
  out[at.written + 1] = u'\n';
  at.written += 2;
  lineStarts[at.lines++] = at.written;
  at.read += pair ? 2 : 1;
}

// The mending rule an element at a time.
template <class Unit>
CrLfRun Mend(const Unit* in, std::size_t count, char16_t* out, std::size_t* lineStarts) noexcept {
  CrLfRun at{};
  while (at.read < count && in[at.read] != 0) {
    if (in[at.read] == '\r' || in[at.read] == '\n') {
      MendBreak(in, count, out, lineStarts, at);
    } else {
      out[at.written++] = in[at.read++];
    }
  }
  return at;
}

// Writes the style's break for the CR LF at `at` and steps past it.
void NarrowCrLf(LineBreakStyle style, unsigned char* out, NarrowedRun& at) noexcept {
  switch (style) {
    case LineBreakStyle::Unix:
      out[at.written++] = '\n';
      break;
    case LineBreakStyle::Macintosh:
      out[at.written++] = '\r';
      break;
    case LineBreakStyle::Windows:
      out[at.written++] = '\r';
      out[at.written++] = '\n';
      break;
  }
  at.read += 2;
}

char16_t HighestKept(NarrowedUnits kept) noexcept { return kept == NarrowedUnits::Latin1 ? 0xFF : 0x7F; }

}  // namespace

NarrowedRun NarrowWithBreaksPlain(const char16_t* units, std::size_t count, NarrowedUnits kept, LineBreakStyle style,
                                  unsigned char* out) noexcept {
  const char16_t highest = HighestKept(kept);
  NarrowedRun at{};
  while (at.read < count && units[at.read] <= highest) {
    if (units[at.read] == u'\r' || units[at.read] == u'\n') {
      if (!IsCrLf(units, count, at.read)) break;
      NarrowCrLf(style, out, at);
    } else {
      out[at.written++] = static_cast<unsigned char>(units[at.read++]);
    }
  }
  return at;
}

#if defined(KELP_SSE2) || defined(KELP_AVX2)

namespace {

// What a narrower path made of the rest of the input, after what a wider
// one made of its start: the rest's line starts counted from the start.
CrLfRun WentOn(CrLfRun at, CrLfRun rest, std::size_t* lineStarts) noexcept {
  for (std::size_t line = 0; line < rest.lines; ++line) lineStarts[at.lines + line] += at.written;
  return {at.read + rest.read, at.written + rest.written, at.lines + rest.lines};
}

NarrowedRun WentOn(NarrowedRun at, NarrowedRun rest) noexcept {
  return {at.read + rest.read, at.written + rest.written};
}

// Where a vector narrowing stopped: at a CR LF it goes on. False where the run ends.
bool NarrowedPast(const char16_t* units, std::size_t count, LineBreakStyle style, unsigned char* out,
                  NarrowedRun& at) noexcept {
  if (!IsCrLf(units, count, at.read)) return false;
  NarrowCrLf(style, out, at);
  return true;
}

}  // namespace

#endif

CrLfRun WidenWithCrLfBreaksPlain(const unsigned char* bytes, std::size_t count, char16_t* units,
                                 std::size_t* lineStarts) noexcept {
  return Mend(bytes, count, units, lineStarts);
}

CrLfRun CopyWithCrLfBreaksPlain(const char16_t* in, std::size_t count, char16_t* units,
                                std::size_t* lineStarts) noexcept {
  return Mend(in, count, units, lineStarts);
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

// Each block is converted whole; where it holds a break the loop writes the
// break and goes on from just behind it, so a line costs a block, not a call.
CrLfRun WidenWithCrLfBreaksSse2(const unsigned char* bytes, std::size_t count, char16_t* units,
                                std::size_t* lineStarts) noexcept {
  const __m128i zero = _mm_setzero_si128();
  CrLfRun at{};
  // Units written are never more than twice the bytes read, so a whole block fits.
  while (at.read + 16 <= count) {
    const __m128i block = Load(bytes + at.read);
    Store(units + at.written, _mm_unpacklo_epi8(block, zero));
    Store(units + at.written + 8, _mm_unpackhi_epi8(block, zero));
    const auto stops = static_cast<unsigned>(_mm_movemask_epi8(BreakOrNulBytes(block)));
    const std::size_t stop = stops == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(stops));
    at.read += stop;
    at.written += stop;
    if (stop == 16) continue;
    if (bytes[at.read] == 0) return at;
    MendBreak(bytes, count, units, lineStarts, at);
  }
  return WentOn(at, Mend(bytes + at.read, count - at.read, units + at.written, lineStarts + at.lines), lineStarts);
}

CrLfRun CopyWithCrLfBreaksSse2(const char16_t* in, std::size_t count, char16_t* units,
                               std::size_t* lineStarts) noexcept {
  CrLfRun at{};
  while (at.read + 8 <= count) {
    const __m128i block = Load(in + at.read);
    Store(units + at.written, block);
    const auto stops = static_cast<unsigned>(_mm_movemask_epi8(BreakOrNulUnits(block)));
    const std::size_t stop = stops == 0 ? 8 : static_cast<std::size_t>(__builtin_ctz(stops)) / 2;
    at.read += stop;
    at.written += stop;
    if (stop == 8) continue;
    if (in[at.read] == 0) return at;
    MendBreak(in, count, units, lineStarts, at);
  }
  return WentOn(at, Mend(in + at.read, count - at.read, units + at.written, lineStarts + at.lines), lineStarts);
}

// Lanes beyond `highest`, found by subtracting it with unsigned saturation,
// one bit a unit in the order of the packed bytes.
int BeyondUnits(__m128i low, __m128i high, __m128i highest) {
  const __m128i beyond = _mm_packs_epi16(_mm_subs_epu16(low, highest), _mm_subs_epu16(high, highest));
  return ~_mm_movemask_epi8(_mm_cmpeq_epi8(beyond, _mm_setzero_si128())) & 0xFFFF;
}

// Packing with unsigned saturation keeps every unit up to 0xFF as its byte;
// a unit beyond that is a stop, and packs to no CR or LF of its own.
NarrowedRun NarrowWithBreaksSse2(const char16_t* units, std::size_t count, NarrowedUnits kept, LineBreakStyle style,
                                 unsigned char* out) noexcept {
  const __m128i highest = _mm_set1_epi16(static_cast<short>(HighestKept(kept)));
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  NarrowedRun at{};
  // Bytes written are never more than the units read, so a whole block fits.
  while (at.read + 16 <= count) {
    const __m128i low = Load(units + at.read), high = Load(units + at.read + 8);
    const __m128i packed = _mm_packus_epi16(low, high);
    Store(out + at.written, packed);
    const auto stops = static_cast<unsigned>(
        BeyondUnits(low, high, highest) |
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(packed, cr), _mm_cmpeq_epi8(packed, lf))));
    const std::size_t stop = stops == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(stops));
    at.read += stop;
    at.written += stop;
    if (stop < 16 && !NarrowedPast(units, count, style, out, at)) return at;
  }
  return WentOn(at, NarrowWithBreaksPlain(units + at.read, count - at.read, kept, style, out + at.written));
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

KELP_TARGET_AVX2 void StoreWidened32(const unsigned char* bytes, char16_t* units) {
  Store32(units, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes))));
  Store32(units + 16, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16))));
}

// The lowest bit set, or 32 when there is none.
unsigned LowestOf(std::uint64_t bits) noexcept { return static_cast<unsigned>(__builtin_ctzll(bits | 1ULL << 32)); }

// A block of 32 bytes widened whole; its first stop, if any, taken as the SSE2 form takes it. False at a NUL.
KELP_TARGET_AVX2 bool WidenStepAvx2(const unsigned char* bytes, std::size_t count, char16_t* units,
                                    std::size_t* lineStarts, CrLfRun& at) noexcept {
  const __m256i block = Load32(bytes + at.read);
  StoreWidened32(bytes + at.read, units + at.written);
  const std::size_t stop = LowestOf(static_cast<unsigned>(_mm256_movemask_epi8(BreakOrNulBytes32(block))));
  at.read += stop;
  at.written += stop;
  if (stop == 32) return true;
  if (bytes[at.read] == 0) return false;
  MendBreak(bytes, count, units, lineStarts, at);
  return true;
}

// Lines are shorter than a few blocks, so going on from each break as the
// SSE2 form does makes every step wait for the last one's break. Here each
// block is one step whatever breaks it holds: widened whole, and for each
// lone break (lone CR or lone LF) CR LF put in its place and the rest of the
// block widened again behind it. The first two line starts are written
// whether or not the block has them, into room the next block writes over,
// and every block starts 32 bytes after the last, so that none waits for the
// last one's breaks to know where it starts. A block with a NUL goes the
// stepwise way.
KELP_TARGET_AVX2 CrLfRun WidenWithCrLfBreaksAvx2(const unsigned char* bytes, std::size_t count, char16_t* units,
                                                 std::size_t* lineStarts) noexcept {
  // A block reads up to 32 bytes past its own to widen again.
  constexpr std::size_t kReach = 64;
  const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
  CrLfRun at{};
  // 1 when the last block ended on the CR of a CR LF whose LF starts this one.
  std::uint64_t crBefore = 0;
  while (at.read + kReach <= count) {
    const unsigned char* in = bytes + at.read;
    char16_t* out = units + at.written;
    const __m256i block = Load32(in);
    const __m256i crMask = _mm256_cmpeq_epi8(block, cr), lfMask = _mm256_cmpeq_epi8(block, lf);
    const __m256i nulMask = _mm256_cmpeq_epi8(block, _mm256_setzero_si256());
    Store32(out, _mm256_cvtepu8_epi16(_mm256_castsi256_si128(block)));
    Store32(out + 16, _mm256_cvtepu8_epi16(_mm256_extracti128_si256(block, 1)));
    // The LF of a CR LF across the last block's end makes this one hold a break.
    const __m256i stops = _mm256_or_si256(_mm256_or_si256(crMask, lfMask), nulMask);
    if (_mm256_testz_si256(stops, stops) != 0) {
      at.read += 32;
      at.written += 32;
      continue;
    }
    const std::uint64_t crs = static_cast<unsigned>(_mm256_movemask_epi8(crMask));
    const std::uint64_t lfs = static_cast<unsigned>(_mm256_movemask_epi8(lfMask));
    if (_mm256_testz_si256(nulMask, nulMask) == 0) {
      // The stepwise way takes a CR LF whole: the CR goes back to it.
      at.read -= crBefore;
      at.written -= crBefore;
      crBefore = 0;
      if (!WidenStepAvx2(bytes, count, units, lineStarts, at)) return at;
      continue;
    }
    const std::uint64_t lfAfter = in[32] == '\n' ? 1 : 0;
    const std::uint64_t lone = (lfs & ~(crs << 1 | crBefore)) | (crs & ~(lfs >> 1 | lfAfter << 31));
    std::uint64_t rest = lone;
    for (unsigned inserted = 0; rest != 0; ++inserted) {
      const unsigned place = LowestOf(rest) + inserted;
      StoreWidened32(in + place - inserted + 1, out + place + 2);
      out[place] = u'\r';
      out[place + 1] = u'\n';
      rest &= rest - 1;
    }
    // After each break's last byte (the LF of a pair or of its own, or a lone
    // CR), moved on by the CR LFs put in up to there.
    std::uint64_t ends = lfs | (crs & lone);
    for (int guessed = 2; guessed > 0 || ends != 0; --guessed) {
      const unsigned end = LowestOf(ends);
      const auto insertedBefore = static_cast<std::size_t>(__builtin_popcountll(lone & ((2ULL << end) - 1)));
      lineStarts[at.lines] = at.written + end + 1 + insertedBefore;
      at.lines += ends != 0 ? 1 : 0;
      ends &= ends - 1;
    }
    at.read += 32;
    at.written += 32 + static_cast<std::size_t>(__builtin_popcountll(lone));
    crBefore = crs >> 31 & lfAfter;
  }
  at.read -= crBefore;
  at.written -= crBefore;
  while (at.read + 32 <= count) {
    if (!WidenStepAvx2(bytes, count, units, lineStarts, at)) return at;
  }
  return WentOn(at,
                KELP_BASELINE(WidenWithCrLfBreaks)(bytes + at.read, count - at.read, units + at.written,
                                                   lineStarts + at.lines),
                lineStarts);
}

KELP_TARGET_AVX2 CrLfRun CopyWithCrLfBreaksAvx2(const char16_t* in, std::size_t count, char16_t* units,
                                                std::size_t* lineStarts) noexcept {
  CrLfRun at{};
  while (at.read + 16 <= count) {
    const __m256i block = Load32(in + at.read);
    Store32(units + at.written, block);
    const auto stops = static_cast<unsigned>(_mm256_movemask_epi8(BreakOrNulUnits32(block)));
    const std::size_t stop = stops == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(stops)) / 2;
    at.read += stop;
    at.written += stop;
    if (stop == 16) continue;
    if (in[at.read] == 0) return at;
    MendBreak(in, count, units, lineStarts, at);
  }
  return WentOn(
      at, KELP_BASELINE(CopyWithCrLfBreaks)(in + at.read, count - at.read, units + at.written, lineStarts + at.lines),
      lineStarts);
}

// Packing works within each 128-bit half: the quarters are put back in order.
KELP_TARGET_AVX2 __m256i Packed32(__m256i low, __m256i high) {
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
}

// A block of 32 units narrowed whole; its first stop, if any, taken as the
// SSE2 form takes it. False where the run ends.
KELP_TARGET_AVX2 bool NarrowStepAvx2(const char16_t* units, std::size_t count, __m256i highest, LineBreakStyle style,
                                     unsigned char* out, NarrowedRun& at) noexcept {
  const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
  const __m256i low = Load32(units + at.read), high = Load32(units + at.read + 16);
  const __m256i packed = Packed32(low, high);
  Store32(out + at.written, packed);
  const __m256i beyond = _mm256_permute4x64_epi64(
      _mm256_packs_epi16(_mm256_subs_epu16(low, highest), _mm256_subs_epu16(high, highest)), 0xD8);
  const auto stops =
      ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(beyond, _mm256_setzero_si256()))) |
      static_cast<unsigned>(
          _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(packed, cr), _mm256_cmpeq_epi8(packed, lf))));
  const std::size_t stop = LowestOf(stops);
  at.read += stop;
  at.written += stop;
  return stop == 32 || NarrowedPast(units, count, style, out, at);
}

// As the widening: each block is one step whatever CR LFs it holds, narrowed
// whole, and for each the unit the style leaves out (the CR for LF breaks,
// the LF for CR breaks) squeezed out by narrowing the rest of the block again
// over it; every block starts 32 units after the last. A block with a unit
// beyond the range, or a CR or LF of its own, goes the stepwise way.
KELP_TARGET_AVX2 NarrowedRun NarrowWithBreaksAvx2(const char16_t* units, std::size_t count, NarrowedUnits kept,
                                                  LineBreakStyle style, unsigned char* out) noexcept {
  // A block reads up to 32 units past its own to squeeze.
  constexpr std::size_t kReach = 64;
  const __m256i highest = _mm256_set1_epi16(static_cast<short>(HighestKept(kept)));
  const __m256i beyondBits = _mm256_set1_epi16(static_cast<short>(~HighestKept(kept)));
  const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n');
  // The stepwise way takes a CR LF whole: a CR the last block ended on goes back to it.
  const std::uint64_t crWritten = style == LineBreakStyle::Unix ? 0 : 1;
  NarrowedRun at{};
  // 1 when the last block ended on the CR of a CR LF whose LF starts this one.
  std::uint64_t crBefore = 0;
  while (at.read + kReach <= count) {
    const char16_t* in = units + at.read;
    unsigned char* to = out + at.written;
    const __m256i low = Load32(in), high = Load32(in + 16);
    const __m256i packed = Packed32(low, high);
    const __m256i crMask = _mm256_cmpeq_epi8(packed, cr), lfMask = _mm256_cmpeq_epi8(packed, lf);
    const bool inRange = _mm256_testz_si256(_mm256_or_si256(low, high), beyondBits) != 0;
    Store32(to, packed);
    // The LF of a CR LF across the last block's end makes this one hold a break.
    if (inRange && _mm256_testz_si256(_mm256_or_si256(crMask, lfMask), _mm256_or_si256(crMask, lfMask)) != 0) {
      at.read += 32;
      at.written += 32;
      continue;
    }
    const std::uint64_t crs = static_cast<unsigned>(_mm256_movemask_epi8(crMask));
    const std::uint64_t lfs = static_cast<unsigned>(_mm256_movemask_epi8(lfMask));
    const std::uint64_t lfAfter = in[32] == u'\n' ? 1 : 0;
    const std::uint64_t pairCrs = crs & (lfs >> 1 | lfAfter << 31);
    const std::uint64_t pairLfs = lfs & (crs << 1 | crBefore);
    if (!inRange || crs != pairCrs || lfs != pairLfs) {
      at.read -= crBefore;
      at.written -= crBefore * crWritten;
      crBefore = 0;
      if (!NarrowStepAvx2(units, count, highest, style, out, at)) return at;
      continue;
    }
    const std::uint64_t left = style == LineBreakStyle::Unix        ? pairCrs
                               : style == LineBreakStyle::Macintosh ? pairLfs
                                                                    : 0;
    std::uint64_t rest = left;
    for (unsigned squeezed = 0; rest != 0; ++squeezed) {
      const unsigned place = LowestOf(rest);
      Store32(to + place - squeezed, Packed32(Load32(in + place + 1), Load32(in + place + 17)));
      rest &= rest - 1;
    }
    at.read += 32;
    at.written += 32 - static_cast<std::size_t>(__builtin_popcountll(left));
    crBefore = pairCrs >> 31;
  }
  at.read -= crBefore;
  at.written -= crBefore * crWritten;
  while (at.read + 32 <= count) {
    if (!NarrowStepAvx2(units, count, highest, style, out, at)) return at;
  }
  return WentOn(at, KELP_BASELINE(NarrowWithBreaks)(units + at.read, count - at.read, kept, style, out + at.written));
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

void ChangeAsciiCase(const char16_t* units, std::size_t count, AsciiCase to, char16_t* out) noexcept {
#ifdef KELP_AVX2
  if (count >= 16 && ProcessorHasAvx2()) return ChangeAsciiCaseAvx2(units, count, to, out);
#endif
  KELP_BASELINE(ChangeAsciiCase)(units, count, to, out);
}

CrLfRun WidenWithCrLfBreaks(const unsigned char* bytes, std::size_t count, char16_t* units,
                            std::size_t* lineStarts) noexcept {
#ifdef KELP_AVX2
  if (count >= 32 && ProcessorHasAvx2()) return WidenWithCrLfBreaksAvx2(bytes, count, units, lineStarts);
#endif
  return KELP_BASELINE(WidenWithCrLfBreaks)(bytes, count, units, lineStarts);
}

CrLfRun CopyWithCrLfBreaks(const char16_t* in, std::size_t count, char16_t* units, std::size_t* lineStarts) noexcept {
#ifdef KELP_AVX2
  if (count >= 16 && ProcessorHasAvx2()) return CopyWithCrLfBreaksAvx2(in, count, units, lineStarts);
#endif
  return KELP_BASELINE(CopyWithCrLfBreaks)(in, count, units, lineStarts);
}

NarrowedRun NarrowWithBreaks(const char16_t* units, std::size_t count, NarrowedUnits kept, LineBreakStyle style,
                             unsigned char* out) noexcept {
#ifdef KELP_AVX2
  if (count >= 32 && ProcessorHasAvx2()) return NarrowWithBreaksAvx2(units, count, kept, style, out);
#endif
  return KELP_BASELINE(NarrowWithBreaks)(units, count, kept, style, out);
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
       ChangeAsciiCasePlain, WidenWithCrLfBreaksPlain, CopyWithCrLfBreaksPlain, NarrowWithBreaksPlain}};
#ifdef KELP_SSE2
  routines.push_back({"SSE2", AsciiRunLengthSse2, FindBreakOrNulSse2, FindBreakOrNulSse2, WidenBytesSse2,
                      NarrowAsciiRunSse2, ChangeAsciiCaseSse2, WidenWithCrLfBreaksSse2, CopyWithCrLfBreaksSse2,
                      NarrowWithBreaksSse2});
#endif
#ifdef KELP_AVX2
  if (ProcessorHasAvx2()) {
    routines.push_back({"AVX2", AsciiRunLengthAvx2, FindBreakOrNulAvx2, FindBreakOrNulAvx2, WidenBytesAvx2,
                        NarrowAsciiRunAvx2, ChangeAsciiCaseAvx2, WidenWithCrLfBreaksAvx2, CopyWithCrLfBreaksAvx2,
                        NarrowWithBreaksAvx2});
  }
#endif
  return routines;
}

}  // namespace kelp
