// The recent-files list behind the Open button: what it keeps, how its menu
// reads, and what its entries open.
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

// Drives the form through its own menus and button, with file choices and message answers supplied
// by dialogs_, so a test sees the list only as the menu presents it.
class RecentFilesTest : public MainFormTest {
 protected:
  // Starts with the option switched on, as the user does it.
  void StartRemembering() {
    Start();
    SetRemembering(true);
    // Switching on shows a message of its own; it is dropped here so that tests can count messages
    // from zero.
    dialogs_.asked.clear();
  }
  // A click toggles the option, so it is sent only when the present state differs from the wanted
  // one.
  void SetRemembering(bool on) {
    if (form().State(Command::CoRememberrecentlyfiles).checked != on)
      form().Menus().ConfigPopup().Click(form().Menus().Item(Command::CoRememberrecentlyfiles));
  }
  void Open(const std::wstring& path) {
    // The choice must be queued before the click, because the open dialog is answered while the
    // click runs.
    dialogs_.openChoices.push_back(FileChoice{path, 1});
    form().Doc().OpenBtClick();
  }
  std::wstring OpenNew(const std::wstring& name) {
    // The name is narrowed character by character, which holds for ASCII names only.
    std::wstring path = WriteFile(name, "text of " + std::string(name.begin(), name.end()));
    Open(path);
    return path;
  }
  // The menu's items as it shows them when it opens.
  std::vector<MenuItem*> MenuOnOpen() {
    PopupMenu& menu = form().Menus().RecentFilesPopup();
    // The handler is called by hand, since no real menu opens here. The returned pointers still
    // belong to the menu.
    menu.onPopup();
    std::vector<MenuItem*> items;
    for (auto& item : menu.Items()) items.push_back(item.get());
    return items;
  }
  std::vector<std::wstring> Entries() {
    std::vector<std::wstring> captions;
    for (MenuItem* item : MenuOnOpen()) captions.push_back(item->caption);
    // Drops the heading and the separator. An empty list therefore gives the single caption "No
    // files", not an empty vector.
    captions.erase(captions.begin(), captions.begin() + 2);
    return captions;
  }
  void ClickEntry(int index) {
    PopupMenu& menu = form().Menus().RecentFilesPopup();
    menu.onPopup();
    // Index 0 is the newest file, found at item 2, after the heading and the separator.
    menu.Click(*menu.Items()[2 + static_cast<std::size_t>(index)]);
  }
};

// Shown whole up to 30 characters, else shortened around "...".
std::wstring Caption(const std::wstring& path) {
  // A 40-character path keeps its first 3 and last 26 characters, losing 11. The result is always
  // 32 long, so a 31-character path grows by one.
  return path.size() <= 30 ? path : path.substr(0, 3) + L"..." + path.substr(path.size() - 26);
}

TEST_F(RecentFilesTest, SwitchingOnExplainsTheMenuAndStartsAnEmptyList) {
  Start();
  SetRemembering(true);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, L"Recently files");
  EXPECT_EQ(dialogs_.asked[0].instruction, L"Remember this...");
  EXPECT_EQ(dialogs_.asked[0].content,
            L"Right-click on the \"Open\" button to display the recent files menu.");
  EXPECT_EQ(dialogs_.asked[0].icon, kIconInformation);
  EXPECT_EQ(dialogs_.asked[0].buttons, kButtonOk);

  auto items = MenuOnOpen();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->caption, L"       Recent files                           ");
  EXPECT_TRUE(items[0]->isDefault);
  EXPECT_EQ(items[1]->kind, MenuItem::Kind::Separator);
  EXPECT_EQ(items[2]->caption, L"No files");
  EXPECT_FALSE(items[2]->enabled);
  // Real entries carry tags from 0 up, so -1 marks the placeholder as standing for no file.
  EXPECT_EQ(items[2]->tag, -1);
}

TEST_F(RecentFilesTest, KeepsTheTenNewestDistinctFilesNewestFirst) {
  StartRemembering();
  std::vector<std::wstring> opened;
  // One file more than the list holds: file0 drops out, leaving file10 down to file1.
  for (int i = 0; i < 11; ++i) opened.push_back(OpenNew(L"file" + std::to_wstring(i) + L".txt"));
  std::vector<std::wstring> expected;
  for (int i = 10; i >= 1; --i) expected.push_back(Caption(opened[static_cast<std::size_t>(i)]));
  EXPECT_EQ(Entries(), expected);

  // Opened again in other letter case: equal to an entry, so nothing moves.
  std::wstring upper = opened[5];
  for (wchar_t& ch : upper) ch = static_cast<wchar_t>(::towupper(ch));
  Open(upper);
  EXPECT_EQ(form().Doc().FileName(), upper);
  EXPECT_EQ(Entries(), expected);

  auto items = MenuOnOpen();
  // The tag is the entry's position in the list: item 2 has tag 0, item 11 has tag 9.
  for (std::size_t i = 2; i < items.size(); ++i) EXPECT_EQ(items[i]->tag, static_cast<int>(i - 2));
}

TEST_F(RecentFilesTest, EntryReopensItsFileAndKeepsItsPlace) {
  StartRemembering();
  std::wstring a = OpenNew(L"a.txt");
  std::wstring b = OpenNew(L"b.txt");
  // Makes the memo differ from its file, so the check on dialogs_.asked below proves that the
  // entry opens without a question about unsaved text.
  form().Memo().ReplaceSel(L"unsaved ");
  // The list reads b, a at this point, so index 1 is the older file.
  ClickEntry(1);
  EXPECT_EQ(form().Memo().Text(), L"text of a.txt");
  EXPECT_EQ(form().Doc().FileName(), a);
  EXPECT_NE(form().PanelText(3).find(L"\"a.txt\""), std::wstring::npos);
  EXPECT_EQ(Entries(), (std::vector<std::wstring>{Caption(b), Caption(a)}));
  EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(RecentFilesTest, DeletedFileIsReportedAndStaysListed) {
  StartRemembering();
  std::wstring a = OpenNew(L"a.txt");
  std::wstring b = OpenNew(L"b.txt");
  ASSERT_TRUE(::DeleteFileW(a.c_str()));
  ClickEntry(1);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].instruction, L"Cannot open file");
  EXPECT_EQ(dialogs_.asked[0].content, L"File \"a.txt\" does not exist");
  // The failed open must leave the current document alone, both its name and its text.
  EXPECT_EQ(form().Doc().FileName(), b);
  EXPECT_EQ(form().Memo().Text(), L"text of b.txt");
  EXPECT_EQ(Entries(), (std::vector<std::wstring>{Caption(b), Caption(a)}));
}

TEST_F(RecentFilesTest, SwitchedOffTheListStaysAsItWas) {
  StartRemembering();
  std::wstring a = OpenNew(L"a.txt");
  SetRemembering(false);
  OpenNew(L"b.txt");
  EXPECT_TRUE(dialogs_.asked.empty());
  SetRemembering(true);
  // The one message is the explanation shown on switching on again; b.txt, opened while the option
  // was off, is not added afterwards.
  EXPECT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(Entries(), std::vector<std::wstring>{Caption(a)});
}

}  // namespace
}  // namespace kelp::testing
