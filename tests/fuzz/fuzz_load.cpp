// The whole load path on a file's raw bytes: signature, line-break search,
// the decoder the signature (or a forced encoding) picks, and the mending of
// line breaks. Whatever the bytes, a loaded text is in the editor's form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/encoding/file_signature.h"
#include "core/encoding/text_decoding.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelp::fuzz::Require;

void CheckEditorForm(const kelp::DecodedText& decoded) {
  if (decoded.outcome != kelp::LoadOutcome::Loaded) {
    Require(decoded.editorText.empty(), "a text that was not loaded is empty");
    Require(!decoded.format.encoding, "a text that was not loaded has no encoding");
    return;
  }
  Require(decoded.format.encoding.has_value(), "a loaded text has an encoding");
  const std::u16string& text = decoded.editorText;
  for (std::size_t i = 0; i < text.size(); ++i) {
    Require(text[i] != u'\0', "the editor's text holds no NUL");
    if (text[i] == u'\r') Require(i + 1 < text.size() && text[i + 1] == u'\n', "every CR is followed by LF");
    if (text[i] == u'\n') Require(i > 0 && text[i - 1] == u'\r', "every LF follows a CR");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kelp::Windows1252CodePage ansi;
  const kelp::FileSignature signature = kelp::DetectFileSignature(bytes.substr(0, 4));
  Require(kelp::BomLengthOf(signature) <= bytes.size(), "a BOM lies inside the file");
  kelp::LineBreakStyleOf(kelp::DetectLineBreaks(bytes, signature));
  CheckEditorForm(kelp::DecodeDetected(bytes, signature, ansi));
  for (kelp::TextEncoding forced : {kelp::TextEncoding::Ascii, kelp::TextEncoding::Utf8, kelp::TextEncoding::Utf16Le,
                                    kelp::TextEncoding::Utf16Be, kelp::TextEncoding::Utf32Le}) {
    CheckEditorForm(kelp::DecodeForced(bytes, signature, forced, ansi));
  }
  kelp::ReadUtf32LeText(bytes, size % 2 == 0);
  return 0;
}
