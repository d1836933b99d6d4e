// The settings file across starts of the program.
#include "tests/win/main_form_fixture.h"

#include "app/settings_file.h"
#include "core/encoding/ansi_code_page.h"
#include "core/settings/recent_files.h"
#include "platform/text/text_convert.h"

namespace kelp::testing {
namespace {

// Compares what the running window shows with what is on disk. The settings file is read again for
// each value, so a test sees the last write and not a state held in memory.
class SettingsTest : public MainFormTest {
 protected:
  IniFile Stored() { return ReadSettingsFile(SettingsFilePath(), Windows1252CodePage()); }
  std::wstring StoredValue(const char16_t* section, const char16_t* key) {
    // Copies unit by unit, which is enough because wchar_t and char16_t are both 16 bits on
    // Windows. The marker tells an absent key from one stored empty.
    auto value = Stored().Value(section, key);
    return value ? std::wstring(value->begin(), value->end()) : L"<missing>";
  }
  // FormClose comes first because it writes the settings the next start reads. The old window is
  // then destroyed and its pending messages are pumped before a new one is made.
  void Restart(std::vector<std::wstring> arguments = {}) {
    form().FormClose();
    form_.reset();
    Pump();
    Start(std::move(arguments));
  }
};

TEST_F(SettingsTest, FirstRunWritesEveryKeyAndShowsTheAboutWindow) {
  Start();
  EXPECT_EQ(dialogs_.modalForms, std::vector<std::wstring>{L"About..."});
  EXPECT_EQ(form().IniFileName(), SettingsFilePath());
  EXPECT_EQ(StoredValue(u"Kelp", u"Version"), L"043000");
  for (auto [section, key] : {std::pair{u"Positions", u"MainX"}, {u"Size", u"MainH"}, {u"Miscellaneous", u"Ontop"},
                              {u"Miscellaneous", u"TabLength"}, {u"Font", u"Name"}, {u"Print", u"MarginBottom"},
                              {u"Folders", u"LastSave"}})
    EXPECT_NE(StoredValue(section, key), L"<missing>") << std::string(key, key + 5);
  // Unlike the keys above, the recent files have no section on a first run; the list has to be
  // switched on first.
  EXPECT_FALSE(Stored().SectionExists(u"RecentFiles"));
  EXPECT_EQ(StoredValue(u"Size", u"MainW"), L"500");
  EXPECT_EQ(StoredValue(u"Miscellaneous", u"MemoCustColors"), L"ColorA=F0F0F0|ColorB=E4E4DE|ColorC=E3DFE0|");

  // The recorded dialogs outlive the form, so the first About window is cleared before the second
  // start is judged.
  dialogs_.modalForms.clear();
  Restart();
  EXPECT_TRUE(dialogs_.modalForms.empty());
}

TEST_F(SettingsTest, StoredValuesAreAppliedAndWrittenBack) {
  WriteFile(L"seed.ini", "");
  std::wstring path = SettingsFilePath();
  // Opened with no sharing, so the handle has to be closed before Start() or the program could not
  // open the file.
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // The values mix notations: a $ or 0x prefix for hexadecimal, a width that is no number, and a
  // list whose File1 is missing.
  std::string ini =
      "[Kelp]\r\nVersion=043000\r\n[Positions]\r\nMainX=120\r\nMainY=90\r\n[Size]\r\nMainW=abc\r\nMainH=300\r\n"
      "[Miscellaneous]\r\nOntop=1\r\nWraptext=1\r\nTabLength=4\r\nMultiClpDepth=$1A\r\nMemoColor=0xFF0000\r\n"
      "UseTab=0\r\nUseSpc=1\r\n[Folders]\r\nRememberLast=1\r\nLastOpen=C:\\docs\\\r\n"
      "[RecentFiles]\r\nCount=3\r\nFile0=C:\\a.txt\r\nFile2=C:\\c.txt\r\n";
  DWORD written;
  ::WriteFile(h, ini.data(), static_cast<DWORD>(ini.size()), &written, nullptr);
  ::CloseHandle(h);

  Start();
  EXPECT_TRUE(dialogs_.modalForms.empty());
  EXPECT_TRUE(form().View().FormOnTop());
  EXPECT_TRUE(::GetWindowLongPtrW(form().Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(form().Memo().WordWrap());
  EXPECT_EQ(form().Prefs().TabLength_, 4);
  // $1A is 1 * 16 + 10.
  EXPECT_EQ(form().Prefs().MultiClpDepth_, 26);
  EXPECT_EQ(form().Memo().Color(), 0xFF0000u);
  EXPECT_TRUE(form().State(Command::FmtUseSpc).checked);
  EXPECT_FALSE(form().State(Command::FmtUseTab).checked);
  EXPECT_TRUE(form().State(Command::CoRememberlastdirectory).checked);
  // The seeded text has no key for this item under [Miscellaneous]; it comes up checked from the
  // [RecentFiles] section.
  EXPECT_TRUE(form().State(Command::CoRememberrecentlyfiles).checked);
  RECT r;
  ::GetWindowRect(form().Handle(), &r);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 90);
  EXPECT_EQ(r.right - r.left, 500);  // "abc" reads as the default
  EXPECT_EQ(r.bottom - r.top, 300);

  form().FormClose();
  EXPECT_EQ(StoredValue(u"Miscellaneous", u"TabLength"), L"4");
  EXPECT_EQ(StoredValue(u"Miscellaneous", u"Wraptext"), L"1");
  // Read as hexadecimal but written back in decimal: 0xFF0000 is 255 * 65536 = 16711680.
  EXPECT_EQ(StoredValue(u"Miscellaneous", u"MemoColor"), L"16711680");
  EXPECT_EQ(StoredValue(u"Folders", u"LastOpen"), L"C:\\docs\\");
  // A gap in the list ends it.
  EXPECT_EQ(StoredValue(u"RecentFiles", u"Count"), L"1");
  // File0 is kept, File1 is missing, so File2 is dropped and the stored count of 3 becomes 1.
  EXPECT_EQ(StoredValue(u"RecentFiles", u"File0"), L"C:\\a.txt");
  EXPECT_EQ(StoredValue(u"Size", u"MainW"), L"500");
}

TEST_F(SettingsTest, FormatChoicesAndRecentFilesSurviveARestart) {
  std::wstring a = WriteFile(L"a.txt", "a"), b = WriteFile(L"b.txt", "b");
  Start();
  // Switched on before the files are opened, so that both openings are recorded.
  form().Menus().ConfigPopup().Click(form().Menus().Item(Command::CoRememberrecentlyfiles));
  // The choice has to be queued before OpenBtClick, which takes it in place of a dialog shown to a
  // user.
  dialogs_.openChoices.push_back(FileChoice{a, 1});
  form().Doc().OpenBtClick();
  dialogs_.openChoices.push_back(FileChoice{b, 1});
  form().Doc().OpenBtClick();
  form().Menus().FormatPopup().Click(form().Menus().Item(Command::FmtUseSpc));
  form().Menus().CharacterSetPopup().Click(*form().Menus().CharacterSetPopup().Items()[9]);  // Greek, 161
  Restart();
  EXPECT_TRUE(form().State(Command::FmtUseSpc).checked);
  EXPECT_FALSE(form().State(Command::FmtUseTab).checked);
  // The check marks are read after onPopup, the handler that runs when the menu opens.
  form().Menus().CharacterSetPopup().onPopup();
  EXPECT_TRUE(form().Menus().CharacterSetPopup().Items()[9]->checked);
  EXPECT_FALSE(form().Menus().CharacterSetPopup().Items()[1]->checked);
  EXPECT_EQ(form().View().EditorFont().Charset(), 161);
  EXPECT_TRUE(form().State(Command::CoRememberrecentlyfiles).checked);
  form().Menus().RecentFilesPopup().onPopup();
  const auto& items = form().Menus().RecentFilesPopup().Items();
  // Two fixed items come before the two files, and the file opened last stands first: b at 2, a at
  // 3.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[2]->caption, ToWide(RecentFileCaption(ToU16(b))));
  EXPECT_EQ(items[3]->caption, ToWide(RecentFileCaption(ToU16(a))));
}

TEST_F(SettingsTest, AnotherVersionsFileKeepsItsValuesAndLosesUnknownKeys) {
  std::wstring path = SettingsFilePath();
  HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  std::string ini = "[Kelp]\r\nVersion=042000\r\n[Miscellaneous]\r\nTabLength=3\r\nObsolete=1\r\n[Gone]\r\nX=1\r\n";
  DWORD written;
  ::WriteFile(h, ini.data(), static_cast<DWORD>(ini.size()), &written, nullptr);
  ::CloseHandle(h);
  Start();
  EXPECT_TRUE(dialogs_.modalForms.empty());
  // Read without closing the form: the start itself has already rewritten the file under the
  // current version, keeping TabLength and dropping the key and the section it does not know.
  EXPECT_EQ(StoredValue(u"Kelp", u"Version"), L"043000");
  EXPECT_EQ(StoredValue(u"Miscellaneous", u"TabLength"), L"3");
  EXPECT_EQ(StoredValue(u"Miscellaneous", u"Obsolete"), L"<missing>");
  EXPECT_FALSE(Stored().SectionExists(u"Gone"));
}

TEST_F(SettingsTest, ClosingWhileMaximizedKeepsThePlacement) {
  Start();
  // The first run has stored the normal width, which is the value that must survive.
  EXPECT_EQ(StoredValue(u"Size", u"MainW"), L"500");
  ::SendMessageW(form().Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Pump();
  EXPECT_TRUE(form().Maximized());
  ::SetWindowPos(form().Handle(), nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOMOVE);
  // The maximized window has just been forced to 640 by 480, so a close that stored the current
  // size would leave 640 here.
  form().FormClose();
  EXPECT_EQ(StoredValue(u"Size", u"MainW"), L"500");
}

TEST_F(SettingsTest, RefusedWriteIsReportedAndTheProgramGoesOn) {
  Start();
  ::SetFileAttributesW(SettingsFilePath().c_str(), FILE_ATTRIBUTE_READONLY);
  // The read-only attribute makes this write fail. It is lifted before the assertions, because
  // ASSERT_EQ may leave the test early and the file has to stay deletable.
  form().FormClose();
  ::SetFileAttributesW(SettingsFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(dialogs_.errors[0], L"Unable to write to " + SettingsFilePath());
}

}  // namespace
}  // namespace kelp::testing
