#include "core/encoding/streamed_decoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "core/encoding/file_signature.h"
#include "core/encoding/line_breaks.h"
#include "core/encoding/text_vectors.h"
#include "core/encoding/unicode.h"
#include "core/text/text_engine.h"

namespace kelp {
namespace {

// The bytes read and not yet used, at the front of one buffer that the next
// block is read behind. A decoder leaves at most a few bytes of a cut
// character unused, so the buffer grows only for a multi-byte code page's
// line longer than a block.
class BlockReader {
 public:
  BlockReader(ByteSource& source, std::size_t blockBytes)
      : source_(source), buffer_(std::max<std::size_t>(blockBytes, 1), '\0') {}

  std::string_view Pending() const { return {buffer_.data() + begin_, end_ - begin_}; }
  void Consume(std::size_t count) { begin_ += count; }
  bool AtEnd() const { return atEnd_; }

  // The bytes just read, now at the end of Pending(); nothing when reading failed.
  std::optional<std::string_view> Fill() {
    const std::size_t pending = end_ - begin_;
    if (2 * pending > buffer_.size()) buffer_.resize(2 * buffer_.size());
    std::memmove(buffer_.data(), buffer_.data() + begin_, pending);
    begin_ = 0;
    end_ = pending;
    const std::optional<std::size_t> read = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (!read) return std::nullopt;
    atEnd_ = *read == 0;
    end_ += *read;
    return std::string_view(buffer_.data() + pending, *read);
  }

 private:
  ByteSource& source_;
  std::string buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
};

// Feeds one encoding's bytes, block by block, into the editor's text.
class StreamDecoder {
 public:
  StreamDecoder(TextEncoding encoding, std::size_t expectedUnits, const AnsiCodePage& ansi)
      : encoding_(encoding), ansi_(ansi), keepsAscii_(ansi.KeepsAscii()), singleByte_(ansi.SingleByte()),
        builder_(expectedUnits) {}

  // Decodes the whole characters the bytes hold and answers how many bytes
  // that used; the rest comes again with the next block. When last, no bytes
  // follow and all are used.
  std::size_t Feed(std::string_view bytes, bool last) {
    switch (encoding_) {
      case TextEncoding::Ascii:
        return FeedAnsi(bytes, last);
      case TextEncoding::Utf8:
        return FeedUtf8(bytes, last);
      case TextEncoding::Utf16Le:
      case TextEncoding::Utf16Be:
        return FeedUtf16(bytes, last);
      case TextEncoding::Utf32Le:
        return FeedUtf32(bytes, last);
    }
    return bytes.size();
  }
  bool Invalid() const { return invalid_; }
  // Nothing that follows can change the text: it failed, or a NUL ended it.
  // UTF-8 is validated to its end, as what follows a NUL can still fail it.
  bool Done() const { return invalid_ || (builder_.Ended() && encoding_ != TextEncoding::Utf8); }

  LoadedText Take(DocumentFormat format, TextCut tail) && {
    Flush();
    const TextCut cut = builder_.Ended() ? TextCut::AtNul : tail;
    std::vector<std::size_t> starts = std::move(builder_).TakeLineStarts();
    std::u16string text = std::move(builder_).Take();
    return {DecodedText{LoadOutcome::Loaded, format, std::move(text), cut}, std::move(starts)};
  }

 private:
  static constexpr std::size_t kShortRun = 16;

  void Put(char16_t unit) {
    if (size_ == units_.size()) Flush();
    units_[size_++] = unit;
  }
  void Flush() {
    builder_.Append({units_.data(), size_});
    size_ = 0;
  }
  // A long ASCII run goes to the builder as it is; a short one joins the units around it.
  void PutAscii(std::string_view run) {
    if (run.size() < kShortRun) {
      for (const char byte : run) Put(static_cast<char16_t>(byte));
      return;
    }
    Flush();
    builder_.AppendWidened(run);
  }

  std::size_t FeedUtf8(std::string_view bytes, bool last);
  std::size_t FeedUtf16(std::string_view bytes, bool last);
  std::size_t FeedUtf32(std::string_view bytes, bool last);
  std::size_t FeedAnsi(std::string_view bytes, bool last);
  std::size_t AnsiPieceEnd(std::string_view bytes, std::size_t from, bool last) const;

  TextEncoding encoding_;
  const AnsiCodePage& ansi_;
  bool keepsAscii_;
  bool singleByte_;
  EditorTextBuilder builder_;
  std::array<char16_t, 4096> units_{};
  std::size_t size_ = 0;
  std::u16string decoded_;  // an ANSI piece, reused
  bool invalid_ = false;
};

const unsigned char* BytesOf(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

// Well-formed UTF-8 only, with the rules of DecodeUtf8Step; a sequence that
// may be cut by the block's end waits for the next block.
std::size_t StreamDecoder::FeedUtf8(std::string_view bytes, bool last) {
  constexpr std::size_t kLongestSequence = 4;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t run = AsciiRunLength(BytesOf(bytes) + i, bytes.size() - i);
    if (run > 0) {
      PutAscii(bytes.substr(i, run));
      i += run;
      continue;
    }
    if (!last && bytes.size() - i < kLongestSequence) break;
    const Utf8Step step = DecodeUtf8Step(bytes, i);
    if (!step.wellFormed) {
      invalid_ = true;
      return bytes.size();
    }
    PutUtf16(step.codePoint, [this](char16_t unit) { Put(unit); });
    i += step.length;
  }
  return i;
}

// Bytes in pairs; a trailing odd byte is dropped and lone surrogates pass.
std::size_t StreamDecoder::FeedUtf16(std::string_view bytes, bool last) {
  const std::size_t units = bytes.size() / 2;
  const bool bigEndian = encoding_ == TextEncoding::Utf16Be;
  for (std::size_t i = 0; i < units && !builder_.Ended(); i += units_.size()) {
    const std::size_t count = std::min(units_.size(), units - i);
    UnitsFromPairs(BytesOf(bytes) + 2 * i, count, bigEndian, units_.data());
    builder_.Append({units_.data(), count});
  }
  return last || builder_.Ended() ? bytes.size() : 2 * units;
}

std::size_t StreamDecoder::FeedUtf32(std::string_view bytes, bool last) {
  const unsigned char* p = BytesOf(bytes);
  const std::size_t end = bytes.size() & ~std::size_t{3};
  for (std::size_t i = 0; i < end && !builder_.Ended(); i += 4) {
    const std::uint32_t value = std::uint32_t{p[i]} | std::uint32_t{p[i + 1]} << 8 |
                                std::uint32_t{p[i + 2]} << 16 | std::uint32_t{p[i + 3]} << 24;
    PutUtf16(value, [this](char16_t unit) { Put(unit); });
  }
  return last || builder_.Ended() ? bytes.size() : end;
}

// Runs of ASCII need no conversion when the code page keeps them; the rest
// goes to the code page a line at a time (a piece at most, when every byte is
// a character). CR and LF never belong to a longer sequence in any ANSI code
// page, so a piece ending after one holds whole characters.
std::size_t StreamDecoder::FeedAnsi(std::string_view bytes, bool last) {
  std::size_t i = 0;
  while (i < bytes.size() && !builder_.Ended()) {
    const std::size_t run = keepsAscii_ ? AsciiRunLength(BytesOf(bytes) + i, bytes.size() - i) : 0;
    if (run > 0) {
      PutAscii(bytes.substr(i, run));
      i += run;
      continue;
    }
    const std::size_t end = AnsiPieceEnd(bytes, i, last);
    if (end == std::string_view::npos) break;
    const std::string_view piece = bytes.substr(i, end - i);
    if (decoded_.size() < piece.size()) decoded_.resize(piece.size());
    const std::size_t units = ansi_.DecodeInto(piece, decoded_.data());
    Flush();
    builder_.Append({decoded_.data(), units});
    i = end;
  }
  Flush();
  return builder_.Ended() ? bytes.size() : i;
}

// After the first line break from `from` on, within a piece's length; else
// the piece's end when every byte is a character; else after the first break
// beyond, which may lie in a later block.
std::size_t StreamDecoder::AnsiPieceEnd(std::string_view bytes, std::size_t from, bool last) const {
  constexpr std::size_t kPieceBytes = 64 * 1024;
  const std::size_t limit = std::min(bytes.size(), from + kPieceBytes);
  std::size_t lineBreak = bytes.substr(0, limit).find_first_of("\r\n", from);
  if (lineBreak != std::string_view::npos) return lineBreak + 1;
  if (singleByte_) return limit;
  lineBreak = bytes.find_first_of("\r\n", limit);
  if (lineBreak != std::string_view::npos) return lineBreak + 1;
  return last ? bytes.size() : std::string_view::npos;
}

// Units before the editor's own room for typing, reserved along with the text.
std::size_t ExpectedUnits(TextEncoding encoding, std::size_t bytes) {
  switch (encoding) {
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
      return bytes / 2 + TextEngine::kMinimumGap;
    case TextEncoding::Utf32Le:
      return bytes / 4 + TextEngine::kMinimumGap;
    case TextEncoding::Ascii:
    case TextEncoding::Utf8:
      break;
  }
  return bytes + TextEngine::kMinimumGap;
}

TextCut TailCut(TextEncoding encoding, std::size_t bytes) {
  if ((encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be) && bytes % 2 != 0)
    return TextCut::OddByteDropped;
  if (encoding == TextEncoding::Utf32Le && bytes % 4 != 0) return TextCut::PartialGroupDropped;
  return TextCut::Whole;
}

LoadedText Unread(LoadOutcome outcome, LineBreakStyle lineBreak) {
  return {DecodedText{outcome, DocumentFormat{std::nullopt, false, lineBreak}, {}}, {}};
}

// The encoding to read in, or why there is none.
struct Reading {
  std::optional<TextEncoding> encoding;
  LoadOutcome unread = LoadOutcome::Loaded;
};

Reading ReadingOf(FileSignature signature, std::optional<TextEncoding> forced) {
  const std::optional<TextEncoding> detected = EncodingOf(signature);
  if (!forced) return detected ? Reading{detected} : Reading{std::nullopt, LoadOutcome::Utf32BeNotSupported};
  if (signature != FileSignature::NoSignature && detected != forced) return {std::nullopt, LoadOutcome::Refused};
  return {forced};
}

std::optional<LoadedText> StreamDecode(ByteSource& source, std::size_t expectedBytes,
                                       std::optional<TextEncoding> forced, const AnsiCodePage& ansi,
                                       std::size_t blockBytes) {
  BlockReader reader(source, blockBytes);
  while (reader.Pending().size() < 4 && !reader.AtEnd()) {
    if (!reader.Fill()) return std::nullopt;
  }
  const FileSignature signature = DetectFileSignature(reader.Pending().substr(0, 4));
  const std::size_t bomLength = BomLengthOf(signature);
  reader.Consume(std::min(bomLength, reader.Pending().size()));
  LineBreakScanner breaks(signature);
  breaks.Feed(reader.Pending());
  std::size_t textBytes = reader.Pending().size();

  const Reading reading = ReadingOf(signature, forced);
  std::optional<StreamDecoder> decoder;
  if (reading.encoding) decoder.emplace(*reading.encoding, ExpectedUnits(*reading.encoding, expectedBytes), ansi);
  while (true) {
    const bool decoding = decoder && !decoder->Done();
    reader.Consume(decoding ? decoder->Feed(reader.Pending(), reader.AtEnd()) : reader.Pending().size());
    // Past a NUL or a fault only the line-break style can still change.
    if (reader.AtEnd() || ((!decoder || decoder->Done()) && breaks.Decided())) break;
    const std::optional<std::string_view> read = reader.Fill();
    if (!read) return std::nullopt;
    breaks.Feed(*read);
    textBytes += read->size();
  }

  const LineBreakStyle lineBreak = LineBreakStyleOf(breaks.Found());
  if (!reading.encoding) return Unread(reading.unread, lineBreak);
  if (decoder->Invalid()) return Unread(LoadOutcome::NotUtf8, lineBreak);
  const DocumentFormat format{*reading.encoding, bomLength > 0, lineBreak};
  return std::move(*decoder).Take(format, TailCut(*reading.encoding, textBytes));
}

}  // namespace

std::optional<LoadedText> StreamDecodeDetected(ByteSource& source, std::size_t expectedBytes,
                                               const AnsiCodePage& ansi, std::size_t blockBytes) {
  return StreamDecode(source, expectedBytes, std::nullopt, ansi, blockBytes);
}

std::optional<LoadedText> StreamDecodeForced(ByteSource& source, std::size_t expectedBytes, TextEncoding forced,
                                             const AnsiCodePage& ansi, std::size_t blockBytes) {
  return StreamDecode(source, expectedBytes, forced, ansi, blockBytes);
}

}  // namespace kelp
