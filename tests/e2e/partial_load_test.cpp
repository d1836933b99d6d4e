// Files the editor cannot hold whole: what was read is shown, the document is
// left unnamed with a message saying why, and Save asks for a name, so the
// file on disk never gets the shortened text. A file of bytes that are not
// UTF-8 after a UTF-8 byte-order mark gets advice the user can follow.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/temporary_folder.h"
#include "tests/e2e/tool_buttons.h"
#include "tests/file_bytes.h"

namespace kelp::e2e {
namespace {

using namespace std::string_literals;

bool Contains(const DialogTexts& dialog, const std::wstring& text) {
  return dialog.Joined().find(text) != std::wstring::npos;
}

// One file and what must be left of it: the text shown, the format in the status bar and the
// sentence that explains the loss.
struct PartialCase {
  const char* label;
  std::string bytes;
  std::wstring text;
  std::wstring format;
  std::wstring reason;
};

// The first file is five bytes, and just the two before the NUL are shown; without the s suffix
// the literal would end there too, and nothing would be cut. The second is seven bytes: the mark
// FF FE, the pairs for a and b, and a last c with no partner.
const PartialCase kPartialCases[] = {
    {"nul", "ab\0cd"s, L"ab", L"ASCII Win", L"The file holds a NUL character, and the text ends before it."},
    {"odd_length_utf16", "\xFF\xFE" "a\0b\0c"s, L"ab", L"UTF-16LE+BOM Win",
     L"The file holds an odd number of bytes, and UTF-16 text takes them in pairs: the last byte was left out."},
};

class PartialLoad : public ::testing::TestWithParam<PartialCase> {};

TEST_P(PartialLoad, ShowsWhatWasReadUnnamedAndSaveAsksForANameLeavingTheFile) {
  const PartialCase& c = GetParam();
  TemporaryFolder folder(L"partial");
  const auto path = folder.Write(L"partial.txt", c.bytes);
  KelpDriver kelp({path.wstring()});
  ASSERT_TRUE(kelp.Started());

  // The message is answered first, and the window's text, caption and buttons are looked at once
  // it is gone.
  const DialogTexts message = kelp.AnswerDialog(IDOK);
  EXPECT_EQ(message.title, L"Open file");
  EXPECT_TRUE(Contains(message, L"The file could not be loaded whole")) << message.Joined();
  EXPECT_TRUE(Contains(message, c.reason)) << message.Joined();
  EXPECT_TRUE(Contains(message, L"The document is left unnamed, so that saving cannot overwrite the file with the "
                                L"shortened text."))
      << message.Joined();

  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == c.text; }, "the text that was read"));
  EXPECT_EQ(kelp.Caption(), L"Kelp");
  // Compared whole, not searched, so a file name anywhere in the panel fails the test.
  EXPECT_EQ(kelp.StatusPanel(3), L"File: <no name> (" + c.format + L")");
  // The shortened text does not count as a change, which is why a letter is typed below before
  // Save can be clicked.
  EXPECT_FALSE(kelp.IsButtonEnabled(kSaveButton));
  kelp.Screenshot();

  kelp.TypeText(L"x");
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonEnabled(kSaveButton); }, "Save enabled by typing"));
  kelp.ClickToolButton(kSaveButton);
  const HWND saveDialog = kelp.WaitForDialog();
  ASSERT_NE(saveDialog, nullptr);
  // This rules out the load message coming up again in place of the question for a name; the save
  // dialog's own title is left open.
  EXPECT_NE(kelp.ReadDialog(saveDialog).title, L"Open file");
  kelp.PressDialogButton(saveDialog, IDCANCEL);

  // The bytes are compared twice: here after the cancelled save, and again once the program has
  // closed with the typed letter declined.
  EXPECT_EQ(ReadAll(path), c.bytes);
  EXPECT_EQ(kelp.Caption(), L"Kelp");
  EXPECT_TRUE(kelp.Close(IDNO));
  EXPECT_EQ(ReadAll(path), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, PartialLoad, ::testing::ValuesIn(kPartialCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(InvalidUtf8, AutodetectRefusalSaysWhatIsWrongAndHowToOpenIt) {
  TemporaryFolder folder(L"partial");
  // In UTF-8, E9 opens a three-byte character and needs two bytes from 80 to BF after it; here 0D
  // follows, so the text is invalid. The literal is split after BF because c, a and f are hex
  // digits and would be read into the escape.
  const std::string bytes = "\xEF\xBB\xBF" "caf\xE9\r\n";
  const auto path = folder.Write(L"latin.txt", bytes);
  KelpDriver kelp({path.wstring()});
  ASSERT_TRUE(kelp.Started());

  const DialogTexts message = kelp.AnswerDialog(IDOK);
  EXPECT_EQ(message.title, L"Open file");
  EXPECT_TRUE(Contains(message, L"The current file holds bytes that are not valid UTF-8")) << message.Joined();
  EXPECT_TRUE(Contains(message, L"Remove the first three bytes (EF BB BF)")) << message.Joined();
  // The general advice must not appear, as it would send the user back to the autodetection that
  // has just refused the file.
  EXPECT_FALSE(Contains(message, L"Please use Open file with \"autodetect encoding\"")) << message.Joined();
  // Unlike a partial load, a refusal shows nothing, not even the valid "caf" before the bad byte.
  EXPECT_EQ(kelp.EditorText(), L"");
  EXPECT_EQ(kelp.Caption(), L"Kelp");
  EXPECT_TRUE(kelp.Close(IDNO));
  EXPECT_EQ(ReadAll(path), bytes);
}

}  // namespace
}  // namespace kelp::e2e
