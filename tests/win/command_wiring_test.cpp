// The commands' states drawn on the window: tool buttons, their pictures and
// hints, and menu items as their menus open; clicks on controls reach the commands.
#include "app/main_window/control_ids.h"
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

// Checks that a command's state reaches the controls that show it, and that controls lead back to
// the command. The tests change the document, the selection or a switch, then read tool buttons
// directly and menu items after running the menu's opening handler. Button looks a command up on
// both bars, and Opened refreshes a menu before reading an item. After setting text or selection
// by hand, a test must call the matching update method, or the controls keep their former state.
class CommandWiringTest : public MainFormTest {
 protected:
  ToolButton& Button(Command command) {
    // Both bars are searched because a command sits on one or the other. The result refers to the
    // bar's own button, so it shows later changes but must not be kept once the form is replaced.
    for (ToolBar* bar : {&form().Bars().LeftToolBar(), &form().Bars().RightToolBar()})
      for (ToolButton& button : bar->Buttons())
        if (button.command == command) return button;
    throw std::logic_error("no tool button");
  }
  bool Enabled(Command command) { return form().Bars().LeftToolBar().Enabled(Button(command)); }
  // The item as its menu draws it when it opens.
  const MenuItem& Opened(PopupMenu& menu, Command command) {
    // Item states are refreshed on opening, so this has to run before the item is read. The
    // command must belong to the menu, as the result of Find is dereferenced unchecked.
    menu.onPopup();
    return *menu.Find(command);
  }
  void Select(int start, int length) {
    ::SendMessageW(form().Memo().Handle(), EM_SETSEL, start, start + length);
    // EM_SETSEL takes an end position, not a length: Select(1, 2) sends 1 and 3. The update call
    // then brings buttons up to date with the new selection.
    form().UpdateCursorInfo();
  }
  bool TopMost() { return (::GetWindowLongPtrW(form().Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
};

TEST_F(CommandWiringTest, SwitchesShowTheirStateOnTheirButtons) {
  Start();
  ToolButton& onTop = Button(Command::OntopBt);
  EXPECT_FALSE(form().Bars().RightToolBar().Down(onTop));
  // Picture 6 is the switched-off state and 7 the switched-on one; `onTop` is a reference, so the
  // later checks see the new values.
  EXPECT_EQ(onTop.picture, 6);
  form().View().OntopBtClick();
  EXPECT_TRUE(form().View().FormOnTop());
  EXPECT_TRUE(form().Bars().RightToolBar().Down(onTop));
  EXPECT_EQ(onTop.picture, 7);
  EXPECT_EQ(onTop.hint, L"Stay on-top\r\n(Activated)");
  EXPECT_TRUE(TopMost()) << "the button shows what the window does";
  form().View().OntopBtClick();
  EXPECT_FALSE(form().Bars().RightToolBar().Down(onTop));
  EXPECT_EQ(onTop.picture, 6);
  EXPECT_EQ(onTop.hint, L"Stay on-top\r\n(Deactivated)");
  EXPECT_FALSE(TopMost());

  ToolButton& wrap = Button(Command::WrapBt);
  form().View().WrapBtClick();
  EXPECT_TRUE(form().Memo().WordWrap());
  EXPECT_TRUE(form().Bars().RightToolBar().Down(wrap));
  EXPECT_EQ(wrap.hint, L"Word wrap\r\n(Activated)");
  form().View().WrapBtClick();
  EXPECT_FALSE(form().Bars().RightToolBar().Down(wrap));
  EXPECT_EQ(wrap.hint, L"Word wrap\r\n(Deactivated)");
}

TEST_F(CommandWiringTest, TextAndSelectionEnableTheButtonsAndShowTheEditorMenuItems) {
  Start();
  PopupMenu& editorMenu = form().Menus().MemoPopup();
  EXPECT_FALSE(Enabled(Command::NewBt));
  EXPECT_FALSE(Opened(editorMenu, Command::MPopSelectAllBt).visible);
  form().Memo().SetText(L"hello");
  form().UpdateTextInfo();
  EXPECT_TRUE(Enabled(Command::NewBt));
  EXPECT_TRUE(Enabled(Command::SearchBt));
  // There is text but no selection yet, so commands that act on a selection stay off while Search
  // is already on.
  EXPECT_FALSE(Enabled(Command::CutBt));
  EXPECT_TRUE(Opened(editorMenu, Command::MPopSelectAllBt).visible);
  EXPECT_FALSE(Opened(editorMenu, Command::CutBt).visible);
  Select(1, 2);
  for (Command command : {Command::CutBt, Command::CopyBt, Command::DeleteBt}) {
    EXPECT_TRUE(Enabled(command));
    EXPECT_TRUE(Opened(editorMenu, command).visible);
  }
  // A selection of length 0 is a bare caret and must switch the same commands off again.
  Select(1, 0);
  EXPECT_FALSE(Enabled(Command::CopyBt));
  EXPECT_FALSE(Opened(editorMenu, Command::CopyBt).visible);
}

TEST_F(CommandWiringTest, ToolsMenuOffersTheFileToolsForANamedDocumentOnly) {
  Start();
  EXPECT_FALSE(Opened(form().Menus().UtilsPopup(), Command::UtlDeletefile).enabled);
  EXPECT_TRUE(Opened(form().Menus().UtilsPopup(), Command::UtlTrimLeft).enabled);
  // Starts the window anew with a file, so the menu is fetched from form() again instead of being
  // kept from the first window.
  Start({WriteFile(L"named.txt", "x")});
  for (Command command : {Command::UtlDeletefile, Command::UtlWipefile, Command::UtlRenamefile})
    EXPECT_TRUE(Opened(form().Menus().UtilsPopup(), command).enabled);
}

// The same command, however it is reached: the tool button's control command,
// its menu item, or Perform.
TEST_F(CommandWiringTest, ButtonAndMenuItemOfOneCommandRunOneHandler) {
  Start();
  const int onTopId = kRightFirstCommand + 6;
  // Confirms that the number sent below belongs to the on-top button, as its id follows from its
  // place on the bar.
  ASSERT_EQ(Button(Command::OntopBt).id, onTopId);
  ::SendMessageW(form().Handle(), WM_COMMAND, MAKEWPARAM(onTopId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(form().Bars().RightToolBar().Handle()));
  EXPECT_TRUE(form().View().FormOnTop());
  // The command is a switch: the click turned it on, so Perform turning it off shows that both act
  // on the same state.
  form().Perform(Command::OntopBt);
  EXPECT_FALSE(form().View().FormOnTop());

  form().Memo().SetText(L"abc");
  form().UpdateTextInfo();
  // Delete works on the selection, so the whole text is selected first.
  Select(0, 3);
  form().Menus().MemoPopup().Click(form().Menus().Item(Command::DeleteBt));
  EXPECT_EQ(form().Memo().Text(), L"");
  // Deleting removed the selection as well, and the button has to follow without an update call
  // from the test.
  EXPECT_FALSE(Enabled(Command::DeleteBt));
}

}  // namespace
}  // namespace kelp::testing
