// A window made top-most and ordinary again while it owns what a main window
// owns: a visible dialog and hidden tooltips, top-most and ordinary.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/display/top_most.h"
#include "platform/handles.h"
#include "tests/win/test_parent_window.h"

namespace kelp::testing {
namespace {

bool TopMost(HWND window) { return (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// True when `upper` comes before `lower` in the order of top-level windows.
bool Above(HWND upper, HWND lower) {
  for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
    if (window == upper) return true;
    if (window == lower) return false;
  }
  return false;
}

class TopMostTest : public ::testing::Test {
 protected:
  WindowHandle Owned(DWORD exStyle, DWORD style) {
    return WindowHandle(::CreateWindowExW(exStyle, L"STATIC", L"", WS_POPUP | style, 0, 0, 50, 50, owner_.get(),
                                          nullptr, ::GetModuleHandleW(nullptr), nullptr));
  }
  static WindowHandle OrdinaryWindow() {
    return CreateTestParent(L"KelpTopMostTestOther", ::DefWindowProcW, {100, 100}, nullptr);
  }

  // The owned windows, highest first.
  std::vector<HWND> OwnedFromTheTop() {
    std::vector<HWND> owned;
    for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT))
      if (::GetWindow(window, GW_OWNER) == owner_.get()) owned.push_back(window);
    return owned;
  }

  // Each still the owner's, in the band asked for, above the owner and in the order they had.
  void ExpectOwnedAboveIn(bool topMost) {
    EXPECT_EQ(OwnedFromTheTop(), order_);
    for (HWND owned : {dialog_.get(), topMostTip_.get(), ordinaryTip_.get()}) {
      EXPECT_EQ(::GetWindow(owned, GW_OWNER), owner_.get());
      EXPECT_EQ(TopMost(owned), topMost);
      EXPECT_TRUE(Above(owned, owner_.get()));
    }
  }

  WindowHandle owner_ = CreateTestParent(L"KelpTopMostTestOwner", ::DefWindowProcW, {300, 200}, nullptr);
  WindowHandle dialog_ = Owned(0, WS_VISIBLE);
  WindowHandle topMostTip_ = Owned(WS_EX_TOPMOST, 0);
  WindowHandle ordinaryTip_ = Owned(0, 0);
  const std::vector<HWND> order_ = OwnedFromTheTop();
};

TEST_F(TopMostTest, TheWindowAndWhatItOwnsGoInAndOutOfTheBandTogether) {
  ASSERT_FALSE(TopMost(owner_.get()));
  SetTopMost(owner_.get(), true);
  EXPECT_TRUE(TopMost(owner_.get()));
  ExpectOwnedAboveIn(true);
  SetTopMost(owner_.get(), true);
  EXPECT_TRUE(TopMost(owner_.get()));
  ExpectOwnedAboveIn(true);

  SetTopMost(owner_.get(), false);
  EXPECT_FALSE(TopMost(owner_.get()));
  ExpectOwnedAboveIn(false);
}

TEST_F(TopMostTest, AnOrdinaryWindowShownLaterComesBelowUntilTheWindowIsOrdinaryAgain) {
  SetTopMost(owner_.get(), true);
  const WindowHandle first = OrdinaryWindow();
  EXPECT_TRUE(Above(owner_.get(), first.get()));
  SetTopMost(owner_.get(), false);
  const WindowHandle second = OrdinaryWindow();
  EXPECT_TRUE(Above(second.get(), owner_.get()));
}

}  // namespace
}  // namespace kelp::testing
