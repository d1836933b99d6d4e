// Saving then loading gives the editor's text back, for every encoding, BOM
// choice and line-break style, on any text the encoding can hold.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/encoding/document_encoding.h"
#include "core/encoding/file_signature.h"
#include "core/encoding/line_breaks.h"
#include "core/encoding/text_decoding.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelp::fuzz::Require;

// Lines end with CR LF and the file's last line gets a break of its own.
std::u16string AsLoaded(const std::u16string& editorText) {
  std::u16string expected = editorText;
  if (!expected.empty() && expected.back() != u'\n') expected += u"\r\n";
  return expected;
}

bool Holds(std::optional<kelp::TextEncoding> encoding, const std::u16string& text, const kelp::AnsiCodePage& ansi) {
  if (encoding == kelp::TextEncoding::Ascii) return ansi.Decode(ansi.Encode(text)) == text;
  if (encoding == kelp::TextEncoding::Utf16Le || encoding == kelp::TextEncoding::Utf16Be ||
      encoding == kelp::TextEncoding::Utf32Le)
    return true;
  return kelp::fuzz::IsWellFormedUtf16(text);  // UTF-8 has no form for a lone surrogate
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const int pick = provider.ConsumeIntegralInRange<int>(0, 5);
  const std::optional<kelp::TextEncoding> encoding =
      pick == 5 ? std::nullopt : std::optional(static_cast<kelp::TextEncoding>(pick));
  const bool withBom = provider.ConsumeBool();
  const auto lineBreak = static_cast<kelp::LineBreakStyle>(provider.ConsumeIntegralInRange<int>(0, 2));
  const std::u16string text = kelp::ToEditorLineBreaks(kelp::fuzz::Utf16Units(provider.ConsumeRemainingBytesAsString()));
  const kelp::Windows1252CodePage ansi;
  if (!Holds(encoding, text, ansi)) return 0;

  const kelp::DocumentFormat format{encoding, withBom, lineBreak};
  const std::string bytes = kelp::EncodeDocument(text, format, ansi);
  const kelp::FileSignature signature = kelp::DetectFileSignature(std::string_view(bytes).substr(0, 4));
  // Without an encoding the document is saved as UTF-8 with BOM.
  const kelp::TextEncoding written = encoding.value_or(kelp::TextEncoding::Utf8);
  const bool bomWritten = !encoding || (withBom && written != kelp::TextEncoding::Ascii);
  if (bomWritten) {
    const kelp::DecodedText read = kelp::DecodeDetected(bytes, signature, ansi);
    Require(read.outcome == kelp::LoadOutcome::Loaded, "a file saved with its BOM loads");
    Require(read.format.encoding == written && read.format.withBom, "the BOM gives the encoding back");
    Require(read.editorText == AsLoaded(text), "the text comes back as it was saved");
    return 0;
  }
  // Without a BOM the first bytes can look like another encoding's: the user
  // then forces the encoding, which a contradicting signature refuses.
  const kelp::DecodedText read = kelp::DecodeForced(bytes, signature, written, ansi);
  if (read.outcome == kelp::LoadOutcome::Refused || kelp::BomLengthOf(signature) > 0) return 0;
  Require(read.outcome == kelp::LoadOutcome::Loaded, "a file saved without BOM loads in its encoding");
  Require(read.editorText == AsLoaded(text), "the text comes back as it was saved");
  return 0;
}
