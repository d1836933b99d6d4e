/*
 * Builds the texts of an About window and the web address of a contact request. Constants come
 * from the scrambled store, decoded as bytes or as text according to where they go. For the
 * request, the result of ScrambleMachineIdentifier, which takes the text from VolumeSerialText,
 * goes into ContactRequestAddress. The functions keep no state, and reading the serial and the
 * computer's name is left to the caller.
 */
#include "core/about/about_texts.h"

#include <cstdio>

#include "core/about/scrambled.h"
#include "core/about/scrambled_store.h"

namespace kelp {
namespace {

constexpr std::size_t kSchemeLength = 7;  // "http://"

bool IsSlash(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

AboutTexts MakeAboutTexts(const AnsiCodePage& codePage) {
  auto text = [&](ScrambledRole role) { return DecodeConstantText(role, codePage); };
  const std::u16string web = text(ScrambledRole::MakerWebAddress);
  AboutTexts texts;
  texts.productName = u"  " + text(ScrambledRole::ProgramTitle) + u"  ";
  // An address of seven characters or fewer leaves just the four spaces; without the size test,
  // substr would throw on a shorter one.
  texts.makerLink = u"  " + (web.size() > kSchemeLength ? web.substr(kSchemeLength) : std::u16string()) + u"  ";
  texts.info = u"version 4.3 (build " + std::u16string(kBuildText) + u")\r\n\r\n" + text(ScrambledRole::FirstAboutLine) +
               u"\r\n" + text(ScrambledRole::SecondAboutLine);
  texts.homeHint = u"Visit our home page";
  texts.donateHint = u"Support " + text(ScrambledRole::ProgramName) + u" today!";
  texts.contactHint = u"Send us your comments or suggestions";
  return texts;
}

std::string VolumeSerialText(std::optional<std::uint32_t> serial) {
  // Eight hex digits and the terminating NUL: 0x1A2B becomes "00001A2B", and 32 bits never need
  // more.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%8.8X", static_cast<unsigned>(serial.value_or(0)));
  return digits;
}

std::u16string VolumeRootOf(std::u16string_view path) {
  if (path.size() >= 2 && path[1] == u':' &&
      ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')))
    return std::u16string(path.substr(0, 2)) + u"\\";
  if (path.size() < 3 || !IsSlash(path[0]) || !IsSlash(path[1])) return {};
  // \\server\share: the second separator after the leading pair ends the share.
  std::size_t end = 2;
  int separators = 0;
  while (end < path.size()) {
    // Stops on the second separator without counting it in: for \\srv\data\x, end is 10 and the
    // root is \\srv\data\.
    if (IsSlash(path[end]) && ++separators == 2) break;
    ++end;
  }
  // A server without a share, such as \\srv, names no volume.
  if (separators == 0) return {};
  return std::u16string(path.substr(0, end)) + u"\\";
}

ByteString ScrambleMachineIdentifier(std::string_view serialText, std::optional<ByteString> computerName) {
  ByteString text = DecodeConstant(ScrambledRole::MachineIdentifierLead);
  text += '|';
  text += serialText;
  text += "|0|";
  text += std::string(kBuildText.begin(), kBuildText.end());
  text += '|';
  text += computerName ? *computerName : ByteString("<noname>");
  text += '|';
  return EncodeScrambled(text);
}

std::u16string ContactRequestAddress(std::string_view machineIdentifier, const AnsiCodePage& codePage) {
  ByteString query = DecodeConstant(ScrambledRole::FirstContactQueryKey);
  query += ScrambledConstant(ScrambledRole::ProgramName);
  query += '&';
  query += DecodeConstant(ScrambledRole::SecondContactQueryKey);
  query += machineIdentifier;
  return DecodeConstantText(ScrambledRole::ContactPageAddress, codePage) + u"?" + codePage.Decode(query);
}

}  // namespace kelp
