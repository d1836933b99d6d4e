/*
 * Checks the title and item list that BuildClipboardMenu makes from a plain input value, with no
 * window or system clipboard involved. Each test sets just the fields it needs, leaves the rest at
 * their defaults and compares the items with expected ones. Tag -1 stands on items that are not
 * history entries, while a history entry carries its zero-based index.
 */
#include "core/clipboard/clipboard_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelp {
namespace {

using ::testing::ElementsAre;

// The tag is zero-based but the number in a history caption starts at 1, so u"2> A" goes with tag
// 1.
ClipboardMenuItem Pastes(std::u16string caption, int tag) {
  return {.caption = std::move(caption), .tag = tag, .enabled = true, .pastes = true};
}

const ClipboardMenuItem kSeparator{.caption = u"-", .tag = -1, .enabled = false, .pastes = false};
const ClipboardMenuItem kEmpty{.caption = u"Empty", .tag = -1, .enabled = false, .pastes = false};

TEST(ClipboardMenu, TitlesAreFortySixCharactersAndNameTheMode) {
  EXPECT_EQ(kMultiClipboardMenuTitle.size(), 46u);
  EXPECT_EQ(kClipboardMenuTitle.size(), 46u);
  EXPECT_EQ(BuildClipboardMenu({.historyOn = true}).title, u"       Multiclipboard content                 ");
  EXPECT_EQ(BuildClipboardMenu({.historyOn = false}).title, u"       Clipboard content                      ");
}

TEST(ClipboardMenu, ListsTheClipboardThenTheHistory) {
  // The clipboard text equals the newest entry and still appears twice, once unnumbered and once
  // as entry 1.
  const std::vector<std::u16string> history{u"B", u"A"};
  const auto menu = BuildClipboardMenu(
      {.historyOn = true, .hasMultiItems = true, .history = history, .clipboardText = u"B"});
  EXPECT_THAT(menu.items, ElementsAre(Pastes(u"B", -1), kSeparator, Pastes(u"1> B", 0), Pastes(u"2> A", 1)));
}

TEST(ClipboardMenu, ShowsEmptyOnlyWhenThereIsNothingToPaste) {
  // The first history case below leaves hasMultiItems false, so this entry must not be listed, yet
  // the separator stays under the clipboard text.
  const std::vector<std::u16string> history{u"x"};
  EXPECT_THAT(BuildClipboardMenu({.historyOn = true}).items, ElementsAre(kEmpty));
  EXPECT_THAT(BuildClipboardMenu({.historyOn = false}).items, ElementsAre(kEmpty));
  // Switched on with text on the clipboard: one entry, but none admitted yet.
  EXPECT_THAT(BuildClipboardMenu({.historyOn = true, .history = history, .clipboardText = u"x"}).items,
              ElementsAre(Pastes(u"x", -1), kSeparator));
  // Without clipboard text both the unnumbered item and the separator disappear, and the list
  // starts with entry 1.
  EXPECT_THAT(BuildClipboardMenu({.historyOn = true, .hasMultiItems = true, .history = history}).items,
              ElementsAre(Pastes(u"1> x", 0)));
}

// The limit counts the u"1> " prefix. With 28 letters the clipboard caption fits, but the entry
// caption would be 31 characters, so it keeps 27 letters and gains three dots.
TEST(ClipboardMenu, CutsCaptionsAfterThirtyCharacters) {
  struct Case {
    std::u16string text;
    std::u16string clipboardCaption;
    std::u16string entryCaption;
  };
  const std::u16string letters = u"abcdefghijklmnopqrstuvwxyz0123456789";
  const Case cases[] = {
      {letters.substr(0, 27), letters.substr(0, 27), u"1> " + letters.substr(0, 27)},
      {letters.substr(0, 28), letters.substr(0, 28), u"1> " + letters.substr(0, 27) + u"..."},
      {letters.substr(0, 32), letters.substr(0, 30) + u"...", u"1> " + letters.substr(0, 27) + u"..."},
      {letters.substr(0, 30), letters.substr(0, 30), u"1> " + letters.substr(0, 27) + u"..."},
      {letters.substr(0, 31), letters.substr(0, 30) + u"...", u"1> " + letters.substr(0, 27) + u"..."},
      {u"", u"", u"1> "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    const std::vector<std::u16string> history{c.text};
    const auto menu = BuildClipboardMenu(
        {.historyOn = true, .hasMultiItems = true, .history = history, .clipboardText = c.text});
    // The empty text also gives three items: a clipboard text that is present but empty is listed,
    // unlike one that is not set.
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[0].caption, c.clipboardCaption);
    EXPECT_EQ(menu.items[2].caption, c.entryCaption);
  }
}

TEST(ClipboardMenu, CountsEntriesPastNine) {
  // Twelve equal texts must stay twelve entries, and with no clipboard text the item index equals
  // the tag.
  const std::vector<std::u16string> history(12, u"t");
  const auto menu = BuildClipboardMenu({.historyOn = true, .hasMultiItems = true, .history = history});
  ASSERT_EQ(menu.items.size(), 12u);
  EXPECT_EQ(menu.items[9], Pastes(u"10> t", 9));
  EXPECT_EQ(menu.items[11], Pastes(u"12> t", 11));
}

// Text marked by a password manager is never shown in the clear.
TEST(ClipboardMenu, MasksMarkedClipboardText) {
  const std::u16string dots30(30, u'\u2022');
  struct Case {
    std::u16string text;
    std::u16string caption;
  };
  // One dot stands for each character, and the cut after thirty applies to the dots too.
  const Case cases[] = {
      {u"hunter2", std::u16string(7, u'\u2022')},
      {std::u16string(30, u'p'), dots30},
      {std::u16string(31, u'p'), dots30 + u"..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    const auto menu =
        BuildClipboardMenu({.historyOn = true, .clipboardText = c.text, .clipboardPrivate = true});
    EXPECT_THAT(menu.items, ElementsAre(Pastes(c.caption, -1), kSeparator));
  }
}

}  // namespace
}  // namespace kelp
