// Shortcuts to the program and the configuration menu's five shell options,
// against the system's real folders and registry.
#include "platform/shell/shortcuts.h"

#include <gtest/gtest.h>

#include <cwchar>

#include "platform/files/file_paths.h"
#include "platform/files/file_reading.h"
#include "platform/shell/association.h"
#include "platform/shell/profile_folders.h"
#include "tests/registry_snapshot.h"
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

using ShortcutTest = MainFormTest;

// A caption of more than 511 characters comes back cut, as the buffer also holds the ending null.
std::wstring WindowCaption(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return text;
}

TEST_F(ShortcutTest, AShortcutResolvesToWhatItWasGiven) {
  const std::wstring link = PathIn(L"Kelp.lnk");
  const std::wstring target = PathIn(L"kelp.exe");
  WriteFile(L"kelp.exe", "MZ");
  CreateShortcut(folder_.wstring() + L"\\", target, L"/r", link, L"notes.txt - Kelp", target, 0);
  const ShortcutInfo info = ReadShortcut(link);
  // Paths are compared without regard to case, since Windows may return the same path in other
  // letters than it was given.
  EXPECT_TRUE(_wcsicmp(info.target.c_str(), target.c_str()) == 0) << std::string(info.target.begin(), info.target.end());
  EXPECT_EQ(info.arguments, L"/r");
  EXPECT_EQ(info.description, L"notes.txt - Kelp");
  EXPECT_TRUE(_wcsicmp(info.iconFile.c_str(), target.c_str()) == 0);
  EXPECT_EQ(info.iconIndex, 0);
}

// The missing folder must not be created on the way, and the failed save must not throw, as
// nothing here catches it.
TEST_F(ShortcutTest, NoShortcutIsSavedInAMissingFolder) {
  const std::wstring link = PathIn(L"missing\\Kelp.lnk");
  CreateShortcut(folder_.wstring() + L"\\", PathIn(L"kelp.exe"), L"", link, L"Kelp", PathIn(L"kelp.exe"), 0);
  EXPECT_FALSE(FileExists(link));
  EXPECT_FALSE(FolderExists(PathIn(L"missing")));
}

// One menu item with the folder its shortcut goes to and the flag that decides what a click does.
struct ShortcutItem {
  const char* label;
  Command command;
  int csidl;
  // A pointer to member lets one test body clear the flag of whichever item it is running for.
  bool ShellIntegration::*inForce;
};

// Takes WithParamInterface and not TestWithParam, because MainFormTest already brings the
// ::testing::Test base and a second one would make it ambiguous.
class ShortcutItemTest : public MainFormTest, public ::testing::WithParamInterface<ShortcutItem> {};

// Runs through three states of one link: a foreign shortcut is replaced by the first click, the
// item then shows as checked, and the second click deletes the file. The popup handler is run
// before each look at the check mark because it is what reads the folder again.
TEST_P(ShortcutItemTest, ChecksInstallReplaceAndRemoveTheShortcut) {
  const ShortcutItem& item = GetParam();
  const std::wstring folder = GetSpecialFolderPath(item.csidl);
  ASSERT_FALSE(folder.empty());
  std::filesystem::create_directories(folder);
  // Joined without a separator, so the folder path has to end in a backslash.
  const std::wstring link = folder + L"Kelp.lnk";
  // Another program's shortcut of the same name is replaced.
  CreateShortcut(folder, L"C:\\Other\\other.exe", L"", link, L"Other", L"C:\\Other\\other.exe", 3);
  ASSERT_TRUE(FileExists(link));

  MainForm& window = Start();
  window.ConfigPopupPopup();
  EXPECT_TRUE(window.Menus().Item(item.command).checked);  // a file of that name is there
  // The click goes by this flag and not by the file. The popup has just set it to true because
  // Kelp.lnk exists, so without this line the click would remove the shortcut and the replacement
  // would go untested.
  window.Shell().shellIntegration.*item.inForce = false;   // as if the menu had shown it unchecked
  window.Menus().ConfigPopup().Click(window.Menus().Item(item.command));
  const ShortcutInfo info = ReadShortcut(link);
  const std::wstring program = ProgramFilePath();
  EXPECT_TRUE(_wcsicmp(info.target.c_str(), program.c_str()) == 0);
  EXPECT_TRUE(_wcsicmp(info.workingFolder.c_str(), ExtractFileDir(program).c_str()) == 0);
  EXPECT_EQ(info.arguments, L"");
  // The description is the window's caption at the time of the click.
  EXPECT_EQ(info.description, WindowCaption(window.Handle()));
  EXPECT_TRUE(_wcsicmp(info.iconFile.c_str(), program.c_str()) == 0);
  EXPECT_EQ(info.iconIndex, 0);

  // Sets the flag again from the new file, so the click below takes the removal path.
  window.ConfigPopupPopup();
  EXPECT_TRUE(window.Menus().Item(item.command).checked);
  window.Menus().ConfigPopup().Click(window.Menus().Item(item.command));
  EXPECT_FALSE(FileExists(link));
  window.ConfigPopupPopup();
  EXPECT_FALSE(window.Menus().Item(item.command).checked);
  // Shortcuts are installed and removed without the rights question that the association items
  // ask.
  EXPECT_TRUE(dialogs_.asked.empty());
}

// The command and the flag in a row must belong together. With another item's flag the test would
// clear the wrong one, and its first click would delete the link where a replacement is expected.
INSTANTIATE_TEST_SUITE_P(Folders, ShortcutItemTest,
                         ::testing::Values(ShortcutItem{"send to", Command::CoInstallSendto, CSIDL_SENDTO,
                                                        &ShellIntegration::sendToShortcut},
                                           ShortcutItem{"desktop", Command::CoInstallDesktop, CSIDL_DESKTOP,
                                                        &ShellIntegration::desktopShortcut},
                                           ShortcutItem{"start menu", Command::CoInstallStartmenu, CSIDL_PROGRAMS,
                                                        &ShellIntegration::startMenuShortcut}),
                         LabelName());

// The association items change the registry only after Yes to the rights question.
class AssociationItemTest : public MainFormTest {
 protected:
  // The keys are handed to guard_ before the test body runs, and guard_ is destroyed after
  // TearDown. A key that the association code starts to write belongs in this list too.
  AssociationItemTest()
      : guard_({{HKEY_CLASSES_ROOT, L".txt"},
                {HKEY_CLASSES_ROOT, L"txtfile"},
                {HKEY_CLASSES_ROOT, L"Applications\\Kelp.exe"},
                {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.txt"}}) {}

  static std::wstring IconPath() {
    return GetSettingsFolder(CSIDL_PROGRAM_FILES_COMMON, L"Kelp") + kIconFileName;
  }

  // Opens the menu first, because the popup handler refreshes the state by which a click installs
  // or removes.
  void Click(Command command) {
    form().ConfigPopupPopup();
    form().Menus().ConfigPopup().Click(form().Menus().Item(command));
  }

  // Looks at the latest question. The ASSERT returns from this helper alone, which is enough to
  // keep back() off an empty list; the calling test goes on.
  void ExpectRightsQuestion() {
    ASSERT_FALSE(dialogs_.asked.empty());
    const AskedQuestion& q = dialogs_.asked.back();
    EXPECT_EQ(q.instruction, L"Administrator Rights...");
    EXPECT_EQ(q.content, L"Click <YES> only if you are running this program as an Administrator. If not, close it, "
                         L"then right click \"" + ExtractFileName(ProgramFilePath()) +
                             L"\" and you will see \"Run as administrator\".");
    EXPECT_EQ(q.icon, kIconQuestionShield);
    EXPECT_EQ(q.buttons, kButtonYes | kButtonCancel);
    EXPECT_FALSE(q.title.empty());
  }

 private:
  RegistryGuard guard_;
};

TEST_F(AssociationItemTest, TheIconItemWritesTheIconFileAndAsksFirst) {
  ::DeleteFileW(IconPath().c_str());
  Start();
  // Taken before the first click and compared twice: after Cancel, when nothing may have changed,
  // and after the removal, when the key must be as it was.
  const auto before = CaptureKey(HKEY_CLASSES_ROOT, L"txtfile");
  // The answer has to be in place before the click, as the question is asked while the click is
  // handled. Assigning the list also drops any answer left over.
  dialogs_.answers = {kResultCancel};
  Click(Command::CoAssociateicon);
  ExpectRightsQuestion();
  EXPECT_TRUE(CaptureKey(HKEY_CLASSES_ROOT, L"txtfile") == before);
  // The file written before the question stays; it is the program's whole
  // icon file, with its nine pictures (16 to 256 pixels, for every screen scale).
  const std::string icon = ReadFile(IconPath());
  ASSERT_GE(icon.size(), 6u);
  // The header of an icon file in three little-endian words: 0 reserved, 1 for icons, then the
  // count, where \t is 9. The length is given because the text contains nulls.
  EXPECT_EQ(icon.substr(0, 6), std::string("\0\0\1\0\t\0", 6));
  form().ConfigPopupPopup();
  EXPECT_FALSE(form().Menus().Item(Command::CoAssociateicon).checked);

  dialogs_.answers = {kResultYes};
  Click(Command::CoAssociateicon);
  EXPECT_TRUE(IsTxtIconInstalled(IconPath()));
  form().ConfigPopupPopup();
  EXPECT_TRUE(form().Menus().Item(Command::CoAssociateicon).checked);

  // The item is now checked, so the same command with the same answer takes the icon out again.
  dialogs_.answers = {kResultYes};
  Click(Command::CoAssociateicon);
  EXPECT_FALSE(IsTxtIconInstalled(IconPath()));
  EXPECT_FALSE(FileExists(IconPath()));
  // The icon the system had before is back.
  EXPECT_TRUE(CaptureKey(HKEY_CLASSES_ROOT, L"txtfile") == before);
}

// Removal puts back the icon path kept in the backup value. Here that value is made to name the
// program's own icon file, so the association still needs the file after the removal and deleting
// it would leave .txt files without their picture.
TEST_F(AssociationItemTest, TheIconFileStaysWhileTheIconIsStillInForce) {
  Start();
  dialogs_.answers = {kResultYes};
  Click(Command::CoAssociateicon);
  ASSERT_TRUE(IsTxtIconInstalled(IconPath()));
  // What the removal puts back is the program's own icon once more.
  SetText(HKEY_CLASSES_ROOT, L"txtfile\\DefaultIcon", kBackupValueName, IconPath());
  dialogs_.answers = {kResultYes};
  Click(Command::CoAssociateicon);
  EXPECT_TRUE(IsTxtIconInstalled(IconPath()));
  EXPECT_TRUE(FileExists(IconPath())) << "the association in force points at the file";
  ::DeleteFileW(IconPath().c_str());
}

TEST_F(AssociationItemTest, TheApplicationItemAssociatesAfterYesOnly) {
  Start();
  const std::wstring program = ProgramFilePath();
  dialogs_.answers = {kResultCancel};
  Click(Command::CoAssociateappl);
  ExpectRightsQuestion();
  // Cancel must leave the association as it was, and the reopened menu must agree with the
  // registry.
  EXPECT_FALSE(IsTxtAssociated(kBackupValueName, program));
  form().ConfigPopupPopup();
  EXPECT_FALSE(form().Menus().Item(Command::CoAssociateappl).checked);

  dialogs_.answers = {kResultYes};
  Click(Command::CoAssociateappl);
  EXPECT_TRUE(IsTxtAssociated(kBackupValueName, program));
  form().ConfigPopupPopup();
  EXPECT_TRUE(form().Menus().Item(Command::CoAssociateappl).checked);

  // The second Yes undoes the association, since the menu was opened again and found it in force.
  dialogs_.answers = {kResultYes};
  Click(Command::CoAssociateappl);
  EXPECT_FALSE(IsTxtAssociated(kBackupValueName, program));
  form().ConfigPopupPopup();
  EXPECT_FALSE(form().Menus().Item(Command::CoAssociateappl).checked);
}

}  // namespace
}  // namespace kelp::testing
