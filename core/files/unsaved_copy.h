// The copy of a modified document that the program keeps while it runs, so
// that a program ended without a chance to save (killed, a crash, power lost)
// gives the text back at the next start. A file of its own format: what the
// editor held, code unit for code unit, and what is needed to save it where
// and as the user meant.
//
// Layout, all numbers little-endian: "KELPCOPY", version (u16), encoding,
// byte-order mark and line-break style (one byte each; 0 for none), a
// reserved byte, the file name's length in UTF-16 code units (u32) and its
// units, the text's length in code units (u64) and its units, and an FNV-1a
// checksum (u32) of every byte before it. A copy cut short or damaged is told
// from a good one by its lengths and the checksum, never read in part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/encoding/text_types.h"

namespace kelp {

inline constexpr std::uint16_t kUnsavedCopyVersion = 1;

struct UnsavedCopy {
  std::u16string text;
  std::u16string fileName;  // the document's full path; empty for a document never saved
  DocumentFormat format;

  friend bool operator==(const UnsavedCopy&, const UnsavedCopy&) = default;
};

enum class UnsavedCopyError {
  None,
  NotACopy,      // another kind of file
  NewerVersion,  // written by a later version of the program
  Truncated,     // ends before its lengths say
  Damaged,       // a value out of range, bytes after the end, or a checksum that does not match
};

struct UnsavedCopyRead {
  std::optional<UnsavedCopy> copy;
  UnsavedCopyError error = UnsavedCopyError::None;
};

ByteString EncodeUnsavedCopy(const UnsavedCopy& copy);
UnsavedCopyRead DecodeUnsavedCopy(std::string_view bytes);

}  // namespace kelp
