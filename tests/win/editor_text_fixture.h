// The main window started with a text in its editor, and the selection set
// and read as the user sees it.
#pragma once

#include <string>
#include <utility>

#include "tests/win/main_form_fixture.h"

namespace kelp::testing {

class EditorTextTest : public MainFormTest {
 protected:
  MainForm& StartWith(const std::wstring& text) {
    Start();
    form().Memo().SetText(text);
    form().UpdateTextInfo();
    return form();
  }
  void Select(int start, int length) {
    form().Memo().SetSel(start, length);
    form().UpdateCursorInfo();
  }
  std::pair<int, int> Selected() { return {form().Memo().SelStart(), form().Memo().SelLength()}; }
};

}  // namespace kelp::testing
