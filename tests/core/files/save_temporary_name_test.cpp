/*
 * Checks that the name of a temporary save file leads back to the process that made it.
 * SaveTemporaryName writes the process and a counter in decimal, and SaveTemporaryOwner returns
 * the process only for that form, otherwise nullopt. The two have to change together.
 */
#include "core/files/save_temporary_name.h"

#include <gtest/gtest.h>

namespace kelp {
namespace {

TEST(SaveTemporaryName, CarriesTheProcessAndTheCounterAndReadsBack) {
  EXPECT_EQ(SaveTemporaryName(1234, 7), u"~kelp-save-1234-7.tmp");
  EXPECT_EQ(SaveTemporaryOwner(SaveTemporaryName(1234, 7)), 1234u);
  // The largest values give the longest name, with ten digits in each number, and it must still
  // read back.
  EXPECT_EQ(SaveTemporaryOwner(SaveTemporaryName(UINT32_MAX, UINT32_MAX)), UINT32_MAX);
}

// 4294967296 has ten digits, as many as the largest valid number, so a limit on length cannot
// refuse it; the value itself has to be checked.
TEST(SaveTemporaryName, OnlyTheExactFormIsOurs) {
  struct Case {
    std::u16string_view name;
    std::optional<std::uint32_t> owner;
  } cases[] = {
      {u"~kelp-save-8-0.tmp", 8u},
      {u"~KELP-SAVE-8-0.TMP", 8u},  // the file system keeps no case
      // Names a user or another program may have chosen.
      {u"~kl1A.tmp", std::nullopt},
      {u"~kl1A2B.tmp", std::nullopt},
      {u"~kelp-save-8.tmp", std::nullopt},
      {u"~kelp-save--1.tmp", std::nullopt},
      {u"~kelp-save-8-.tmp", std::nullopt},
      {u"~kelp-save-x-1.tmp", std::nullopt},
      {u"~kelp-save-8-1-2.tmp", std::nullopt},
      {u"~kelp-save-8-1.tmp.txt", std::nullopt},
      {u"~kelp-save-8-1.txt", std::nullopt},
      {u"~kelp-save-8-1", std::nullopt},
      {u"~kelp-save-.tmp", std::nullopt},
      {u"~kelp-save-4294967296-1.tmp", std::nullopt},  // past 32 bits
      {u"~kelp-save-12345678901-1.tmp", std::nullopt},
      {u"notes ~kelp-save-8-1.tmp", std::nullopt},
      {u"", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::u16string name(c.name);
    EXPECT_EQ(SaveTemporaryOwner(c.name), c.owner) << std::string(name.begin(), name.end());
  }
}

}  // namespace
}  // namespace kelp
