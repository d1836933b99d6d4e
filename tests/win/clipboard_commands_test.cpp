// The clipboard commands of the main window: the clipboard menu, automatic
// copy and its Ctrl suspension, the double-click paste and the Paste state.
#include "tests/win/clipboard_fixture.h"

namespace kelp::testing {
namespace {

// The second line of the hint carries the state, so comparing the whole text also checks what the
// button tells the user.
constexpr wchar_t kAutocopyOn[] = L"Automatic copy selection to clipboard\r\n(Activated)";
constexpr wchar_t kAutocopyOff[] = L"Automatic copy selection to clipboard\r\n(Deactivated)";

// A copy of what a menu item shows. The menu is built again at each opening, so tests compare
// copies and do not hold on to the items.
struct ShownItem {
  std::wstring caption;
  int tag;
  bool enabled;

  friend bool operator==(const ShownItem&, const ShownItem&) = default;
  // GoogleTest finds this by argument lookup and prints readable items when a comparison fails.
  // Wide characters are cut to char, which is enough for ASCII captions.
  friend void PrintTo(const ShownItem& item, std::ostream* out) {
    *out << std::string(item.caption.begin(), item.caption.end()) << " tag " << item.tag
         << (item.enabled ? "" : " disabled");
  }
};

class ClipboardMenuTest : public ClipboardTest {
 protected:
  // The menu as the user sees it after it opened: title, then every built item.
  std::pair<std::wstring, std::vector<ShownItem>> OpenMenu() {
    // Calls the handler that opening would call, so the items are built without a menu on the
    // screen.
    form().Menus().ClipboardPopup().onPopup();
    auto& items = form().Menus().ClipboardPopup().Items();
    std::vector<ShownItem> shown;
    // The built items start at index 2, after the title at 0 and the item that follows it.
    for (std::size_t i = 2; i < items.size(); ++i) shown.push_back({items[i]->caption, items[i]->tag, items[i]->enabled});
    return {items[0]->caption, shown};
  }
  // Counts from the top of the menu, unlike the list from OpenMenu: entry 3 of that list is item 5
  // here.
  MenuItem& MenuEntry(std::size_t index) { return *form().Menus().ClipboardPopup().Items()[index]; }
};

TEST_F(ClipboardMenuTest, ListsClipboardThenNumberedHistory) {
  StartClean();
  CopyElsewhere(L"A");
  CopyElsewhere(L"B");
  auto [title, items] = OpenMenu();
  EXPECT_EQ(title, L"       Multiclipboard content                 ");
  // The clipboard's text comes first, then a separator, then the history with the newest first.
  // History entries carry their index as the tag, from 0, while the captions count from 1; the
  // other items have -1.
  EXPECT_EQ(items, (std::vector<ShownItem>{{L"B", -1, true}, {L"-", -1, false}, {L"1> B", 0, true}, {L"2> A", 1, true}}));
  // Built again at each opening, not appended.
  EXPECT_EQ(OpenMenu().second.size(), 4u);
}

TEST_F(ClipboardMenuTest, LongEntriesAreCutAtThirtyCharacters) {
  StartClean();
  // The limit covers the number as well: "1> " takes 3 characters and leaves 27 of the 32. The 27
  // y's with "2> " make exactly 30 and stay whole.
  const std::wstring longEntry(32, L'x'), fitting(27, L'y');
  CopyElsewhere(fitting);
  CopyElsewhere(longEntry);
  auto [title, items] = OpenMenu();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].caption, std::wstring(30, L'x') + L"...");
  EXPECT_EQ(items[2].caption, L"1> " + std::wstring(27, L'x') + L"...");
  EXPECT_EQ(items[3].caption, L"2> " + fitting);
}

TEST_F(ClipboardMenuTest, NothingTextualShowsEmptyUnderThePlainTitle) {
  StartClean();
  // With the history off, the title changes and the numbered part is missing, so a picture leaves
  // a single disabled entry.
  SetHistory(false);
  CopyPictureElsewhere();
  auto [title, items] = OpenMenu();
  EXPECT_EQ(title, L"       Clipboard content                      ");
  EXPECT_EQ(items, (std::vector<ShownItem>{{L"Empty", -1, false}}));
}

TEST_F(ClipboardMenuTest, ChosenHistoryEntryIsInsertedAndStaysWhileTheClipboardEntryAdvances) {
  StartClean();
  CopyElsewhere(L"A");
  CopyElsewhere(L"B");
  OpenMenu();
  form().Menus().ClipboardPopup().Click(MenuEntry(5));  // "2> A"
  EXPECT_EQ(form().Memo().Text(), L"A");
  // Choosing from the history leaves both the history and the clipboard as they were, unlike the
  // clipboard's own entry below.
  EXPECT_EQ(History(), (std::vector<std::wstring>{L"B", L"A"}));
  EXPECT_EQ(ClipboardText(), L"B");

  form().Memo().Clear();
  OpenMenu();
  form().Menus().ClipboardPopup().Click(MenuEntry(2));  // the clipboard's "B"
  Pump();
  EXPECT_EQ(form().Memo().Text(), L"B");
  // Pasting the clipboard's entry uses it up: "B" leaves the history and the next one, "A",
  // becomes the clipboard's text.
  EXPECT_EQ(History(), std::vector<std::wstring>{L"A"});
  EXPECT_EQ(ClipboardText(), L"A");
}

TEST_F(ClipboardTest, PasteStateFollowsTheClipboardAndTheEmptyEditorInvitesADoubleClick) {
  StartClean();
  EXPECT_FALSE(PasteEnabled());
  EXPECT_FALSE(PasteShownInEditorMenu());
  CopyElsewhere(L"A");
  EXPECT_TRUE(PasteEnabled());
  EXPECT_TRUE(PasteShownInEditorMenu());
  EXPECT_EQ(form().Memo().Hint(), L"Double click to paste from clipboard");
}

TEST_F(ClipboardTest, DoubleClickPastesOnlyIntoAnEmptyEditor) {
  StartClean();
  SetHistory(false);
  CopyElsewhere(L"pasted");
  // The same double click is tried on a filled and on an empty editor, with the clipboard
  // unchanged in between, so only the editor's content decides.
  form().Memo().SetText(L"text");
  form().Edit().MemoDblClick();
  EXPECT_EQ(form().Memo().Text(), L"text");
  form().Memo().Clear();
  form().Edit().MemoDblClick();
  EXPECT_EQ(form().Memo().Text(), L"pasted");
}

TEST_F(ClipboardTest, CutCopiesAndRemovesDeleteOnlyRemoves) {
  StartClean();
  Select(L"one two", 0, 3);
  form().Edit().CutBtClick();
  EXPECT_EQ(form().Memo().Text(), L" two");
  EXPECT_EQ(ClipboardText(), L"one");
  // The second number is a length, not an end: 3 characters from position 1 of " two" are "two",
  // which leaves the single space.
  form().Memo().SetSel(1, 3);
  form().UpdateCursorInfo();
  form().Edit().DeleteBtClick();
  EXPECT_EQ(form().Memo().Text(), L" ");
  EXPECT_EQ(ClipboardText(), L"one");
  // Without a selection the commands are disabled and do nothing.
  form().Edit().CutBtClick();
  form().Edit().CopyBtClick();
  EXPECT_EQ(ClipboardText(), L"one");
}

TEST_F(ClipboardTest, SwitchingAutomaticCopyOnCopiesTheSelectionAtOnce) {
  StartClean();
  Select(L"hello world", 6, 5);
  form().Edit().AutocopyBtClick();
  ToolButton& button = form().Bars().RightToolBar().Button(Command::AutocopyBt);
  EXPECT_EQ(ClipboardText(), L"world");
  // Checks the option, the button and its hint together, since one click has to change all three.
  EXPECT_TRUE(form().CurrentOptions().autoCopy);
  EXPECT_TRUE(form().Bars().RightToolBar().Down(button));
  EXPECT_EQ(button.hint, kAutocopyOn);
  form().Edit().AutocopyBtClick();
  EXPECT_FALSE(form().CurrentOptions().autoCopy);
  EXPECT_FALSE(form().Bars().RightToolBar().Down(button));
  EXPECT_EQ(button.hint, kAutocopyOff);
}

struct MouseReleaseCase {
  const char* label;
  // The modifier keys held at the release, as a combination of bits.
  unsigned shift;
  bool copied;
};

const MouseReleaseCase kMouseReleaseCases[] = {
    {"no keys", 0, true},
    {"ctrl alone", kCtrl, false},
    {"ctrl and shift", kCtrl | kShift, true},
    {"shift", kShift, true},
};

class MouseReleaseTest : public ClipboardTest, public ::testing::WithParamInterface<MouseReleaseCase> {};

TEST_P(MouseReleaseTest, SelectionIsCopiedUnlessCtrlAloneWasHeld) {
  StartClean();
  SetAutocopy(true);
  Select(L"hello world", 0, 5);
  form().Edit().MemoMouseUp(GetParam().shift);
  // The clipboard starts without text, so a selection that is not copied reads as nullopt. Only
  // Ctrl by itself prevents the copy; Ctrl with Shift does not.
  EXPECT_EQ(ClipboardText(), GetParam().copied ? std::optional<std::wstring>(L"hello") : std::nullopt);
}

// Test names may not hold spaces, so each label goes through CaseName first.
INSTANTIATE_TEST_SUITE_P(Shift, MouseReleaseTest, ::testing::ValuesIn(kMouseReleaseCases),
                         [](const auto& info) { return CaseName(info.param.label); });

TEST_F(ClipboardTest, CtrlSuspendsAutomaticCopyUntilTheKeyIsReleased) {
  StartClean();
  SetAutocopy(true);
  ToolButton& button = form().Bars().RightToolBar().Button(Command::AutocopyBt);
  WORD key = VK_CONTROL;
  form().Edit().MemoKeyDown(key, kCtrl);
  EXPECT_FALSE(form().Bars().RightToolBar().Down(button));
  EXPECT_EQ(button.hint, kAutocopyOff);
  // Holding Ctrl changes what the button shows but not the option, so the user's setting outlasts
  // the suspension.
  EXPECT_TRUE(form().CurrentOptions().autoCopy);
  Select(L"hello world", 0, 5);
  // Released with no modifier reported, so it is the suspension from the key press that stops the
  // copy, not the Ctrl rule for the mouse.
  form().Edit().MemoMouseUp(0);
  EXPECT_EQ(ClipboardText(), std::nullopt) << "suspended";
  form().Edit().MemoKeyUp(key, 0);
  EXPECT_TRUE(form().Bars().RightToolBar().Down(button));
  EXPECT_EQ(button.hint, kAutocopyOn);
}

TEST_F(ClipboardTest, ShiftSelectionIsCopiedAtKeyReleaseOnlyWhileAutomaticCopyIsOn) {
  StartClean();
  Select(L"hello world", 0, 4);
  WORD key = VK_RIGHT;
  form().Edit().MemoKeyUp(key, kShift);
  EXPECT_EQ(ClipboardText(), std::nullopt);
  SetAutocopy(true);
  // Switching automatic copy on can copy the selection at once. Emptying the clipboard makes sure
  // that "hell" comes from the key release.
  EmptyClipboard();
  form().Edit().MemoKeyUp(key, kShift);
  EXPECT_EQ(ClipboardText(), L"hell");
}

}  // namespace
}  // namespace kelp::testing
