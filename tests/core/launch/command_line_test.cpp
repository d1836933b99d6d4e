#include "core/launch/command_line.h"

#include <gtest/gtest.h>

namespace kelp {
namespace {

TEST(CommandLine, RandomPlaceIsSlashRInAnyCase) {
  EXPECT_TRUE(IsRandomPlaceArgument(u"/r"));
  EXPECT_TRUE(IsRandomPlaceArgument(u"/R"));
  EXPECT_FALSE(IsRandomPlaceArgument(u"/rr"));
  EXPECT_FALSE(IsRandomPlaceArgument(u"r"));
  EXPECT_FALSE(IsRandomPlaceArgument(u""));
}

TEST(CommandLine, RemoveQuotes) {
  struct Case {
    std::u16string_view in, out;
  } cases[] = {
      {u"C:\\a.txt", u"C:\\a.txt"},
      {u"\"C:\\my file.txt\"", u"C:\\my file.txt"},
      {u"\"say \"\"hi\"\".txt\"", u"say \"hi\".txt"},
      {u"\"", u"\""},
      {u"\"\"", u""},
      {u"\"unbalanced", u"\"unbalanced"},
  };
  for (const auto& c : cases) EXPECT_EQ(RemoveQuotes(c.in), c.out);
}

}  // namespace
}  // namespace kelp
