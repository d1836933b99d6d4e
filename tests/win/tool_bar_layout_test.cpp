// Both tool bars keep every button on screen at every height the window
// allows: the buttons that one column has no room for go on in a second one.
#include "tests/win/main_form_fixture.h"

#include <commctrl.h>

#include <algorithm>

namespace kelp::testing {
namespace {

class ToolBarLayoutTest : public MainFormTest {
 protected:
  void SetWindowHeight(int height) {
    ::SetWindowPos(form().Handle(), nullptr, 0, 0, 500, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  }

  // The part of the main window's client area above the status bar, in screen coordinates.
  RECT WorkArea() {
    RECT client;
    ::GetClientRect(form().Handle(), &client);
    ::MapWindowPoints(form().Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    HWND status = ::FindWindowExW(form().Handle(), nullptr, STATUSCLASSNAMEW, nullptr);
    RECT statusRect;
    ::GetWindowRect(status, &statusRect);
    client.bottom = statusRect.top;
    return client;
  }

  // Every button lies whole inside its bar and the work area, apart from the
  // others, and a click on its middle lands on it.
  void ExpectEveryButtonReachable(ToolBar& bar) {
    const RECT work = WorkArea();
    RECT barRect;
    ::GetWindowRect(bar.Handle(), &barRect);
    std::vector<RECT> seen;
    for (ToolButton& b : bar.Buttons()) {
      RECT r = bar.ButtonRect(b);
      ::MapWindowPoints(bar.Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
      EXPECT_GE(r.left, std::max(barRect.left, work.left)) << "button " << IndexOf(b.command);
      EXPECT_GE(r.top, std::max(barRect.top, work.top)) << "button " << IndexOf(b.command);
      EXPECT_LE(r.right, std::min(barRect.right, work.right)) << "button " << IndexOf(b.command);
      EXPECT_LE(r.bottom, std::min(barRect.bottom, work.bottom)) << "button " << IndexOf(b.command);
      for (const RECT& other : seen) {
        RECT overlap;
        EXPECT_FALSE(::IntersectRect(&overlap, &r, &other)) << "button " << IndexOf(b.command);
      }
      seen.push_back(r);
      POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ::ScreenToClient(bar.Handle(), &middle);
      const auto index = static_cast<int>(::SendMessageW(bar.Handle(), TB_HITTEST, 0, reinterpret_cast<LPARAM>(&middle)));
      TBBUTTON hit{};
      ASSERT_GE(index, 0) << "button " << IndexOf(b.command);
      ::SendMessageW(bar.Handle(), TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&hit));
      EXPECT_EQ(hit.idCommand, b.id) << "button " << IndexOf(b.command);
    }
  }

  // Enabled and pressed states by button, so a new arrangement can be seen to keep them.
  std::vector<std::pair<bool, bool>> States(ToolBar& bar) {
    std::vector<std::pair<bool, bool>> states;
    for (ToolButton& b : bar.Buttons()) states.emplace_back(bar.Enabled(b), bar.Down(b));
    return states;
  }

  int Left(ToolBar& bar, Command command) { return bar.ButtonRect(bar.Button(command)).left; }
};

TEST_F(ToolBarLayoutTest, TallWindowHasOneColumnInTableOrder) {
  Start();
  SetWindowHeight(420);
  for (ToolBar* bar : {&form().Bars().LeftToolBar(), &form().Bars().RightToolBar()}) {
    EXPECT_EQ(bar->Width(), ToolBar::kButtonWidth + 2);
    ExpectEveryButtonReachable(*bar);
    int top = -1;
    for (ToolButton& b : bar->Buttons()) {
      RECT r = bar->ButtonRect(b);
      EXPECT_EQ(r.left, 0);
      EXPECT_GT(r.top, top);
      top = r.top;
    }
  }
}

TEST_F(ToolBarLayoutTest, LowWindowsKeepEveryButtonReachableWithTheirStates) {
  Start();
  form().Bars().RightToolBar().SetDown(form().Bars().RightToolBar().Button(Command::OntopBt), true);
  const auto leftStates = States(form().Bars().LeftToolBar());
  const auto rightStates = States(form().Bars().RightToolBar());
  for (int height : {300, 220, 260}) {
    SCOPED_TRACE(height);
    SetWindowHeight(height);
    for (ToolBar* bar : {&form().Bars().LeftToolBar(), &form().Bars().RightToolBar()}) {
      EXPECT_GE(bar->Width(), 2 * ToolBar::kButtonWidth + 2);
      ExpectEveryButtonReachable(*bar);
    }
    EXPECT_EQ(States(form().Bars().LeftToolBar()), leftStates);
    EXPECT_EQ(States(form().Bars().RightToolBar()), rightStates);
    // The first buttons keep their places; the last ones moved over.
    EXPECT_EQ(Left(form().Bars().LeftToolBar(), Command::NewBt), 0);
    EXPECT_GT(Left(form().Bars().LeftToolBar(), Command::AboutBt), 0);
    EXPECT_GT(Left(form().Bars().RightToolBar(), Command::ConfigBt), 0);
    // The editor takes what the wider bars leave.
    RECT memo;
    ::GetWindowRect(form().Memo().Handle(), &memo);
    RECT left, right;
    ::GetWindowRect(form().Bars().LeftToolBar().Handle(), &left);
    ::GetWindowRect(form().Bars().RightToolBar().Handle(), &right);
    EXPECT_EQ(memo.left, left.right);
    EXPECT_EQ(memo.right, right.left);
  }
  SetWindowHeight(420);
  EXPECT_EQ(Left(form().Bars().LeftToolBar(), Command::AboutBt), 0);
  EXPECT_EQ(form().Bars().RightToolBar().Width(), ToolBar::kButtonWidth + 2);
}

// A move to a screen of 150 % and back, as the system tells it: the window
// takes the rectangle it is given, and buttons, pictures, status panels and the
// editor's font are made anew for the scale; the font keeps its size in points.
TEST_F(ToolBarLayoutTest, AScreenOfAnotherScaleLaysEverythingOutAgain) {
  Start();
  const int points = form().View().EditorFont().Size();
  HWND status = ::FindWindowExW(form().Handle(), nullptr, STATUSCLASSNAMEW, nullptr);
  struct Scale {
    int dpi, buttonWidth, buttonHeight, pictureSize;
    int edges[3];
  };
  for (const Scale& scale : {Scale{144, 38, 35, 24, {195, 360, 390}}, Scale{96, 25, 23, 16, {130, 240, 260}}}) {
    SCOPED_TRACE(scale.dpi);
    RECT window;
    ::GetWindowRect(form().Handle(), &window);
    RECT suggested{window.left + 10, window.top + 10, window.left + 10 + 1000 * scale.dpi / 192,
                   window.top + 10 + 800 * scale.dpi / 192};
    ::SendMessageW(form().Handle(), WM_DPICHANGED, MAKEWPARAM(scale.dpi, scale.dpi), reinterpret_cast<LPARAM>(&suggested));
    Pump();
    EXPECT_EQ(form().Dpi(), scale.dpi);
    ::GetWindowRect(form().Handle(), &window);
    EXPECT_TRUE(::EqualRect(&window, &suggested));
    for (ToolBar* bar : {&form().Bars().LeftToolBar(), &form().Bars().RightToolBar()}) {
      const RECT button = bar->ButtonRect(bar->Buttons().front());
      EXPECT_EQ(button.right - button.left, scale.buttonWidth);
      EXPECT_EQ(button.bottom - button.top, scale.buttonHeight);
      int width = 0, height = 0;
      ::ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(::SendMessageW(bar->Handle(), TB_GETIMAGELIST, 0, 0)),
                              &width, &height);
      EXPECT_EQ(width, scale.pictureSize);
      EXPECT_EQ(height, scale.pictureSize);
      ExpectEveryButtonReachable(*bar);
    }
    int edges[4] = {};
    ASSERT_EQ(::SendMessageW(status, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 4);
    EXPECT_EQ(edges[0], scale.edges[0]);
    EXPECT_EQ(edges[1], scale.edges[1]);
    EXPECT_EQ(edges[2], scale.edges[2]);
    EXPECT_EQ(form().View().EditorFont().PixelsPerInch(), scale.dpi);
    EXPECT_EQ(form().View().EditorFont().Size(), points);
  }
}

TEST_F(ToolBarLayoutTest, ButtonInTheSecondColumnRunsItsCommand) {
  Start();
  SetWindowHeight(300);
  ToolBar& bar = form().Bars().LeftToolBar();
  const std::size_t before = dialogs_.modalForms.size();
  RECT r = bar.ButtonRect(bar.Button(Command::AboutBt));
  ASSERT_GT(r.left, 0);
  const LPARAM middle = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ::SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, middle);
  ::SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, middle);
  Pump();
  ASSERT_EQ(dialogs_.modalForms.size(), before + 1);
  EXPECT_EQ(dialogs_.modalForms.back(), L"About...");
}

}  // namespace
}  // namespace kelp::testing
