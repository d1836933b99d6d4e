// The configuration menu's preference prompts, through the menu items as the user clicks them.
#include "tests/win/main_form_fixture.h"

#include "app/settings_file.h"
#include "core/encoding/ansi_code_page.h"
#include "platform/text/text_convert.h"

namespace kelp::testing {
namespace {

class PreferencesTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Start();
    dialogs_.modalForms.clear();  // the first run's About
  }
  // Goes through the menu item instead of calling the preference code, so the link from item to
  // prompt is tested as well.
  void Click(Command command) { form().Menus().ConfigPopup().Click(form().Menus().Item(command)); }
};

// Which message a confirmed entry brings: none, the reset to the default, or
// the range with the value kept.
enum class Message { None, NotANumber, OutOfRange };

// One row feeds the same entry to both prompts. The results are listed separately because the
// defaults (8 and 10) and the upper bounds (64 and 100) differ.
struct NumberCase {
  const char* label;
  std::optional<std::wstring> entered;  // nullopt cancels
  int tabLength;                        // afterwards, starting from 6
  int depth;                            // afterwards, starting from 7
  Message tabMessage;
  Message depthMessage;
};

struct ExpectedMessage {
  std::wstring instruction, content;
};

// The value is the one in force after the entry, which is also the number the message quotes. At
// the tab prompt "abc" resets to 8 and gives "Now using 8 spaces by default.", while "65" leaves 6
// and gives "Still using 6 spaces."
ExpectedMessage Expected(Message message, bool tab, int value) {
  const std::wstring number = std::to_wstring(value);
  if (message == Message::NotANumber)
    return {L"Please specify a valid numeric value...",
            tab ? L"Now using " + number + L" spaces by default." : L"Now using " + number + L" by default."};
  return {tab ? L"Please specify a value from 1 to 64..." : L"Please specify a value from 1 to 100...",
          tab ? L"Still using " + number + L" spaces." : L"Still using " + number + L"."};
}

class NumberPromptTest : public PreferencesTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberPromptTest, TabLengthAndDepthFollowTheEntry) {
  const NumberCase& c = GetParam();
  for (Command command : {Command::CoSettablength, Command::CoSetmulticlpdepth}) {
    const bool tab = command == Command::CoSettablength;
    // A starting value that is not the default, so that a reset shows.
    dialogs_.inputs = {std::wstring(tab ? L"6" : L"7")};
    Click(command);
    // The first click only set the starting value. Clearing here makes the count below belong to
    // the second entry alone.
    dialogs_.asked.clear();
    dialogs_.inputs = {c.entered};
    Click(command);
    const int value = tab ? c.tabLength : c.depth;
    const Message message = tab ? c.tabMessage : c.depthMessage;
    EXPECT_EQ(tab ? form().Prefs().TabLength_ : form().Prefs().MultiClpDepth_, value) << tab;
    // An ASSERT, because front() below must not be reached with an empty list.
    ASSERT_EQ(dialogs_.asked.size(), message != Message::None ? 1u : 0u) << tab;
    if (message == Message::None) continue;
    const AskedQuestion& q = dialogs_.asked.front();
    const ExpectedMessage expected = Expected(message, tab, value);
    EXPECT_EQ(q.title, tab ? L"Tab length" : L"Multiclipboard depth");
    EXPECT_EQ(q.instruction, expected.instruction);
    EXPECT_EQ(q.content, expected.content);
    EXPECT_EQ(q.icon, kIconInformation);
    EXPECT_EQ(q.buttons, kButtonOk);
  }
}

constexpr Message kNone = Message::None, kNotANumber = Message::NotANumber, kOutOfRange = Message::OutOfRange;

// The rows sit on both sides of each limit. 65 is refused as a tab length, so 6 stays, but is
// accepted as a depth. 2147483647 still fits an int and counts as out of range, which keeps the
// old value; 99999999999 does not fit, counts as no number and brings the default back.
INSTANTIATE_TEST_SUITE_P(Entries, NumberPromptTest,
                         ::testing::Values(NumberCase{"valid", L"4", 4, 4, kNone, kNone},
                                           NumberCase{"spaces around", L" 12 ", 12, 12, kNone, kNone},
                                           NumberCase{"upper bounds", L"64", 64, 64, kNone, kNone},
                                           NumberCase{"letters reset to the default", L"abc", 8, 10, kNotANumber,
                                                      kNotANumber},
                                           NumberCase{"a fraction is no whole number", L"2.5", 8, 10, kNotANumber,
                                                      kNotANumber},
                                           NumberCase{"empty changes nothing", L"", 6, 7, kNone, kNone},
                                           NumberCase{"cancelled", std::nullopt, 6, 7, kNone, kNone},
                                           NumberCase{"zero is out of range and kept", L"0", 6, 7, kOutOfRange,
                                                      kOutOfRange},
                                           NumberCase{"negative", L"-1", 6, 7, kOutOfRange, kOutOfRange},
                                           NumberCase{"one past the TAB's bound", L"65", 6, 65, kOutOfRange, kNone},
                                           NumberCase{"past both bounds", L"101", 6, 7, kOutOfRange, kOutOfRange},
                                           NumberCase{"two billion", L"2147483647", 6, 7, kOutOfRange, kOutOfRange},
                                           NumberCase{"beyond int", L"99999999999", 8, 10, kNotANumber,
                                                      kNotANumber}),
                         LabelName());

TEST_F(PreferencesTest, AnEnteredTabLengthTakesEffectAtOnce) {
  dialogs_.inputs = {std::wstring(L"4")};
  Click(Command::CoSettablength);
  form().Perform(Command::FmtUseSpc);
  // Without this option on, the key would insert a tab character and the test would say nothing
  // about the length.
  ASSERT_TRUE(form().CurrentOptions().useSpaces);
  const HWND editor = form().Memo().Handle();
  // The lParam of a real key press: repeat count 1 in the low word and the scan code from bit 16.
  // The release adds bit 30 (the key was down before) and bit 31 (it is going up).
  const LPARAM down = 1 | (static_cast<LPARAM>(::MapVirtualKeyW(VK_TAB, MAPVK_VK_TO_VSC)) << 16);
  ::PostMessageW(editor, WM_KEYDOWN, VK_TAB, down);
  ::PostMessageW(editor, WM_KEYUP, VK_TAB, down | (LPARAM{1} << 30) | (LPARAM{1} << 31));
  // The keys were only posted, so the editor sees them once the queue is pumped.
  Pump();
  EXPECT_EQ(form().Memo().Text(), L"    ");
}

// The depth is held in two places, the preferences and the clipboard history, and a new entry has
// to reach both.
TEST_F(PreferencesTest, ANewDepthReachesTheHistory) {
  dialogs_.inputs = {std::wstring(L"2")};
  Click(Command::CoSetmulticlpdepth);
  EXPECT_EQ(form().Prefs().MultiClpDepth_, 2);
  EXPECT_EQ(form().Clipboard().MultiClpDepth(), 2);
}

// The custom colours exist in two forms: the preference separates the entries with "|", the dialog
// gets and returns them on lines ended by CR LF. The test follows them through both conversions.
TEST_F(PreferencesTest, ChosenColourAndCustomColoursAreKeptCancelKeepsBoth) {
  const COLORREF before = form().Memo().Color();
  EXPECT_EQ(form().Prefs().CustomColors_, L"ColorA=F0F0F0|ColorB=E4E4DE|ColorC=E3DFE0|");

  // Cancelled, even with custom colours edited in the dialog: nothing changes.
  Click(Command::CoChangetextareacolor);
  // ASSERT guards the indexing below. The request shows what the dialog was opened with, even
  // though it was cancelled.
  ASSERT_EQ(dialogs_.colorRequests.size(), 1u);
  EXPECT_EQ(dialogs_.colorRequests[0].color, before);
  EXPECT_EQ(dialogs_.colorRequests[0].customColors, L"ColorA=F0F0F0\r\nColorB=E4E4DE\r\nColorC=E3DFE0\r\n");
  EXPECT_EQ(form().Memo().Color(), before);
  EXPECT_EQ(form().Prefs().CustomColors_, L"ColorA=F0F0F0|ColorB=E4E4DE|ColorC=E3DFE0|");

  // All sixteen slots, ColorA to ColorP, in lower-case hex: the text must come back exactly as the
  // dialog gave it, with only the separators changed.
  std::wstring sixteen;
  for (wchar_t slot = L'A'; slot <= L'P'; ++slot) sixteen += std::wstring(L"Color") + slot + L"=a0b0c0\r\n";
  dialogs_.colorChoices = {ScriptedDialogs::ColorChoice{RGB(1, 2, 3), sixteen}};
  Click(Command::CoChangetextareacolor);
  EXPECT_EQ(form().Memo().Color(), RGB(1, 2, 3));
  std::wstring kept;
  for (wchar_t slot = L'A'; slot <= L'P'; ++slot) kept += std::wstring(L"Color") + slot + L"=a0b0c0|";
  EXPECT_EQ(form().Prefs().CustomColors_, kept);

  // The next dialog starts from what the last one gave back, and the file keeps it.
  Click(Command::CoChangetextareacolor);
  // Three clicks so far: the cancelled one, the one that chose, and this one, whose request has
  // index 2.
  ASSERT_EQ(dialogs_.colorRequests.size(), 3u);
  EXPECT_EQ(dialogs_.colorRequests[2].color, RGB(1, 2, 3));
  EXPECT_EQ(dialogs_.colorRequests[2].customColors, sixteen);
  // Closing the form comes before the read, since the test looks at what closing leaves in the
  // settings file.
  form().FormClose();
  const IniFile stored = ReadSettingsFile(SettingsFilePath(), Windows1252CodePage());
  EXPECT_EQ(stored.Value(u"Miscellaneous", u"MemoCustColors"), ToU16(kept));
  // A COLORREF has red in its lowest byte, so RGB(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 = 197121,
  // stored as a decimal number.
  EXPECT_EQ(stored.Value(u"Miscellaneous", u"MemoColor"), u"197121");  // 0x030201
}

}  // namespace
}  // namespace kelp::testing
