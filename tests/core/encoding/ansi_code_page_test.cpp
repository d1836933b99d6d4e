/*
 * Checks Windows1252CodePage in both directions, including bytes without a character of their own.
 */
#include "core/encoding/ansi_code_page.h"

#include <gtest/gtest.h>

namespace kelp {
namespace {

TEST(Windows1252CodePage, DecodesTheHighControlsRangeToItsPunctuation) {
  Windows1252CodePage cp;
  EXPECT_EQ(cp.Decode("\x80\x85\x99"), u"\u20AC\u2026\u2122");
  EXPECT_EQ(cp.Decode("a\xE9\xFF"), u"a\u00E9\u00FF");
  // Unassigned bytes become the control characters of equal value, which lets the round trip below
  // return every byte.
  EXPECT_EQ(cp.Decode("\x81\x8D"), u"\u0081\u008D");
}

TEST(Windows1252CodePage, EncodesEveryByteBackAndSubstitutesTheRest) {
  Windows1252CodePage cp;
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(cp.Encode(cp.Decode(all)), all);
  EXPECT_EQ(cp.Encode(u"\u0100\u4E2D"), "??");
}

}  // namespace
}  // namespace kelp
