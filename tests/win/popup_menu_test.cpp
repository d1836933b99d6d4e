// Pop-up menus drawn flat in the program's colours, opened for real: the
// drawing is read back from the screen (and kept as a picture), and typed
// keys choose items as in a system menu.
#include "tests/win/main_form_fixture.h"

#include <functional>

#include "app/widgets/popup_menu.h"
#include "tests/win/screen_picture.h"

namespace kelp::testing {
namespace {

// The open menu's window: the system's menu class.
HWND OpenMenuWindow() {
  HWND found = nullptr;
  ::EnumWindows(
      [](HWND window, LPARAM data) {
        wchar_t name[16] = {};
        ::GetClassNameW(window, name, 16);
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        if (std::wstring(name) == L"#32768" && ::IsWindowVisible(window) && process == ::GetCurrentProcessId()) {
          *reinterpret_cast<HWND*>(data) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Runs the steps inside the menu's own loop, one per tick once the menu is on
// screen, so that what one step posts is handled before the next. A menu still
// open a while after the last step is closed; a menu that never appears ends
// the wait after a bound, and the test sees that nothing ran.
class WhileMenuShown {
 public:
  using Step = std::function<void(HWND menu)>;
  explicit WhileMenuShown(std::vector<Step> steps) : steps_(std::move(steps)) {
    current_ = this;
    timer_ = ::SetTimer(nullptr, 0, 100, &Tick);
  }
  ~WhileMenuShown() {
    ::KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  bool ran = false;  // every step ran on an open menu

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    WhileMenuShown* self = current_;
    if (!self) return;
    HWND menu = OpenMenuWindow();
    ++self->ticks_;
    if (self->next_ < self->steps_.size()) {
      if (!menu) {
        if (self->ticks_ > 100) ::EndMenu();
        return;
      }
      self->steps_[self->next_++](menu);
      self->ran = self->next_ == self->steps_.size();
      self->ticks_ = 0;
    } else if (menu && self->ticks_ > 20) {
      ::EndMenu();
    }
  }
  static inline WhileMenuShown* current_ = nullptr;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  UINT_PTR timer_ = 0;
  int ticks_ = 0;
};

class PopupMenuTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Start();
  }
  // A menu with a picture, a check, a radio, a disabled item, a separator and a sub-menu.
  PopupMenu& Menu() {
    auto add = [&](PopupMenu& into, std::wstring caption, std::optional<Command> command = std::nullopt) -> MenuItem& {
      MenuItem item;
      item.caption = std::move(caption);
      item.command = command;
      item.onClick = [this](MenuItem& clicked) { clicks.push_back(clicked.caption); };
      return into.Add(std::move(item));
    };
    add(menu_, L"Cut", Command::CutBt);
    add(menu_, L"Select &all");
    add(menu_, L"Checked").checked = true;
    MenuItem& radio = add(menu_, L"Radio");
    radio.radio = radio.checked = true;
    add(menu_, L"Disabled").enabled = false;
    menu_.AddSeparator();
    PopupMenu& sub = menu_.AddSubmenu(L"More");
    add(sub, L"Inner");
    add(menu_, L"Find\tCtrl+F");
    return menu_;
  }
  POINT Corner() {
    RECT r;
    ::GetWindowRect(form().Handle(), &r);
    return {r.left + 40, r.top + 40};
  }

  PopupMenu menu_;
  std::vector<std::wstring> clicks;
};

TEST_F(PopupMenuTest, ItemsAreDrawnFlatInTheDesignsColours) {
  Picture shown;
  WhileMenuShown whileShown({
      // The first item selected, as the keyboard would.
      [](HWND menu) { ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0); },
      [&](HWND menu) {
        ::RedrawWindow(menu, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        shown = Capture(menu);
        ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
      },
  });
  Menu().Popup(form().Handle(), Corner());
  ASSERT_TRUE(whileShown.ran);
  ASSERT_GT(shown.width, 60);
  ASSERT_GT(shown.height, 60);
  KeepAsArtifact(shown, "PopupMenu.Flat");
  EXPECT_TRUE(clicks.empty());

  auto count = [&](COLORREF color) {
    int n = 0;
    for (COLORREF c : shown.pixels) n += c == color;
    return n;
  };
  // The icon column runs down every item; the rest is the menu's grey; the
  // selected item has its fill and border; disabled text has its colour.
  EXPECT_GT(count(RGB(206, 217, 227)), 10 * 8 * 5);
  EXPECT_GT(count(RGB(213, 213, 213)), 100 * 5);
  EXPECT_GT(count(RGB(212, 212, 212)), 100);
  EXPECT_GT(count(RGB(128, 128, 255)), 100);
  EXPECT_GT(count(RGB(162, 188, 200)), 5);
  EXPECT_GT(count(::GetSysColor(COLOR_HIGHLIGHT)), 5);  // the check and radio marks
}

TEST_F(PopupMenuTest, TypedKeysChooseItemsAsInASystemMenu) {
  const struct {
    const char* label;
    std::vector<std::pair<UINT, WPARAM>> keys;
    std::vector<std::wstring> clicked;
  } cases[] = {
      {"a marked letter", {{WM_CHAR, 'a'}}, {L"Select &all"}},
      {"a first letter", {{WM_CHAR, 'r'}}, {L"Radio"}},
      {"arrows and Enter", {{WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_DOWN}, {WM_KEYDOWN, VK_RETURN}}, {L"Select &all"}},
      {"into the sub-menu", {{WM_CHAR, 'm'}, {WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_RETURN}}, {L"Inner"}},
      {"a disabled item is not chosen", {{WM_CHAR, 'd'}}, {}},
      {"Escape", {{WM_KEYDOWN, VK_ESCAPE}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    clicks.clear();
    menu_.Truncate(0);
    // The menu's loop reads the keys, whichever of its windows they are posted to.
    WhileMenuShown whileShown({[&](HWND menu) {
      for (auto [message, key] : c.keys) ::PostMessageW(menu, message, key, 0);
    }});
    Menu().Popup(form().Handle(), Corner());
    EXPECT_TRUE(whileShown.ran);
    EXPECT_EQ(clicks, c.clicked);
  }
}

TEST_F(PopupMenuTest, TheMainWindowsMenusKeepTheirItems) {
  // The look changes nothing of what the menus hold and do.
  WhileMenuShown whileShown({[](HWND menu) { ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0); }});
  form().Menus().ConfigPopup().Popup(form().Handle(), Corner());
  EXPECT_TRUE(whileShown.ran);
  EXPECT_NE(form().Menus().ConfigPopup().Find(Command::CoHotkeyshelp), nullptr);
  EXPECT_EQ(form().Menus().Item(Command::CoSettablength).caption, L"Set TAB length (spaces)...");
}

}  // namespace
}  // namespace kelp::testing
