// The main window's view as a person meets it: staying on top of the windows
// shown after it, Ctrl+Up and Ctrl+Down scrolling one line a press in either
// editor control, and the horizontal scroll bar of a wide line at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/stored_settings.h"
#include "tests/e2e/temporary_folder.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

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
  // Raised again on every look, as a person clicks it: the program's start-up may
  // still bring its own window forward once, and no raise may lift the cover
  // above a top-most window.
  EXPECT_TRUE(kelp.WaitUntil(
      [&] {
        ::SetWindowPos(cover.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        return SeenInTheMiddleOf(kelp.MainWindow()) == expected;
      },
      above ? "the program above the window shown after it" : "the window shown after it on top"));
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

LRESULT Ask(HWND window, UINT message) {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
  return static_cast<LRESULT>(result);
}

// Either editor control, as the settings file chooses it.
class CtrlArrowsEndToEnd : public ::testing::TestWithParam<bool> {};

TEST_P(CtrlArrowsEndToEnd, EachPressScrollsOneLine) {
  const bool standard = GetParam();
  TemporaryFolder folder(L"ctrl-arrows");
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "line " + std::to_string(i) + "\r\n";
  const auto file = folder.Write(L"lines.txt", lines);
  StoredSettings settings(standard ? "StandardEditControl=1\r\n" : "StandardEditControl=0\r\n");
  KelpDriver kelp({file.wstring()});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText().size() == lines.size(); }, "the file's text"));
  wchar_t editorClass[64] = {};
  ::GetClassNameW(kelp.Editor(), editorClass, 64);
  ASSERT_EQ(std::wstring(editorClass), standard ? L"Edit" : L"KelpTextView");

  const auto firstVisibleIs = [&](LRESULT line) {
    return kelp.WaitUntil([&] { return Ask(kelp.Editor(), EM_GETFIRSTVISIBLELINE) == line; },
                          "line " + std::to_string(line) + " at the top");
  };
  ASSERT_TRUE(firstVisibleIs(0));
  kelp.PressKeys({VK_CONTROL, VK_DOWN});
  EXPECT_TRUE(firstVisibleIs(1));
  kelp.PressKeys({VK_CONTROL, VK_DOWN});
  EXPECT_TRUE(firstVisibleIs(2));
  kelp.PressKeys({VK_CONTROL, VK_UP});
  EXPECT_TRUE(firstVisibleIs(1));
  EXPECT_EQ(kelp.EditorText().size(), lines.size());
  EXPECT_TRUE(kelp.Close());
}

INSTANTIATE_TEST_SUITE_P(Controls, CtrlArrowsEndToEnd, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "standard" : "own"); });

bool HorizontalBarShown(HWND editor) { return (::GetWindowLongPtrW(editor, GWL_STYLE) & WS_HSCROLL) != 0; }

TEST(ViewEndToEnd, AWideLineShowsTheHorizontalBarAtLoadUntilANewDocument) {
  TemporaryFolder folder(L"wide-line");
  const std::string wide(300, 'x');
  const auto file = folder.Write(L"wide.txt", wide + "\r\nshort\r\n");
  KelpDriver kelp({file.wstring()});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText().size() == wide.size() + 9; }, "the file's text"));
  EXPECT_TRUE(kelp.WaitUntil([&] { return HorizontalBarShown(kelp.Editor()); }, "the horizontal bar at load"));

  kelp.ClickToolButton(kNewButton);
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText().empty(); }, "a new document"));
  EXPECT_TRUE(kelp.WaitUntil([&] { return !HorizontalBarShown(kelp.Editor()); }, "no horizontal bar"));
  EXPECT_TRUE(kelp.Close());
}

// A short text pasted over a hundred lines brings the wide line after them
// into sight, below the caret; as many lines again follow it.
TEST(ViewEndToEnd, AWideLineAPasteBringsIntoSightShowsTheHorizontalBar) {
  TemporaryFolder folder(L"wide-line-below");
  std::string lines;
  for (int i = 0; i < 100; ++i) lines += "line " + std::to_string(i) + "\r\n";
  const std::string wide(300, 'x');
  const std::string text = lines + wide + "\r\n" + lines;
  const auto file = folder.Write(L"below.txt", text);
  KelpDriver kelp({file.wstring()});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText().size() == text.size(); }, "the file's text"));
  ASSERT_FALSE(HorizontalBarShown(kelp.Editor())) << "the wide line is out of sight";

  PutClipboardText(L"x");
  kelp.SelectInEditor(0, static_cast<int>(lines.size()) - 2);
  kelp.ClickToolButton(kPasteButton);
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText().size() == text.size() - lines.size() + 3; },
                             "the pasted text"));
  EXPECT_TRUE(kelp.WaitUntil([&] { return HorizontalBarShown(kelp.Editor()); }, "the horizontal bar after the paste"));
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
