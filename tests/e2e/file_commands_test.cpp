// Delete, wipe and rename as a person uses them: the Tools menu opened from
// its tool button, the item chosen by keys from the bottom of the menu, the
// questions answered in their dialogs.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/temporary_folder.h"
#include "tests/e2e/tool_buttons.h"
#include "tests/file_bytes.h"

namespace kelp::e2e {
namespace {

// How far each item lies from the bottom of the Tools menu.
enum class FileItem { Rename = 1, Wipe = 2, Delete = 3 };

class FileCommandsEndToEnd : public ::testing::Test {
 protected:
  // Hands the path back as a wide string, the form in which KelpDriver takes its command line
  // arguments.
  std::wstring WriteFile(const std::wstring& name, const std::string& bytes) {
    return temporary_.Write(name, bytes).wstring();
  }
  // A directory iterator promises no order, so the names are sorted to let a test compare them
  // with a literal list.
  std::vector<std::wstring> FolderNames() const {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The item's value is the number of Up presses: with nothing selected yet, the first Up lands on
  // the bottom item, so Rename takes one press and Delete three. A failed ASSERT here leaves this
  // helper, not the test that called it.
  static void Choose(KelpDriver& kelp, FileItem item) {
    kelp.ClickToolButton(kToolsButton);
    // The click is merely posted, so keys pressed before the menu is up would go to the editor.
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.FindPopupMenu() != nullptr; }, "the Tools menu"));
    for (int i = 0; i < static_cast<int>(item); ++i) kelp.PressKeys({VK_UP});
    kelp.PressKeys({VK_RETURN});
  }
  // Types the name into the rename box and presses OK.
  static void EnterName(KelpDriver& kelp, const std::wstring& name) {
    const HWND box = kelp.WaitForDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(kelp.ReadDialog(box).title, L"Rename file");
    // Looks among the direct children of the box and takes the first edit control.
    const HWND edit = ::FindWindowExW(box, nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Returns once the box is gone or hidden, so a dialog awaited next is a new one and not this
    // box again.
    kelp.PressDialogButton(box, IDOK);
  }

  TemporaryFolder temporary_{L"files"};
  // A reference into temporary_, which therefore has to stay declared above it.
  const std::filesystem::path& folder_ = temporary_.Path();
};

TEST_F(FileCommandsEndToEnd, DeleteAsksThenLeavesTheTextUnnamedAndModified) {
  const std::wstring path = WriteFile(L"doc.txt", "keep this text");
  KelpDriver kelp({path});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"keep this text"; }, "the file's text"));
  // The starting state: without it, Save being enabled later would not show that the deletion
  // marked the text.
  EXPECT_FALSE(kelp.IsButtonEnabled(kSaveButton));

  Choose(kelp, FileItem::Delete);
  const DialogTexts question = kelp.AnswerDialog(IDYES);
  EXPECT_EQ(question.title, L"Delete file");
  EXPECT_NE(question.Joined().find(L"The file \"doc.txt\" will be deleted"), std::wstring::npos) << question.Joined();
  // AnswerDialog waits for the question to close, not for the work that follows, so the result is
  // polled for.
  EXPECT_TRUE(kelp.WaitUntil([&] { return !std::filesystem::exists(path); }, "the file deleted"));
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonEnabled(kSaveButton); }, "the text marked modified"));
  EXPECT_EQ(kelp.Caption(), L"Kelp");
  // rfind from position 0 compared with 0 tests the beginning alone, which leaves the format after
  // the bracket open.
  EXPECT_EQ(kelp.StatusPanel(3).rfind(L"File: <no name> (", 0), 0u) << kelp.StatusPanel(3);
  EXPECT_EQ(kelp.EditorText(), L"keep this text");
  kelp.Screenshot();
  EXPECT_TRUE(kelp.Close());
}

TEST_F(FileCommandsEndToEnd, WipeOfA4097ByteFileLeavesNoFileAndNoTemporaryFile) {
  // One byte more than 4096, so the content does not fill a whole number of 4096-byte blocks.
  const std::wstring path = WriteFile(L"secret.txt", std::string(4097, 's'));
  KelpDriver kelp({path});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText().size() == 4097; }, "the file's text"));

  Choose(kelp, FileItem::Wipe);
  const DialogTexts question = kelp.AnswerDialog(IDYES);
  EXPECT_EQ(question.title, L"Delete file");
  EXPECT_NE(question.Joined().find(L"\"3-pass random\" wipe method"), std::wstring::npos) << question.Joined();
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonEnabled(kSaveButton); }, "the text marked modified"));
  // Listing the whole folder covers both halves of the claim: doc or leftover, any name at all
  // would make it non-empty.
  EXPECT_TRUE(FolderNames().empty());
  EXPECT_EQ(kelp.Caption(), L"Kelp");
  // A failure message would still be standing here as an open dialog.
  EXPECT_EQ(kelp.FindDialog(), nullptr);
  EXPECT_TRUE(kelp.Close());
}

TEST_F(FileCommandsEndToEnd, RenameKeepsTheExtensionRefusesATakenNameAndChangesCase) {
  const std::wstring path = WriteFile(L"a.txt", "text");
  WriteFile(L"taken.txt", "other");
  KelpDriver kelp({path});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"text"; }, "the file's text"));

  Choose(kelp, FileItem::Rename);
  // Typed without an extension; the caption awaited next shows that .txt was kept.
  EnterName(kelp, L"notes");
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.Caption() == L"notes.txt - Kelp"; }, "the new name shown"));
  EXPECT_EQ(FolderNames(), (std::vector<std::wstring>{L"notes.txt", L"taken.txt"}));

  Choose(kelp, FileItem::Rename);
  // With the extension kept this means taken.txt, which the test wrote beforehand.
  EnterName(kelp, L"taken");
  const DialogTexts failure = kelp.AnswerDialog(IDOK);
  EXPECT_EQ(failure.title, L"Rename file");
  EXPECT_NE(failure.Joined().find(L"File cannot be renamed."), std::wstring::npos) << failure.Joined();
  EXPECT_EQ(kelp.Caption(), L"notes.txt - Kelp");

  Choose(kelp, FileItem::Rename);
  // Differs from the present name in case alone, so on a file system that ignores case the target
  // already exists as the very same file. The typed extension must not be added a second time
  // either.
  EnterName(kelp, L"NOTES.txt");
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.Caption() == L"NOTES.txt - Kelp"; }, "the name in capitals"));
  EXPECT_EQ(FolderNames(), (std::vector<std::wstring>{L"NOTES.txt", L"taken.txt"}));
  // The refused rename must have left the other file's content alone.
  EXPECT_EQ(ReadAll(folder_ / L"taken.txt"), "other");
  EXPECT_FALSE(kelp.IsButtonEnabled(kSaveButton));  // the text was never changed
  kelp.Screenshot();
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
