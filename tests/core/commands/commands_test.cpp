/*
 * Checks the fixed command table and the two tool bar lists against each other. The lists decide a
 * button's bar and place, the table holds its picture, hint, caption and hot key, and ToolButtonId
 * derives a window id from them. Adding or moving a command means keeping all of these in step.
 */
#include "core/commands/commands.h"

#include <gtest/gtest.h>

#include <set>

namespace kelp {
namespace {

TEST(Commands, EveryToolButtonHasItsOwnPictureAndAHint) {
  for (const auto* bar : {&kLeftToolBarCommands, &kRightToolBarCommands}) {
    // A new set for each bar: pictures must differ within a bar, but both bars may use the same
    // numbers.
    std::set<int> pictures;
    for (Command command : *bar) {
      const CommandRow& row = RowOf(command);
      EXPECT_GE(row.picture, 0) << IndexOf(command);
      EXPECT_TRUE(pictures.insert(row.picture).second) << IndexOf(command);
      EXPECT_FALSE(row.hint.empty()) << IndexOf(command);
    }
  }
}

TEST(Commands, EachCommandIsOnOneToolBarAtMostAndMenuCommandsHaveCaptions) {
  std::set<Command> onBars(kLeftToolBarCommands.begin(), kLeftToolBarCommands.end());
  onBars.insert(kRightToolBarCommands.begin(), kRightToolBarCommands.end());
  // A set drops duplicates, so a command listed twice, on one bar or across both, makes the sizes
  // differ.
  EXPECT_EQ(onBars.size(), kLeftToolBarCommands.size() + kRightToolBarCommands.size());
  for (const CommandRow& row : CommandRows()) {
    if (onBars.count(row.command)) continue;
    // Picture -1 marks a command without a tool button; ToolButtonId relies on the same
    // distinction.
    EXPECT_EQ(row.picture, -1) << IndexOf(row.command);
    EXPECT_FALSE(row.caption.empty()) << IndexOf(row.command);
  }
}

TEST(Commands, HotKeysAreDistinct) {
  std::set<std::pair<std::uint16_t, bool>> keys;
  for (const CommandRow& row : CommandRows()) {
    // Key 0 means no hot key, and many commands may share it.
    if (row.hotKey.key == 0) continue;
    EXPECT_TRUE(keys.insert({row.hotKey.key, row.hotKey.ctrl}).second) << IndexOf(row.command);
  }
  EXPECT_EQ(RowOf(Command::SaveBt).hotKey.key, 'S');
  EXPECT_TRUE(RowOf(Command::SaveBt).hotKey.ctrl);
}

// The order the tool bars show their buttons in.
TEST(Commands, ToolBarOrderIsFixed) {
  EXPECT_EQ(kLeftToolBarCommands[0], Command::NewBt);
  EXPECT_EQ(kLeftToolBarCommands[2], Command::SaveBt);
  EXPECT_EQ(kLeftToolBarCommands[7], Command::PasteBt);
  EXPECT_EQ(kRightToolBarCommands[2], Command::MultiClpBt);
  EXPECT_EQ(kRightToolBarCommands[4], Command::FormatBt);
}

// The window numbers a button by its bar and place; tests and handlers find it by command.
TEST(Commands, ToolButtonIdsFollowTheBarsAndMenuItemsHaveNone) {
  std::set<int> ids;
  for (const CommandRow& row : CommandRows()) {
    const std::optional<int> id = ToolButtonId(row.command);
    if (row.picture < 0) {
      EXPECT_FALSE(id) << IndexOf(row.command);
      continue;
    }
    ASSERT_TRUE(id) << IndexOf(row.command);
    // One set serves both bars, so their id ranges must not overlap.
    EXPECT_TRUE(ids.insert(*id).second) << IndexOf(row.command);
  }
  EXPECT_EQ(ToolButtonId(Command::NewBt), kLeftFirstCommand);
  EXPECT_EQ(ToolButtonId(Command::AboutBt), kLeftFirstCommand + 12);
  EXPECT_EQ(ToolButtonId(Command::WrapBt), kRightFirstCommand);
  EXPECT_EQ(ToolButtonId(Command::ConfigBt), kRightFirstCommand + 12);
}

}  // namespace
}  // namespace kelp
