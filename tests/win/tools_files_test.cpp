// Base64 between files and the editor: a file encoded into a new document and
// decoded back byte for byte, the save question before the text goes, and
// failures that leave the document and the files on disk as they were.
#include "tests/win/tools_fixture.h"

namespace kelp::testing {
namespace {

using C = Command;

// Since 256 leaves 1 when divided by 3, the three rounds put each byte value once at each of the
// three places in a Base64 group.
std::string AllByteValues() {
  std::string bytes;
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  // CR LF and 1A are the bytes that Windows text-mode file access would change or take for the end
  // of the file. They bring the length to 768 + 3 = 771, which fills whole groups.
  return bytes + "\r\n\x1A";
}

// The dialogs run inside Click, so a test queues their results before it clicks.
class Base64FilesTest : public ToolsTest {
 protected:
  void ChooseToOpen(const std::wstring& path) { dialogs_.openChoices.push_back(FileChoice{path, 1}); }
  void ChooseToSave(const std::wstring& path) { dialogs_.saveChoices.push_back(FileChoice{path, 1}); }
};

TEST_F(Base64FilesTest, AFileEncodedIntoANewDocumentDecodesBackByteForByte) {
  const std::string bytes = AllByteValues();
  Put(L"");
  // A format that differs from plain ANSI with Windows breaks, so that the check further down can
  // tell a kept format from a reset one.
  form().Doc().SetDocumentFormat({TextEncoding::Utf16Le, true, LineBreakStyle::Unix});
  ChooseToOpen(WriteFile(L"data.bin", bytes));
  Click(C::UtlEncodeB64fromfile);
  ASSERT_EQ(dialogs_.openRequests.size(), 1u);
  const FileDialogRequest& asked = dialogs_.openRequests[0];
  EXPECT_TRUE(asked.folder.empty());
  ASSERT_EQ(asked.types.size(), 1u);
  EXPECT_EQ(asked.types[0].name, L"All files (*.*)");
  EXPECT_EQ(asked.types[0].mask, L"*.*");
  // Each group of three bytes, the last one filled up, gives four characters: (771 + 2) / 3 = 257
  // groups, so 1028 characters.
  EXPECT_EQ(Text().size(), (bytes.size() + 2) / 3 * 4);
  EXPECT_EQ(Text().find_first_of(L"\r\n"), std::wstring::npos);
  EXPECT_EQ(Sel(), std::make_pair(0, 0));
  EXPECT_TRUE(Modified());
  // The new text does not take the name of the file it was read from, so data.bin is not what a
  // later save would write to.
  EXPECT_TRUE(form().Doc().FileName().empty());
  EXPECT_EQ(form().Doc().CurrentFormat(), (DocumentFormat{TextEncoding::Utf16Le, true, LineBreakStyle::Unix}));

  // The document's encoding plays no part in decoding to a file, nor does a selection.
  form().Memo().SetSel(4, 8);
  const std::wstring target = PathIn(L"copy.bin");
  ChooseToSave(target);
  Click(C::UtlDecodeB64tofile);
  ASSERT_EQ(dialogs_.saveRequests.size(), 1u);
  EXPECT_TRUE(dialogs_.saveRequests[0].confirmOverwrite);
  EXPECT_TRUE(dialogs_.saveRequests[0].folder.empty());
  // Equal to all 771 bytes, though only eight characters, which hold six bytes, are selected.
  EXPECT_EQ(ReadFile(target), bytes);
  // The mark dates from the encoding. Writing the decoded bytes is no save of the document, so it
  // must not clear it.
  EXPECT_TRUE(Modified()) << "the document itself is not changed";
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(Base64FilesTest, ThreeBytesAndAnEmptyFile) {
  Put(L"");
  ChooseToOpen(WriteFile(L"three.bin", "Man"));
  Click(C::UtlEncodeB64fromfile);
  EXPECT_EQ(Text(), L"TWFu");
  ChooseToOpen(WriteFile(L"empty.bin", ""));
  // The first encoding left the document modified, so the second one asks before it drops "TWFu".
  dialogs_.answers.push_back(kResultNo);
  Click(C::UtlEncodeB64fromfile);
  EXPECT_EQ(Text(), L"");
  // An empty file gives no characters, yet the result counts as a new, unsaved text.
  EXPECT_TRUE(Modified());
}

TEST_F(Base64FilesTest, CancelledDialogsChangeNothing) {
  Put(L"TWFu");
  // An empty optional stands for a dialog that the user cancelled.
  dialogs_.openChoices.push_back(std::nullopt);
  Click(C::UtlEncodeB64fromfile);
  dialogs_.saveChoices.push_back(std::nullopt);
  Click(C::UtlDecodeB64tofile);
  EXPECT_EQ(Text(), L"TWFu");
  EXPECT_FALSE(Modified());
  EXPECT_TRUE(dialogs_.asked.empty());
}

// The save question before a modified document is replaced: only No, or Yes
// with the document really saved, lets the text go.
struct QuestionCase {
  const char* label;
  int answer;
  // True queues a path for the save dialog, false a cancelled dialog.
  bool saveDialogChoosesFile;  // for Yes on an unnamed document
  bool replaced;
};

// A question that could not be shown counts like Cancel: without an answer the text is never
// dropped. Yes alone is not enough either, since the save behind it can still be cancelled.
const QuestionCase kQuestionCases[] = {
    {"cancel keeps the text", kResultCancel, false, false},
    {"no replaces the text", kResultNo, false, true},
    {"a question not shown keeps the text", kResultNone, false, false},
    {"yes with the save cancelled keeps the text", kResultYes, false, false},
    {"yes with the text saved replaces it", kResultYes, true, true},
};

class SaveQuestionTest : public Base64FilesTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(SaveQuestionTest, TheTextGoesOnlyWhenItMayBeDropped) {
  const QuestionCase& c = GetParam();
  Put(L"draft");
  // Put clears the modified mark, and without the mark no question would be asked.
  form().Memo().SetModified(true);
  ChooseToOpen(WriteFile(L"three.bin", "Man"));
  dialogs_.answers.push_back(c.answer);
  if (c.saveDialogChoosesFile) ChooseToSave(PathIn(L"draft.txt"));
  else dialogs_.saveChoices.push_back(std::nullopt);
  Click(C::UtlEncodeB64fromfile);
  // Stops the test before asked[0] is read from an empty list.
  ASSERT_FALSE(dialogs_.asked.empty());
  EXPECT_EQ(dialogs_.asked[0].title, L"Save Changes");
  EXPECT_EQ(dialogs_.asked[0].instruction, L"The document was not saved");
  EXPECT_EQ(dialogs_.asked[0].buttons, kButtonYes | kButtonNo | kButtonCancel);
  EXPECT_EQ(Text(), c.replaced ? L"TWFu" : L"draft");
  // True in every case, for different reasons: a kept draft is still unsaved, and the Base64 text
  // that replaces it is new and unsaved too, even after Yes has saved the draft.
  EXPECT_TRUE(Modified());
  if (c.saveDialogChoosesFile) {
    // The file holds the draft and not "TWFu", so the save ran before the text was replaced.
    // Saving also adds a final line break that the editor's text does not have.
    EXPECT_EQ(ReadFile(PathIn(L"draft.txt")), "draft\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestionTest, ::testing::ValuesIn(kQuestionCases), LabelName{});

TEST_F(Base64FilesTest, TheQuestionNamesTheModifiedFileAndCancelKeepsIt) {
  const std::wstring path = WriteFile(L"doc.txt", "text");
  Start({path});
  ASSERT_EQ(form().Doc().FileName(), path);
  // The caret goes behind the four characters of "text", and the insertion there sets the modified
  // mark as typing would.
  form().Memo().SetSel(4, 0);
  form().Memo().ReplaceSel(L" more", true);
  ChooseToOpen(WriteFile(L"three.bin", "Man"));
  dialogs_.answers.push_back(kResultCancel);
  Click(C::UtlEncodeB64fromfile);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  // The question gives the file's name without its folder, where an unnamed document gets the
  // general wording.
  EXPECT_EQ(dialogs_.asked[0].instruction, L"The contents of \"doc.txt\" have changed");
  EXPECT_EQ(Text(), L"text more");
  EXPECT_EQ(form().Doc().FileName(), path);
  EXPECT_TRUE(Modified());
}

TEST_F(Base64FilesTest, AnUnmodifiedDocumentIsReplacedWithoutAQuestion) {
  const std::wstring path = WriteFile(L"doc.txt", "text");
  Start({path});
  ChooseToOpen(WriteFile(L"three.bin", "Man"));
  Click(C::UtlEncodeB64fromfile);
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_EQ(Text(), L"TWFu");
  EXPECT_TRUE(form().Doc().FileName().empty()) << "a Save must not write the Base64 text over doc.txt";
  // Replacing the text in the editor writes nothing to the file it came from.
  EXPECT_EQ(ReadFile(path), "text");
}

TEST_F(Base64FilesTest, AFileThatCannotBeReadChangesNothing) {
  const std::wstring path = WriteFile(L"doc.txt", "text");
  Start({path});
  // This file is never created, so opening it fails after the dialog has returned a valid choice.
  ChooseToOpen(PathIn(L"missing.bin"));
  Click(C::UtlEncodeB64fromfile);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  // rfind with position 0 tests for a prefix. What follows the path and the full stop is left out
  // of the comparison.
  EXPECT_EQ(dialogs_.errors[0].rfind(L"Cannot open file \"" + PathIn(L"missing.bin") + L"\". ", 0), 0u)
      << std::string(dialogs_.errors[0].begin(), dialogs_.errors[0].end());
  // The document keeps its text, name and clean mark, so the file must be read before anything in
  // the editor is given up.
  EXPECT_EQ(Text(), L"text");
  EXPECT_EQ(form().Doc().FileName(), path);
  EXPECT_FALSE(Modified());
}

TEST_F(Base64FilesTest, AFailedWriteLeavesTheExistingTargetAsItWas) {
  Put(L"TWFu");
  const std::wstring target = WriteFile(L"target.bin", "old content");
  // Held open without sharing: the new content cannot take the target's place.
  HANDLE held = ::CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // Without this handle the write could succeed, and the test would say nothing about a failed
  // one.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ChooseToSave(target);
  Click(C::UtlDecodeB64tofile);
  ::CloseHandle(held);
  ASSERT_EQ(dialogs_.errors.size(), 1u);
  EXPECT_EQ(dialogs_.errors[0].rfind(L"Cannot create file \"" + target + L"\". ", 0), 0u);
  // Readable only because the handle was closed first: a share mode of 0 would have refused this
  // open as well.
  EXPECT_EQ(ReadFile(target), "old content");
  EXPECT_EQ(Text(), L"TWFu");
  EXPECT_FALSE(Modified());
}

TEST_F(Base64FilesTest, TextThatIsNoBase64DecodesToOtherBytesWithoutAMessage) {
  // The break stands inside the group, so the first four characters are T, W, CR and LF. A break
  // behind a full group, as in "TWFu" and CR LF, does no harm.
  Put(L"TW\r\nFu");
  const std::wstring target = PathIn(L"other.bin");
  ChooseToSave(target);
  Click(C::UtlDecodeB64tofile);
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_TRUE(dialogs_.errors.empty());
  // Four of the six characters fill a group and give three bytes; the other two fill none. Just
  // the count is checked, not which bytes they are.
  EXPECT_EQ(ReadFile(target).size(), 3u);
}

}  // namespace
}  // namespace kelp::testing
