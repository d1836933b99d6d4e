// The inner loops of loading, saving and the passes over a whole text, a
// block at a time where the processor allows it: SSE2, which every 64-bit x86
// processor has, handles 16 bytes or 8 units a step; where the processor has
// AVX2 (asked once, at run time) every routine takes twice that; other builds
// (32-bit x86 without SSE2, other processors) take the plain loop. Each
// routine's rule is its plain loop, kept beside it under the same name with
// "Plain" appended, so that tests check one against the other on the same input.
#pragma once

#include <cstddef>
#include <vector>

#include "core/encoding/text_types.h"

namespace kelp {

// How many bytes at the start are below 0x80.
std::size_t AsciiRunLength(const unsigned char* bytes, std::size_t count) noexcept;
std::size_t AsciiRunLengthPlain(const unsigned char* bytes, std::size_t count) noexcept;

// Where the first CR, LF or NUL is; count when there is none.
std::size_t FindBreakOrNul(const unsigned char* bytes, std::size_t count) noexcept;
std::size_t FindBreakOrNulPlain(const unsigned char* bytes, std::size_t count) noexcept;
std::size_t FindBreakOrNul(const char16_t* units, std::size_t count) noexcept;
std::size_t FindBreakOrNulPlain(const char16_t* units, std::size_t count) noexcept;

// Each byte becomes the unit of the same value.
void WidenBytes(const unsigned char* bytes, std::size_t count, char16_t* units) noexcept;
void WidenBytesPlain(const unsigned char* bytes, std::size_t count, char16_t* units) noexcept;

// Units from byte pairs, high byte first when bigEndian, else low byte first.
void UnitsFromPairs(const unsigned char* bytes, std::size_t units, bool bigEndian, char16_t* out) noexcept;
void UnitsFromPairsPlain(const unsigned char* bytes, std::size_t units, bool bigEndian, char16_t* out) noexcept;

// Byte pairs from units, the reverse of UnitsFromPairs.
void PairsFromUnits(const char16_t* units, std::size_t count, bool bigEndian, unsigned char* out) noexcept;
void PairsFromUnitsPlain(const char16_t* units, std::size_t count, bool bigEndian, unsigned char* out) noexcept;

// How many units at the start are below 0x80; each of them is written to out as a byte.
std::size_t NarrowAsciiRun(const char16_t* units, std::size_t count, unsigned char* out) noexcept;
std::size_t NarrowAsciiRunPlain(const char16_t* units, std::size_t count, unsigned char* out) noexcept;

// The loader's mending of a piece: each element becomes the unit of the same
// value and every CR LF, lone CR and lone LF becomes CR LF, up to the first
// NUL. It tells what it read and wrote, and puts the place after each break
// it wrote (counted from `units`) into lineStarts, `lines` of them. Room for
// 2 * count units and count line starts is scratch. A CR last in the piece
// is a break of its own: the next piece's owner skips an LF at its start.
// Breaks come a line at a time, so the vector paths go on past each one
// instead of returning to the caller for it.
struct CrLfRun {
  std::size_t read;
  std::size_t written;
  std::size_t lines;
};
CrLfRun WidenWithCrLfBreaks(const unsigned char* bytes, std::size_t count, char16_t* units,
                            std::size_t* lineStarts) noexcept;
CrLfRun WidenWithCrLfBreaksPlain(const unsigned char* bytes, std::size_t count, char16_t* units,
                                 std::size_t* lineStarts) noexcept;
CrLfRun CopyWithCrLfBreaks(const char16_t* in, std::size_t count, char16_t* units, std::size_t* lineStarts) noexcept;
CrLfRun CopyWithCrLfBreaksPlain(const char16_t* in, std::size_t count, char16_t* units,
                                std::size_t* lineStarts) noexcept;

// The editor's text narrowed into file bytes: each unit of the range kept
// becomes the byte of the same value and each CR LF the style's break, up to
// the first unit that is neither: one beyond the range, or a CR or LF that is
// not a pair within count. Latin-1 is the inverse of the loader's widening;
// a code page that keeps ASCII as it is keeps ASCII only. Room for count
// bytes is scratch past what it wrote.
enum class NarrowedUnits { Ascii, Latin1 };
struct NarrowedRun {
  std::size_t read;
  std::size_t written;
};
NarrowedRun NarrowWithBreaks(const char16_t* units, std::size_t count, NarrowedUnits kept, LineBreakStyle style,
                             unsigned char* out) noexcept;
NarrowedRun NarrowWithBreaksPlain(const char16_t* units, std::size_t count, NarrowedUnits kept, LineBreakStyle style,
                                  unsigned char* out) noexcept;

// Every ASCII letter in the case asked for; other units stay. `out` may be `units`.
enum class AsciiCase { Upper, Lower };
void ChangeAsciiCase(const char16_t* units, std::size_t count, AsciiCase to, char16_t* out) noexcept;
void ChangeAsciiCasePlain(const char16_t* units, std::size_t count, AsciiCase to, char16_t* out) noexcept;

// The routines of one width on their own, so tests check every width this
// build and this processor have against the plain loops, not only the widest.
struct TextVectorRoutines {
  const char* name;
  std::size_t (*asciiRunLength)(const unsigned char*, std::size_t) noexcept;
  std::size_t (*findBreakOrNulInBytes)(const unsigned char*, std::size_t) noexcept;
  std::size_t (*findBreakOrNulInUnits)(const char16_t*, std::size_t) noexcept;
  void (*widenBytes)(const unsigned char*, std::size_t, char16_t*) noexcept;
  std::size_t (*narrowAsciiRun)(const char16_t*, std::size_t, unsigned char*) noexcept;
  void (*changeAsciiCase)(const char16_t*, std::size_t, AsciiCase, char16_t*) noexcept;
  CrLfRun (*widenWithCrLfBreaks)(const unsigned char*, std::size_t, char16_t*, std::size_t*) noexcept;
  CrLfRun (*copyWithCrLfBreaks)(const char16_t*, std::size_t, char16_t*, std::size_t*) noexcept;
  NarrowedRun (*narrowWithBreaks)(const char16_t*, std::size_t, NarrowedUnits, LineBreakStyle,
                                  unsigned char*) noexcept;
};
// The plain loops first, the widest last.
std::vector<TextVectorRoutines> AvailableTextVectorRoutines();

}  // namespace kelp
