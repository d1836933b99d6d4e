// Save and Save As through the main window: the exact bytes of every format,
// the Unicode question, the read-only question, names and failures.
#include "tests/win/main_form_fixture.h"

#include <filesystem>

namespace kelp::testing {
namespace {

using namespace std::string_literals;

constexpr TextEncoding kAscii = TextEncoding::Ascii, kUtf8 = TextEncoding::Utf8, kUtf16Le = TextEncoding::Utf16Le,
                       kUtf16Be = TextEncoding::Utf16Be, kUtf32Le = TextEncoding::Utf32Le;
constexpr LineBreakStyle kWin = LineBreakStyle::Windows, kUnix = LineBreakStyle::Unix,
                         kMac = LineBreakStyle::Macintosh;


// Tests set up through StartWith or OpenAndChange. Both end in ChangeTextTo, so the document
// counts as modified when the save begins, which the later checks of Modified and the Save button
// rely on.
class SaveTest : public MainFormTest {
 protected:
  // An unnamed document with this text and format.
  MainForm& StartWith(const std::wstring& text, DocumentFormat format = {}) {
    Start();
    form().Doc().SetDocumentFormat(format);
    form().UpdateFileInfo();
    return ChangeTextTo(text);
  }
  // A named, loaded document whose text was then changed to `text`.
  MainForm& OpenAndChange(const std::wstring& path, const std::wstring& text) {
    Start({path});
    return ChangeTextTo(text);
  }
  MainForm& ChangeTextTo(const std::wstring& text) {
    form().Memo().SetText(text);
    // Set after the text, so the flag is true whatever SetText leaves in it.
    form().Memo().SetModified(true);
    form().UpdateTextInfo();
    return form();
  }
  bool SaveEnabled() { return form().Bars().LeftToolBar().Enabled(form().Bars().LeftToolBar().Button(Command::SaveBt)); }
  std::wstring FormatPanel() { return form().PanelText(3); }
};

// bytes is a std::string because UTF-16 and UTF-32 content holds zero bytes. A literal with \0 in
// it needs the s suffix: without it the conversion stops at the first zero and the case would
// expect too little.
struct BytesCase {
  const char* label;
  std::wstring text;
  DocumentFormat format;
  std::string bytes;
};

// Non-empty text gets a final break when it has none, and empty text gets none, so an empty file
// with a BOM is just EF BB BF. U+1F600 takes two wchar_t in the text but is one UTF-32 unit, 00 F6
// 01 00 in little-endian order. The BOM and the text after it are separate literals because a hex
// escape swallows the hex digits that follow, and a is one.
const BytesCase kBytesCases[] = {
    {"utf8 win", L"abc", {kUtf8, false, kWin}, "abc\r\n"},
    {"utf8 unix", L"abc", {kUtf8, false, kUnix}, "abc\n"},
    {"utf8 mac", L"abc", {kUtf8, false, kMac}, "abc\r"},
    {"utf16le bom", L"abc", {kUtf16Le, true, kWin}, "\xFF\xFE" "a\0b\0c\0\r\0\n\0"s},
    {"utf16be bom", L"abc", {kUtf16Be, true, kWin}, "\xFE\xFF\0a\0b\0c\0\r\0\n"s},
    {"utf32le bom unix", L"abc", {kUtf32Le, true, kUnix}, "\xFF\xFE\0\0" "a\0\0\0b\0\0\0c\0\0\0\n\0\0\0"s},
    {"utf32le pair", L"\U0001F600", {kUtf32Le, false, kUnix}, "\x00\xF6\x01\x00\x0A\x00\x00\x00"s},
    {"empty utf8 bom", L"", {kUtf8, true, kWin}, "\xEF\xBB\xBF"},
    {"empty ascii", L"", {kAscii, false, kWin}, ""},
    {"break added after the last line", L"a\r\nb", {kAscii, false, kWin}, "a\r\nb\r\n"},
    {"breaks converted", L"a\r\nb\r\n", {kUtf8, false, kUnix}, "a\nb\n"},
    {"ascii has no bom", L"abc", {kAscii, true, kWin}, "abc\r\n"},
    {"latin1 asks nothing", L"caf\u00E9", {kAscii, false, kWin}, "caf\xE9\r\n"},
    {"no encoding: utf8 with bom", L"\u20AC", {std::nullopt, false, kUnix}, "\xEF\xBB\xBF\xE2\x82\xAC\n"},
};

class SaveBytesTest : public SaveTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(SaveBytesTest, WritesTheExactBytes) {
  const BytesCase& c = GetParam();
  StartWith(c.text, c.format);
  // These 40 bytes outlast the longest case, which is 20 bytes: a 4-byte BOM and four 4-byte
  // units. A save that overwrote the start without cutting the file would leave a tail and fail
  // the comparison.
  const std::wstring path = WriteFile(L"out.txt", "old content that is longer than any case");
  EXPECT_TRUE(form().Doc().SaveFile(path));
  EXPECT_EQ(ReadFile(path), c.bytes);
  // No row raises the Unicode question: the accented letter of the latin1 row is written as the
  // one byte E9, and a document without an encoding becomes UTF-8 unasked.
  EXPECT_TRUE(dialogs_.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveBytesTest, ::testing::ValuesIn(kBytesCases), LabelName());

TEST_F(SaveTest, DocumentWithoutEncodingShowsTheUtf8ItWasSavedIn) {
  // Neither encoding nor break style is set. Saving settles both, as UTF-8 with a BOM and Windows
  // breaks, and stores them in the document; the false given for the BOM here does not survive.
  StartWith(L"x", {std::nullopt, false, std::nullopt});
  EXPECT_TRUE(form().Doc().SaveFile(PathIn(L"out.txt")));
  EXPECT_EQ(form().Doc().CurrentFormat(), (DocumentFormat{kUtf8, true, kWin}));
  EXPECT_NE(FormatPanel().find(L"(UTF-8+BOM Win)"), std::wstring::npos) << FormatPanel();
}

struct UnicodeAnswerCase {
  const char* label;
  int answer;
  bool saved;
  std::string bytes;  // the file afterwards
  DocumentFormat format;
  std::wstring panel;
};

// Yes writes the euro sign as E2 82 AC behind a BOM and moves the document to UTF-8. No writes the
// single byte 80, its place in Windows-1252, and the document stays ASCII. Cancel leaves both the
// file and the format as they were. The BOM is a literal of its own because the 1 after it would
// be read as part of the hex escape.
const UnicodeAnswerCase kUnicodeAnswers[] = {
    {"yes", kResultYes, true, "\xEF\xBB\xBF" "1\xE2\x82\xAC\r\n", {kUtf8, true, kWin}, L"(UTF-8+BOM Win)"},
    {"no", kResultNo, true, "1\x80\r\n", {kAscii, false, kWin}, L"(ASCII Win)"},
    {"cancel", kResultCancel, false, "old", {kAscii, false, kWin}, L"(ASCII Win)"},
};

class UnicodeQuestionTest : public SaveTest, public ::testing::WithParamInterface<UnicodeAnswerCase> {};

TEST_P(UnicodeQuestionTest, EuroInAsciiAsks) {
  const UnicodeAnswerCase& c = GetParam();
  StartWith(L"1\u20AC", {kAscii, false, kWin});
  const std::wstring path = WriteFile(L"euro.txt", "old");
  // Queued before the save, since the question comes up inside SaveFile.
  dialogs_.answers.push_back(c.answer);
  EXPECT_EQ(form().Doc().SaveFile(path), c.saved);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  const AskedQuestion& q = dialogs_.asked[0];
  EXPECT_EQ(q.title, L"Save file");
  EXPECT_EQ(q.instruction, L"Unicode text detected");
  EXPECT_EQ(q.content,
            L"The current encoding type does not support certain characters used in the text. Would you like to "
            L"save the text using UTF-8 encoding? (Select NO, if you want to continue anyway, or select CANCEL, if "
            L"you want to choose another encoding)");
  EXPECT_EQ(q.icon, kIconQuestion);
  EXPECT_EQ(q.buttons, kButtonYes | kButtonNo | kButtonCancel);
  EXPECT_EQ(ReadFile(path), c.bytes);
  EXPECT_EQ(form().Doc().CurrentFormat(), c.format);
  EXPECT_NE(FormatPanel().find(c.panel), std::wstring::npos) << FormatPanel();
}

INSTANTIATE_TEST_SUITE_P(Answers, UnicodeQuestionTest, ::testing::ValuesIn(kUnicodeAnswers),
                         LabelName());

// typeIndex counts from 1: 1 is the text type and 2 is all files.
struct SaveAsNameCase {
  const char* label;
  std::wstring typed;
  int typeIndex;
  std::wstring written;
};

// The text type adds .txt to a name without an extension: notes becomes notes.txt. A name with
// one, such as notes.md, stays as typed under either type.
const SaveAsNameCase kSaveAsNames[] = {
    {"txt appended", L"notes", 1, L"notes.txt"},
    {"all files as typed", L"notes", 2, L"notes"},
    {"extension kept, text type", L"notes.md", 1, L"notes.md"},
    {"extension kept, all files", L"notes.md", 2, L"notes.md"},
};

class SaveAsNameTest : public SaveTest, public ::testing::WithParamInterface<SaveAsNameCase> {};

TEST_P(SaveAsNameTest, NamesTheDocumentAfterTheWrittenFile) {
  const SaveAsNameCase& c = GetParam();
  StartWith(L"text", {kUtf8, false, kWin});
  EXPECT_TRUE(SaveEnabled());
  dialogs_.saveChoices.push_back(FileChoice{PathIn(c.typed), c.typeIndex});
  EXPECT_TRUE(form().Doc().SaveAsCommand());
  const std::wstring written = PathIn(c.written);
  EXPECT_EQ(ReadFile(written), "text\r\n");
  // One entry in the folder means that nothing was written under the typed name as well and no
  // temporary file stayed behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
  EXPECT_EQ(form().Doc().FileName(), written);
  EXPECT_FALSE(form().Memo().Modified());
  EXPECT_FALSE(SaveEnabled());
  wchar_t caption[256];
  ::GetWindowTextW(form().Handle(), caption, 256);
  EXPECT_EQ(std::wstring(caption), c.written + L" - Kelp");
  EXPECT_NE(FormatPanel().find(L"File: \"" + c.written + L"\" ("), std::wstring::npos) << FormatPanel();

  ASSERT_EQ(dialogs_.saveRequests.size(), 1u);
  const FileDialogRequest& r = dialogs_.saveRequests[0];
  ASSERT_EQ(r.types.size(), 2u);
  EXPECT_EQ(r.types[0].name, L"Text files (*.txt)");
  EXPECT_EQ(r.types[0].mask, L"*.txt");
  EXPECT_EQ(r.types[1].name, L"All files (*.*)");
  EXPECT_EQ(r.types[1].mask, L"*.*");
  EXPECT_TRUE(r.confirmOverwrite);
  EXPECT_TRUE(r.fileName.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, SaveAsNameTest, ::testing::ValuesIn(kSaveAsNames), LabelName());

// The dialog confirmed "notes"; "notes.txt" is another file and is asked about.
TEST_F(SaveTest, AppendedExtensionOntoAnExistingFileAsksFirst) {
  StartWith(L"new", {kUtf8, false, kWin});
  const std::wstring existing = WriteFile(L"notes.txt", "keep me");
  dialogs_.saveChoices.push_back(FileChoice{PathIn(L"notes"), 1});
  dialogs_.confirmAnswers.push_back(false);
  EXPECT_FALSE(form().Doc().SaveAsCommand());
  ASSERT_EQ(dialogs_.confirmations.size(), 1u);
  EXPECT_EQ(dialogs_.confirmations[0], L"\"notes.txt\" already exists.\r\nDo you want to replace it?");
  EXPECT_EQ(ReadFile(existing), "keep me");
  // A refusal changes nothing in the document: still unnamed and modified, it can go through the
  // same dialog again below.
  EXPECT_TRUE(form().Doc().FileName().empty());
  EXPECT_TRUE(form().Memo().Modified());

  dialogs_.saveChoices.push_back(FileChoice{PathIn(L"notes"), 1});
  dialogs_.confirmAnswers.push_back(true);
  EXPECT_TRUE(form().Doc().SaveAsCommand());
  EXPECT_EQ(ReadFile(existing), "new\r\n");
}

TEST_F(SaveTest, SaveAsOffersTheLastSaveFolderOnlyWhenRemembered) {
  StartWith(L"x", {kUtf8, false, kWin});
  const std::wstring folder = folder_.wstring() + L"\\";
  for (bool remember : {false, true}) {
    // The command toggles the option, so it runs just when the current state differs from the
    // wanted one.
    if (form().State(Command::CoRememberlastdirectory).checked != remember)
      form().Perform(Command::CoRememberlastdirectory);
    dialogs_.saveChoices.push_back(FileChoice{PathIn(L"a.txt"), 1});
    ASSERT_TRUE(form().Doc().SaveAsCommand());
    // The empty choice is a cancelled dialog. The request is recorded all the same, and shows what
    // the save before it left to be offered.
    dialogs_.saveChoices.push_back(std::nullopt);
    EXPECT_FALSE(form().Doc().SaveAsCommand());
    const FileDialogRequest& offered = dialogs_.saveRequests.back();
    EXPECT_EQ(offered.fileName, L"a.txt");
    if (remember)
      EXPECT_EQ(offered.folder, folder);
    else
      EXPECT_NE(offered.folder, folder);
    EXPECT_EQ(offered.folder.back(), L'\\');
  }
}

TEST_F(SaveTest, FailedIntegrityCheckEndsSaveAsSilently) {
  StartWith(L"x");
  form().Doc().integrityCheck = [] { return false; };
  // With a choice waiting, an empty request list shows that the check stopped the command before
  // the dialog opened.
  dialogs_.saveChoices.push_back(FileChoice{PathIn(L"a.txt"), 1});
  EXPECT_FALSE(form().Doc().SaveAsCommand());
  EXPECT_TRUE(dialogs_.saveRequests.empty());
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_TRUE(form().Memo().Modified());
}

TEST_F(SaveTest, SaveWritesTheNamedFileAndKeepsItsName) {
  // UTF-16LE with a BOM and a bare line feed, so the document loads with Unix breaks. The CR LF in
  // the new text is then written as one line feed: 2 bytes of BOM and three 2-byte units make the
  // 8 bytes the panel reports.
  const std::wstring path = WriteFile(L"doc.txt", "\xFF\xFE" "a\0\n\0"s);
  OpenAndChange(path, L"bc\r\n");
  EXPECT_TRUE(SaveEnabled());
  EXPECT_TRUE(form().Doc().SaveCommand());
  EXPECT_EQ(ReadFile(path), "\xFF\xFE" "b\0c\0\n\0"s);
  EXPECT_EQ(form().Doc().FileName(), path);
  EXPECT_FALSE(form().Memo().Modified());
  EXPECT_FALSE(SaveEnabled());
  EXPECT_TRUE(dialogs_.saveRequests.empty());
  EXPECT_NE(FormatPanel().find(L"(8Bytes) (UTF-16LE+BOM Uni)"), std::wstring::npos) << FormatPanel();
}

TEST_F(SaveTest, SaveOfAnUnnamedOrDeletedDocumentRunsSaveAs) {
  StartWith(L"x");
  dialogs_.saveChoices.push_back(std::nullopt);
  EXPECT_FALSE(form().Doc().SaveCommand());
  EXPECT_EQ(dialogs_.saveRequests.size(), 1u);

  const std::wstring path = WriteFile(L"doc.txt", "x");
  OpenAndChange(path, L"y");
  // The file goes after loading, so the document still has a name but nothing to write back to.
  // Save turns to Save As and offers that name.
  std::filesystem::remove(path);
  dialogs_.saveChoices.push_back(FileChoice{PathIn(L"other.txt"), 1});
  EXPECT_TRUE(form().Doc().SaveCommand());
  EXPECT_EQ(dialogs_.saveRequests.size(), 2u);
  EXPECT_EQ(dialogs_.saveRequests.back().fileName, L"doc.txt");
  EXPECT_EQ(form().Doc().FileName(), PathIn(L"other.txt"));
  EXPECT_EQ(ReadFile(PathIn(L"other.txt")), "y\r\n");
}

class ReadOnlyTest : public SaveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReadOnlyTest, AsksToClearTheAttribute) {
  const bool yes = GetParam();
  const std::wstring path = WriteFile(L"ro.txt", "old\r\n");
  // The attribute is set after loading, so it is the save that first meets it.
  OpenAndChange(path, L"new");
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  dialogs_.confirmAnswers.push_back(yes);
  EXPECT_EQ(form().Doc().SaveCommand(), yes);
  ASSERT_EQ(dialogs_.confirmations.size(), 1u);
  EXPECT_EQ(dialogs_.confirmations[0],
            L"The file \"ro.txt\" is currently Read-Only, do you want to continue by clearing this attribute?");
  // Read into a variable before the attribute is reset on the next line, which would hide the
  // result. The reset lets the file be deleted afterwards, as Windows refuses to delete a
  // read-only file.
  const bool readOnly = ::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY;
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(readOnly, !yes);
  EXPECT_EQ(ReadFile(path), yes ? "new\r\n" : "old\r\n");
  EXPECT_EQ(form().Memo().Modified(), !yes);
  if (!yes) {
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].title, L"Save file");
    EXPECT_EQ(dialogs_.asked[0].instruction, L"File \"ro.txt\" was not saved");
    EXPECT_EQ(dialogs_.asked[0].content, L"");
    EXPECT_EQ(dialogs_.asked[0].icon, kIconInformation);
    EXPECT_EQ(dialogs_.asked[0].buttons, kButtonOk);
  } else {
    EXPECT_TRUE(dialogs_.asked.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ReadOnlyTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Yes" : "No"); });

TEST_F(SaveTest, LockedFileIsReportedAndKeptWhole) {
  const std::wstring path = WriteFile(L"locked.txt", "locked\r\n");
  OpenAndChange(path, L"changed");
  // Share mode 0 refuses other opens while this handle lives, so the save cannot open the file for
  // writing.
  HANDLE lock = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  // The handle is closed right after this call, because reading the file back below would be
  // refused in the same way.
  EXPECT_FALSE(form().Doc().SaveCommand());
  ::CloseHandle(lock);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, L"Save file");
  EXPECT_EQ(dialogs_.asked[0].instruction, L"Cannot save file");
  EXPECT_EQ(dialogs_.asked[0].content, L"File \"locked.txt\" cannot be saved");
  EXPECT_EQ(dialogs_.asked[0].icon, kIconError);
  EXPECT_EQ(dialogs_.asked[0].buttons, kButtonOk);
  EXPECT_EQ(ReadFile(path), "locked\r\n");
  EXPECT_TRUE(form().Memo().Modified());
  EXPECT_TRUE(SaveEnabled());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(SaveTest, CloseQueryYesSavesAndCloses) {
  StartWith(L"draft", {kUtf8, false, kWin});
  dialogs_.answers.push_back(kResultYes);
  // The document is unnamed, so Yes leads on to Save As, which needs a choice of its own and adds
  // .txt to draft.
  dialogs_.saveChoices.push_back(FileChoice{PathIn(L"draft"), 1});
  EXPECT_TRUE(form().FormCloseQuery());
  EXPECT_EQ(ReadFile(PathIn(L"draft.txt")), "draft\r\n");
}

}  // namespace
}  // namespace kelp::testing
