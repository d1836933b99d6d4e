// Two running programs sharing the clipboard: each keeps its own history of
// every copy, a paste that puts the next entry back on the clipboard is not
// taken into either history again, and one program closing leaves the other
// watching. The copies come from this test program, as from any other program.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

// The change notification reaches the second program by a posted message.
constexpr auto kSettle = 400ms;

void CopyElsewhere(const std::wstring& text) {
  PutClipboardText(text);
  std::this_thread::sleep_for(kSettle);
}

void EmptyClipboard() {
  if (!::OpenClipboard(nullptr)) return;
  ::EmptyClipboard();
  ::CloseClipboard();
}

void SwitchHistoryOn(KelpDriver& kelp) {
  if (kelp.IsButtonChecked(kMultiClipboardButton)) return;
  kelp.ClickToolButton(kMultiClipboardButton);
  kelp.WaitUntil([&] { return kelp.IsButtonChecked(kMultiClipboardButton); }, "the history switched on");
}

// The Paste command; true once the editor shows what it is expected to hold after it.
bool PasteShows(KelpDriver& kelp, const std::wstring& expected) {
  kelp.ClickToolButton(kPasteButton);
  const bool shown = kelp.WaitUntil([&] { return kelp.EditorText() == expected; }, "the editor holding the pastes",
                                    5s);
  std::this_thread::sleep_for(kSettle);
  return shown;
}

std::unique_ptr<KelpDriver> StartWithHistory() {
  auto kelp = std::make_unique<KelpDriver>();
  if (kelp->Started()) SwitchHistoryOn(*kelp);
  return kelp;
}

TEST(ClipboardEndToEnd, BothProgramsPasteEveryCopyNewestFirstAndNeverTakeAStagedEntryAgain) {
  EmptyClipboard();
  auto first = StartWithHistory();
  auto second = StartWithHistory();
  ASSERT_TRUE(first->Started() && second->Started());
  CopyElsewhere(L"one");
  CopyElsewhere(L"two");

  EXPECT_TRUE(PasteShows(*first, L"two"));
  EXPECT_TRUE(PasteShows(*second, L"two"));
  EXPECT_TRUE(PasteShows(*first, L"twoone"));
  EXPECT_TRUE(PasteShows(*second, L"twoone"));

  // Both histories are empty now: a new copy is pasted, and then the clipboard
  // as it is. A staged "one" taken in again would come back here instead.
  CopyElsewhere(L"three");
  EXPECT_TRUE(PasteShows(*first, L"twoonethree"));
  EXPECT_TRUE(PasteShows(*first, L"twoonethreethree"));
  EXPECT_TRUE(PasteShows(*second, L"twoonethree"));
  EXPECT_TRUE(PasteShows(*second, L"twoonethreethree"));
}

class SurvivorEndToEnd : public ::testing::TestWithParam<bool> {};

TEST_P(SurvivorEndToEnd, ClosingOneProgramLeavesTheOtherWatching) {
  EmptyClipboard();
  auto first = StartWithHistory();
  auto second = StartWithHistory();
  ASSERT_TRUE(first->Started() && second->Started());
  const bool closeFirst = GetParam();
  std::unique_ptr<KelpDriver>& closing = closeFirst ? first : second;
  ASSERT_TRUE(closing->Close());
  closing.reset();
  KelpDriver& survivor = closeFirst ? *second : *first;

  CopyElsewhere(L"x");
  CopyElsewhere(L"y");
  EXPECT_TRUE(PasteShows(survivor, L"y"));
  EXPECT_TRUE(PasteShows(survivor, L"yx"));
}

INSTANTIATE_TEST_SUITE_P(Closing, SurvivorEndToEnd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FirstStarted" : "LastStarted"; });

}  // namespace
}  // namespace kelp::e2e
