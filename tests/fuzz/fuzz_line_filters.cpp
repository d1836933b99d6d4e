// The Tools menu's line filters, text formatter, blank-line clearing and
// sorting with fuzzed text, selection and TAB length: each gives one edit
// that lies inside the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/tools/line_filters.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelp::fuzz::Require;

using namespace std::string_view_literals;
// A NUL among them: the filters must not stop at one.
constexpr std::u16string_view kLineAlphabet = u"aZ \t\r\n.!?\u00E9\u00C9\0\u3000x"sv;

void CheckEdit(const kelp::TextEdit& edit, std::u16string_view text) {
  // The start is tested first: if it lay past the end, the subtraction would wrap round and let a
  // huge length through.
  Require(edit.start <= text.size() && edit.length <= text.size() - edit.start, "the edit lies inside the text");
  // The right side is the size of the text after the edit, and the caret may stand at its very
  // end. Replacing 4 of 10 units with 6 allows a caret up to 12. The subtraction relies on the
  // check above having passed.
  Require(edit.caret <= text.size() - edit.length + edit.replacement.size(), "the caret lies inside the new text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // Zero and negative TAB lengths are drawn on purpose, so the filters and the TAB expansion below
  // must cope with them.
  const int tabLength = provider.ConsumeIntegralInRange<int>(-2, 40);
  const auto filter = static_cast<kelp::LineFilter>(provider.ConsumeIntegralInRange<int>(0, 6));
  const std::size_t start = provider.ConsumeIntegral<std::uint16_t>();
  const std::size_t length = provider.ConsumeIntegral<std::uint16_t>();
  const std::u16string text = provider.ConsumeBool() ? kelp::fuzz::AnyText(provider, 512)
                                                     : kelp::fuzz::TextFrom(provider, kLineAlphabet, 512);
  // The drawn values reach 65535 but the text has at most 512 units, so both are clamped. A start
  // of 600 in a text of 500 becomes 500, which leaves a length of 0.
  const std::size_t selStart = std::min(start, text.size());
  const kelp::Selection selection{selStart, std::min(length, text.size() - selStart)};

  // No edit is applied, so each of these four calls works on the same text and selection and is
  // judged on its own.
  CheckEdit(kelp::ApplyLineFrame(text, selection, kelp::LineFilterFunction(filter, tabLength)), text);
  CheckEdit(kelp::ApplyTextFrame(text, selection, kelp::ReflowText, kelp::BreakNormalization::CrLf), text);
  CheckEdit(kelp::ClearBlankLines(text, selection), text);
  CheckEdit(kelp::SortLines(text, selection), text);

  const std::u16string spaced = kelp::TabsToSpaces(text, tabLength);
  Require(spaced.find(u'\t') == std::u16string::npos, "no TAB is left");
  Require(kelp::TrimLeftSpaces(kelp::TrimRightSpaces(text)) == kelp::TrimRightSpaces(kelp::TrimLeftSpaces(text)),
          "trimming either side first gives the same");
  // Lowering first must leave no trace: "aZ" becomes "az" and then "AZ", the same as raising "aZ"
  // directly.
  Require(kelp::AsciiUpperCase(kelp::AsciiLowerCase(text)) == kelp::AsciiUpperCase(text), "case changes commute");
  return 0;
}
