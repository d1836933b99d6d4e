// Delete, secure wipe and rename of the current file: every question and
// message, what happens on disk, and the document's state afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/wipe_file.h"
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

// Runs the delete, wipe and rename commands on real files in the test's folder and compares the
// questions shown, the files left on disk and the document's state. Answers are scripted before a
// command runs, and the dialogs record what was asked, in order. Delete and wipe go through the
// same tests with different titles and texts; the tests of WipeFile call it directly with a writer
// that records or refuses writes. Rename cases cover the naming rules, and separate tests cover
// refused names and the recent files list.
std::wstring Caption(HWND window) {
  wchar_t caption[512] = {};
  ::GetWindowTextW(window, caption, 512);
  return caption;
}

bool IsReadOnly(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first check a missing file would
  // count as read-only.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

void SetReadOnly(const std::wstring& path) { ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY); }

// Another program's handle on the file, which allows no deleting or exclusive opening.
FileHandle HoldOpen(const std::wstring& path) {
  // Leaves out FILE_SHARE_DELETE, which makes deletion by others fail, while reading and ordinary
  // writing stay possible.
  return FileHandle(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
}

class FileCommandsTest : public MainFormTest {
 protected:
  // The window with `name` open, holding `bytes`, and the text changed or not.
  std::wstring OpenDocument(const std::wstring& name, const std::string& bytes = "some text") {
    const std::wstring path = WriteFile(name, bytes);
    // The path goes in quotes, as on a command line.
    Start({L"\"" + path + L"\""});
    // Drops anything asked during the start, so that index 0 is the first question of the command
    // under test.
    dialogs_.asked.clear();
    return path;
  }

  std::vector<std::wstring> FolderNames() const {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    // directory_iterator gives no fixed order, so the names are sorted to be comparable with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  void ExpectAsked(std::size_t index, const std::wstring& title, const std::wstring& instruction,
                   const std::wstring& content, int icon, std::uint8_t buttons) {
    // A fatal check leaves only this helper, not the calling test. It keeps the lookup below
    // inside the vector.
    ASSERT_LT(index, dialogs_.asked.size());
    const AskedQuestion& q = dialogs_.asked[index];
    EXPECT_EQ(q.title, title);
    EXPECT_EQ(q.instruction, instruction);
    EXPECT_EQ(q.content, content);
    EXPECT_EQ(q.icon, icon);
    EXPECT_EQ(q.buttons, buttons);
  }

  // A document without a file: no name, the modified mark on, the file items grey.
  void ExpectUnnamedAndModified() {
    EXPECT_EQ(form().Doc().FileName(), L"");
    EXPECT_TRUE(form().Memo().Modified());
    EXPECT_EQ(Caption(form().Handle()), L"Kelp");
    EXPECT_NE(form().PanelText(3).find(L"File: <no name> ("), std::wstring::npos) << form().PanelText(3);
    // Brings the items' enabled state up to date before it is read.
    form().Menus().UtilsPopup().onPopup();
    for (Command command : {Command::UtlDeletefile, Command::UtlWipefile, Command::UtlRenamefile})
      EXPECT_FALSE(form().Menus().Item(command).enabled) << static_cast<int>(command);
  }

  // Nothing of the document changed.
  void ExpectDocumentKept(const std::wstring& path) {
    EXPECT_EQ(form().Doc().FileName(), path);
    EXPECT_FALSE(form().Memo().Modified());
    EXPECT_EQ(form().Memo().Text(), L"some text");
  }
};

constexpr std::uint8_t kYesNoCancel = kButtonYes | kButtonNo | kButtonCancel;
const std::wstring kDeleteQuestion = L"Are you sure you want to permanently delete this file?";
const std::wstring kWipeQuestion =
    L"Are you sure you want to permanently delete and destroy (using \"3-pass random\" wipe method) this file?";

// --- delete and wipe share their shape

struct RemovalCase {
  const char* label;
  Command command;
  // The question itself is titled "Delete file" for both commands; this title appears on the
  // messages that follow it or replace it.
  const wchar_t* title;  // of the messages
  const std::wstring* question;
};
const RemovalCase kRemovalCases[] = {
    {"delete", Command::UtlDeletefile, L"Delete file", &kDeleteQuestion},
    {"wipe", Command::UtlWipefile, L"Wipe file", &kWipeQuestion},
};

class FileRemovalTest : public FileCommandsTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(FileRemovalTest, YesRemovesTheFileAndLeavesTheTextUnsaved) {
  // One byte more than the 4096-byte block that wiping writes, so the wipe row also has to handle
  // a partial last block.
  const std::wstring path = OpenDocument(L"doc.txt", std::string(4097, 'x'));
  dialogs_.answers = {kResultYes};
  form().Perform(GetParam().command);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  ExpectAsked(0, L"Delete file", L"The file \"doc.txt\" will be deleted", *GetParam().question, kIconQuestion,
              kYesNoCancel);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(FolderNames().empty());  // and no temporary file beside it
  EXPECT_EQ(form().Memo().Text(), std::wstring(4097, L'x'));
  ExpectUnnamedAndModified();
  EXPECT_TRUE(dialogs_.confirmations.empty());
}

// Cancel is treated like No: both leave the file alone and both say so.
TEST_P(FileRemovalTest, NoOrCancelKeepTheFile) {
  const std::wstring path = OpenDocument(L"doc.txt");
  for (const int answer : {kResultNo, kResultCancel}) {
    dialogs_.asked.clear();
    dialogs_.answers = {answer};
    form().Perform(GetParam().command);
    // The question and then the message; `asked` is cleared in each round so that the indexes
    // start again at 0.
    ASSERT_EQ(dialogs_.asked.size(), 2u);
    ExpectAsked(1, GetParam().title, L"File was not deleted.", L"", kIconInformation, kButtonOk);
    EXPECT_EQ(ReadFile(path), "some text");
    ExpectDocumentKept(path);
  }
}

TEST_P(FileRemovalTest, AQuestionThatCouldNotBeShownDoesNothing) {
  const std::wstring path = OpenDocument(L"doc.txt");
  dialogs_.answers = {kResultNone};
  form().Perform(GetParam().command);
  // One entry means that the failed question is not followed by "File was not deleted."
  EXPECT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(ReadFile(path), "some text");
  ExpectDocumentKept(path);
}

TEST_P(FileRemovalTest, AReadOnlyFileStaysUnlessTheUserClearsTheAttribute) {
  const std::wstring path = OpenDocument(L"locked.txt");
  SetReadOnly(path);
  dialogs_.answers = {kResultYes};
  dialogs_.confirmAnswers = {false};
  form().Perform(GetParam().command);
  // The attribute question is recorded in `confirmations`, apart from `asked`, which is why
  // `asked` holds just the first question and the closing message.
  ASSERT_EQ(dialogs_.confirmations.size(), 1u);
  EXPECT_EQ(dialogs_.confirmations[0],
            L"The file \"locked.txt\" is currently Read-Only, do you want to continue by clearing this attribute?");
  ASSERT_EQ(dialogs_.asked.size(), 2u);
  ExpectAsked(1, GetParam().title, L"File was not deleted.", L"", kIconInformation, kButtonOk);
  EXPECT_TRUE(IsReadOnly(path));
  EXPECT_EQ(ReadFile(path), "some text");
  ExpectDocumentKept(path);

  // The refusal left the document and file as they were, so the same command can run again, now
  // with the attribute cleared.
  dialogs_.answers = {kResultYes};
  dialogs_.confirmAnswers = {true};
  form().Perform(GetParam().command);
  EXPECT_FALSE(std::filesystem::exists(path));
  ExpectUnnamedAndModified();
}

TEST_P(FileRemovalTest, WithoutAFileNameOnlyTellsSo) {
  Start();
  form().Perform(GetParam().command);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  ExpectAsked(0, GetParam().title, L"No file currently selected.", L"", kIconInformation, kButtonOk);
}

TEST_P(FileRemovalTest, AFileGoneMeanwhileOnlyTellsSo) {
  const std::wstring path = OpenDocument(L"gone.txt");
  ::DeleteFileW(path.c_str());
  form().Perform(GetParam().command);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  ExpectAsked(0, GetParam().title, L"No file currently selected.", L"", kIconInformation, kButtonOk);
  // The document keeps its name and unmodified state although its file is gone; the command
  // reports and changes nothing.
  ExpectDocumentKept(path);
}

TEST_P(FileRemovalTest, AFileInUseStaysWithTheCommandsErrorAndOnlyItIsTouched) {
  const std::wstring other = WriteFile(L"other.txt", "other");
  const std::wstring path = OpenDocument(L"busy.txt");
  {
    // Lives only for this block, so the handle is closed again before the contents are compared.
    FileHandle held = HoldOpen(path);
    ASSERT_TRUE(held);
    dialogs_.answers = {kResultYes};
    form().Perform(GetParam().command);
  }
  ASSERT_EQ(dialogs_.asked.size(), 2u);
  // The two commands place the same sentence differently: delete shows it as content under "Error
  // occurred", wipe shows it as the instruction with no content.
  if (GetParam().command == Command::UtlDeletefile)
    ExpectAsked(1, L"Delete file", L"Error occurred", L"File cannot be deleted.", kIconError, kButtonOk);
  else
    ExpectAsked(1, L"Wipe file", L"File cannot be deleted.", L"", kIconError, kButtonOk);
  EXPECT_EQ(ReadFile(path), "some text");
  EXPECT_EQ(ReadFile(other), "other");
  // The full listing also catches a file left under a temporary name, which checking the two known
  // files would miss.
  EXPECT_EQ(FolderNames(), (std::vector<std::wstring>{L"busy.txt", L"other.txt"}));
  ExpectDocumentKept(path);
}

INSTANTIATE_TEST_SUITE_P(Commands, FileRemovalTest, ::testing::ValuesIn(kRemovalCases), LabelName());

// --- WipeFile itself

// Passes the writes on to the file and keeps what each one wrote.
struct RecordingWriter {
  std::vector<std::string> writes;
  // -1 matches no index, so by default all writes go through.
  int failAt = -1;  // the index of a write that the drive refuses
  // The returned function refers to this recorder, which must therefore outlive the wipe that uses
  // it.
  FileWriter Writer() {
    return [this](HANDLE file, std::string_view bytes) -> DWORD {
      const int index = static_cast<int>(writes.size());
      // Recorded before the refusal, so a refused write counts as well: with failAt = 4, `writes`
      // ends with 5 entries.
      writes.emplace_back(bytes);
      if (index == failAt) return ERROR_WRITE_FAULT;
      return WriteWholeFile(file, bytes);
    };
  }
};

TEST_F(MainFormTest, WipeCoversTheFileThreeTimesWithThreeBlocksAndDeletesIt) {
  const std::wstring path = WriteFile(L"wipe.txt", std::string(4097, 'A'));
  RecordingWriter recorder;
  std::vector<std::uint64_t> progress;
  ASSERT_TRUE(WipeFile(path, [&](std::uint64_t written, std::uint64_t total) {
    EXPECT_EQ(total, 3u * 4097u);
    progress.push_back(written);
  }, recorder.Writer()));
  EXPECT_FALSE(std::filesystem::exists(path));
  // 4097 bytes take two writes per pass, 4096 and 1, so three passes make six; pass p has its
  // writes at 2p and 2p + 1.
  ASSERT_EQ(recorder.writes.size(), 6u);
  for (int pass = 0; pass < 3; ++pass) {
    const std::string& block = recorder.writes[2 * pass];
    const std::string& tail = recorder.writes[2 * pass + 1];
    ASSERT_EQ(block.size(), 4096u);
    ASSERT_EQ(tail.size(), 1u);
    EXPECT_EQ(tail[0], block[0]);  // the block's first byte
  }
  // Neighbouring passes must use different blocks; repeating one would add nothing to the pass
  // before it.
  EXPECT_NE(recorder.writes[0], recorder.writes[2]);
  EXPECT_NE(recorder.writes[2], recorder.writes[4]);
  // A running total over all passes: the first ends at 4097, the second adds 4096 and 1 to give
  // 8193 and 8194, the third ends at 12291, which is 3 * 4097.
  EXPECT_EQ(progress, (std::vector<std::uint64_t>{4096, 4097, 8193, 8194, 12290, 12291}));
}

TEST_F(MainFormTest, WipeOfAnEmptyFileWritesNothingAndDeletesIt) {
  const std::wstring path = WriteFile(L"empty.txt", "");
  RecordingWriter recorder;
  EXPECT_TRUE(WipeFile(path, {}, recorder.Writer()));
  // No bytes means no writes, yet the call still succeeds and the file goes.
  EXPECT_TRUE(recorder.writes.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MainFormTest, WipeWhoseWriteFailsLeavesTheFileInPlace) {
  // The drive refuses the first write, or one in the last pass.
  for (const int failAt : {0, 4, 5}) {
    // Written anew in each round. Index 0 is the first write of all, 4 the full block of the last
    // pass and 5 its one-byte tail, so even a failure on the very last write must prevent the
    // deletion.
    const std::wstring path = WriteFile(L"wipe.txt", std::string(4097, 'A'));
    RecordingWriter recorder;
    recorder.failAt = failAt;
    EXPECT_FALSE(WipeFile(path, {}, recorder.Writer())) << failAt;
    EXPECT_TRUE(std::filesystem::exists(path)) << failAt;
    // Nothing is written after the refused write, neither the rest of the pass nor another pass.
    EXPECT_EQ(recorder.writes.size(), static_cast<std::size_t>(failAt + 1));
    // The file keeps its length, so a failed wipe does not truncate it.
    EXPECT_EQ(std::filesystem::file_size(path), 4097u);
    // Closed again: the next step may open it.
    EXPECT_TRUE(FileHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)));
  }
}

TEST_F(MainFormTest, WipeClearsReadOnlyAndRefusesAFileHeldOpen) {
  const std::wstring readOnly = WriteFile(L"ro.txt", "abc");
  SetReadOnly(readOnly);
  // Called directly, the function clears the attribute without asking; the question to the user
  // belongs to the command.
  EXPECT_TRUE(WipeFile(readOnly));
  EXPECT_FALSE(std::filesystem::exists(readOnly));

  const std::wstring held = WriteFile(L"held.txt", "abc");
  FileHandle handle = HoldOpen(held);
  RecordingWriter recorder;
  EXPECT_FALSE(WipeFile(held, {}, recorder.Writer()));
  // The refusal comes before the first write, so a file that cannot be had exclusively is not left
  // half overwritten.
  EXPECT_TRUE(recorder.writes.empty());
  handle.reset();
  EXPECT_EQ(ReadFile(held), "abc");
  EXPECT_FALSE(WipeFile(PathIn(L"missing.txt")));
}

// Not a check of speed: prints how long the command takes on a large file.
// Run with --gtest_also_run_disabled_tests --gtest_filter=*WipeTime*.
TEST_F(FileCommandsTest, DISABLED_WipeTimeOfA100MiBFile) {
  const std::wstring path = OpenDocument(L"large.bin", "small");
  {
    // The document was opened while small and the file is enlarged behind it, so the editor does
    // not have to load 100 MiB. The block closes this handle before the wipe, which it would
    // otherwise block.
    FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    const std::string chunk(1 << 20, 'x');
    for (int i = 0; i < 100; ++i) ASSERT_EQ(WriteWholeFile(file.get(), chunk), static_cast<DWORD>(ERROR_SUCCESS));
  }
  dialogs_.answers = {kResultYes};
  LARGE_INTEGER frequency, start, end;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  form().Perform(Command::UtlWipefile);
  ::QueryPerformanceCounter(&end);
  EXPECT_FALSE(std::filesystem::exists(path));
  // Counter ticks divided by ticks per second. The 300 in the output is 3 passes of 100 MiB, so 2
  // seconds would print 150 MiB/s.
  const double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  std::printf("wipe of a 100 MiB file through the command: %.2f s (%.0f MiB/s over three passes)\n", seconds,
              300.0 / seconds);
}

// --- rename

struct RenameCase {
  const char* label;
  const wchar_t* from;
  const wchar_t* typed;
  const wchar_t* to;  // nullptr: nothing happens, without a message
};
// A typed name without an extension takes over the current one: "notes" for a.txt gives notes.txt.
// By the same rule "a" becomes a.txt, the present name, so nothing happens. A change of case alone
// is a real rename, although Windows treats both spellings as the same file.
const RenameCase kRenameCases[] = {
    {"keeps the extension", L"a.txt", L"notes", L"notes.txt"},
    {"name without extension", L"README", L"notes", L"notes"},
    {"new extension", L"a.txt", L"b.log", L"b.log"},
    {"case only", L"a.txt", L"A.txt", L"A.txt"},
    {"same name", L"a.txt", L"a.txt", nullptr},
    {"same name without extension", L"a.txt", L"a", nullptr},
    {"empty", L"a.txt", L"", nullptr},
};

class RenameTest : public FileCommandsTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTest, FollowsTheNamingRules) {
  const RenameCase& c = GetParam();
  const std::wstring path = OpenDocument(c.from);
  // Set by hand so that the check below can show that renaming neither saves the text nor clears
  // the mark.
  form().Memo().SetModified(true);
  dialogs_.inputs = {std::wstring(c.typed)};
  form().Doc().UtlRenamefileClick();
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_TRUE(form().Memo().Modified());  // left as it was
  if (!c.to) {
    EXPECT_EQ(form().Doc().FileName(), path);
    // The rename that does nothing must also leave the folder alone, and no message may appear, as
    // checked above.
    EXPECT_EQ(FolderNames(), std::vector<std::wstring>{c.from});
    return;
  }
  const std::wstring renamed = PathIn(c.to);
  EXPECT_EQ(form().Doc().FileName(), renamed);
  // Compares the listed name, because opening a.txt or A.txt would succeed either way and hide a
  // missed change of case.
  EXPECT_EQ(FolderNames(), std::vector<std::wstring>{c.to});  // the exact name, case included
  EXPECT_EQ(ReadFile(renamed), "some text");
  EXPECT_EQ(Caption(form().Handle()), std::wstring(c.to) + L" - Kelp");
}

INSTANTIATE_TEST_SUITE_P(Names, RenameTest, ::testing::ValuesIn(kRenameCases), LabelName());

TEST_F(FileCommandsTest, RenameOffersTheCurrentNameAndCancelDoesNothing) {
  const std::wstring path = OpenDocument(L"a.txt");
  form().Doc().UtlRenamefileClick();  // no input scripted: cancelled
  EXPECT_EQ(form().Doc().FileName(), path);
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_EQ(FolderNames(), std::vector<std::wstring>{L"a.txt"});
}

TEST_F(FileCommandsTest, RenameOntoAnExistingNameOrOutOfTheFolderFails) {
  const std::filesystem::path sub = folder_ / L"sub";
  std::filesystem::create_directories(sub);
  const std::wstring existing = WriteFile(L"b.txt", "other");
  // The document lies one folder down, so "..\\" leads to a folder the test owns, where b.txt
  // already exists.
  const std::wstring path = OpenDocument(L"sub\\a.txt");
  // Each name holds a separator or a colon, so it is more than a plain file name: it leads out of
  // the folder, into a subfolder, or to a named stream of a.txt.
  for (const wchar_t* typed : {L"..\\b.txt", L"..\\moved.txt", L"C:\\moved.txt", L"x/y.txt", L"a.txt:s"}) {
    dialogs_.asked.clear();
    dialogs_.inputs = {std::wstring(typed)};
    form().Doc().UtlRenamefileClick();
    ASSERT_EQ(dialogs_.asked.size(), 1u) << typed;
    ExpectAsked(0, L"Rename file", L"File cannot be renamed.", L"", kIconError, kButtonOk);
    ExpectDocumentKept(path);
  }
  WriteFile(L"sub\\taken.txt", "taken");
  dialogs_.asked.clear();
  // Becomes taken.txt through the extension rule and so meets the existing file, which must not be
  // overwritten.
  dialogs_.inputs = {L"taken"};
  form().Doc().UtlRenamefileClick();
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  ExpectAsked(0, L"Rename file", L"File cannot be renamed.", L"", kIconError, kButtonOk);
  ExpectDocumentKept(path);
  EXPECT_EQ(ReadFile(PathIn(L"sub\\taken.txt")), "taken");
  EXPECT_EQ(ReadFile(existing), "other");
  EXPECT_EQ(ReadFile(path), "some text");
  // The refused names must leave no trace where they pointed.
  EXPECT_FALSE(std::filesystem::exists(folder_ / L"moved.txt"));
}

TEST_F(FileCommandsTest, RenameWithoutAFileOnlyTellsSo) {
  Start();
  form().Doc().UtlRenamefileClick();
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  ExpectAsked(0, L"Rename file", L"No file currently selected.", L"", kIconInformation, kButtonOk);
}

TEST_F(FileCommandsTest, RenamedFileJoinsTheRecentFilesAndTheOldStays) {
  const std::wstring path = OpenDocument(L"a.txt");
  // Clicking the item toggles it, so it is clicked only when the setting is off.
  if (!form().State(Command::CoRememberrecentlyfiles).checked)
    form().Menus().ConfigPopup().Click(form().Menus().Item(Command::CoRememberrecentlyfiles));
  // Puts the old name on the list first; the rename then has to add the new one above it without
  // replacing it.
  form().Doc().AddRecentFile(path);
  dialogs_.inputs = {L"b"};
  form().Doc().UtlRenamefileClick();
  PopupMenu& menu = form().Menus().RecentFilesPopup();
  menu.onPopup();
  std::vector<std::wstring> captions;
  for (auto& item : menu.Items()) captions.push_back(item->caption);
  // Guards the two lookups below; the files begin at the third item.
  ASSERT_GE(captions.size(), 4u);
  const auto shown = [](const std::wstring& p) {
    // Mirrors how the menu shortens long paths: up to 30 characters are shown whole, longer ones
    // as the first 3, three dots and the last 26. A path of 40 characters thus loses 11 from its
    // middle and shows 32.
    return p.size() <= 30 ? p : p.substr(0, 3) + L"..." + p.substr(p.size() - 26);
  };
  EXPECT_EQ(captions[2], shown(PathIn(L"b.txt")));
  EXPECT_EQ(captions[3], shown(path));
}

}  // namespace
}  // namespace kelp::testing
