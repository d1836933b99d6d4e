// UTF-8 through the ANSI code page ("Encode UTF-8", "Decode UTF-8") and the
// plain UTF-8 conversions: any text is handled, well-formed text comes back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/encoding/ansi_code_page.h"
#include "core/encoding/unicode.h"
#include "core/encoding/utf8_tools.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelp::fuzz::Require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kelp::Windows1252CodePage ansi;

  const std::u16string fromUtf8 = kelp::Utf8ToUtf16(bytes);
  const bool valid = kelp::ValidateUtf8(bytes).valid;
  if (valid) Require(kelp::Utf16ToUtf8(fromUtf8) == bytes, "valid UTF-8 comes back");
  Require(kelp::fuzz::IsWellFormedUtf16(fromUtf8), "UTF-8 read never makes a lone surrogate");

  // Bytes as the code page shows them: what "Decode UTF-8" is given.
  const std::u16string shown = ansi.Decode(bytes);
  const std::u16string decoded = kelp::DecodeUtf8Text(shown, ansi);
  if (valid) Require(decoded == fromUtf8, "valid UTF-8 shown through the code page decodes as UTF-8");

  const std::u16string text = kelp::fuzz::Utf16Units(bytes);
  const std::u16string encoded = kelp::EncodeUtf8Text(text, ansi);
  if (kelp::fuzz::IsWellFormedUtf16(text)) {
    Require(kelp::Utf8ToUtf16(kelp::Utf16ToUtf8(text)) == text, "well-formed text comes back through UTF-8");
    Require(kelp::DecodeUtf8Text(encoded, ansi) == text, "Decode UTF-8 undoes Encode UTF-8");
  }
  return 0;
}
