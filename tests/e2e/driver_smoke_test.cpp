/*
 * Starts the real program once to see that the driver can show, picture and close it, and checks
 * how the driver quotes arguments.
 */
#include <gtest/gtest.h>

#include "tests/e2e/kelp_driver.h"

namespace kelp::e2e {
namespace {

TEST(DriverSmoke, StartsShowsCaptionTakesPictureAndCloses) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  EXPECT_TRUE(::IsWindowVisible(kelp.MainWindow()));
  EXPECT_FALSE(kelp.Caption().empty());
  const auto picture = kelp.Screenshot();
  EXPECT_FALSE(picture.empty());
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_TRUE(kelp.Close());
  EXPECT_TRUE(kelp.HasExited());
}

// Backslashes are doubled only before a quote. The one ending "C:\dir with space\" would otherwise
// escape the closing quote.
TEST(DriverArguments, QuotedAsTheRuntimeParsesThem) {
  const struct {
    const wchar_t* argument;
    const wchar_t* quoted;
  } cases[] = {
      {L"/r", L"/r"},
      {L"C:\\My Files\\a.txt", L"\"C:\\My Files\\a.txt\""},
      {L"", L"\"\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"C:\\dir with space\\", L"\"C:\\dir with space\\\\\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteArgument(c.argument), c.quoted);
}

}  // namespace
}  // namespace kelp::e2e
