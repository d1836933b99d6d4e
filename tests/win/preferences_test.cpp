// The configuration menu's preference prompts, through the menu items as the user clicks them.
#include "tests/win/main_form_fixture.h"

#include "app/settings_file.h"
#include "core/ansi_code_page.h"
#include "platform/text_convert.h"

namespace kelp::testing {
namespace {

class PreferencesTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Start();
    dialogs_.modalForms.clear();  // the first run's About
  }
  void Click(Command command) { form().ConfigPopup().Click(form().Item(command)); }
};

struct NumberCase {
  const char* label;
  std::optional<std::wstring> entered;  // nullopt cancels
  int tabLength;                        // afterwards, starting from 6
  int depth;                            // afterwards, starting from 7
  bool message;
};

class NumberPromptTest : public PreferencesTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberPromptTest, TabLengthAndDepthFollowTheEntry) {
  const NumberCase& c = GetParam();
  for (Command command : {Command::CoSettablength, Command::CoSetmulticlpdepth}) {
    const bool tab = command == Command::CoSettablength;
    // A starting value that is not the default, so that a reset shows.
    dialogs_.inputs = {std::wstring(tab ? L"6" : L"7")};
    Click(command);
    dialogs_.asked.clear();
    dialogs_.inputs = {c.entered};
    Click(command);
    EXPECT_EQ(tab ? form().TabLength() : form().MultiClpDepth(), tab ? c.tabLength : c.depth) << tab;
    ASSERT_EQ(dialogs_.asked.size(), c.message ? 1u : 0u) << tab;
    if (!c.message) continue;
    const AskedQuestion& q = dialogs_.asked.front();
    EXPECT_EQ(q.title, tab ? L"Tab length" : L"Multiclipboard depth");
    EXPECT_EQ(q.instruction, L"Please specify a valid numeric value...");
    const int value = tab ? c.tabLength : c.depth;
    EXPECT_EQ(q.content, tab ? L"Now using " + std::to_wstring(value) + L" spaces by default."
                             : L"Now using " + std::to_wstring(value) + L" by default.");
    EXPECT_EQ(q.icon, kIconInformation);
    EXPECT_EQ(q.buttons, kButtonOk);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, NumberPromptTest,
    ::testing::Values(NumberCase{"valid", L"4", 4, 4, false}, NumberCase{"spaces around", L" 12 ", 12, 12, false},
                      NumberCase{"upper bounds", L"64", 64, 64, false},
                      NumberCase{"letters reset to the default", L"abc", 8, 10, true},
                      NumberCase{"a fraction is no whole number", L"2.5", 8, 10, true},
                      NumberCase{"empty changes nothing", L"", 6, 7, false},
                      NumberCase{"cancelled", std::nullopt, 6, 7, false},
                      NumberCase{"zero is out of range and kept", L"0", 6, 7, true},
                      NumberCase{"negative", L"-3", 6, 7, true},
                      NumberCase{"two billion", L"2147483647", 6, 7, true},
                      NumberCase{"beyond int", L"99999999999", 8, 10, true}),
    LabelName());

TEST_F(PreferencesTest, AnEnteredTabLengthTakesEffectAtOnce) {
  dialogs_.inputs = {std::wstring(L"4")};
  Click(Command::CoSettablength);
  form().Perform(Command::FmtUseSpc);
  ASSERT_TRUE(form().CurrentOptions().useSpaces);
  const HWND editor = form().Memo().Handle();
  const LPARAM down = 1 | (static_cast<LPARAM>(::MapVirtualKeyW(VK_TAB, MAPVK_VK_TO_VSC)) << 16);
  ::PostMessageW(editor, WM_KEYDOWN, VK_TAB, down);
  ::PostMessageW(editor, WM_KEYUP, VK_TAB, down | (LPARAM{1} << 30) | (LPARAM{1} << 31));
  Pump();
  EXPECT_EQ(form().Memo().Text(), L"    ");
}

TEST_F(PreferencesTest, ANewDepthReachesTheHistory) {
  dialogs_.inputs = {std::wstring(L"2")};
  Click(Command::CoSetmulticlpdepth);
  EXPECT_EQ(form().MultiClpDepth(), 2);
  EXPECT_EQ(form().Memo().MultiClpDepth(), 2);
}

TEST_F(PreferencesTest, ChosenColourAndCustomColoursAreKeptCancelKeepsBoth) {
  const COLORREF before = form().Memo().Color();
  EXPECT_EQ(form().CustomColors(), L"ColorA=F0F0F0|ColorB=E4E4DE|ColorC=E3DFE0|");

  // Cancelled, even with custom colours edited in the dialog: nothing changes.
  Click(Command::CoChangetextareacolor);
  ASSERT_EQ(dialogs_.colorRequests.size(), 1u);
  EXPECT_EQ(dialogs_.colorRequests[0].color, before);
  EXPECT_EQ(dialogs_.colorRequests[0].customColors, L"ColorA=F0F0F0\r\nColorB=E4E4DE\r\nColorC=E3DFE0\r\n");
  EXPECT_EQ(form().Memo().Color(), before);
  EXPECT_EQ(form().CustomColors(), L"ColorA=F0F0F0|ColorB=E4E4DE|ColorC=E3DFE0|");

  std::wstring sixteen;
  for (wchar_t slot = L'A'; slot <= L'P'; ++slot) sixteen += std::wstring(L"Color") + slot + L"=a0b0c0\r\n";
  dialogs_.colorChoices = {ScriptedDialogs::ColorChoice{RGB(1, 2, 3), sixteen}};
  Click(Command::CoChangetextareacolor);
  EXPECT_EQ(form().Memo().Color(), RGB(1, 2, 3));
  std::wstring kept;
  for (wchar_t slot = L'A'; slot <= L'P'; ++slot) kept += std::wstring(L"Color") + slot + L"=a0b0c0|";
  EXPECT_EQ(form().CustomColors(), kept);

  // The next dialog starts from what the last one gave back, and the file keeps it.
  Click(Command::CoChangetextareacolor);
  ASSERT_EQ(dialogs_.colorRequests.size(), 3u);
  EXPECT_EQ(dialogs_.colorRequests[2].color, RGB(1, 2, 3));
  EXPECT_EQ(dialogs_.colorRequests[2].customColors, sixteen);
  form().FormClose();
  const IniFile stored = ReadSettingsFile(SettingsFilePath(), Windows1252CodePage());
  EXPECT_EQ(stored.Value(u"Miscellaneous", u"MemoCustColors"), ToU16(kept));
  EXPECT_EQ(stored.Value(u"Miscellaneous", u"MemoColor"), u"197121");  // 0x030201
}

}  // namespace
}  // namespace kelp::testing
