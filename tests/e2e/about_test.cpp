// The About and quick help windows of the running program: the first run
// shows About once, its button opens it again, each closes as the user
// closes it, and the hot-keys help goes on Escape.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

constexpr wchar_t kAboutClass[] = L"TAboutForm";
constexpr wchar_t kHelpClass[] = L"THelpForm";

bool Contains(const DialogTexts& texts, std::wstring_view text) {
  for (const auto& t : texts.texts)
    if (t.find(text) != std::wstring::npos) return true;
  return false;
}

void ExpectAboutTexts(KelpDriver& kelp, HWND about) {
  const DialogTexts texts = kelp.ReadDialog(about);
  EXPECT_EQ(texts.title, L"About...");
  EXPECT_TRUE(Contains(texts, L"version 4.3 (build 043000)")) << testing::PrintToString(texts.texts.size());
  EXPECT_TRUE(Contains(texts, L"  Kelp text editor  "));
  EXPECT_FALSE(::IsWindowEnabled(kelp.MainWindow())) << "the About window is modal";
}

// A picture of one window of the program.
void Screenshot(KelpDriver& kelp, HWND window, const std::string& name) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT area{};
  ::GetWindowRect(window, &area);
  kelp.ScreenshotOf(area, name);
}

bool CloseWindow(KelpDriver& kelp, const wchar_t* className) {
  const HWND window = kelp.FindProgramWindow(className);
  if (!window) return false;
  ::PostMessageW(window, WM_CLOSE, 0, 0);  // as its title bar's close button
  return kelp.WaitUntil([&] { return kelp.FindProgramWindow(className) == nullptr; }, "the window closed");
}

TEST(AboutEndToEnd, FirstRunShowsAboutOnceAndItsButtonOpensItAgain) {
  {
    KelpDriver kelp({}, StartKind::FirstRun);
    ASSERT_TRUE(kelp.Started());
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.FindProgramWindow(kAboutClass) != nullptr; }, "the first-run About"));
    const HWND about = kelp.FindProgramWindow(kAboutClass);
    ExpectAboutTexts(kelp, about);
    Screenshot(kelp, about, "AboutEndToEnd.AboutWindow");
    ASSERT_TRUE(CloseWindow(kelp, kAboutClass));
    EXPECT_TRUE(kelp.WaitUntil([&] { return ::IsWindowEnabled(kelp.MainWindow()) != FALSE; }, "the main window free"));

    // Opened again from its button: a fresh window, which closes again too.
    kelp.ClickToolButton(kAboutButton);
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.FindProgramWindow(kAboutClass) != nullptr; }, "About again"));
    const HWND again = kelp.FindProgramWindow(kAboutClass);
    ExpectAboutTexts(kelp, again);
    ASSERT_TRUE(CloseWindow(kelp, kAboutClass));
    EXPECT_TRUE(kelp.Close());
  }
  // The second run finds the settings the first one wrote: no About.
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return !kelp.StatusPanel(3).empty(); }, "the start-up finished"));
  // The About of a first run comes up inside the deferred start, before that
  // start answers messages again: once the window answers, it would be there.
  DWORD_PTR ignored = 0;
  ASSERT_TRUE(::SendMessageTimeoutW(kelp.MainWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored));
  EXPECT_EQ(kelp.FindProgramWindow(kAboutClass), nullptr);
  EXPECT_TRUE(::IsWindowEnabled(kelp.MainWindow()));
}

TEST(AboutEndToEnd, QuickHelpShowsTheHotKeysAndClosesOnEscape) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return !kelp.StatusPanel(3).empty(); }, "the start-up finished"));
  // Its item is the only one of the configuration menu beginning with H.
  kelp.ClickToolButtonWithMouse(kConfigButton);
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.FindPopupMenu() != nullptr; }, "the configuration menu"));
  kelp.Screenshot("AboutEndToEnd.ConfigurationMenu");
  kelp.PressKeys({'H'});
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.FindProgramWindow(kHelpClass) != nullptr; }, "the help window"));
  const HWND help = kelp.FindProgramWindow(kHelpClass);
  const DialogTexts texts = kelp.ReadDialog(help);
  EXPECT_EQ(texts.title, L"Quick help...");
  EXPECT_TRUE(Contains(texts, L"Hot keys quick help\r\n\r\nCtrl+N\t\t\tNew document\r\n"));
  EXPECT_TRUE(Contains(texts, L"F1\t\t\tThis help"));
  Screenshot(kelp, help, "AboutEndToEnd.QuickHelp");

  kelp.PressKeysIn(help, {VK_ESCAPE});
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.FindProgramWindow(kHelpClass) == nullptr; }, "the help closed"));
  EXPECT_TRUE(kelp.WaitUntil([&] { return ::IsWindowEnabled(kelp.MainWindow()) != FALSE; }, "the main window free"));
}

}  // namespace
}  // namespace kelp::e2e
