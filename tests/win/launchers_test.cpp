// The tool buttons that start other programs, with every start recorded
// instead of made: what would start, with which arguments and folder.
#include <gtest/gtest.h>

#include "platform/files/file_paths.h"
#include "platform/shell/extensioninfo.h"
#include "platform/shell/shortcuts.h"
#include "tests/registry_snapshot.h"
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

// Checks which program each tool button would start, without starting it. StartRecording replaces
// the window's start hook with one that stores the request, the test performs the button's
// command, and the stored ProgramStart is compared as a whole: window, program, arguments, folder
// and show state. The browser tests first write a class for ".htm" into the registry, because the
// browser's command line is looked up there. A few tests call the lookup functions directly and
// need no window.
const std::wstring kHtmFileExts = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.htm";
const std::wstring kTestProgId = L"KelpTest.LauncherBrowser";

class LaunchersTest : public MainFormTest {
 protected:
  // The guard receives the two keys that BrowserCommand writes, before a test body can touch them.
  // A test that writes under another key has to name it here too.
  LaunchersTest() : guard_({{HKEY_CURRENT_USER, kHtmFileExts}, {HKEY_CLASSES_ROOT, kTestProgId}}) {}

  MainForm& StartRecording() {
    MainForm& window = Start();
    // The hook can only be set once Start has made the window, so a test that performs a launching
    // command must come through here and not call Start alone. Returning true reports the start as
    // successful.
    window.startProgram = [this](const ProgramStart& start) {
      started.push_back(start);
      return true;
    };
    return window;
  }

  // The text in the editor, all of it selected (or none of it when `select` is false).
  void Type(const std::wstring& text, bool select = true) {
    form().Memo().SetText(text);
    // An end of 0 leaves the caret at the start with nothing selected. The commands depend on the
    // difference: for mail, selected text is the recipient and unselected text the body.
    form().Memo().SetSel(0, select ? static_cast<int>(text.size()) : 0);
  }

  // The browser for ".htm" files: the user's choice of a class whose open command is `command`.
  static void BrowserCommand(const std::wstring& command) {
    ::SHDeleteKeyW(HKEY_CURRENT_USER, kHtmFileExts.c_str());
    // The key has just been deleted with all it held, so no earlier choice of the user competes
    // with ProgID.
    SetText(HKEY_CURRENT_USER, kHtmFileExts, L"ProgID", kTestProgId);
    SetText(HKEY_CLASSES_ROOT, kTestProgId + L"\\shell\\open\\command", L"", command);
  }

  std::vector<ProgramStart> started;

 private:
  RegistryGuard guard_;
};

TEST_F(LaunchersTest, AnotherKelpStartsTheProgramItselfWithARandomPlace) {
  MainForm& window = StartRecording();
  window.Perform(Command::OpenKelpBt);
  const std::wstring program = ProgramFilePath();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (ProgramStart{window.Handle(), program, L"/r", ExtractFileDir(program), SW_SHOWDEFAULT}));
}

TEST_F(LaunchersTest, TheCalculatorIsFoundInTheSystemFolders) {
  MainForm& window = StartRecording();
  const std::wstring calculator = FindInSystemFolders(L"calc.exe");
  window.Perform(Command::OpenCalcBt);
  // The expected path comes from the same lookup the button uses, so the test also holds on a
  // system without this calculator.
  if (calculator.empty()) {
    EXPECT_TRUE(started.empty());  // nothing to start, and nothing else started
    return;
  }
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (ProgramStart{window.Handle(), calculator, L"", ExtractFileDir(calculator), SW_SHOWDEFAULT}));
}

TEST(FindInSystemFolders, LooksInTheSystemFolderThenTheWindowsFolder) {
  wchar_t system[MAX_PATH], windows[MAX_PATH];
  ::GetSystemDirectoryW(system, MAX_PATH);
  ::GetWindowsDirectoryW(windows, MAX_PATH);
  // One file for each folder in the search, and a name found in neither, which gives an empty
  // text.
  EXPECT_EQ(FindInSystemFolders(L"kernel32.dll"), std::wstring(system) + L"\\kernel32.dll");
  EXPECT_EQ(FindInSystemFolders(L"win.ini"), std::wstring(windows) + L"\\win.ini");
  EXPECT_EQ(FindInSystemFolders(L"no-such-file-here.exe"), L"");
}

TEST(ExpandEnvironmentText, ExpandsTrimsAndTakesLongTextsWhole) {
  ::SetEnvironmentVariableW(L"KELP_TEST_LONG", std::wstring(3000, L'x').c_str());
  // 3000 characters are far more than MAX_PATH, so a buffer of fixed size would cut the result.
  // The blanks at both ends go.
  EXPECT_EQ(ExpandEnvironmentText(L"  %KELP_TEST_LONG%\\b.exe  "), std::wstring(3000, L'x') + L"\\b.exe");
  // A variable that is not set stays in the text as written, percent signs included.
  EXPECT_EQ(ExpandEnvironmentText(L"%KELP_TEST_UNSET% x"), L"%KELP_TEST_UNSET% x");
  ::SetEnvironmentVariableW(L"KELP_TEST_LONG", nullptr);
}

std::wstring Repeated(const std::wstring& text, int count) {
  std::wstring repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

struct MailCase {
  const char* label;
  std::wstring fileName;
  std::wstring text;
  bool select;
  std::wstring address;
};

class MailTest : public LaunchersTest, public ::testing::WithParamInterface<MailCase> {};

TEST_P(MailTest, TheAddressCarriesOnlyWhatTheUserSees) {
  const MailCase& c = GetParam();
  MainForm& window = StartRecording();
  window.Doc().SetFileName(c.fileName);
  Type(c.text, c.select);
  window.Perform(Command::SendMailBt);
  ASSERT_EQ(started.size(), 1u);
  // The address itself stands in the program's place; the shell finds the mail program for it.
  EXPECT_EQ(started[0], (ProgramStart{window.Handle(), c.address, L"", L"", SW_SHOWDEFAULT}));
}

// Escaping works on UTF-8 bytes, so the euro sign becomes three escapes, and a "&" in a file name
// becomes %26 and stays part of the subject. Length counts after escaping: 325 tabs make 975
// characters, and with the 22 of "mailto:?subject=&body=" the address reaches 997. A body or
// recipient that is too long is left out whole, whereas a long subject is cut, here after 234
// complete escapes.
INSTANTIATE_TEST_SUITE_P(
    Addresses, MailTest,
    ::testing::Values(
        MailCase{"untitled body", L"", L"Hi & bye\r\n", false, L"mailto:?subject=&body=Hi%20%26%20bye%0D%0A"},
        MailCase{"euro in the body", L"", L"\u20AC", false, L"mailto:?subject=&body=%E2%82%AC"},
        MailCase{"recipient", L"C:\\Docs\\notes.txt", L" someone@example.org ", true,
                 L"mailto:someone@example.org?subject=notes"},
        MailCase{"recipient already an address", L"", L"mailto:a@example.org", true,
                 L"mailto:a@example.org?subject="},
        MailCase{"crafted file name", L"C:\\Docs\\r&bcc=x@example.org.txt", L"secret", false,
                 L"mailto:?subject=r%26bcc%3Dx%40example%2Eorg&body=secret"},
        MailCase{"recipient with quotes and spaces", L"", L"a\" b@example.org", true,
                 L"mailto:a%22%20b@example.org?subject="},
        MailCase{"body too long", L"", std::wstring(1100, L'a'), false, L"mailto:?subject="},
        // Wine's shell overruns a buffer from 997 characters on.
        MailCase{"body of 997 characters once escaped", L"", std::wstring(325, L'\t'), false, L"mailto:?subject="},
        MailCase{"recipient of 1008 characters once escaped", L"C:\\Docs\\notes.txt",
                 L"a" + std::wstring(330, L' ') + L"b", true, L"mailto:?subject=notes"},
        MailCase{"file name too long for the subject", L"C:\\Docs\\" + std::wstring(300, L'-') + L".txt", L"", false,
                 L"mailto:?subject=" + Repeated(L"%2D", 234)}),
    LabelName());

struct BrowserCase {
  const char* label;
  std::wstring command;
  std::wstring selection;
  // Empty when nothing may be started.
  std::wstring program;
  std::wstring parameters;
};

class BrowserTest : public LaunchersTest, public ::testing::WithParamInterface<BrowserCase> {};

TEST_P(BrowserTest, TheSelectionIsOneArgumentOfTheBrowser) {
  const BrowserCase& c = GetParam();
  BrowserCommand(c.command);
  MainForm& window = StartRecording();
  Type(c.selection, !c.selection.empty());
  window.Perform(Command::OpenBrowserBt);
  if (c.program.empty()) {
    EXPECT_TRUE(started.empty());
    return;
  }
  ASSERT_EQ(started.size(), 1u);
  // Unlike the other buttons, the browser is started without an owner window and with SW_SHOW.
  EXPECT_EQ(started[0], (ProgramStart{nullptr, c.program, c.parameters, L"", SW_SHOW}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BrowserTest,
    ::testing::Values(
        BrowserCase{"quoted placeholder", L"\"C:\\Fox\\fox.exe\" -osint -url \"%1\"", L"example.com",
                    L"C:\\Fox\\fox.exe", L"-osint -url \"http://example.com\""},
        BrowserCase{"bare placeholder", L"\"C:\\Fox\\fox.exe\" %1", L"example.com/a b", L"C:\\Fox\\fox.exe",
                    L"http://example.com/a%20b"},
        BrowserCase{"no placeholder", L"\"C:\\Fox\\fox.exe\"", L"https://example.com/?a=1&b=2#c",
                    L"C:\\Fox\\fox.exe", L"\"https://example.com/?a=1&b=2#c\""},
        BrowserCase{"two placeholders", L"\"C:\\Fox\\fox.exe\" \"%1\" -x \"%2\"", L"example.com|x",
                    L"C:\\Fox\\fox.exe", L"\"http://example.com%7Cx\" -x"},
        BrowserCase{"quote in the selection", L"\"C:\\Fox\\fox.exe\" \"%1\"", L"example.com\" --switch \"x",
                    L"C:\\Fox\\fox.exe", L"\"http://example.com%22%20--switch%20%22x\""},
        BrowserCase{"start page", L"\"C:\\Fox\\fox.exe\" \"%1\"", L"", L"C:\\Fox\\fox.exe", L"\"\""},
        BrowserCase{"environment in the command", L"%SystemRoot%\\fox.exe %1", L"example.com",
                    L"C:\\windows\\fox.exe", L"http://example.com"},
        // Without a browser the selection is never run in its place.
        BrowserCase{"program in the selection", L"no browser %1", L"C:\\Windows\\notepad.exe", L"", L""}),
    LabelName());

TEST_F(LaunchersTest, TheBrowserCommandComesFromTheDefaultVerb) {
  BrowserCommand(L"\"C:\\Fox\\open.exe\" \"%1\"");
  // The unnamed value of the "shell" key names the default verb. The "open" command written above
  // still exists, so the test shows that "preview" is preferred to it.
  SetText(HKEY_CLASSES_ROOT, kTestProgId + L"\\shell", L"", L"preview");
  SetText(HKEY_CLASSES_ROOT, kTestProgId + L"\\shell\\preview\\command", L"", L"\"C:\\Fox\\preview.exe\" \"%1\"");
  EXPECT_EQ(GetOpenCommand(kTestProgId), L"\"C:\\Fox\\preview.exe\" \"%1\"");
  EXPECT_EQ(FindAssociatedCommand(L".htm").command, L"\"C:\\Fox\\preview.exe\" \"%1\"");
  EXPECT_TRUE(FindAssociatedCommand(L".htm").known);
  EXPECT_EQ(GetOpenCommand(L"KelpTest.NoSuchClass"), L"");
  // The flag tells an extension nobody has registered from one with an association.
  const AssociatedCommand unknown = FindAssociatedCommand(L".kelp-no-such-extension");
  EXPECT_FALSE(unknown.known);
  EXPECT_EQ(unknown.command, L"");
}

TEST_F(LaunchersTest, AWebAddressOpensThroughTheBrowserSeam) {
  BrowserCommand(L"\"C:\\Fox\\fox.exe\" \"%1\"");
  std::vector<ProgramStart> opened;
  // The starter is passed in as an argument, so this works without a main window or its hook.
  EXPECT_TRUE(OpenInBrowser(L"http://example.com/a b", [&](const ProgramStart& start) {
    opened.push_back(start);
    return true;
  }));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].parameters, L"\"http://example.com/a%20b\"");
}

TEST_F(LaunchersTest, TheExplorerOpensTheSelectedFolderAsOneArgument) {
  MainForm& window = StartRecording();
  const std::wstring explorer = FindInSystemFolders(L"explorer.exe");
  ASSERT_FALSE(explorer.empty());
  std::filesystem::create_directories(folder_ / L"with space");
  // Only the folder is created, never notes.txt: the button needs the folder of the path, not the
  // file.
  const std::wstring inside = PathIn(L"with space\\notes.txt");
  // The folder argument ends in two backslashes before the closing quote, because a single one
  // would escape the quote when the command line is split. Blanks and line breaks around the
  // selected path are dropped. In the other cases, including a good path that is not selected, the
  // explorer gets "/e" and starts in the home folder, its variables still unexpanded.
  struct {
    std::wstring selection;
    bool select;
    std::wstring parameters, folder;
  } cases[] = {
      {L"  " + inside + L"\r\n", true, L"\"" + PathIn(L"with space") + L"\\\\\"", L""},
      {PathIn(L"missing\\notes.txt"), true, L"/e", L"%HOMEDRIVE%%HOMEPATH%"},
      {L"no folder", true, L"/e", L"%HOMEDRIVE%%HOMEPATH%"},
      {inside, false, L"/e", L"%HOMEDRIVE%%HOMEPATH%"},
  };
  for (const auto& c : cases) {
    // Each case expects exactly one start, so those of the case before have to go.
    started.clear();
    Type(c.selection, c.select);
    window.Perform(Command::OpenExplorerBt);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (ProgramStart{window.Handle(), explorer, c.parameters, c.folder, SW_SHOWDEFAULT}))
        << std::string(c.parameters.begin(), c.parameters.end());
  }
}

}  // namespace
}  // namespace kelp::testing
