// Every tool button stays within reach in a low window: at a height of 300
// the buttons that one column cannot hold go on in a second one, and each of
// them takes the mouse like the others.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

TEST(ToolBarsInALowWindow, EveryToolCommandCanBeClickedAtHeight300) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  // Once the deferred start has filled the status bar, nothing of the start-up moves the window any more.
  ASSERT_TRUE(kelp.WaitUntil([&] { return !kelp.StatusPanel(3).empty(); }, "the start-up finished"));
  // The window system may still hand the window its first size back; the user would drag again.
  ASSERT_TRUE(kelp.WaitUntil(
      [&] {
        RECT window{};
        ::GetWindowRect(kelp.MainWindow(), &window);
        if (window.bottom - window.top == 300) return true;
        kelp.ResizeWindow(500, 300);
        return false;
      },
      "the window 300 high"));

  for (int command : AllToolCommands()) {
    SCOPED_TRACE(command);
    EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.IsToolButtonOnScreen(command); }, "the button on screen"));
    // Buttons enabled from the start must take the mouse wherever they went.
    const bool enabled = kelp.IsButtonEnabled(command);
    if (command >= kRightFirstCommand || command == kOpenButton || command == kSaveAsButton || command == kAboutButton) {
      EXPECT_TRUE(enabled);
    }
    if (enabled) {
      const bool down = kelp.IsButtonChecked(command);
      EXPECT_TRUE(kelp.PressToolButtonWithMouse(command));
      EXPECT_EQ(kelp.IsButtonChecked(command), down) << "a press let go elsewhere runs nothing";
    }
  }
  // The last buttons of both bars went on in a second column beside the first.
  EXPECT_GT(kelp.ToolButtonRect(kAboutButton).left, kelp.ToolButtonRect(kNewButton).left);
  EXPECT_GT(kelp.ToolButtonRect(kConfigButton).left, kelp.ToolButtonRect(kWrapButton).left);
  kelp.Screenshot();

  // Clicks run the commands, in either column.
  kelp.ClickToolButtonWithMouse(kConfigButton);
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.FindPopupMenu() != nullptr; }, "the configuration menu"));
  kelp.Screenshot("ToolBarsInALowWindow.ConfigurationMenu");
  kelp.PressKeys({VK_ESCAPE});
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.FindPopupMenu() == nullptr; }, "the menu closed"));

  kelp.ClickToolButtonWithMouse(kWrapButton);
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonChecked(kWrapButton); }, "word wrap on"));
  kelp.ClickToolButtonWithMouse(kWrapButton);
  EXPECT_TRUE(kelp.WaitUntil([&] { return !kelp.IsButtonChecked(kWrapButton); }, "word wrap off"));

  kelp.ClickToolButtonWithMouse(kOpenButton);
  const HWND openDialog = kelp.WaitForDialog();
  ASSERT_NE(openDialog, nullptr);
  kelp.PressDialogButton(openDialog, IDCANCEL);

  // Tall again, one column again; the size kept for the next start is the usual one.
  kelp.ResizeWindow(500, 400);
  EXPECT_TRUE(kelp.WaitUntil(
      [&] { return kelp.ToolButtonRect(kAboutButton).left == kelp.ToolButtonRect(kNewButton).left; },
      "About back in the first column"));
  EXPECT_TRUE(kelp.IsToolButtonOnScreen(kAboutButton));
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
