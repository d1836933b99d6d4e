// Loading a file as it is read: its bytes come in blocks and go straight into
// the editor's text, with the line breaks mended and the lines found on the
// way, so a large file is never held as bytes, nor as text twice. The rules
// are those of DecodeDetected and DecodeForced, which read the file whole;
// the result is theirs, wherever the blocks happen to be cut.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/encoding/ansi_code_page.h"
#include "core/encoding/text_decoding.h"
#include "core/encoding/text_types.h"

namespace kelp {

// Where a load takes its bytes from: a file, or bytes in memory in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to room bytes into `into`: 0 at the end, nullopt when reading failed.
  virtual std::optional<std::size_t> Read(char* into, std::size_t room) = 0;
};

struct LoadedText {
  DecodedText decoded;
  std::vector<std::size_t> lineStarts;  // of decoded.editorText, as EditorTextBuilder gives them
};

inline constexpr std::size_t kLoadBlockBytes = 1 << 20;

// expectedBytes (the file's size) sizes the text once; a wrong guess costs
// only speed. Nothing when the source failed part-way.
std::optional<LoadedText> StreamDecodeDetected(ByteSource& source, std::size_t expectedBytes,
                                               const AnsiCodePage& ansi, std::size_t blockBytes = kLoadBlockBytes);
std::optional<LoadedText> StreamDecodeForced(ByteSource& source, std::size_t expectedBytes, TextEncoding forced,
                                             const AnsiCodePage& ansi, std::size_t blockBytes = kLoadBlockBytes);

}  // namespace kelp
