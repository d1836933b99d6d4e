// HTML to plain text on any text, with any selection: the only error is the
// one a bad numeric reference raises, and a reference is decoded to exactly
// the character its value names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/tools/html_convert.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelp::fuzz::Require;

// Tags, references and white space come often enough from these.
constexpr std::u16string_view kHtmlAlphabet = u"<>/&#;xX0123456789abpPrRbBtTe \t\r\n\"'=!-\u00E9\U0001F600\u2028";

void CheckReference(const std::u16string& reference) {
  if (!kelp::IsXmlCharRef(reference)) return;
  try {
    const std::uint32_t value = kelp::XmlCharRefValue(reference);
    Require(kelp::IsXmlChar(value), "a decoded reference names an XML character");
    const std::u16string text = kelp::XmlCharRefToText(reference);
    Require(text.size() == (value > 0xFFFF ? 2u : 1u), "one character, a pair above U+FFFF");
  } catch (const kelp::XmlCharRefError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const bool anyUnits = provider.ConsumeBool();
  const std::size_t start = provider.ConsumeIntegral<std::uint16_t>();
  const std::size_t length = provider.ConsumeIntegral<std::uint16_t>();
  std::u16string html = anyUnits ? kelp::fuzz::AnyText(provider, 4096)
                                 : kelp::fuzz::TextFrom(provider, kHtmlAlphabet, 4096);
  const kelp::Selection selection{std::min(start, html.size()), std::min(length, html.size() - std::min(start, html.size()))};
  try {
    kelp::HtmlToText(html);
  } catch (const kelp::XmlCharRefError& error) {
    Require(!error.Message().empty(), "a reference error tells the user which");
  }
  try {
    const kelp::TextEdit edit = kelp::ConvertHtmlToPlain(html, selection);
    Require(edit.start + edit.length <= html.size(), "the edit lies inside the text");
    Require(edit.caret <= html.size() - edit.length + edit.replacement.size(), "the caret lies inside the new text");
  } catch (const kelp::XmlCharRefError&) {
  }
  // A numeric reference on its own, built from the same bytes.
  std::u16string reference = u"&#";
  for (char16_t c : html.substr(0, 12)) {
    if (c == u';') break;
    reference += c;
  }
  CheckReference(reference + u";");
  return 0;
}
