// The "txt" association and icon against the system's real registry: what an
// installation replaces comes back byte for byte at its removal.
#include "platform/shell/association.h"

#include <gtest/gtest.h>

#include "tests/registry_snapshot.h"

namespace kelp::testing {
namespace {

const std::wstring kBackup = kBackupValueName;
const std::wstring kProgram = L"C:\\Tools\\Kelp.exe";
const std::wstring kCommand = L"\"C:\\Tools\\Kelp.exe\" \"%1\"";
const std::wstring kFileExts = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.txt";
// Built from kFileExts, which has to stay above it: objects in one source file are initialised in
// the order they are written.
const std::wstring kUserChoice = kFileExts + L"\\UserChoice";

// Every key the routines touch, with a starting state of the test's making.
class AssociationTest : public ::testing::Test {
 protected:
  // The guard is built before the body runs, so it captures the machine's own keys before they are
  // deleted. Its destructor puts them back after each test, also after a failed one. A key that a
  // new test touches must be added both here and to the deletions.
  AssociationTest()
      : guard_({{HKEY_CLASSES_ROOT, L".txt"},
                {HKEY_CLASSES_ROOT, L"txtfile"},
                {HKEY_CLASSES_ROOT, L"Applications\\Kelp.exe"},
                {HKEY_CURRENT_USER, kFileExts}}) {
    for (const wchar_t* key : {L".txt", L"txtfile", L"Applications\\Kelp.exe"}) ::SHDeleteKeyW(HKEY_CLASSES_ROOT, key);
    ::SHDeleteKeyW(HKEY_CURRENT_USER, kFileExts.c_str());
  }

  // Another editor's association, with values of both string types, a verb
  // the program never writes, and the user's own choice of program.
  void AnotherEditorAssociated() {
    SetText(HKEY_CLASSES_ROOT, L".txt", L"", L"txtfile");
    SetText(HKEY_CLASSES_ROOT, L".txt", L"Content Type", L"text/plain");
    SetText(HKEY_CLASSES_ROOT, L"txtfile", L"", L"Text Document");
    // Stored as REG_EXPAND_SZ, so that a backup which keeps the text but turns the type into
    // REG_SZ shows up in the comparison.
    SetText(HKEY_CLASSES_ROOT, L"txtfile\\shell\\open\\command", L"",
            L"\"%ProgramFiles%\\Other\\other.exe\" \"%1\"", REG_EXPAND_SZ);
    SetText(HKEY_CLASSES_ROOT, L"txtfile\\shell\\print\\command", L"", L"other.exe /p \"%1\"");
    SetText(HKEY_CLASSES_ROOT, L"txtfile\\DefaultIcon", L"", L"%SystemRoot%\\system32\\imageres.dll,-102",
            REG_EXPAND_SZ);
    SetText(HKEY_CURRENT_USER, kFileExts, L"Application", L"other.exe");
    SetText(HKEY_CURRENT_USER, kUserChoice, L"Progid", L"Other.txt");
  }

  // Snapshots of the four guarded keys. A missing key is nullopt and an existing empty one is an
  // empty tree, so an empty key left behind counts as a difference.
  struct State {
    std::optional<RegistryTree> extension, fileType, application, fileExts;
    friend bool operator==(const State&, const State&) = default;
  };
  static State Now() {
    return {CaptureKey(HKEY_CLASSES_ROOT, L".txt"), CaptureKey(HKEY_CLASSES_ROOT, L"txtfile"),
            CaptureKey(HKEY_CLASSES_ROOT, L"Applications\\Kelp.exe"), CaptureKey(HKEY_CURRENT_USER, kFileExts)};
  }

  static std::optional<std::wstring> Open() {
    return GetText(HKEY_CLASSES_ROOT, L"txtfile\\shell\\open\\command", L"");
  }

 private:
  RegistryGuard guard_;
};

TEST(TxtOpenCommand, QuotesTheProgramAndThePlaceholder) {
  EXPECT_EQ(TxtOpenCommand(L"C:\\Tools\\Kelp.exe"), L"\"C:\\Tools\\Kelp.exe\" \"%1\"");
  // A quotation mark inside the path is doubled, so a"b becomes a""b between the outer quotes.
  EXPECT_EQ(TxtOpenCommand(L"C:\\a\"b\\Kelp.exe"), L"\"C:\\a\"\"b\\Kelp.exe\" \"%1\"");
}

TEST_F(AssociationTest, RemovalPutsBackEveryReplacedValueByteForByte) {
  AnotherEditorAssociated();
  // Taken after the other editor's values are written, since that state, not the cleared one, is
  // what removal must bring back.
  const State before = Now();

  InstallTxtAssociation(kBackup, kProgram);
  EXPECT_EQ(Open(), kCommand);
  EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, L"txtfile\\shell\\edit\\command", L""), kCommand);
  // The backup lies beside the value it replaces, in the same key under the backup name. GetText
  // does not expand variables, so %ProgramFiles% is compared as it was stored.
  EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, L"txtfile\\shell\\open\\command", kBackup),
            L"\"%ProgramFiles%\\Other\\other.exe\" \"%1\"");
  EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, L"Applications\\Kelp.exe\\shell\\open\\command", L""), kCommand);
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, kFileExts, kBackup), L"other.exe");
  // The user's choice is moved and not copied: its text is now under the backup name and the
  // original value is gone.
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, kFileExts, L"Application"), std::nullopt);
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, kUserChoice, kBackup), L"Other.txt");
  EXPECT_TRUE(IsTxtAssociated(kBackup, kProgram));

  RemoveTxtAssociation(kBackup, kProgram);
  EXPECT_FALSE(IsTxtAssociated(kBackup, kProgram));
  EXPECT_TRUE(Now() == before) << "the registry differs from before the installation";
}

TEST_F(AssociationTest, ASecondInstallationFromAnotherFolderKeepsTheFirstBackup) {
  AnotherEditorAssociated();
  const State before = Now();
  const std::wstring moved = L"D:\\Elsewhere\\Kelp.exe";

  InstallTxtAssociation(kBackup, kProgram);
  InstallTxtAssociation(kBackup, moved);
  EXPECT_FALSE(IsTxtAssociated(kBackup, kProgram));
  EXPECT_TRUE(IsTxtAssociated(kBackup, moved));
  // The second installation finds the first one's command in place. Had it backed that up, the
  // other editor's command would be lost and removal would bring back a path in C:\Tools.
  EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, L"txtfile\\shell\\open\\command", kBackup),
            L"\"%ProgramFiles%\\Other\\other.exe\" \"%1\"");
  // The first installation's own command is nothing to put back.
  EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, L"txtfile\\shell\\edit\\command", kBackup), std::nullopt);

  // The program no longer at its first place does not take the second's commands for its own.
  RemoveTxtAssociation(kBackup, kProgram);
  // The command in place names D:\Elsewhere, so a removal for C:\Tools leaves it alone; only the
  // removal for the matching path restores the old one.
  EXPECT_EQ(Open(), TxtOpenCommand(moved));
  RemoveTxtAssociation(kBackup, moved);
  EXPECT_TRUE(Now() == before) << "the registry differs from before the installations";
}

TEST_F(AssociationTest, RemovalWithoutBackupDeletesOnlyWhatItLeftEmpty) {
  // An open verb that was there before, without a command of its own.
  SetText(HKEY_CLASSES_ROOT, L".txt", L"", L"txtfile");
  // The open key holds a text and a ddeexec sub-key but no command, so the installation adds a
  // command without replacing anything.
  SetText(HKEY_CLASSES_ROOT, L"txtfile\\shell\\open", L"", L"&Open");
  SetText(HKEY_CLASSES_ROOT, L"txtfile\\shell\\open\\ddeexec", L"", L"[open(\"%1\")]");
  const State before = Now();

  InstallTxtAssociation(kBackup, kProgram);
  EXPECT_EQ(Open(), kCommand);
  // Nothing was replaced, so there is no backup, and removal has to delete the command instead of
  // restoring one.
  EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, L"txtfile\\shell\\open\\command", kBackup), std::nullopt);
  RemoveTxtAssociation(kBackup, kProgram);

  // The edit key held nothing but the program's command and goes entirely. The open key loses only
  // its command, because the text and ddeexec from before are still in it.
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"txtfile\\shell\\edit"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"txtfile\\shell\\open\\command"));
  EXPECT_TRUE(Now() == before) << "the registry differs from before the installation";
}

TEST_F(AssociationTest, InstallingOnANewSystemCreatesEverythingAndRemovalTakesItAway) {
  // The fixture has already deleted the keys, so this starts from a registry that knows nothing of
  // .txt files.
  InstallTxtAssociation(kBackup, kProgram);
  EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, L".txt", L""), L"txtfile");
  EXPECT_TRUE(IsTxtAssociated(kBackup, kProgram));
  RemoveTxtAssociation(kBackup, kProgram);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"txtfile\\shell\\edit"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"txtfile\\shell\\open"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, L"Applications\\Kelp.exe"));
}

TEST_F(AssociationTest, TheUsersChoiceStaysWhenTheBackupNameIsTaken) {
  AnotherEditorAssociated();
  // The name needed for the backup already holds a foreign value. Moving the choice there would
  // destroy that value, so Application stays and the program does not count as associated.
  SetText(HKEY_CURRENT_USER, kFileExts, kBackup, L"someone else's");
  InstallTxtAssociation(kBackup, kProgram);
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, kFileExts, L"Application"), L"other.exe");
  EXPECT_FALSE(IsTxtAssociated(kBackup, kProgram));
}

TEST_F(AssociationTest, EmptyTextsChangeNothing) {
  AnotherEditorAssociated();
  const State before = Now();
  // Each call has one empty argument, and a single comparison after all six covers them together.
  InstallTxtAssociation(L"", kProgram);
  InstallTxtAssociation(kBackup, L"");
  InstallTxtIcon(L"", L"C:\\x\\Kelp.ico");
  InstallTxtIcon(kBackup, L"");
  RemoveTxtAssociation(kBackup, L"");
  RemoveTxtIcon(kBackup, L"");
  EXPECT_TRUE(Now() == before);
  EXPECT_FALSE(IsTxtAssociated(L"", kProgram));
  EXPECT_FALSE(IsTxtIconInstalled(L""));
}

TEST_F(AssociationTest, TheIconComesAndGoesWithItsBackup) {
  const std::wstring icon = L"C:\\Program Files\\Common Files\\Maker\\Kelp\\Kelp.ico";
  for (const bool another : {true, false}) {
    SCOPED_TRACE(another ? "another icon before" : "no icon before");
    if (another)
      AnotherEditorAssociated();
    else
      SetText(HKEY_CLASSES_ROOT, L"txtfile", L"", L"Text Document");
    // Taken anew in each round, because only txtfile is deleted between them: the .txt and
    // FileExts values of the first round are still there in the second.
    const State before = Now();
    InstallTxtIcon(kBackup, icon);
    EXPECT_TRUE(IsTxtIconInstalled(icon));
    // The path is compared as a whole, so the same file with an icon index added is not a match.
    EXPECT_FALSE(IsTxtIconInstalled(icon + L",0"));
    EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, L"txtfile\\DefaultIcon", kBackup),
              another ? std::optional<std::wstring>(L"%SystemRoot%\\system32\\imageres.dll,-102") : std::nullopt);
    // Another program's icon path is not ours to remove.
    RemoveTxtIcon(kBackup, L"C:\\other.ico");
    EXPECT_TRUE(IsTxtIconInstalled(icon));
    RemoveTxtIcon(kBackup, icon);
    EXPECT_FALSE(IsTxtIconInstalled(icon));
    // With an icon before, its value and type are back; without one, the DefaultIcon key must be
    // gone too, or the snapshots would differ.
    EXPECT_TRUE(Now() == before);
    ::SHDeleteKeyW(HKEY_CLASSES_ROOT, L"txtfile");
  }
}

}  // namespace
}  // namespace kelp::testing
