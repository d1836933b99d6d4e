/*
 * Checks the decisions behind bringing back unsaved text: how a copy is named, which argument may
 * name one, what is done with each copy found and what the user is told. The name format ties
 * these together, since an argument counts only when it carries a bare copy name and so cannot
 * lead to another folder. The message is built from the outcome: the document opened here, the
 * copies sent to new instances and those set aside.
 */
#include "core/files/recovery_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelp {
namespace {

using A = RecoveryAction;
using C = CopyCondition;

TEST(RecoveryPlan, CopyNamesCarryTheProcessAndAStampAndNothingElseCounts) {
  EXPECT_EQ(UnsavedCopyName(0x1234, 0xABCDEF), u"1234-abcdef.unsaved");
  EXPECT_EQ(LockNameOf(u"1234-abcdef.unsaved"), u"1234-abcdef.lock");
  EXPECT_TRUE(IsUnsavedCopyName(UnsavedCopyName(UINT32_MAX, UINT64_MAX)));
  // Refused are an empty half, a third part, digits that are not lowercase hex, another ending or
  // its capitals, a path before the name, and a half of 17 digits, one more than 64 bits can fill.
  for (std::u16string_view name : {u"", u".unsaved", u"-.unsaved", u"12-.unsaved", u"-12.unsaved", u"12.unsaved",
                                   u"1-2-3.unsaved", u"1G-2.unsaved", u"1A-2.unsaved", u"1-2.unsaved.bad",
                                   u"1-2.lock", u"..\\1-2.unsaved", u"C:\\x\\1-2.unsaved", u"1-2.UNSAVED",
                                   u"12345678901234567-1.unsaved"})
    EXPECT_FALSE(IsUnsavedCopyName(name)) << std::string(name.begin(), name.end());
  // The number stays out of the name when it is 1 and goes before the ending otherwise, as with 3.
  EXPECT_EQ(SetAsideName(u"1-2.unsaved", 1), u"1-2.unsaved.bad");
  EXPECT_EQ(SetAsideName(u"1-2.unsaved", 3), u"1-2.unsaved.3.bad");
}

TEST(RecoveryPlan, TheArgumentNamesOnlyACopyInTheFolder) {
  EXPECT_EQ(RecoveryArgument(u"1-2.unsaved"), u"/recover:1-2.unsaved");
  EXPECT_EQ(CopyNameOfArgument(u"/recover:1-2.unsaved"), u"1-2.unsaved");
  EXPECT_EQ(CopyNameOfArgument(u"/RECOVER:1-2.unsaved"), u"1-2.unsaved");
  // The drive and share paths end in a well-formed copy name, so looking only at the end of the
  // argument would let them in. The other cases lack the switch with its colon, or carry no copy
  // name after it.
  for (std::u16string_view argument :
       {u"/recover:", u"/recover:..\\..\\notes.txt", u"/recover:C:\\Users\\me\\1-2.unsaved",
        u"/recover:\\\\server\\share\\1-2.unsaved", u"/recover:1-2.unsaved\\..\\x.txt", u"/recover 1-2.unsaved",
        u"1-2.unsaved", u"/r", u"C:\\notes.txt"})
    EXPECT_FALSE(CopyNameOfArgument(argument)) << std::string(argument.begin(), argument.end());
}

// When windowIsFree is false, this window has a file of its own and even the newest copy goes to a
// new instance.
struct PlanCase {
  const char* label;
  std::vector<FoundCopy> copies;
  bool windowIsFree;
  std::vector<RecoveryStep> steps;
};

TEST(RecoveryPlan, NewestIntoThisWindowTheRestIntoNewInstancesTheUnreadableAsideTheHeldLeft) {
  // Copies that are InUse or Unreadable do not use up the free window: with "held" at 9 and "free"
  // at 1, the older one still opens here. Equal times fall back to the name, so the plan does not
  // depend on the order in which copies were found.
  const PlanCase cases[] = {
      {"nothing found", {}, true, {}},
      {"one copy", {{u"a", 5, C::Readable}}, true, {{u"a", A::IntoThisWindow}}},
      {"a window with a file of its own", {{u"a", 5, C::Readable}}, false, {{u"a", A::IntoNewInstance}}},
      {"newest first",
       {{u"old", 1, C::Readable}, {u"new", 9, C::Readable}, {u"mid", 5, C::Readable}},
       true,
       {{u"new", A::IntoThisWindow}, {u"mid", A::IntoNewInstance}, {u"old", A::IntoNewInstance}}},
      {"a copy another instance keeps is left to it",
       {{u"held", 9, C::InUse}, {u"free", 1, C::Readable}},
       true,
       {{u"held", A::Leave}, {u"free", A::IntoThisWindow}}},
      {"an unreadable copy is set aside and takes no window",
       {{u"bad", 9, C::Unreadable}, {u"good", 1, C::Readable}},
       true,
       {{u"bad", A::SetAside}, {u"good", A::IntoThisWindow}}},
      {"same time: by name", {{u"b", 3, C::Readable}, {u"a", 3, C::Readable}}, true,
       {{u"a", A::IntoThisWindow}, {u"b", A::IntoNewInstance}}},
  };
  for (const PlanCase& c : cases) EXPECT_EQ(PlanRecovery(c.copies, c.windowIsFree), c.steps) << c.label;
}

TEST(RecoveryPlan, OneMessageSaysWhatCameBack) {
  const auto named = RecoveryMessageFor(u"notes.txt", 0, 0, u"C:\\R\\");
  // ASSERT rather than EXPECT, because the next lines dereference the optional and the test must
  // stop if it is empty.
  ASSERT_TRUE(named);
  EXPECT_EQ(named->title, u"Unsaved text");
  EXPECT_EQ(named->instruction, u"The unsaved changes of \"notes.txt\" are back");
  EXPECT_EQ(named->content, u"Kelp ended before they were saved. Save the document to keep them.");
  EXPECT_FALSE(named->warning);

  // An empty name is a document without a title that came back here; nullopt means that none did.
  // The two lead to different messages and must not be merged.
  const auto unnamed = RecoveryMessageFor(u"", 2, 1, u"C:\\R\\");
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->instruction, u"A new document that was not saved is back");
  EXPECT_EQ(unnamed->content,
            u"Kelp ended before they were saved. Save the document to keep them. 2 more unsaved documents open in "
            u"a new window. 1 copy of unsaved text could not be read and stayed in \"C:\\R\\\" with the ending "
            u"\".bad\".");
  EXPECT_TRUE(unnamed->warning);

  const auto onlyAside = RecoveryMessageFor(std::nullopt, 1, 2, u"C:\\R\\");
  ASSERT_TRUE(onlyAside);
  EXPECT_EQ(onlyAside->instruction, u"A copy of unsaved text cannot be read");
  EXPECT_TRUE(onlyAside->warning);
  EXPECT_NE(onlyAside->content.find(u"2 copies"), std::u16string::npos);

  // Each new instance says what it took; this one has nothing to say.
  EXPECT_FALSE(RecoveryMessageFor(std::nullopt, 3, 0, u"C:\\R\\"));
}

}  // namespace
}  // namespace kelp
