// The input box, opened for real: what it shows, and what each way of
// closing it leaves in the value.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "app/dialogs/input_box.h"

namespace kelp::testing {
namespace {

constexpr wchar_t kCaption[] = L"Input box under test";
constexpr int kPromptId = 100, kValueId = 101;  // the box's own controls

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Acts on the box inside its own loop once it is on screen. A box still open
// long afterwards is ended, so that the test fails instead of hanging the run.
class WhileBoxShown {
 public:
  using Act = std::function<void(HWND box)>;
  explicit WhileBoxShown(Act act) : act_(std::move(act)) {
    current_ = this;
    timer_ = ::SetTimer(nullptr, 0, 50, &Tick);
  }
  ~WhileBoxShown() {
    ::KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  bool acted = false;
  bool ended = false;  // the box did not close by itself

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    WhileBoxShown* self = current_;
    HWND box = ::FindWindowW(L"#32770", kCaption);
    if (!self || !box) return;
    if (!self->acted) {
      self->acted = true;
      self->act_(box);
    } else if (++self->ticks_ > 100) {
      self->ended = true;
      ::EndDialog(box, IDABORT);
    }
  }
  static inline WhileBoxShown* current_ = nullptr;
  Act act_;
  UINT_PTR timer_ = 0;
  int ticks_ = 0;
};

TEST(InputBox, ShowsThePromptAndTheWholeValueSelected) {
  std::wstring prompt, shown;
  DWORD start = 1, end = 0;
  WhileBoxShown whileShown([&](HWND box) {
    prompt = TextOf(::GetDlgItem(box, kPromptId));
    shown = TextOf(::GetDlgItem(box, kValueId));
    ::SendDlgItemMessageW(box, kValueId, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  std::wstring value = L"old value";
  ShowInputBox(nullptr, kCaption, L"Type a name:", value);
  ASSERT_TRUE(whileShown.acted);
  EXPECT_FALSE(whileShown.ended);
  EXPECT_EQ(prompt, L"Type a name:");
  EXPECT_EQ(shown, L"old value");
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 9u);
}

TEST(InputBox, OkAndEnterKeepTheEditedTextCancelAndEscapeTheOldOne) {
  const struct {
    const char* label;
    std::function<void(HWND box)> close;
    bool confirmed;
  } cases[] = {
      {"OK", [](HWND box) { ::PostMessageW(box, WM_COMMAND, IDOK, 0); }, true},
      {"Enter", [](HWND box) { ::PostMessageW(::GetDlgItem(box, kValueId), WM_KEYDOWN, VK_RETURN, 0); }, true},
      {"Cancel", [](HWND box) { ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0); }, false},
      {"Escape", [](HWND box) { ::PostMessageW(::GetDlgItem(box, kValueId), WM_KEYDOWN, VK_ESCAPE, 0); }, false},
      {"the title bar's close box", [](HWND box) { ::PostMessageW(box, WM_CLOSE, 0, 0); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WhileBoxShown whileShown([&](HWND box) {
      ::SetDlgItemTextW(box, kValueId, L"edited \u00E9");
      c.close(box);
    });
    std::wstring value = L"old value";
    EXPECT_EQ(ShowInputBox(nullptr, kCaption, L"Type a name:", value), c.confirmed);
    ASSERT_TRUE(whileShown.acted);
    EXPECT_FALSE(whileShown.ended);
    EXPECT_EQ(value, c.confirmed ? L"edited \u00E9" : L"old value");
  }
}

}  // namespace
}  // namespace kelp::testing
