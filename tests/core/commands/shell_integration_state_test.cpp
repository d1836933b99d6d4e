// The configuration menu's shell items show what the system holds, each its own.
#include <gtest/gtest.h>

#include "core/commands/command_state.h"

namespace kelp {
namespace {

// Pairs a menu command with a pointer to the ShellIntegration flag that should check it, so one
// loop can set any flag.
struct ShellItem {
  Command command;
  bool ShellIntegration::*inForce;
};

constexpr ShellItem kShellItems[] = {
    {Command::CoInstallSendto, &ShellIntegration::sendToShortcut},
    {Command::CoInstallDesktop, &ShellIntegration::desktopShortcut},
    {Command::CoInstallStartmenu, &ShellIntegration::startMenuShortcut},
    {Command::CoAssociateicon, &ShellIntegration::txtIcon},
    {Command::CoAssociateappl, &ShellIntegration::txtApplication},
};

// Sets one flag at a time and looks at all the items, so an item tied to another's flag fails
// twice: when its own flag is set and when the other one is. The last loop adds the case with no
// flag set.
TEST(ShellIntegrationState, EachItemIsCheckedExactlyWhenItsOptionIsInForce) {
  for (const ShellItem& set : kShellItems) {
    CommandContext context;
    context.shell.*set.inForce = true;
    for (const ShellItem& item : kShellItems) {
      const CommandState state = StateOf(item.command, context);
      EXPECT_EQ(state.checked, item.command == set.command) << static_cast<int>(item.command);
      EXPECT_TRUE(state.enabled);
      EXPECT_TRUE(state.visible);
    }
  }
  for (const ShellItem& item : kShellItems) EXPECT_FALSE(StateOf(item.command, CommandContext{}).checked);
}

// A default context is enough: launching needs no text, file name or clipboard, and these buttons
// never stay pressed.
TEST(ShellIntegrationState, LaunchersAreAlwaysEnabled) {
  for (Command command : {Command::OpenKelpBt, Command::OpenCalcBt, Command::SendMailBt, Command::OpenBrowserBt,
                          Command::OpenExplorerBt}) {
    const CommandState state = StateOf(command, CommandContext{});
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.pressed);
  }
}

}  // namespace
}  // namespace kelp
