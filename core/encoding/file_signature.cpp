/*
 * Tells a text file's encoding and line breaks from its raw bytes. The signature found in the
 * first four bytes steers the rest: it gives the BOM length to skip, the encoding to read in and
 * the byte patterns a break has there. Those patterns are sought in the whole file by
 * DetectLineBreaks, or block by block by LineBreakScanner, and both rank CR LF above LF and LF
 * above CR.
 */
#include "core/encoding/file_signature.h"

#include <algorithm>

namespace kelp {
namespace {

using namespace std::string_view_literals;

constexpr LineBreakPatterns kBytePatterns{"\r\n"sv, "\n"sv, "\r"sv};
// The sv suffix keeps each literal's full length; a view made from a plain char pointer would end
// at the first zero byte.
constexpr LineBreakPatterns kUtf16LePatterns{"\r\0\n\0"sv, "\n\0"sv, "\r\0"sv};
constexpr LineBreakPatterns kUtf16BePatterns{"\0\r\0\n"sv, "\0\n"sv, "\0\r"sv};
constexpr LineBreakPatterns kUtf32LePatterns{"\r\0\0\0\n\0\0\0"sv, "\n\0\0\0"sv, "\r\0\0\0"sv};
constexpr LineBreakPatterns kUtf32BePatterns{"\0\0\0\r\0\0\0\n"sv, "\0\0\0\n"sv, "\0\0\0\r"sv};

const LineBreakPatterns& PatternsOf(FileSignature signature) {
  switch (signature) {
    case FileSignature::Utf16LeBom:
    case FileSignature::Utf16LeGuess:
      return kUtf16LePatterns;
    case FileSignature::Utf16BeBom:
    case FileSignature::Utf16BeGuess:
      return kUtf16BePatterns;
    case FileSignature::Utf32LeBom:
    case FileSignature::Utf32LeGuess:
      return kUtf32LePatterns;
    case FileSignature::Utf32BeBom:
    case FileSignature::Utf32BeGuess:
      return kUtf32BePatterns;
    case FileSignature::Utf8Bom:
    case FileSignature::NoSignature:
      break;
  }
  return kBytePatterns;
}

// Finds the pattern at any byte offset. It jumps between occurrences of the
// pattern's first non-zero byte, so text full of zero bytes is still fast.
bool ContainsPattern(std::string_view bytes, std::string_view pattern) {
  // Each pattern holds a CR or an LF, so a non-zero byte is always found and the index below is
  // valid.
  const std::size_t keyOffset = pattern.find_first_not_of('\0');
  const char key = pattern[keyOffset];
  // Starting at keyOffset keeps at - keyOffset from going below zero. For the big-endian UTF-16 LF
  // the key is 0A at offset 1, so a hit at byte 5 is compared from byte 4.
  for (std::size_t at = bytes.find(key, keyOffset); at != std::string_view::npos;
       at = bytes.find(key, at + 1)) {
    if (bytes.compare(at - keyOffset, pattern.size(), pattern) == 0) return true;
  }
  return false;
}

// Shorter input leaves the missing positions unmatched: -1 never equals a byte.
int ByteAt(std::string_view bytes, std::size_t index) {
  return index < bytes.size() ? static_cast<unsigned char>(bytes[index]) : -1;
}

// A missing byte (-1) is neither zero nor non-zero, so a guess needs four real bytes.
bool IsNonZero(int byte) { return byte > 0; }

}  // namespace

FileSignature DetectFileSignature(std::string_view leadingBytes) {
  const int b0 = ByteAt(leadingBytes, 0);
  const int b1 = ByteAt(leadingBytes, 1);
  const int b2 = ByteAt(leadingBytes, 2);
  const int b3 = ByteAt(leadingBytes, 3);
  if (b0 == 0xEF && b1 == 0xBB && b2 == 0xBF) return FileSignature::Utf8Bom;
  // Must come before the UTF-16 test: FF FE begins both marks, and FF FE 00 00 would otherwise
  // pass for UTF-16.
  if (b0 == 0xFF && b1 == 0xFE && b2 == 0 && b3 == 0) return FileSignature::Utf32LeBom;
  if (b0 == 0 && b1 == 0 && b2 == 0xFE && b3 == 0xFF) return FileSignature::Utf32BeBom;
  if (b0 == 0xFF && b1 == 0xFE) return FileSignature::Utf16LeBom;
  if (b0 == 0xFE && b1 == 0xFF) return FileSignature::Utf16BeBom;
  // Without a BOM the places of the zero bytes decide: 41 00 42 00 is taken as UTF-16
  // little-endian, 41 00 00 00 as UTF-32 little-endian. The four patterns exclude each other, so
  // their order is free.
  if (IsNonZero(b0) && b1 == 0 && IsNonZero(b2) && b3 == 0) return FileSignature::Utf16LeGuess;
  if (b0 == 0 && IsNonZero(b1) && b2 == 0 && IsNonZero(b3)) return FileSignature::Utf16BeGuess;
  if (IsNonZero(b0) && b1 == 0 && b2 == 0 && b3 == 0) return FileSignature::Utf32LeGuess;
  if (b0 == 0 && b1 == 0 && b2 == 0 && IsNonZero(b3)) return FileSignature::Utf32BeGuess;
  return FileSignature::NoSignature;
}

std::size_t BomLengthOf(FileSignature signature) {
  switch (signature) {
    case FileSignature::Utf8Bom:
      return 3;
    case FileSignature::Utf16LeBom:
    case FileSignature::Utf16BeBom:
      return 2;
    case FileSignature::Utf32LeBom:
    case FileSignature::Utf32BeBom:
      return 4;
    case FileSignature::NoSignature:
    case FileSignature::Utf16LeGuess:
    case FileSignature::Utf16BeGuess:
    case FileSignature::Utf32LeGuess:
    case FileSignature::Utf32BeGuess:
      break;
  }
  return 0;
}

std::optional<TextEncoding> EncodingOf(FileSignature signature) {
  switch (signature) {
    case FileSignature::Utf8Bom:
      return TextEncoding::Utf8;
    case FileSignature::Utf16LeBom:
    case FileSignature::Utf16LeGuess:
      return TextEncoding::Utf16Le;
    case FileSignature::Utf16BeBom:
    case FileSignature::Utf16BeGuess:
      return TextEncoding::Utf16Be;
    case FileSignature::Utf32LeBom:
    case FileSignature::Utf32LeGuess:
      return TextEncoding::Utf32Le;
    case FileSignature::NoSignature:
      return TextEncoding::Ascii;
    case FileSignature::Utf32BeBom:
    case FileSignature::Utf32BeGuess:
      break;
  }
  return std::nullopt;
}

LineBreakFound DetectLineBreaks(std::string_view fileBytes, FileSignature signature) {
  // substr throws when it starts past the end, so bytes shorter than the BOM give an empty text
  // instead.
  const std::size_t start = std::min(BomLengthOf(signature), fileBytes.size());
  const std::string_view text = fileBytes.substr(start);
  const LineBreakPatterns& patterns = PatternsOf(signature);
  if (ContainsPattern(text, patterns.crLf)) return LineBreakFound::CrLf;
  if (ContainsPattern(text, patterns.lf)) return LineBreakFound::Lf;
  if (ContainsPattern(text, patterns.cr)) return LineBreakFound::Cr;
  return LineBreakFound::None;
}

LineBreakScanner::LineBreakScanner(FileSignature signature) : patterns_(&PatternsOf(signature)) {}

// An occurrence that crosses into this block started in the last bytes seen
// before it (a pattern is at most eight bytes), so those and the block's first
// bytes are searched together, then the block alone.
void LineBreakScanner::Feed(std::string_view bytes) {
  // CR LF outranks the other breaks, so once it is found neither the flags nor the tail matter any
  // more.
  if (crLf_) return;
  std::string seam = tail_;
  // In little-endian UTF-16, a block ending in 0D 00 and the next starting with 0A 00 meet here as
  // a whole CR LF.
  seam.append(bytes.substr(0, kTailBytes));
  Search(seam);
  Search(bytes);
  // The tail is added to, not replaced, so a pattern spread over several tiny blocks is still
  // found: fed a byte at a time, it holds the last seven.
  tail_.append(bytes.substr(bytes.size() - std::min(bytes.size(), kTailBytes)));
  if (tail_.size() > kTailBytes) tail_.erase(0, tail_.size() - kTailBytes);
}

void LineBreakScanner::Search(std::string_view bytes) {
  crLf_ = crLf_ || ContainsPattern(bytes, patterns_->crLf);
  // A flag already set spares its search, and CR LF sets the other two as well, which changes
  // nothing since Found asks for it first.
  lf_ = lf_ || crLf_ || ContainsPattern(bytes, patterns_->lf);
  cr_ = cr_ || crLf_ || ContainsPattern(bytes, patterns_->cr);
}

// May be asked between blocks, but until Decided is true a later block can still raise the answer,
// as from Cr to Lf.
LineBreakFound LineBreakScanner::Found() const {
  if (crLf_) return LineBreakFound::CrLf;
  if (lf_) return LineBreakFound::Lf;
  if (cr_) return LineBreakFound::Cr;
  return LineBreakFound::None;
}

LineBreakStyle LineBreakStyleOf(LineBreakFound found) {
  switch (found) {
    case LineBreakFound::Lf:
      return LineBreakStyle::Unix;
    case LineBreakFound::Cr:
      return LineBreakStyle::Macintosh;
    case LineBreakFound::CrLf:
    case LineBreakFound::None:
      break;
  }
  return LineBreakStyle::Windows;
}

}  // namespace kelp
