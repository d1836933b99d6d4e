/*
 * Covers the list of recently used files from adding a path to showing it in a menu. Paths are
 * compared without regard to letter case, which decides whether an addition changes the list. The
 * menu tests then check how an entry is shortened to a caption and how the entries, or their
 * absence, become menu items.
 */
#include "core/settings/recent_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelp {
namespace {

using ::testing::ElementsAre;

// Copies char by char into UTF-16, which is right only because these paths are plain ASCII.
std::u16string PathNumber(int i) {
  const auto name = "C:\\notes\\" + std::to_string(i) + ".txt";
  return {name.begin(), name.end()};
}

// The list is full at ten, so the eleventh path pushes out the oldest: path 1 leaves the back and
// path 2 takes its place.
TEST(AddRecentFile, PutsNewPathsFirstAndKeepsTen) {
  std::vector<std::u16string> files;
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(AddRecentFile(files, PathNumber(i)));
  ASSERT_EQ(files.size(), 10u);
  EXPECT_EQ(files.front(), PathNumber(10));
  EXPECT_EQ(files.back(), PathNumber(1));

  EXPECT_TRUE(AddRecentFile(files, PathNumber(11)));
  ASSERT_EQ(files.size(), 10u);
  EXPECT_EQ(files.front(), PathNumber(11));
  EXPECT_EQ(files.back(), PathNumber(2));
}

// A path already listed is neither added nor moved to the front, and the result is false. The
// entry also keeps the spelling it had.
TEST(AddRecentFile, AListedPathInAnyCaseKeepsItsPlace) {
  std::vector<std::u16string> files{u"C:\\b.txt", u"C:\\Docs\\Ärger.txt", u"C:\\c.txt"};
  const auto before = files;
  EXPECT_FALSE(AddRecentFile(files, u"c:\\DOCS\\äRGER.TXT"));
  EXPECT_FALSE(AddRecentFile(files, u"C:\\B.TXT"));
  EXPECT_EQ(files, before);
}

TEST(SameFileName, IgnoresLetterCaseOnly) {
  struct Case {
    std::u16string a;
    std::u16string b;
    bool same;
  };
  // Several rows guard against folding by a fixed offset. The signs ÷ and ×, the pair _ and
  // U+007F, and the brackets [ and { all lie 0x20 apart as ASCII letters do, yet must differ,
  // while ÿ has its capital outside Latin-1.
  const Case cases[] = {
      {u"readme.txt", u"README.TXT", true},
      {u"\u00E9t\u00E9 \u00FF", u"\u00C9T\u00C9 \u0178", true},     // Latin-1, ÿ and Ÿ
      {u"\u00F7", u"\u00D7", false},                                 // ÷ and × are no case pair
      {u"\u0142\u00F3d\u017A", u"\u0141\u00D3D\u0179", true},       // Latin Extended-A
      {u"\u03C3\u03BF\u03C6\u03CC\u03C2", u"\u03A3\u039F\u03A6\u038C\u03A3", true},  // Greek, final sigma
      {u"\u0451\u0436", u"\u0401\u0416", true},                     // Cyrillic
      {u"a.txt", u"a.txt ", false},
      {u"a_b", u"a\u007Fb", false},                                 // no folding outside letters
      {u"[", u"{", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.a));
    // Asked both ways round, since the answer must not depend on which name comes first.
    EXPECT_EQ(SameFileName(c.a, c.b), c.same);
    EXPECT_EQ(SameFileName(c.b, c.a), c.same);
  }
}

TEST(RecentFilesMenu, HeaderIsFortySixCharacters) {
  EXPECT_EQ(kRecentFilesMenuHeader.size(), 46u);
  EXPECT_EQ(kRecentFilesMenuHeader, u"       Recent files                           ");
}

// Thirty characters still fit as they are. From 31 on the caption is the first 3, three dots and
// the last 26, so a path of 31 gives 32 characters, one more than it had.
TEST(RecentFilesMenu, CaptionsLongPathsByHeadAndTail) {
  const std::u16string thirty = u"C:\\Users\\someone\\notes\\abc.txt";
  const std::u16string thirtyOne = u"C:\\Users\\someone\\notes\\abcd.txt";
  ASSERT_EQ(thirty.size(), 30u);
  ASSERT_EQ(thirtyOne.size(), 31u);
  EXPECT_EQ(RecentFileCaption(thirty), thirty);
  EXPECT_EQ(RecentFileCaption(thirtyOne), u"C:\\...ers\\someone\\notes\\abcd.txt");
  EXPECT_EQ(RecentFileCaption(thirtyOne).size(), 32u);
  EXPECT_EQ(RecentFileCaption(u""), u"");
}

TEST(RecentFilesMenu, OneItemPerEntryOrNoFiles) {
  // An empty list still gives one item, disabled and with the tag -1, which no entry can have
  // because theirs are indexes from 0.
  const RecentFilesMenuItem noFiles{.caption = u"No files", .tag = -1, .enabled = false, .opens = false};
  EXPECT_THAT(BuildRecentFilesMenu({}), ElementsAre(noFiles));

  const std::vector<std::u16string> files{u"C:\\a.txt", u"C:\\b.txt"};
  EXPECT_THAT(BuildRecentFilesMenu(files),
              ElementsAre(RecentFilesMenuItem{.caption = u"C:\\a.txt", .tag = 0, .enabled = true, .opens = true},
                          RecentFilesMenuItem{.caption = u"C:\\b.txt", .tag = 1, .enabled = true, .opens = true}));
}

}  // namespace
}  // namespace kelp
