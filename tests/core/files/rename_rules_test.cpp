/*
 * Checks how a typed name becomes a rename. FileExtensionOf cuts at the last dot, and PlanRename
 * completes a typed name that has no extension with the current one. The plan then says to move,
 * to refuse or, as a default RenamePlan, to do nothing.
 */
#include "core/files/rename_rules.h"

#include <gtest/gtest.h>

namespace kelp {
namespace {

TEST(FileExtensionOf, IsEverythingFromTheLastDot) {
  const struct {
    std::u16string_view name, extension;
  } cases[] = {
      {u"a.txt", u".txt"}, {u"README", u""}, {u"archive.tar.gz", u".gz"}, {u".profile", u".profile"},
      {u"ends.", u"."},    {u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileExtensionOf(c.name), c.extension) << std::string(c.name.begin(), c.name.end());
}

TEST(PlanRename, FollowsTheRulesForNamesWithAndWithoutAnExtension) {
  // Completion comes before the comparison: "a" becomes "a.txt", equal to the current name, so
  // nothing is done. "A" becomes "A.txt", which must count as different, or a change of case alone
  // could not be made.
  const struct {
    std::u16string_view current, typed;
    RenamePlan plan;
  } cases[] = {
      {u"a.txt", u"notes", {RenameStep::Move, u"notes.txt"}},
      {u"README", u"notes", {RenameStep::Move, u"notes"}},
      {u"a.txt", u"b.log", {RenameStep::Move, u"b.log"}},
      {u"a.txt", u"A.txt", {RenameStep::Move, u"A.txt"}},  // only the case differs
      {u"a.txt", u"A", {RenameStep::Move, u"A.txt"}},
      {u"a.txt", u"a.txt", {}},
      {u"a.txt", u"a", {}},  // completes to the same name
      {u"a.txt", u"", {}},
      {u"README", u"notes.md", {RenameStep::Move, u"notes.md"}},
      {u"a.txt", u"x y", {RenameStep::Move, u"x y.txt"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlanRename(c.current, c.typed), c.plan)
        << std::string(c.current.begin(), c.current.end()) << " -> " << std::string(c.typed.begin(), c.typed.end());
  }
}

TEST(PlanRename, RefusesANameThatLeavesTheFolder) {
  // "C:x" and "a.txt:stream" hold no separator, so the colon has to be refused as well as both
  // slashes.
  for (const std::u16string_view typed :
       {u"..\\x", u"..\\x.txt", u"C:\\other\\x", u"sub/x", u"/x", u"C:x", u"a.txt:stream", u"\\\\server\\share\\x"}) {
    // Only the step is compared; the test leaves open what name a refused plan holds.
    EXPECT_EQ(PlanRename(u"a.txt", typed).step, RenameStep::Refused) << std::string(typed.begin(), typed.end());
  }
}

}  // namespace
}  // namespace kelp
