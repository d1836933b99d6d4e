#include "core/tools/base64.h"

#include <gtest/gtest.h>

#include <random>

namespace kelp {
namespace {

TEST(Base64Encode, PadsTheLastGroup) {
  EXPECT_EQ(Base64EncodeBytes("Man"), u"TWFu");
  EXPECT_EQ(Base64EncodeBytes("Ma"), u"TWE=");
  EXPECT_EQ(Base64EncodeBytes("M"), u"TQ==");
  EXPECT_EQ(Base64EncodeBytes(""), u"");
  EXPECT_EQ(Base64EncodeBytes("\xFB\xFF\xBF"), u"+/+/");
}

TEST(Base64Encode, TextIsItsCodeUnitsLowByteFirst) {
  EXPECT_EQ(Base64EncodeText(u"A"), u"QQA=");
  EXPECT_EQ(Base64EncodeText(u"\u20AC"), u"rCA=");
  EXPECT_EQ(Base64EncodeText(u""), u"");
}

struct DecodeCase {
  std::string_view base64;
  std::string_view bytes;
};

TEST(Base64DecodeBytes, ReadsWholeGroupsAndNeverFails) {
  const DecodeCase cases[] = {
      {"TWFu", "Man"},
      {"TWE=", "Ma"},
      {"TQ==", "M"},
      {"TWFu\r\n", "Man"},        // the two trailing bytes fill no group
      {"TWE=TWFu", "MaMan"},      // padding in the middle ends only its group
      {"TQ", ""},
      {"", ""},
      {"QQ=B", "A\x01"},          // "=" third drops the second byte only
      // Outside the alphabet a byte counts as -1: b1 = 4*-1 + (-1 div 16) = -4,
      // b2 = 16*(-1 mod 16) + (-1 div 4) = -16, b3 = 64*(-1 mod 4) - 1 = -65.
      {"\r\n\r\n", "\xFC\xF0\xBF"},
      {"==AA", std::string_view("\xFC\xF0\x00", 3)},  // "=" first or second counts as -1 too
  };
  for (const auto& c : cases)
    EXPECT_EQ(Base64DecodeBytes(c.base64), c.bytes) << testing::PrintToString(c.base64);
}

TEST(Base64DecodeText, ReadsCodeUnitsAndDropsAnOddByte) {
  EXPECT_EQ(Base64DecodeText("QQA="), u"A");
  EXPECT_EQ(Base64DecodeText("QQ=="), u"");
  EXPECT_EQ(Base64DecodeText("rCBB"), u"\u20AC");
}

TEST(Base64, RandomBytesComeBack) {
  std::mt19937 rng(99);
  for (int round = 0; round < 500; ++round) {
    std::string bytes(rng() % 40, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    std::string base64;
    for (char16_t c : Base64EncodeBytes(bytes)) base64 += static_cast<char>(c);
    ASSERT_EQ(Base64DecodeBytes(base64), bytes);
  }
}

}  // namespace
}  // namespace kelp
