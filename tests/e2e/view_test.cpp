// The main window's view as a person meets it: staying on top of the windows
// shown after it.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/stored_settings.h"

namespace kelp::e2e {
namespace {

constexpr int kOntopButton = 2106;

bool TopMost(HWND window) { return (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The top-level window a person sees in the middle of the program's window.
HWND SeenInTheMiddleOf(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  const HWND seen = ::WindowFromPoint({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  return seen ? ::GetAncestor(seen, GA_ROOT) : nullptr;
}

// An ordinary window of another program, shown and activated over the whole of a window.
class CoveringWindow {
 public:
  explicit CoveringWindow(HWND covered) {
    static const ATOM registered = [] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = ::DefWindowProcW;
      windowClass.hInstance = ::GetModuleHandleW(nullptr);
      windowClass.lpszClassName = L"KelpTestCover";
      return ::RegisterClassW(&windowClass);
    }();
    (void)registered;
    RECT r{};
    ::GetWindowRect(covered, &r);
    window_ = ::CreateWindowExW(0, L"KelpTestCover", L"Cover", WS_POPUP, r.left - 10, r.top - 10,
                                r.right - r.left + 20, r.bottom - r.top + 20, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
  }
  ~CoveringWindow() { ::DestroyWindow(window_); }
  CoveringWindow(const CoveringWindow&) = delete;
  CoveringWindow& operator=(const CoveringWindow&) = delete;
  HWND Handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

void ExpectSeenAboveANewWindow(KelpDriver& kelp, bool above) {
  CoveringWindow cover(kelp.MainWindow());
  const HWND expected = above ? kelp.MainWindow() : cover.Handle();
  EXPECT_TRUE(kelp.WaitUntil([&] { return SeenInTheMiddleOf(kelp.MainWindow()) == expected; },
                             above ? "the program above the window shown after it"
                                   : "the window shown after it on top"));
}

TEST(ViewEndToEnd, StayOnTopKeepsTheWindowAboveOthersUntilClickedAgain) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  ExpectSeenAboveANewWindow(kelp, false);
  kelp.ClickToolButton(kOntopButton);
  EXPECT_TRUE(kelp.WaitUntil([&] { return TopMost(kelp.MainWindow()); }, "a top-most window"));
  EXPECT_TRUE(kelp.IsButtonChecked(kOntopButton));
  ExpectSeenAboveANewWindow(kelp, true);

  kelp.ClickToolButton(kOntopButton);
  EXPECT_TRUE(kelp.WaitUntil([&] { return !TopMost(kelp.MainWindow()); }, "an ordinary window again"));
  EXPECT_FALSE(kelp.IsButtonChecked(kOntopButton));
  ExpectSeenAboveANewWindow(kelp, false);
  EXPECT_TRUE(kelp.Close());
}

TEST(ViewEndToEnd, StayOnTopStoredOnHoldsFromTheStart) {
  StoredSettings settings("Ontop=1\r\n");
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  EXPECT_TRUE(kelp.WaitUntil([&] { return TopMost(kelp.MainWindow()); }, "a top-most window from the start"));
  EXPECT_TRUE(kelp.IsButtonChecked(kOntopButton));
  ExpectSeenAboveANewWindow(kelp, true);
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
