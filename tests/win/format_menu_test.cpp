// The Format menu in the window: its items change the shown format, the
// modified state and the file written, and the editor options beside them.
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

using namespace std::string_literals;

class FormatMenuTest : public MainFormTest {
 protected:
  // Starts with this file open, unmodified.
  void StartWith(const std::string& bytes) { Start({WriteFile(L"doc.txt", bytes)}); }

  // A click on the command's item of the Format menu, as the user makes it.
  void Choose(Command command) { form().Menus().FormatPopup().Click(form().Menus().Item(command)); }
  void ChooseCharset(std::size_t index) {
    form().Menus().CharacterSetPopup().Click(*form().Menus().CharacterSetPopup().Items()[index]);
  }

  // The check mark as the menu draws it when it opens.
  bool Checked(Command command) {
    form().Menus().FormatPopup().onPopup();
    return form().Menus().Item(command).checked;
  }
  bool CharsetChecked(std::size_t index) {
    form().Menus().CharacterSetPopup().onPopup();
    return form().Menus().CharacterSetPopup().Items()[index]->checked;
  }
  bool SaveEnabled() { return form().Bars().LeftToolBar().Enabled(form().Bars().LeftToolBar().Button(Command::SaveBt)); }
  // The format part of the file panel, "ASCII Win" in "File: "doc.txt" (4 bytes) (ASCII Win)".
  std::wstring ShownFormat() {
    std::wstring panel = form().PanelText(3);
    std::size_t open = panel.rfind(L'(');
    return open == std::wstring::npos ? panel : panel.substr(open + 1, panel.size() - open - 2);
  }
};

// The rules of each click are tested with the core's table; these show the
// menu's wiring: its items, the status bar, the modified state, Save and the file written.
TEST_F(FormatMenuTest, ChoicesReachTheStatusBarTheSaveButtonAndTheFile) {
  StartWith("a\r\nb");
  Choose(Command::FmtWindows);  // already chosen
  EXPECT_EQ(ShownFormat(), L"ASCII Win");
  EXPECT_FALSE(form().Memo().Modified());
  EXPECT_FALSE(SaveEnabled());

  Choose(Command::FmtUnix);
  Choose(Command::EncUtf16Le);
  EXPECT_EQ(ShownFormat(), L"UTF-16LE+BOM Uni");
  EXPECT_TRUE(form().Memo().Modified());
  EXPECT_TRUE(SaveEnabled());
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_TRUE(Checked(Command::FmtUnix));
  EXPECT_FALSE(Checked(Command::FmtWindows));
  EXPECT_TRUE(Checked(Command::EncUtf16Le));
  EXPECT_FALSE(Checked(Command::EncAscii));
  EXPECT_TRUE(Checked(Command::EncUseBom));

  ASSERT_TRUE(form().Doc().SaveCommand());
  EXPECT_EQ(ReadFile(PathIn(L"doc.txt")), "\xFF\xFE" "a\0\n\0b\0\n\0"s);
  EXPECT_FALSE(SaveEnabled());
}

TEST_F(FormatMenuTest, IncludeBomIsAvailableOnlyForUnicode) {
  StartWith("ab");
  auto bomEnabledOnOpen = [this] {
    form().Menus().FormatPopup().onPopup();
    return form().Menus().Item(Command::EncUseBom).enabled;
  };
  EXPECT_FALSE(bomEnabledOnOpen());
  Choose(Command::EncUtf16Le);
  EXPECT_TRUE(Checked(Command::EncUseBom));
  EXPECT_TRUE(bomEnabledOnOpen());
  Choose(Command::EncAscii);
  EXPECT_FALSE(Checked(Command::EncUseBom));
  EXPECT_FALSE(bomEnabledOnOpen());
}

TEST_F(FormatMenuTest, TabPolicyKeepsOneChoiceAndLeavesTheTextAlone) {
  StartWith("ab");
  Choose(Command::FmtUseSpc);
  EXPECT_TRUE(Checked(Command::FmtUseSpc));
  EXPECT_FALSE(Checked(Command::FmtUseTab));
  Choose(Command::FmtUseSpc);
  EXPECT_TRUE(Checked(Command::FmtUseSpc));
  Choose(Command::FmtUseTab);
  Choose(Command::FmtUseTab);
  EXPECT_TRUE(Checked(Command::FmtUseTab));
  EXPECT_FALSE(Checked(Command::FmtUseSpc));
  EXPECT_FALSE(form().Memo().Modified());
}

BYTE EditorCharset(MainForm& form) {
  auto font = reinterpret_cast<HFONT>(::SendMessageW(form.Memo().Handle(), WM_GETFONT, 0, 0));
  LOGFONTW attributes{};
  ::GetObjectW(font, sizeof attributes, &attributes);
  return attributes.lfCharSet;
}

TEST_F(FormatMenuTest, CharacterSetChangesTheEditorFontOnly) {
  StartWith("ab");
  EXPECT_TRUE(CharsetChecked(1));
  ChooseCharset(9);
  EXPECT_EQ(form().Menus().CharacterSetPopup().Items()[9]->caption, L"Greek characters");
  EXPECT_EQ(EditorCharset(form()), 161);
  EXPECT_TRUE(CharsetChecked(9));
  EXPECT_FALSE(CharsetChecked(1));
  ChooseCharset(9);
  EXPECT_TRUE(CharsetChecked(9));
  EXPECT_EQ(EditorCharset(form()), 161);
  EXPECT_FALSE(form().Memo().Modified());
}

// Typed characters, one WM_CHAR per UTF-16 unit as the keyboard sends them.
void Type(MainForm& form, const std::wstring& units) {
  for (wchar_t unit : units) ::SendMessageW(form.Memo().Handle(), WM_CHAR, unit, 1);
}

TEST_F(FormatMenuTest, ForceOemReplacesTypedCharactersTheOemCodePageCannotHold) {
  Start();
  Choose(Command::FmtOem);
  EXPECT_TRUE(Checked(Command::FmtOem));
  EXPECT_TRUE(form().Memo().Modified());
  // CJK and a character beyond the BMP (one substitute for its two units); Enter still breaks the line.
  Type(form(), L"a\u4E2D\r\U0001F600b");
  EXPECT_EQ(form().Memo().Text(), L"a?\r\n?b");
  // With OEM 437 and ANSI 1252: held by both; by ANSI only (the euro sign);
  // by OEM only (a box line, which ANSI takes as its best fit).
  form().Memo().SetText(L"");
  Type(form(), L"\u00E9\u20AC\u2500");
  EXPECT_EQ(form().Memo().Text(), L"\u00E9?-");
  form().Memo().SetText(L"\u4E2D");  // text already there is left alone
  EXPECT_EQ(form().Memo().Text(), L"\u4E2D");
}

TEST_F(FormatMenuTest, ForceOemOffTypesCharactersAsTheyAre) {
  Start();
  Choose(Command::FmtOem);
  Choose(Command::FmtOem);
  EXPECT_FALSE(Checked(Command::FmtOem));
  Type(form(), L"a\u4E2D\U0001F600");
  EXPECT_EQ(form().Memo().Text(), L"a\u4E2D\U0001F600");
}

}  // namespace
}  // namespace kelp::testing
