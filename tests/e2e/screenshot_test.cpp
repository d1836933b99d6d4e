// The pictures of the program in docs/: each case brings the program into one
// state a person sees (a document, an open menu, a dialog) and takes its picture,
// named after the picture in docs/. scripts/screenshots.sh runs these cases and
// turns the pictures into docs/*.png. A window that this build does not show yet
// skips its case, so the pictures follow the program as it grows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "core/view/dpi_scale.h"
#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/screen_scale.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

// Room for the tool bars and a few lines of text, and small enough for a web page.
constexpr int kPictureWidth = 720;
constexpr int kPictureHeight = 480;
// How long a window that this build may not have yet is waited for before its case is skipped.
constexpr auto kOptionalWindowWait = 8s;

constexpr char kDocument[] =
    "Kelp text editor\r\n"
    "\r\n"
    "A small, fast plain-text editor for Windows desktops.\r\n"
    "\r\n"
    "- Five encodings: ASCII, UTF-8, UTF-16 LE and BE, UTF-32 LE\r\n"
    "- Windows, UNIX or Macintosh line breaks\r\n"
    "- A history of everything copied\r\n"
    "- Text tools: trim, case, sort, TABs and spaces, HTML to text,\r\n"
    "  UTF-8, Base64 and URL encoders and decoders\r\n"
    "\r\n"
    "Press F1 for the hot keys.\r\n";

void CopyElsewhere(const std::wstring& text) {
  if (!::OpenClipboard(nullptr)) return;
  ::EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(::GlobalLock(data), text.c_str(), bytes);
    ::GlobalUnlock(data);
    ::SetClipboardData(CF_UNICODETEXT, data);
  }
  ::CloseClipboard();
}

// The right mouse button pressed and released where the pointer stands, as a person clicks.
void RightClickAt(POINT point) {
  ::SetCursorPos(point.x, point.y);
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  ::SendInput(2, inputs, sizeof(INPUT));
}

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    folder_ = std::filesystem::path(base) / (L"kelp-screenshots-" + std::to_wstring(::GetCurrentProcessId()));
    std::filesystem::create_directories(folder_);
    document_ = folder_ / L"welcome.txt";
    std::ofstream(document_, std::ios::binary) << kDocument;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The program with the document open, at the pictures' size for the
  // screen's scale, no other window in front.
  void Start(KelpDriver& kelp, int dpi = kDesignDpi) {
    ASSERT_TRUE(kelp.Started());
    ASSERT_TRUE(kelp.WaitUntil([&] { return !kelp.EditorText().empty(); }, "the document's text"));
    // The first run of a fresh profile greets with the About window; these pictures start without it.
    CloseOtherWindows(kelp);
    kelp.ResizeWindow(ScaleForDpi(kPictureWidth, dpi), ScaleForDpi(kPictureHeight, dpi));
    kelp.SelectInEditor(0, 0);
  }

  static HWND OtherWindow(const KelpDriver& kelp) {
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetNextWindow(window, GW_HWNDNEXT)) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(window, &owner);
      if (owner == kelp.ProcessId() && window != kelp.MainWindow() && ::IsWindowVisible(window) &&
          (::GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        return window;
    }
    return nullptr;
  }

  // Open menus and submenus of the program.
  static int MenusShown(const KelpDriver& kelp) {
    int shown = 0;
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetNextWindow(window, GW_HWNDNEXT)) {
      DWORD owner = 0;
      wchar_t name[16] = {};
      ::GetWindowThreadProcessId(window, &owner);
      if (owner == kelp.ProcessId() && ::IsWindowVisible(window) && ::GetClassNameW(window, name, 16) &&
          std::wstring_view(name) == L"#32768")
        ++shown;
    }
    return shown;
  }

  static void CloseOtherWindows(KelpDriver& kelp) {
    for (int i = 0; i < 3 && OtherWindow(kelp); ++i) {
      ::PostMessageW(OtherWindow(kelp), WM_CLOSE, 0, 0);
      kelp.WaitUntil([&] { return OtherWindow(kelp) == nullptr; }, "the program's other windows to close", 5s);
    }
  }

  // Polls without failing: false when the window never came.
  static bool Appears(const std::function<bool()>& shown, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!shown()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }

  void TakeAll(KelpDriver& kelp, const std::string& name) {
    EXPECT_FALSE(kelp.ScreenshotOf(kelp.ProgramWindowsArea(), name).empty());
  }

  void TakeMenu(KelpDriver& kelp, const std::string& name) {
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.FindPopupMenu() != nullptr; }, "the menu " + name));
    TakeAll(kelp, name);
    kelp.PressKeys({VK_ESCAPE});
    kelp.PressKeys({VK_ESCAPE});
    kelp.WaitUntil([&] { return kelp.FindPopupMenu() == nullptr; }, "the menu " + name + " to close");
  }

  std::filesystem::path folder_;
  std::filesystem::path document_;
};

TEST_F(Screenshots, MainWindow) {
  KelpDriver kelp({document_.wstring()});
  Start(kelp);
  EXPECT_FALSE(kelp.Screenshot("main-window").empty());
}

// The same at 150 %, beside it in the README: the program draws itself for the screen's scale.
TEST_F(Screenshots, MainWindowAt150Percent) {
  const ScreenScale scale(144);
  KelpDriver kelp({document_.wstring()});
  Start(kelp, 144);
  EXPECT_FALSE(kelp.Screenshot("main-window-150").empty());
}

TEST_F(Screenshots, FormatMenuAt150Percent) {
  const ScreenScale scale(144);
  KelpDriver kelp({document_.wstring()});
  Start(kelp, 144);
  kelp.ClickToolButton(kFormatButton);
  TakeMenu(kelp, "format-menu-150");
}

TEST_F(Screenshots, FormatMenu) {
  KelpDriver kelp({document_.wstring()});
  Start(kelp);
  kelp.ClickToolButton(kFormatButton);
  TakeMenu(kelp, "format-menu");
}

TEST_F(Screenshots, ToolsMenuWithItsFilters) {
  KelpDriver kelp({document_.wstring()});
  Start(kelp);
  kelp.ClickToolButton(kToolsButton);
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.FindPopupMenu() != nullptr; }, "the Tools menu"));
  // The first item, "Filters", opened: the text tools themselves are in the picture.
  kelp.PressKeys({VK_DOWN});
  kelp.PressKeys({VK_RIGHT});
  kelp.WaitUntil([&] { return MenusShown(kelp) >= 2; }, "the Filters submenu");
  TakeMenu(kelp, "tools-menu");
}

TEST_F(Screenshots, ClipboardHistoryMenu) {
  KelpDriver kelp({document_.wstring()});
  Start(kelp);
  if (!kelp.IsButtonChecked(kMultiClipboardButton)) kelp.ClickToolButton(kMultiClipboardButton);
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonChecked(kMultiClipboardButton); }, "the history on"));
  for (const wchar_t* copied : {L"kelp.example.org", L"Dear Sir or Madam,", L"Meeting on Monday at 10:00"}) {
    CopyElsewhere(copied);
    std::this_thread::sleep_for(300ms);  // the program hears of each copy by a posted message
  }
  const RECT paste = kelp.ToolButtonRect(kPasteButton);
  ASSERT_FALSE(::IsRectEmpty(&paste));
  RightClickAt({(paste.left + paste.right) / 2, (paste.top + paste.bottom) / 2});
  TakeMenu(kelp, "clipboard-menu");
}

TEST_F(Screenshots, FindDialog) {
  KelpDriver kelp({document_.wstring()});
  Start(kelp);
  kelp.SelectInEditor(0, 4);
  kelp.PressKeys({VK_CONTROL, 'F'});
  if (!Appears([&] { return OtherWindow(kelp) != nullptr; }, kOptionalWindowWait))
    GTEST_SKIP() << "Ctrl+F shows no find dialog in this build";
  TakeAll(kelp, "find-dialog");
  CloseOtherWindows(kelp);
}

TEST_F(Screenshots, AboutWindow) {
  KelpDriver kelp({document_.wstring()});
  Start(kelp);
  kelp.ClickToolButton(kAboutButton);
  if (!Appears([&] { return OtherWindow(kelp) != nullptr; }, kOptionalWindowWait))
    GTEST_SKIP() << "the About button shows no window in this build";
  TakeAll(kelp, "about-window");
  CloseOtherWindows(kelp);
}

}  // namespace
}  // namespace kelp::e2e
