/*
 * Walks through the store of scrambled constants by index and checks that each is kept in
 * scrambled form and decodes to a text. The names and addresses that other code cuts up or extends
 * are then checked for the shape that code relies on.
 */
#include "core/about/scrambled_store.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/about/scrambled.h"

namespace kelp {
namespace {

// Takes any index, also one past the last role, which the last test needs.
ScrambledRole RoleAt(std::size_t index) { return static_cast<ScrambledRole>(index); }

TEST(ScrambledStore, EveryConstantIsStoredScrambledAndDecodesToItsValue) {
  for (std::size_t i = 0; i < kScrambledRoleCount; ++i) {
    SCOPED_TRACE(i);
    const std::string_view stored = ScrambledConstant(RoleAt(i));
    const std::string plain = DecodeConstant(RoleAt(i));
    // Stops here on an empty text, since searching for an empty text below would find it at
    // position 0.
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(stored, EncodeScrambled(plain));
    EXPECT_EQ(stored.find(plain), std::string_view::npos);
    for (char c : stored) EXPECT_TRUE(ScrambleIndex(c) >= 0 || c == kScramblePad) << c;
  }
}

TEST(ScrambledStore, HoldsTheProgramsNamesAndItsWebAddresses) {
  EXPECT_EQ(DecodeConstant(ScrambledRole::ProgramName), "Kelp");
  EXPECT_EQ(DecodeConstant(ScrambledRole::ProgramTitle), "Kelp text editor");

  // The About label shows the maker's address from its eighth character on.
  const std::string maker = DecodeConstant(ScrambledRole::MakerWebAddress);
  EXPECT_EQ(maker.substr(0, 7), "http://");
  EXPECT_GT(maker.size(), 7u);

  for (ScrambledRole role :
       {ScrambledRole::HomePageAddress, ScrambledRole::DonationPageAddress, ScrambledRole::ContactPageAddress}) {
    const std::string address = DecodeConstant(role);
    EXPECT_EQ(address.substr(0, 8), "https://") << address;
    // The contact request appends its own "?" and query, so the stored address must not bring one.
    EXPECT_EQ(address.find('?'), std::string::npos) << address;
  }
}

TEST(ScrambledStore, DecodesToTextThroughTheCodePageAndRefusesUnknownRoles) {
  EXPECT_EQ(DecodeConstantText(ScrambledRole::ProgramName, Windows1252CodePage()), u"Kelp");
  // The count itself is the first number that is no role.
  EXPECT_TRUE(ScrambledConstant(RoleAt(kScrambledRoleCount)).empty());
}

}  // namespace
}  // namespace kelp
