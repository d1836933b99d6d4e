/*
 * Checks how a byte count becomes text. The unit changes at powers of ten, but the number shown is
 * divided by powers of 1024, so values just past a change start below 1. The flag adds the exact
 * count in parentheses unless the unit is already Bytes.
 */
#include "core/files/file_size_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kelp {
namespace {

// The size is signed because negative counts are covered too: they stay in Bytes, with or without
// the flag.
struct SizeCase {
  bool withBytes;
  std::int64_t size;
  std::u16string text;
};

class FormatFileSizeTest : public testing::TestWithParam<SizeCase> {};

// 999 stays in Bytes; 1000 moves to KB and gives 1000 / 1024 = 0.98. Likewise 1000000 / 1048576
// gives 0.95MB.
TEST_P(FormatFileSizeTest, ChoosesTheUnitByPowersOfTen) {
  EXPECT_EQ(FormatFileSize(GetParam().withBytes, GetParam().size), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFileSizeTest,
    testing::Values(SizeCase{false, 0, u"0Bytes"}, SizeCase{false, 999, u"999Bytes"},
                    SizeCase{true, 999, u"999Bytes"}, SizeCase{false, -1, u"-1Bytes"},
                    SizeCase{true, -5, u"-5Bytes"}, SizeCase{false, 1000, u"0.98KB"},
                    SizeCase{true, 1500, u"1.46KB (1500Bytes)"}, SizeCase{false, 999999, u"976.56KB"},
                    SizeCase{false, 1000000, u"0.95MB"}, SizeCase{false, 26214400, u"25.00MB"},
                    SizeCase{true, 26214401, u"25.00MB (26214401Bytes)"},
                    SizeCase{false, 999999999, u"953.67MB"}, SizeCase{false, 1000000000, u"0.93GB"},
                    SizeCase{false, 1073741824, u"1.00GB"},
                    SizeCase{true, 5000000000000, u"4656.61GB (5000000000000Bytes)"},
                    // 1152 bytes are exactly 1.125KB: printf rounds the tie to even.
                    SizeCase{false, 1152, u"1.12KB"}, SizeCase{false, 1153, u"1.13KB"},
                    SizeCase{false, 1175, u"1.15KB"}));

TEST(FormatFileSize, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(FormatFileSize(true, 1500, u','), u"1,46KB (1500Bytes)");
  // A plain byte count has no fraction, so the separator must not show up in it.
  EXPECT_EQ(FormatFileSize(false, 999, u','), u"999Bytes");
}

}  // namespace
}  // namespace kelp
