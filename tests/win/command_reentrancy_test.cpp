// A command runs to its end before anything else waiting in the queue: a click
// or a timer that arrives in the middle of a load or a save must not run
// against a document that is half changed.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

constexpr wchar_t kProbeClass[] = L"KelpQueueProbe";
constexpr UINT kProbeMessage = WM_APP + 7;

// A message-only window of the test's thread. The queue is the thread's, so
// anything that dispatches from it while a command runs dispatches this too.
class QueueProbe {
 public:
  QueueProbe() {
    static const ATOM registered = [] {
      WNDCLASSEXW windowClass{};
      windowClass.cbSize = sizeof windowClass;
      windowClass.lpfnWndProc = Procedure;
      windowClass.hInstance = ::GetModuleHandleW(nullptr);
      windowClass.lpszClassName = kProbeClass;
      return ::RegisterClassExW(&windowClass);
    }();
    (void)registered;
    window_.reset(::CreateWindowExW(0, kProbeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr));
    ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }

  bool Post() const { return ::PostMessageW(window_.get(), kProbeMessage, 0, 0) != FALSE; }

  bool commandRunning = false;
  int dispatched = 0;
  int dispatchedWhileRunning = 0;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbeMessage) {
      auto* probe = reinterpret_cast<QueueProbe*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      ++probe->dispatched;
      if (probe->commandRunning) ++probe->dispatchedWhileRunning;
      return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }

  WindowHandle window_;
};

class CommandReentrancyTest;

struct CommandCase {
  const char* label;
  // Runs the command on a window that shows a saved document with some text.
  std::function<void(CommandReentrancyTest&)> run;

  friend void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.label; }
};

class CommandReentrancyTest : public MainFormTest, public ::testing::WithParamInterface<CommandCase> {
 public:
  void SetUp() override {
    MainFormTest::SetUp();
    path = WriteFile(L"doc.txt", "first line\r\nsecond line\r\n");
    Start({path});
    Pump();
    ASSERT_EQ(form().Memo().Text(), L"first line\r\nsecond line\r\n");
  }

  std::wstring path;
  using MainFormTest::dialogs_;
  using MainFormTest::form;
  using MainFormTest::PathIn;
};

TEST_P(CommandReentrancyTest, PostedMessageWaitsForTheCommandToEnd) {
  QueueProbe probe;
  ASSERT_TRUE(probe.Post());
  probe.commandRunning = true;
  GetParam().run(*this);
  probe.commandRunning = false;
  EXPECT_EQ(probe.dispatchedWhileRunning, 0);
  EXPECT_TRUE(dialogs_.errors.empty());
  Pump();
  EXPECT_EQ(probe.dispatched, 1);  // it was in the queue all along
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandReentrancyTest,
    ::testing::Values(
        CommandCase{"load", [](CommandReentrancyTest& t) { EXPECT_TRUE(t.form().Doc().LoadFile(t.path)); }},
        CommandCase{"open_detected",
                    [](CommandReentrancyTest& t) {
                      t.dialogs_.openChoices.push_back(FileChoice{t.path, 1});
                      t.form().Doc().OpenBtClick();
                      EXPECT_EQ(t.form().Doc().FileName(), t.path);
                    }},
        CommandCase{"open_forced_utf8",
                    [](CommandReentrancyTest& t) {
                      t.dialogs_.openChoices.push_back(FileChoice{t.path, 3});
                      t.form().Doc().OpenBtClick();
                      EXPECT_EQ(t.form().Doc().FileName(), t.path);
                    }},
        CommandCase{"save", [](CommandReentrancyTest& t) { EXPECT_TRUE(t.form().Doc().SaveCommand()); }},
        CommandCase{"save_as",
                    [](CommandReentrancyTest& t) {
                      t.dialogs_.saveChoices.push_back(FileChoice{t.PathIn(L"other.txt"), 1});
                      EXPECT_TRUE(t.form().Doc().SaveAsCommand());
                    }},
        CommandCase{"new",
                    [](CommandReentrancyTest& t) {
                      t.form().Doc().NewBtClick();
                      EXPECT_TRUE(t.form().Memo().Empty());
                    }},
        CommandCase{"word_wrap",
                    [](CommandReentrancyTest& t) {
                      t.form().View().WrapBtClick();
                      EXPECT_TRUE(t.form().Memo().WordWrap());
                    }}),
    LabelName());

}  // namespace
}  // namespace kelp::testing
