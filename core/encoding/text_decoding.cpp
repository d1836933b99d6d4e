#include "core/encoding/text_decoding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/encoding/file_signature.h"
#include "core/encoding/line_breaks.h"
#include "core/encoding/unicode.h"

namespace kelp {
namespace {

struct EditorText {
  std::u16string text;
  TextCut cut = TextCut::Whole;
};

// Decoded units gather in a small buffer and reach the builder as long runs,
// so decoding and mending line breaks walk the text once in memory.
class EditorTextOutput {
 public:
  explicit EditorTextOutput(std::size_t expectedUnits) : builder_(expectedUnits) {}

  void Put(char16_t unit) {
    if (size_ == buffer_.size()) Flush();
    buffer_[size_++] = unit;
  }
  // False once a NUL has ended the editor's text.
  bool WantsMore() const { return !builder_.Ended(); }
  // `tail` is what the decoder left out at the end of the bytes, if anything;
  // a NUL among the units still buffered counts too.
  EditorText Take(TextCut tail) && {
    Flush();
    const TextCut cut = builder_.Ended() ? TextCut::AtNul : tail;
    return {std::move(builder_).Take(), cut};
  }

 private:
  void Flush() {
    builder_.Append({buffer_.data(), size_});
    size_ = 0;
  }

  EditorTextBuilder builder_;
  std::array<char16_t, 4096> buffer_{};
  std::size_t size_ = 0;
};

// The decoded text as it is, NULs and line breaks included.
class RawTextOutput {
 public:
  explicit RawTextOutput(std::size_t expectedUnits) { text_.reserve(expectedUnits); }

  void Put(char16_t unit) { text_.push_back(unit); }
  bool WantsMore() const { return true; }
  std::u16string Take() && { return std::move(text_); }

 private:
  std::u16string text_;
};

const unsigned char* BytesOf(std::string_view bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

// Bytes in pairs; a trailing odd byte is dropped and lone surrogates pass.
template <class Output>
void DecodeUtf16(std::string_view bytes, bool bigEndian, Output& out) {
  const unsigned char* p = BytesOf(bytes);
  const std::size_t end = bytes.size() & ~std::size_t{1};
  const int highByte = bigEndian ? 0 : 1;
  for (std::size_t i = 0; i < end && out.WantsMore(); i += 2) {
    out.Put(static_cast<char16_t>(p[i + highByte] << 8 | p[i + 1 - highByte]));
  }
}

template <class Output>
void DecodeUtf32Le(std::string_view bytes, Output& out) {
  const unsigned char* p = BytesOf(bytes);
  const std::size_t end = bytes.size() & ~std::size_t{3};
  for (std::size_t i = 0; i < end && out.WantsMore(); i += 4) {
    const std::uint32_t value = std::uint32_t{p[i]} | std::uint32_t{p[i + 1]} << 8 |
                                std::uint32_t{p[i + 2]} << 16 | std::uint32_t{p[i + 3]} << 24;
    PutUtf16(value, [&out](char16_t unit) { out.Put(unit); });
  }
}

// Well-formed UTF-8 only, as the platform's conversion that fails on invalid
// characters: an overlong form, an encoded surrogate, a value above U+10FFFF
// or a cut sequence anywhere fails the whole text. Validation goes on past a
// NUL, since what follows it can still fail the text.
template <class Output>
bool DecodeUtf8(std::string_view bytes, Output& out) {
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Step step = DecodeUtf8Step(bytes, i);
    if (!step.wellFormed) return false;
    PutUtf16(step.codePoint, [&out](char16_t unit) { out.Put(unit); });
    i += step.length;
  }
  return true;
}

// In every ANSI code page CR and LF are single bytes that never belong to a
// longer sequence, so the bytes can be decoded in pieces cut after a break;
// each piece is mended while it is still in the cache.
EditorText DecodeAnsi(std::string_view bytes, const AnsiCodePage& ansi) {
  constexpr std::size_t kPieceBytes = 64 * 1024;
  EditorTextBuilder builder(bytes.size());
  std::size_t start = 0;
  while (start < bytes.size() && !builder.Ended()) {
    std::size_t cut = bytes.size();
    if (bytes.size() - start > kPieceBytes) {
      std::size_t lastBreak = bytes.find_last_of("\r\n", start + kPieceBytes - 1);
      if (lastBreak == std::string_view::npos || lastBreak < start) {
        lastBreak = bytes.find_first_of("\r\n", start + kPieceBytes);
      }
      if (lastBreak != std::string_view::npos) cut = lastBreak + 1;
    }
    builder.Append(ansi.Decode(bytes.substr(start, cut - start)));
    start = cut;
  }
  const TextCut cut = builder.Ended() ? TextCut::AtNul : TextCut::Whole;
  return {std::move(builder).Take(), cut};
}

// Empty when the bytes are read as UTF-8 and are not valid UTF-8.
std::optional<EditorText> ReadEditorText(std::string_view bytes, TextEncoding encoding,
                                             const AnsiCodePage& ansi) {
  switch (encoding) {
    case TextEncoding::Ascii:
      return DecodeAnsi(bytes, ansi);
    case TextEncoding::Utf8: {
      EditorTextOutput out(bytes.size());
      if (!DecodeUtf8(bytes, out)) return std::nullopt;
      return std::move(out).Take(TextCut::Whole);
    }
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
      EditorTextOutput out(bytes.size() / 2);
      DecodeUtf16(bytes, encoding == TextEncoding::Utf16Be, out);
      return std::move(out).Take(bytes.size() % 2 != 0 ? TextCut::OddByteDropped : TextCut::Whole);
    }
    case TextEncoding::Utf32Le: {
      EditorTextOutput out(bytes.size() / 4);
      DecodeUtf32Le(bytes, out);
      return std::move(out).Take(bytes.size() % 4 != 0 ? TextCut::PartialGroupDropped : TextCut::Whole);
    }
  }
  return std::nullopt;
}

DecodedText Unread(LoadOutcome outcome, LineBreakStyle lineBreak) {
  return {outcome, DocumentFormat{std::nullopt, false, lineBreak}, {}};
}

// The signature has been accepted for the encoding; its BOM, if it has one,
// is the encoding's own and really starts the file.
DecodedText Read(std::string_view fileBytes, FileSignature signature, TextEncoding encoding,
                 LineBreakStyle lineBreak, const AnsiCodePage& ansi) {
  const std::size_t bomLength = BomLengthOf(signature);
  std::optional<EditorText> read = ReadEditorText(fileBytes.substr(bomLength), encoding, ansi);
  if (!read) return Unread(LoadOutcome::NotUtf8, lineBreak);
  return {LoadOutcome::Loaded, DocumentFormat{encoding, bomLength > 0, lineBreak}, std::move(read->text), read->cut};
}

LineBreakStyle DetectedLineBreakStyle(std::string_view fileBytes, FileSignature signature) {
  return LineBreakStyleOf(DetectLineBreaks(fileBytes, signature));
}

}  // namespace

std::u16string ReadUtf32LeText(std::string_view fileBytes, bool skipBom) {
  const std::string_view bytes = fileBytes.substr(skipBom ? std::min<std::size_t>(4, fileBytes.size()) : 0);
  RawTextOutput out(bytes.size() / 4);
  DecodeUtf32Le(bytes, out);
  return std::move(out).Take();
}

DecodedText DecodeDetected(std::string_view fileBytes, FileSignature signature, const AnsiCodePage& ansi) {
  const LineBreakStyle lineBreak = DetectedLineBreakStyle(fileBytes, signature);
  const std::optional<TextEncoding> encoding = EncodingOf(signature);
  if (!encoding) return Unread(LoadOutcome::Utf32BeNotSupported, lineBreak);
  return Read(fileBytes, signature, *encoding, lineBreak, ansi);
}

DecodedText DecodeForced(std::string_view fileBytes, FileSignature signature, TextEncoding forced,
                         const AnsiCodePage& ansi) {
  const LineBreakStyle lineBreak = DetectedLineBreakStyle(fileBytes, signature);
  if (signature != FileSignature::NoSignature && EncodingOf(signature) != forced) {
    return Unread(LoadOutcome::Refused, lineBreak);
  }
  return Read(fileBytes, signature, forced, lineBreak, ansi);
}

}  // namespace kelp
