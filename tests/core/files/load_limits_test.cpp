/*
 * Checks the limits on what may be loaded, derived from the size of the address space.
 * LoadLimitsFor gives one limit in file bytes and one in text units; FileTooLargeToLoad applies
 * the first and TextTooLongToLoad the second. A value equal to its limit passes and the next one
 * up is refused.
 */
#include "core/files/load_limits.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace kelp {
namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
// The 64-bit one matters: shifting a 32-bit int by 40 would be undefined.
constexpr std::uint64_t kTiB = std::uint64_t{1} << 40;

struct SpaceCase {
  const char* label;
  std::uint64_t addressSpace;
  std::int64_t fileBytes;
};

// 32-bit processes are held to an eighth of their space; 64-bit ones by the editor's positions.
const SpaceCase kSpaceCases[] = {
    {"32-bit", 2 * kGiB, 268435456},
    {"32-bit with 3 GiB", 3 * kGiB, 402653184},
    {"32-bit large-address-aware on 64-bit Windows", 4 * kGiB, 536870912},
    {"one byte short of the positions' range", 16 * kGiB - 8, 2147483647},
    {"just past the positions' range", 16 * kGiB, 2147483647},
    {"64-bit, 8 TiB", 8 * kTiB, 2147483647},
    {"64-bit, 128 TiB", 128 * kTiB, 2147483647},
    {"no space", 0, 0},
    {"largest value", std::numeric_limits<std::uint64_t>::max(), 2147483647},
};

// The two bounds meet at 16 GiB: 8 bytes less, divided by 8, is exactly 2147483647, while the full
// 16 GiB would give 2147483648, one more than the cap. The text limit is the same for every space,
// even none.
TEST(LoadLimitsFor, HoldsAFileToItsShareOfTheSpaceAndTheEditorsPositions) {
  for (const SpaceCase& c : kSpaceCases) {
    const LoadLimits limits = LoadLimitsFor(c.addressSpace);
    EXPECT_EQ(limits.fileBytes, c.fileBytes) << c.label;
    EXPECT_EQ(limits.textUnits, kMostEditorUnits) << c.label;
  }
}

TEST(LoadLimitsFor, A32BitFilesTextFitsInAQuarterOfTheSpace) {
  const LoadLimits limits = LoadLimitsFor(2 * kGiB);
  // 2 GiB allows 268435456 file bytes; at one two-byte unit for each file byte the text takes
  // 536870912 bytes, exactly a quarter.
  EXPECT_LE(2 * static_cast<std::uint64_t>(limits.fileBytes), 2 * kGiB / 4);
}

struct SizeCase {
  std::uint64_t addressSpace;
  std::int64_t fileSize;
  bool tooLarge;
};

const SizeCase kSizeCases[] = {
    {2 * kGiB, 0, false},
    {2 * kGiB, 268435456, false},
    {2 * kGiB, 268435457, true},
    {2 * kGiB, 1073741824, true},
    {128 * kTiB, 0, false},
    {128 * kTiB, 1073741824, false},  // 1 GiB opens in the 64-bit build
    {128 * kTiB, 2147483647, false},
    {128 * kTiB, 2147483648, true},
    {128 * kTiB, std::numeric_limits<std::int64_t>::max(), true},
    {128 * kTiB, -1, false},  // no file matched: the reading reports it
};

TEST(FileTooLargeToLoad, RefusesOnlyWhatIsPastTheLimit) {
  for (const SizeCase& c : kSizeCases) {
    EXPECT_EQ(FileTooLargeToLoad(c.fileSize, LoadLimitsFor(c.addressSpace)), c.tooLarge)
        << c.addressSpace << " " << c.fileSize;
  }
}

TEST(TextTooLongToLoad, RefusesPastTheLastPositionAnIntCarries) {
  const LoadLimits limits = LoadLimitsFor(128 * kTiB);
  EXPECT_FALSE(TextTooLongToLoad(0, limits));
  EXPECT_FALSE(TextTooLongToLoad(2147483647, limits));
  if constexpr (sizeof(std::size_t) > 4) {
    // A file just within the limit whose every byte is a lone line break.
    EXPECT_TRUE(TextTooLongToLoad(std::size_t{2147483648}, limits));
    // A lone break can grow to two units, so a file of 2147483647 bytes passes the file check and
    // may still become 4294967294 units. That is why the text has a check of its own.
    EXPECT_TRUE(TextTooLongToLoad(std::size_t{2} * 2147483647, limits));
  }
}

TEST(TextTooLongToLoad, FollowsALoweredLimit) {
  // The unequal values reveal a check that reads the wrong field: with 15 as the file limit, a
  // file of 11 bytes would pass.
  const LoadLimits limits{10, 15};
  EXPECT_FALSE(TextTooLongToLoad(15, limits));
  EXPECT_TRUE(TextTooLongToLoad(16, limits));
  EXPECT_FALSE(FileTooLargeToLoad(10, limits));
  EXPECT_TRUE(FileTooLargeToLoad(11, limits));
}

}  // namespace
}  // namespace kelp
