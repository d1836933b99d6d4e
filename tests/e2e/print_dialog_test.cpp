// The Print button opens the system's print dialog; cancelling it (or the
// system's word that there is no printer) prints nothing and leaves the
// program as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

TEST(PrintEndToEnd, CancellingThePrintDialogPrintsNothing) {
  wchar_t base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, base);
  const auto path = std::filesystem::path(base) / (L"kelp-e2e-print-" + std::to_wstring(::GetCurrentProcessId()) + L".txt");
  std::ofstream(path, std::ios::binary) << "print me";
  {
    KelpDriver kelp({path.wstring()});
    ASSERT_TRUE(kelp.Started());
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"print me"; }, "the file's text"));
    ASSERT_TRUE(kelp.IsButtonEnabled(kPrintButton));
    kelp.ClickToolButton(kPrintButton);
    // The print dialog, or first a message that no printer is installed.
    HWND dialog = kelp.WaitForDialog();
    for (int dialogs = 0; dialog && dialogs < 3; ++dialogs) {
      const DialogTexts texts = kelp.ReadDialog(dialog);
      ::testing::Test::RecordProperty("dialog" + std::to_string(dialogs),
                                      std::string(texts.title.begin(), texts.title.end()));
      const bool cancelled = kelp.PressDialogButton(dialog, ::GetDlgItem(dialog, IDCANCEL) ? IDCANCEL : IDOK);
      ASSERT_TRUE(cancelled) << std::string(texts.title.begin(), texts.title.end());
      // A dialog that follows comes at once; none is not a failure.
      dialog = nullptr;
      for (int poll = 0; poll < 30 && !dialog; ++poll) {
        ::Sleep(100);
        dialog = kelp.FindDialog();
      }
    }
    EXPECT_EQ(kelp.FindDialog(), nullptr);
    EXPECT_EQ(kelp.EditorText(), L"print me");
    EXPECT_TRUE(kelp.Close());
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace
}  // namespace kelp::e2e
