// Opening files from the command line and through the Open command, in every
// encoding, and every way a load can fail.
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

using namespace std::string_literals;

// One row of the encoding table: the bytes written to disk and what the window must show after
// loading them.
struct LoadCase {
  // Becomes the test's name through LabelName, which turns every character that is not a letter or
  // digit into an underscore. Labels in one table must still differ after that, as GoogleTest
  // refuses duplicate names.
  const char* label;
  // Rows with NUL bytes need the s suffix: without it the string would be built from a plain
  // pointer and end at the first NUL.
  std::string bytes;
  // Line breaks appear here as CR LF whatever the file held, so "ab\n" is expected as "ab\r\n".
  std::wstring text;    // what the editor shows
  // Encoding, then the file's own break style: Win for CR LF, Uni for LF, Mac for CR. The style
  // has to be kept apart from the text, because the text no longer shows it. A file without breaks
  // counts as Win.
  std::wstring format;  // the format part of the status bar's file panel
};

// The literals are split after a byte-order mark because a hex escape takes every hex digit that
// follows: "\xBFa" would be one escape. The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE
// mark FF FE, so that row fails if the shorter mark wins. Its bytes 00 F6 01 00 are U+1F600, which
// takes two wchar_t units on Windows.
const LoadCase kLoadCases[] = {
    {"utf8 bom crlf", "\xEF\xBB\xBF" "a\r\n", L"a\r\n", L"UTF-8+BOM Win"},
    {"ansi crlf", "ab\r\n", L"ab\r\n", L"ASCII Win"},
    {"ansi lf", "ab\n", L"ab\r\n", L"ASCII Uni"},
    {"ansi cr", "ab\r", L"ab\r\n", L"ASCII Mac"},
    {"ansi no break", "ab", L"ab", L"ASCII Win"},
    {"ansi high byte", "caf\xE9", L"caf\u00E9", L"ASCII Win"},
    {"mixed breaks", "a\r\nb\nc", L"a\r\nb\r\nc", L"ASCII Win"},
    {"utf16le bom lf", "\xFF\xFE\x0A\x00x\x00"s, L"\r\nx", L"UTF-16LE+BOM Uni"},
    {"utf16le guess", "a\0b\0"s, L"ab", L"UTF-16LE Win"},
    {"utf16be guess", "\0a\0b"s, L"ab", L"UTF-16BE Win"},
    {"utf16be bom crlf", "\xFE\xFF\x00h\x00i\x00\x0D\x00\x0A"s, L"hi\r\n", L"UTF-16BE+BOM Win"},
    {"utf32le bom", "\xFF\xFE\0\0a\0\0\0\x00\xF6\x01\x00z\0\0\0"s, L"a\U0001F600z", L"UTF-32LE+BOM Win"},
    {"empty file", "", L"", L"ASCII Win"},
    {"one byte", "x", L"x", L"ASCII Win"},
    {"two bytes bom", "\xFF\xFE", L"", L"UTF-16LE+BOM Win"},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one MainFormTest already has.
class LoadFileTest : public MainFormTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadFileTest, CommandLineFileShowsItsTextFormatAndName) {
  const LoadCase& c = GetParam();
  std::wstring path = WriteFile(L"doc.txt", c.bytes);
  // The argument is passed in quotes, and FileName is later compared with the bare path, so the
  // quotes must be stripped on the way.
  MainForm& f = Start({L"\"" + path + L"\""});
  EXPECT_EQ(f.Memo().Text(), c.text);
  EXPECT_EQ(f.Doc().FileName(), path);
  // The panel is matched in two pieces, name and format, which leaves the bracketed part between
  // them unchecked.
  EXPECT_NE(f.PanelText(3).find(L"File: \"doc.txt\" ("), std::wstring::npos) << f.PanelText(3);
  EXPECT_NE(f.PanelText(3).find(L") (" + c.format + L")"), std::wstring::npos) << f.PanelText(3);
  wchar_t caption[256];
  ::GetWindowTextW(f.Handle(), caption, 256);
  EXPECT_STREQ(caption, L"doc.txt - Kelp");
  // Filling the editor must not count as an edit, or a freshly opened file would offer Save and
  // raise the question on closing.
  EXPECT_FALSE(f.Memo().Modified());
  EXPECT_FALSE(f.Bars().LeftToolBar().Enabled(f.Bars().LeftToolBar().Button(Command::SaveBt)));
  EXPECT_TRUE(dialogs_.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Encodings, LoadFileTest, ::testing::ValuesIn(kLoadCases), LabelName());

// A missing file named on the command line is passed over silently, while the Open command reports
// one with an error.
TEST_F(MainFormTest, ArgumentThatNamesNoFileStartsEmptyWithoutAMessage) {
  MainForm& f = Start({PathIn(L"missing.txt")});
  EXPECT_TRUE(f.Memo().Empty());
  EXPECT_TRUE(f.Doc().FileName().empty());
  EXPECT_TRUE(dialogs_.asked.empty());
  // An untouched document has the full default format. After a failed load the encoding name is
  // blank instead, as the unreadable cases show.
  EXPECT_EQ(f.PanelText(3), L"File: <no name> (ASCII Win)");
}

TEST_F(MainFormTest, RandomPlaceArgumentOpensNothing) {
  WriteFile(L"/r", "");
  MainForm& f = Start({L"/R"});
  EXPECT_TRUE(f.Doc().FileName().empty());
  // An empty document counts as zero lines, not one.
  EXPECT_EQ(f.PanelText(1), L"Total lines: 0");
}

// Autodetection reads UTF-8 only after its BOM, which every other forced type
// refuses: the advice has to lead out of the program's own types.
const std::wstring kNotValidUtf8Advice =
    L"It begins with a UTF-8 byte-order mark, yet its text is in another encoding, which no file type of Open file "
    L"accepts. Remove the first three bytes (EF BB BF) with another program, then open it as \"All files, "
    L"autodetect encoding\" or with the type of its encoding.";

// A file that holds text but yields none must not leave a document named
// after it: one careless Save would destroy the file.
struct UnreadableCase {
  const char* label;
  std::string bytes;
  // Selects where the test looks: Message calls are recorded in dialogs_.messages, TaskDialog
  // calls in dialogs_.asked.
  bool messageBox;           // the plain UTF-32BE message box, else the refusal question
  // Starts with a space because the encoding name is empty and only the break style follows, so
  // the panel ends in "( Win)".
  std::wstring format;       // what the status bar shows afterwards
};

// The second row holds 00 00 00 61 and 00 00 00 0A, a letter and a line feed. It expects Uni, so
// the break style is still taken from a file whose text is refused. In the last row FF is a byte
// that cannot occur in UTF-8.
const UnreadableCase kUnreadableCases[] = {
    {"utf32be bom", "\0\0\xFE\xFF\0\0\0a"s, true, L" Win"},
    {"utf32be guess", "\0\0\0a\0\0\0\x0A"s, true, L" Uni"},
    {"invalid utf8 after bom", "\xEF\xBB\xBF" "ab\xFF\r\n", false, L" Win"},
};

class UnreadableFileTest : public MainFormTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, LeavesAnEmptyUnnamedDocument) {
  const UnreadableCase& c = GetParam();
  std::wstring path = WriteFile(L"doc.txt", c.bytes);
  // Start pumps the message queue before it returns, so the load and its questions are already
  // recorded when the checks begin.
  MainForm& f = Start({path});
  if (c.messageBox) {
    // ASSERT rather than EXPECT: it leaves the test on failure, before an empty vector is indexed.
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0], L"Text encoding UTF-32BE detected. This text encoding is not supported.");
  } else {
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].title, L"Open file");
    EXPECT_EQ(dialogs_.asked[0].instruction, L"The current file holds bytes that are not valid UTF-8");
    EXPECT_EQ(dialogs_.asked[0].content, kNotValidUtf8Advice);
    EXPECT_EQ(dialogs_.asked[0].icon, kIconInformation);
    EXPECT_EQ(dialogs_.asked[0].buttons, kButtonOk);
  }
  EXPECT_TRUE(f.Memo().Empty());
  EXPECT_TRUE(f.Doc().FileName().empty());
  EXPECT_EQ(f.PanelText(3), L"File: <no name> (" + c.format + L")");
  // The refused file must still hold its original bytes on disk.
  EXPECT_EQ(ReadFile(path), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFileTest, ::testing::ValuesIn(kUnreadableCases), LabelName());

// The editor cannot hold the whole of these files. What was read is shown, but
// a document named after the file would let one Save cut the file short.
struct PartialCase {
  const char* label;
  std::string bytes;
  std::wstring text;
  // Unlike a refused file, a partly read one keeps its encoding name in the panel.
  std::wstring format;
  std::wstring reason;  // the message's first sentence
};

// These sentences are compared word for word, and are shared by the table below and the Open
// command tests.
const std::wstring kNulReason = L"The file holds a NUL character, and the text ends before it.";
const std::wstring kOddByteReason =
    L"The file holds an odd number of bytes, and UTF-16 text takes them in pairs: the last byte was left out.";
const std::wstring kPartialGroupReason =
    L"The file's length is not a multiple of four bytes, and UTF-32 text takes them in groups of four: the last "
    L"bytes were left out.";

// In the odd-byte row, 61 00 62 follows the mark: one pair gives "a" and 62 is left over. The
// UTF-32LE row has ten bytes, so two groups of four give "ab" and the last two bytes are dropped.
const PartialCase kPartialCases[] = {
    {"nul ends the text", "ab\0cd"s, L"ab", L"ASCII Win", kNulReason},
    {"nul in utf8", "\xEF\xBB\xBF" "a\r\n\0z"s, L"a\r\n", L"UTF-8+BOM Win", kNulReason},
    {"utf16 odd byte dropped", "\xFF\xFE" "a\0b"s, L"a", L"UTF-16LE+BOM Win", kOddByteReason},
    {"utf16be guess odd byte", "\0a\0b\0"s, L"ab", L"UTF-16BE Win", kOddByteReason},
    {"utf32le guess, partial group", "a\0\0\0b\0\0\0c\0"s, L"ab", L"UTF-32LE Win", kPartialGroupReason},
};

// Returns void because ASSERT_EQ needs it. A failed assertion leaves only this helper, and the
// calling test goes on with its own checks.
void ExpectPartlyLoadedMessage(const std::vector<AskedQuestion>& asked, const std::wstring& reason) {
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, L"Open file");
  EXPECT_EQ(asked[0].instruction, L"The file could not be loaded whole");
  EXPECT_EQ(asked[0].content,
            reason + L" The document is left unnamed, so that saving cannot overwrite the file with the shortened "
                     L"text.");
  EXPECT_EQ(asked[0].icon, kIconInformation);
  EXPECT_EQ(asked[0].buttons, kButtonOk);
}

class PartialFileTest : public MainFormTest, public ::testing::WithParamInterface<PartialCase> {};

TEST_P(PartialFileTest, ShowsWhatWasReadUnnamedAndSaveAsksForAName) {
  const PartialCase& c = GetParam();
  std::wstring path = WriteFile(L"doc.txt", c.bytes);
  MainForm& f = Start({path});
  ExpectPartlyLoadedMessage(dialogs_.asked, c.reason);
  EXPECT_EQ(f.Memo().Text(), c.text);
  EXPECT_TRUE(f.Doc().FileName().empty());
  EXPECT_EQ(f.PanelText(3), L"File: <no name> (" + c.format + L")");
  // The shortened text still counts as unmodified, so the load by itself gives Save nothing new to
  // write.
  EXPECT_FALSE(f.Memo().Modified());

  // Makes an edit, so that the Save below has a changed text to store.
  f.Memo().ReplaceSel(L"x");
  f.Doc().SaveBtClick();  // the save dialog is cancelled
  // One request proves that Save asked for a name. With no entry in saveChoices the script answers
  // as a cancel, so the file on disk must stay whole.
  EXPECT_EQ(dialogs_.saveRequests.size(), 1u);
  EXPECT_EQ(ReadFile(path), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, PartialFileTest, ::testing::ValuesIn(kPartialCases), LabelName());

// Drives the Open command through the scripted dialog. File types count from 1: 1 and 2
// autodetect, 3 is UTF-8, 4 UTF-16LE, 5 UTF-16BE and 6 UTF-32LE.
class OpenCommandTest : public MainFormTest {
 protected:
  // Opens `path` through the Open command with the file type at `typeIndex`.
  void Open(const std::wstring& path, int typeIndex = 1) {
    // The choice must be queued before the click, because an empty queue reads as a cancelled
    // dialog.
    dialogs_.openChoices.push_back(FileChoice{path, typeIndex});
    form().Doc().OpenBtClick();
  }

  // A file of `size` zero bytes, made without writing them.
  std::wstring WriteZeros(const std::wstring& name, std::int64_t size) {
    std::wstring path = PathIn(name);
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // Moving the file pointer to `size` and setting the end of file there extends the file without
    // passing a buffer of that length. The handle shares nothing, so it has to be closed before
    // the program can open the file.
    LARGE_INTEGER end;
    end.QuadPart = size;
    ::SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
    ::SetEndOfFile(h);
    ::CloseHandle(h);
    return path;
  }
};

TEST_F(OpenCommandTest, OffersTheSixTypesAndTheDesktopFirst) {
  Start();
  // No choice is queued, so the dialog is cancelled, but its request is recorded first.
  form().Doc().OpenBtClick();
  ASSERT_EQ(dialogs_.openRequests.size(), 1u);
  const FileDialogRequest& r = dialogs_.openRequests[0];
  ASSERT_EQ(r.types.size(), 6u);
  EXPECT_EQ(r.types[0].name, L"Text files, autodetect encoding (*.txt)");
  EXPECT_EQ(r.types[5].name, L"UTF-32LE encoded files (*.*)");
  // The index counts from 1, so it stands for types[0].
  EXPECT_EQ(r.typeIndex, 1);
  EXPECT_FALSE(r.folder.empty());
  EXPECT_EQ(r.folder.back(), L'\\');
}

TEST_F(OpenCommandTest, RemembersTheChosenTypeAndOffersTheDocumentsFolder) {
  std::wstring path = WriteFile(L"a.txt", "abc");
  Start();
  Open(path, 2);
  // This second dialog is cancelled and serves only to record what it was offered after the first
  // file was opened.
  form().Doc().OpenBtClick();
  ASSERT_EQ(dialogs_.openRequests.size(), 2u);
  EXPECT_EQ(dialogs_.openRequests[1].typeIndex, 2);
  EXPECT_EQ(dialogs_.openRequests[1].fileName, L"a.txt");
  EXPECT_EQ(dialogs_.openRequests[1].folder, folder_.wstring() + L"\\");
}

TEST_F(OpenCommandTest, MissingFileIsReportedAndChangesNothing) {
  std::wstring kept = WriteFile(L"kept.txt", "kept");
  // An open document gives the checks at the end something that a failed load could wrongly
  // replace.
  Start({kept});
  Open(PathIn(L"gone.txt"));
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, L"Open file");
  EXPECT_EQ(dialogs_.asked[0].instruction, L"Cannot open file");
  // The message gives the bare file name, although the full path was chosen.
  EXPECT_EQ(dialogs_.asked[0].content, L"File \"gone.txt\" does not exist");
  EXPECT_EQ(dialogs_.asked[0].icon, kIconError);
  EXPECT_EQ(form().Memo().Text(), L"kept");
  EXPECT_EQ(form().Doc().FileName(), kept);
}

TEST_F(OpenCommandTest, LockedFileIsNotLoadedAndChangesNothing) {
  std::wstring kept = WriteFile(L"kept.txt", "kept");
  std::wstring locked = WriteFile(L"locked.txt", "secret");
  Start({kept});
  // A share mode of 0 makes other attempts to open the file fail while this handle lives, so it is
  // closed only after Open returns.
  HANDLE lock = ::CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // Without the lock the file would load normally and the test would say nothing about failure.
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  Open(locked);
  ::CloseHandle(lock);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].content, L"File \"locked.txt\" not loaded");
  EXPECT_EQ(form().Memo().Text(), L"kept");
  EXPECT_EQ(form().Doc().FileName(), kept);
}

// Opening drops unsaved edits without asking, unlike closing the window, which asks first.
TEST_F(OpenCommandTest, ModifiedTextIsReplacedWithoutAQuestion) {
  std::wstring other = WriteFile(L"other.txt", "other");
  Start();
  form().Memo().ReplaceSel(L"typed");
  Open(other);
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_EQ(form().Memo().Text(), L"other");
}

TEST_F(OpenCommandTest, PartlyReadFileReplacesTheDocumentButIsNotNamed) {
  std::wstring kept = WriteFile(L"kept.txt", "kept");
  std::wstring cut = WriteFile(L"cut.log", "ab\0cd"s);
  Start({kept});
  Open(cut, 2);
  ExpectPartlyLoadedMessage(dialogs_.asked, kNulReason);
  EXPECT_EQ(form().Memo().Text(), L"ab");
  // The old name must go along with the old text: were kept.txt still the document's name, a Save
  // would write "ab" over it.
  EXPECT_TRUE(form().Doc().FileName().empty());
}

TEST_F(OpenCommandTest, AutodetectTypesExplainInvalidUtf8) {
  std::wstring path = WriteFile(L"bad.txt", "\xEF\xBB\xBF" "ab\xFF");
  Start();
  // Both autodetecting types must give the same advice. The record is cleared on each pass so that
  // the count of one holds for the second pass too.
  for (int typeIndex : {1, 2}) {
    dialogs_.asked.clear();
    Open(path, typeIndex);
    ASSERT_EQ(dialogs_.asked.size(), 1u) << typeIndex;
    EXPECT_EQ(dialogs_.asked[0].instruction, L"The current file holds bytes that are not valid UTF-8");
    EXPECT_EQ(dialogs_.asked[0].content, kNotValidUtf8Advice);
    EXPECT_TRUE(form().Memo().Empty());
    EXPECT_TRUE(form().Doc().FileName().empty());
  }
}

TEST_F(OpenCommandTest, ForcedTypeReadingPartOfTheFileLeavesItUnnamed) {
  std::wstring path = WriteFile(L"odd.bin", "abc");
  Start();
  Open(path, 4);  // UTF-16LE
  ExpectPartlyLoadedMessage(dialogs_.asked, kOddByteReason);
  // Bytes 61 62 read low byte first give the single unit U+6261. The third byte, 63, has no
  // partner and is dropped.
  EXPECT_EQ(form().Memo().Text(), L"\u6261");
  EXPECT_TRUE(form().Doc().FileName().empty());
  EXPECT_EQ(form().PanelText(3), L"File: <no name> (UTF-16LE Win)");
}

struct ForcedCase {
  const char* label;
  std::string bytes;
  int typeIndex;
  std::wstring text;          // empty and unnamed when refused
  // Also picks the branch in the test: an empty string means the file must load and be named.
  std::wstring refusal;       // the instruction of the refusal; empty when read
  std::wstring format;
};

// Plain ASCII is valid UTF-8, so type 3 accepts it and the panel says UTF-8 instead of ASCII.
// "abcd" forced to UTF-16LE pairs up as U+6261 U+6463. Bad bytes after a UTF-8 mark get the
// ordinary refusal here, not the longer advice that autodetection gives for them.
const ForcedCase kForcedCases[] = {
    {"utf8 on utf16 bom", "\xFF\xFE" "a\0"s, 3, L"", L"The current file is not UTF-8 encoded", L" Win"},
    {"utf8 on ascii", "plain\n", 3, L"plain\r\n", L"", L"UTF-8 Uni"},
    {"utf8 on utf8 bom", "\xEF\xBB\xBF\xC3\xA9", 3, L"\u00E9", L"", L"UTF-8+BOM Win"},
    {"utf8 on invalid bytes", "caf\xE9", 3, L"", L"The current file is not UTF-8 encoded", L" Win"},
    {"utf8 on invalid bytes after bom", "\xEF\xBB\xBF" "ab\xFF", 3, L"", L"The current file is not UTF-8 encoded",
     L" Win"},
    {"utf16le on ascii", "abcd", 4, L"\u6261\u6463", L"", L"UTF-16LE Win"},
    {"utf16be on utf16le guess", "a\0b\0"s, 5, L"", L"The current file is not UTF-16BE encoded", L" Win"},
    {"utf32le on bom", "\xFF\xFE\0\0x\0\0\0"s, 6, L"x", L"", L"UTF-32LE+BOM Win"},
    {"utf32le on utf8 bom", "\xEF\xBB\xBF" "abc", 6, L"", L"The current file is not UTF-32LE encoded", L" Win"},
};

// Derives from OpenCommandTest for its Open helper.
class ForcedEncodingTest : public OpenCommandTest, public ::testing::WithParamInterface<ForcedCase> {};

TEST_P(ForcedEncodingTest, AcceptsOrRefusesByTheSignature) {
  const ForcedCase& c = GetParam();
  std::wstring path = WriteFile(L"f.bin", c.bytes);
  Start();
  Open(path, c.typeIndex);
  if (c.refusal.empty()) {
    EXPECT_TRUE(dialogs_.asked.empty());
    EXPECT_EQ(form().Doc().FileName(), path);
  } else {
    ASSERT_EQ(dialogs_.asked.size(), 1u);
    EXPECT_EQ(dialogs_.asked[0].instruction, c.refusal);
    EXPECT_EQ(dialogs_.asked[0].content, L"Please use Open file with \"autodetect encoding\"...");
    EXPECT_EQ(dialogs_.asked[0].icon, kIconInformation);
    EXPECT_TRUE(form().Doc().FileName().empty());
  }
  EXPECT_EQ(form().Memo().Text(), c.text);
  // The brackets are part of the search, so a refused file's "( Win)" matches only when the
  // encoding name is blank.
  EXPECT_NE(form().PanelText(3).find(L"(" + c.format + L")"), std::wstring::npos) << form().PanelText(3);
}

INSTANTIATE_TEST_SUITE_P(Types, ForcedEncodingTest, ::testing::ValuesIn(kForcedCases), LabelName());

TEST_F(OpenCommandTest, FileOverTheLimitAsksFirstAndNoKeepsTheDocument) {
  std::wstring kept = WriteFile(L"kept.txt", "kept");
  // One byte over the limit, 26214401 bytes, which still prints as 25.00MB after rounding.
  std::wstring big = WriteZeros(L"big.txt", kLargeFileLimit + 1);
  Start({kept});
  // The answer is queued before Open because the question is asked during that call.
  dialogs_.answers.push_back(kResultNo);
  Open(big);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].instruction, L"Warning, the file size may be too large.");
  EXPECT_EQ(dialogs_.asked[0].content, L"Would you like to open it anyway? (Filesize: 25.00MB)");
  EXPECT_EQ(dialogs_.asked[0].buttons, kButtonYes | kButtonNo | kButtonCancel);
  EXPECT_EQ(form().Memo().Text(), L"kept");
}

// A file too large to hold gets no question whose Yes could not be kept.
TEST_F(OpenCommandTest, FileOverTheLoadLimitIsRefusedInsteadOfTheLargeFileQuestion) {
  std::wstring kept = WriteFile(L"kept.txt", "kept");
  std::wstring big = WriteZeros(L"big.txt", kLargeFileLimit + 1);
  Start({kept});
  // Set after Start, which creates the form that owns the limits. The file is now one byte over
  // both limits, and the single recorded question shows that the refusal comes first.
  form().Doc().loadLimits.fileBytes = kLargeFileLimit;
  Open(big);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].instruction, L"The file is too large to open");
  // Both sizes round to 25.00MB, so only the byte counts tell them apart.
  EXPECT_EQ(dialogs_.asked[0].content,
            L"File \"big.txt\" is 25.00MB (26214401Bytes); the largest file that can be opened is 25.00MB "
            L"(26214400Bytes).");
  EXPECT_EQ(form().Memo().Text(), L"kept");
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CloseQueryTest : public MainFormTest {};

TEST_F(CloseQueryTest, ModifiedTextAsksAndCancelKeepsTheWindow) {
  Start();
  form().Memo().ReplaceSel(L"draft");
  dialogs_.answers.push_back(kResultCancel);
  EXPECT_FALSE(form().FormCloseQuery());
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, L"Save Changes");
  EXPECT_EQ(dialogs_.asked[0].instruction, L"The document was not saved");
  EXPECT_EQ(dialogs_.asked[0].content,
            L"Would you like to save your changes?  Click No only if you wish to abandon any changes to your "
            L"document.");
  // The earlier Cancel was taken from the queue when it was used, so this No answers the second
  // query. The text is still modified, and No lets the window close.
  dialogs_.answers.push_back(kResultNo);
  EXPECT_TRUE(form().FormCloseQuery());
}

TEST_F(CloseQueryTest, NamesTheFileThatChanged) {
  std::wstring path = WriteFile(L"notes.txt", "x");
  Start({path});
  form().Memo().ReplaceSel(L"more");
  dialogs_.answers.push_back(kResultNo);
  EXPECT_TRUE(form().FormCloseQuery());
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  // A named document is mentioned by its bare file name, where an unnamed one gets the general
  // wording.
  EXPECT_EQ(dialogs_.asked[0].instruction, L"The contents of \"notes.txt\" have changed");
}

TEST_F(CloseQueryTest, ModifiedButEmptyTextClosesWithoutAQuestion) {
  Start();
  // Sets the flag without adding text: with nothing to lose, the modified flag alone must not
  // raise the question.
  form().Memo().SetModified(true);
  EXPECT_TRUE(form().FormCloseQuery());
  EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(CloseQueryTest, YesWhoseSaveIsCancelledKeepsTheWindow) {
  Start();
  form().Memo().ReplaceSel(L"draft");
  // The document has no name, so Yes leads to the save dialog, and the empty saveChoices queue
  // cancels it.
  dialogs_.answers.push_back(kResultYes);
  // The save dialog is cancelled: the text must not be lost.
  EXPECT_FALSE(form().FormCloseQuery());
  EXPECT_EQ(form().Memo().Text(), L"draft");
}

}  // namespace
}  // namespace kelp::testing
