// The Format menu and the New command as a person uses them: the menu opened
// from its tool button and chosen by keys; New answered Cancel, then No.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/temporary_folder.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

class FormatEndToEnd : public ::testing::Test {
 protected:
  std::wstring WriteFile(const std::wstring& name, const std::string& bytes) {
    return temporary_.Write(name, bytes).wstring();
  }
  // The brackets are part of the search, so "ASCII Win" is found as "(ASCII Win)" and not as a
  // stray piece of a file name.
  static bool Shows(KelpDriver& kelp, const std::wstring& format) {
    return kelp.StatusPanel(3).find(L"(" + format + L")") != std::wstring::npos;
  }

  // Has to stay above folder_, which is bound to a path inside it.
  TemporaryFolder temporary_{L"format"};
  const std::filesystem::path& folder_ = temporary_.Path();
};

TEST_F(FormatEndToEnd, UnixChosenFromTheMenuMarksTheDocumentChanged) {
  KelpDriver kelp({WriteFile(L"doc.txt", "a\r\nb")});
  ASSERT_TRUE(kelp.Started());
  // The file's CR LF break is what makes the program show this format, so the change to UNIX below
  // is a real one.
  ASSERT_TRUE(kelp.WaitUntil([&] { return Shows(kelp, L"ASCII Win"); }, "the file's format"));
  EXPECT_FALSE(kelp.IsButtonEnabled(kSaveButton));
  kelp.ClickToolButton(kFormatButton);
  ::Sleep(500);  // the menu opens in the program's own time
  // With nothing selected the first Down lands on the top item, and the second moves on to the
  // UNIX one.
  kelp.PressKeys({VK_DOWN});
  kelp.PressKeys({VK_DOWN});
  kelp.PressKeys({VK_RETURN});
  EXPECT_TRUE(kelp.WaitUntil([&] { return Shows(kelp, L"ASCII Uni"); }, "UNIX line breaks shown"))
      << kelp.StatusPanel(3);
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonEnabled(kSaveButton); }, "Save enabled"));
  kelp.Screenshot();
  EXPECT_TRUE(kelp.Close());
}

TEST_F(FormatEndToEnd, NewAskedAboutChangesKeepsOrDropsTheText) {
  KelpDriver kelp({WriteFile(L"doc.txt", "a\nb")});
  ASSERT_TRUE(kelp.Started());
  // The file holds a bare LF while the editor shows CR LF; the UNIX format lives in the document,
  // not in the editor's text.
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"a\r\nb"; }, "the file's text"));
  kelp.SelectInEditor(0, 0);
  kelp.TypeText(L"x");
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonEnabled(kSaveButton); }, "the text changed"));

  kelp.ClickToolButton(kNewButton);
  // Cancel must call off the New command as a whole, so the typed x is still there afterwards.
  DialogTexts question = kelp.AnswerDialog(IDCANCEL);
  EXPECT_NE(question.Joined().find(L"The contents of \"doc.txt\" have changed"), std::wstring::npos)
      << question.Joined();
  EXPECT_EQ(kelp.EditorText(), L"xa\r\nb");

  kelp.ClickToolButton(kNewButton);
  // No drops the changes without saving and lets New go on.
  kelp.AnswerDialog(IDNO);
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText().empty(); }, "an empty document"));
  // The new document has no name but keeps the UNIX format of the one it replaced.
  EXPECT_EQ(kelp.StatusPanel(3), L"File: <no name> (ASCII Uni)");
  EXPECT_FALSE(kelp.IsButtonEnabled(kNewButton));
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
