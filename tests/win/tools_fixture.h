// The main window with a text in its editor, the Tools menu's items clicked
// as the user clicks them, and what a tool leaves behind.
#pragma once

#include "tests/win/main_form_fixture.h"

namespace kelp::testing {

class ToolsTest : public MainFormTest {
 protected:
  // The text as if typed: its insertion can be undone, and the document is
  // then marked unmodified, so a tool's own marks show.
  void Put(const std::wstring& text, int selStart = 0, int selLength = 0) {
    if (!form_) Start();
    TMemoEx& memo = form().Memo();
    memo.SetText(L"");
    memo.ReplaceSel(text, true);
    memo.SetModified(false);
    memo.SetSel(selStart, selLength);
    form().UpdateTextInfo();
    form().UpdateCursorInfo();
  }

  // The menu opens and the item is clicked.
  void Click(Command command) {
    PopupMenu& menu = form().Menus().UtilsPopup();
    menu.onPopup();
    MenuItem* item = menu.Find(command);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->enabled);
    menu.Click(*item);
  }

  std::wstring Text() { return form().Memo().Text(); }
  bool Modified() { return form().Memo().Modified(); }
  bool CanUndo() { return ::SendMessageW(form().Memo().Handle(), EM_CANUNDO, 0, 0) != 0; }
  std::pair<int, int> Sel() { return {form().Memo().SelStart(), form().Memo().SelLength()}; }
  // The state picture's mark as the status bar draws it.
  bool SaveEnabled() { return form().Shown(Command::SaveBt).enabled; }
};

}  // namespace kelp::testing
