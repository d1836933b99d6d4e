/*
 * Checks the texts of the About window and the contact request built for it. Expected values are
 * put together from the same scrambled constants that the code under test reads, so a changed
 * constant does not break these tests, while a changed frame, separator or line break does. The
 * machine identifier is compared after decoding, and the request address in the form in which it
 * is sent.
 */
#include "core/about/about_texts.h"

#include <gtest/gtest.h>

#include "core/about/scrambled.h"
#include "core/about/scrambled_store.h"

namespace kelp {
namespace {

std::string Plain(ScrambledRole role) { return DecodeConstant(role); }
std::u16string Text(const std::string& bytes) { return Windows1252CodePage().Decode(bytes); }

TEST(AboutTexts, ComeFromTheStoreInTheirFrames) {
  const AboutTexts texts = MakeAboutTexts(Windows1252CodePage());
  EXPECT_EQ(texts.productName, u"  " + Text(Plain(ScrambledRole::ProgramTitle)) + u"  ");
  EXPECT_EQ(texts.makerLink, u"  " + Text(Plain(ScrambledRole::MakerWebAddress).substr(7)) + u"  ");
  EXPECT_EQ(texts.makerLink.find(u"http"), std::u16string::npos);
  EXPECT_EQ(texts.info, u"version 4.3 (build 043000)\r\n\r\n" + Text(Plain(ScrambledRole::FirstAboutLine)) + u"\r\n" +
                            Text(Plain(ScrambledRole::SecondAboutLine)));
  EXPECT_EQ(texts.homeHint, u"Visit our home page");
  EXPECT_EQ(texts.donateHint, u"Support " + Text(Plain(ScrambledRole::ProgramName)) + u" today!");
  EXPECT_EQ(texts.contactHint, u"Send us your comments or suggestions");
}

TEST(AboutTexts, VolumeSerialIsEightUpperCaseDigits) {
  // Short serials are filled with zeros on the left, and a missing serial gives the same eight
  // zeros as serial 0 would.
  EXPECT_EQ(VolumeSerialText(0xA1B2C3u), "00A1B2C3");
  EXPECT_EQ(VolumeSerialText(0xDEADBEEFu), "DEADBEEF");
  EXPECT_EQ(VolumeSerialText(std::nullopt), "00000000");
}

// The root ends in a backslash even where the path has none, and the drive letter keeps its case.
// A server without a share and a relative path have no root, which is told by an empty result.
TEST(AboutTexts, TheVolumeRootOfAFolder) {
  const struct {
    std::u16string_view path, root;
  } cases[] = {
      {u"C:\\Users\\me\\AppData\\Local\\Temp\\", u"C:\\"},
      {u"d:\\", u"d:\\"},
      {u"\\\\server\\share\\temp\\", u"\\\\server\\share\\"},
      {u"\\\\server\\share", u"\\\\server\\share\\"},
      {u"\\\\server", u""},
      {u"temp\\", u""},
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(VolumeRootOf(c.path), c.root);
}

TEST(AboutTexts, MachineIdentifierHoldsItsFieldsScrambled) {
  const std::string lead = Plain(ScrambledRole::MachineIdentifierLead);
  EXPECT_EQ(DecodeScrambled(ScrambleMachineIdentifier("00A1B2C3", std::string("FIFTEENCHARNAME"))),
            lead + "|00A1B2C3|0|043000|FIFTEENCHARNAME|");
  // A missing computer name still fills its field, so the number of separators stays the same.
  EXPECT_EQ(DecodeScrambled(ScrambleMachineIdentifier("00000000", std::nullopt)), lead + "|00000000|0|043000|<noname>|");
}

TEST(AboutTexts, ContactRequestCarriesTheScrambledFormsUnescaped) {
  // A name whose scrambled form holds "+", "/" or "=" must reach the query as it is.
  const std::string identifier = ScrambleMachineIdentifier("FFFFFFFF", std::string("\xfb\xff?>"));
  const std::u16string address = ContactRequestAddress(identifier, Windows1252CodePage());
  // The program name goes in as stored, still scrambled, while the address and the two query keys
  // are decoded first.
  const std::string expected = Plain(ScrambledRole::ContactPageAddress) + "?" +
                               Plain(ScrambledRole::FirstContactQueryKey) +
                               std::string(ScrambledConstant(ScrambledRole::ProgramName)) + "&" +
                               Plain(ScrambledRole::SecondContactQueryKey) + identifier;
  EXPECT_EQ(address, Text(expected));
  EXPECT_NE(address.find_first_of(u"+/="), std::u16string::npos);
  // Percent-escaping would leave a '%' in the address.
  EXPECT_EQ(address.find(u'%'), std::u16string::npos);
}

}  // namespace
}  // namespace kelp
