// The browser's command line built from an association's command and an
// address from the user's text: the address never decides which program
// runs and always stays one argument. Also the program's own command line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/launch/browser_launch.h"
#include "core/launch/command_line.h"
#include "core/launch/url_parser.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelp::fuzz::Require;

// "%W%" expands to a folder with a space in it, as environment text may;
// a program named by an odd number of characters is found in the system folder.
class SpacedFolderLookup final : public kelp::ProgramLookup {
 public:
  std::u16string ExpandEnvironmentText(std::u16string_view text) const override {
    std::u16string expanded;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.substr(i, 3) == u"%W%") {
        expanded += u"C:\\W i";
        i += 2;
      } else {
        expanded += text[i];
      }
    }
    return expanded;
  }
  std::u16string FindInSystemFolders(std::u16string_view fileName) const override {
    if (fileName.size() % 2 == 0) return {};
    return u"C:\\Windows\\" + std::u16string(fileName);
  }
};

constexpr std::u16string_view kCommandAlphabet = u"\"% 1Ll.exEX\\:-|aCW";
constexpr std::u16string_view kAddressAlphabet = u"\"% |/:.hHtTpPwW@?#1aF\t\x01\x7F\u00E9";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::u16string command = kelp::fuzz::TextFrom(provider, kCommandAlphabet, 48);
  const std::u16string selection = provider.ConsumeBool() ? kelp::fuzz::TextFrom(provider, kAddressAlphabet, 48)
                                                          : kelp::fuzz::AnyText(provider, 48);

  kelp::ParseUrl(selection);
  const std::u16string address = kelp::BrowserAddress(selection);
  const std::u16string encoded = kelp::EncodeCommandLineAddress(address);
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const char16_t c = encoded[i];
    Require(c >= 0x20 && c != 0x7F && c != u'"' && c != u' ' && c != u'|', "nothing that ends an argument");
  }

  const SpacedFolderLookup lookup;
  const kelp::CommandLineParts parts = kelp::SplitCommandLine(command, address, lookup);
  Require(parts.program == kelp::SplitCommandLine(command, u"", lookup).program,
          "the address never changes the program");
  if (!parts.program.empty() && !encoded.empty())
    Require(parts.parameters.find(encoded) != std::u16string::npos, "the address reaches the browser whole");

  const std::u16string argument = kelp::fuzz::AnyText(provider, 32);
  kelp::IsRandomPlaceArgument(argument);
  std::u16string quoted = u"\"";
  for (char16_t c : argument) quoted += c == u'"' ? std::u16string(u"\"\"") : std::u16string(1, c);
  quoted += u'"';
  Require(kelp::RemoveQuotes(quoted) == argument, "a quoted argument comes back");
  return 0;
}
