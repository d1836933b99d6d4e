// Classification of a text file from its bytes: the signature of its first
// four bytes and the line-break style it uses. Both look at bytes only and
// never validate the content.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/encoding/text_types.h"

namespace kelp {

// Looks at up to the first four bytes. A test that needs a byte the file does
// not have does not match, so "FF FE" alone is Utf16LeBom and "" NoSignature.
FileSignature DetectFileSignature(std::string_view leadingBytes);

// The encoding a signature is read in; none for UTF-32 big-endian, which is not supported.
std::optional<TextEncoding> EncodingOf(FileSignature signature);

// Length of the byte-order mark a signature stands for (0 for guesses and NoSignature).
std::size_t BomLengthOf(FileSignature signature);

enum class LineBreakFound { None, CrLf, Lf, Cr };

// Searches the bytes after the BOM for the signature's CR LF pattern anywhere,
// then its LF pattern, then its CR pattern; one CR LF decides the whole file.
LineBreakFound DetectLineBreaks(std::string_view fileBytes, FileSignature signature);

// The bytes of CR LF, LF and CR in one encoding family.
struct LineBreakPatterns {
  std::string_view crLf;
  std::string_view lf;
  std::string_view cr;
};

// DetectLineBreaks on bytes that come in blocks: fed every byte after the BOM
// once, in order, it finds what DetectLineBreaks finds on them all.
class LineBreakScanner {
 public:
  explicit LineBreakScanner(FileSignature signature);

  void Feed(std::string_view bytes);
  // True once nothing later can change the answer.
  bool Decided() const { return crLf_; }
  LineBreakFound Found() const;

 private:
  static constexpr std::size_t kTailBytes = 7;  // the longest pattern less one

  void Search(std::string_view bytes);

  const LineBreakPatterns* patterns_;
  std::string tail_;  // the last bytes fed, for a pattern that crosses into the next block
  bool crLf_ = false;
  bool lf_ = false;
  bool cr_ = false;
};

// A file without line breaks is taken as a Windows file.
LineBreakStyle LineBreakStyleOf(LineBreakFound found);

}  // namespace kelp
