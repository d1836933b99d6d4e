// Files of each encoding and line-break style opened from the command line,
// and the question that guards a modified document when the window closes.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/tool_buttons.h"
#include "tests/file_bytes.h"

namespace kelp::e2e {
namespace {

using namespace std::string_literals;

// The process id in the folder's name keeps two test programs running at once from writing over
// each other's files. Within one run, a second call with the same name replaces the earlier file.
std::filesystem::path WriteTemporary(const std::wstring& name, const std::string& bytes) {
  wchar_t base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, base);
  auto folder = std::filesystem::path(base) / (L"kelp-e2e-" + std::to_wstring(::GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  auto path = folder / name;
  // The unnamed stream ends with this statement, so the bytes are flushed and the file closed
  // before the program under test opens it. Binary mode keeps a lone \n from becoming \r\n.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

struct OpenCase {
  const char* label;
  std::string bytes;
  std::wstring text;
  std::wstring format;
};

// The s suffix keeps the zero bytes: without it the UTF-16BE case, which begins with one, would be
// an empty file. Expected text has \r\n for every style of break. In the last case the bytes 00 F6
// 01 00, lowest first, make 0x0001F600.
const OpenCase kCases[] = {
    {"utf8_bom_windows", "\xEF\xBB\xBF" "caf\xC3\xA9\r\nline\r\n", L"caf\u00E9\r\nline\r\n", L"UTF-8+BOM Win"},
    {"ansi_unix", "one\ntwo\n", L"one\r\ntwo\r\n", L"ASCII Uni"},
    {"utf16le_bom_mac", "\xFF\xFE" "a\0\r\0b\0"s, L"a\r\nb", L"UTF-16LE+BOM Mac"},
    {"utf16be_guess_windows", "\0x\0y\0\r\0\n"s, L"xy\r\n", L"UTF-16BE Win"},
    {"utf32le_bom_unix", "\xFF\xFE\0\0" "A\0\0\0\n\0\0\0\x00\xF6\x01\x00"s, L"A\r\n\U0001F600", L"UTF-32LE+BOM Uni"},
};

class OpenFromCommandLine : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenFromCommandLine, ShowsTheTextNameAndFormat) {
  const OpenCase& c = GetParam();
  auto path = WriteTemporary(L"sample.txt", c.bytes);
  KelpDriver kelp({path.wstring()});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.Caption() == L"sample.txt - Kelp"; }, "the file's name in the caption"));
  EXPECT_EQ(kelp.EditorText(), c.text);
  // With both parentheses in the search the whole label must match, so "UTF-16BE Win" is not met
  // by "UTF-16BE+BOM Win".
  EXPECT_NE(kelp.StatusPanel(3).find(L"(" + c.format + L")"), std::wstring::npos) << kelp.StatusPanel(3);
  EXPECT_EQ(kelp.StatusPanel(0), L"Line: 1  Column: 1");
  kelp.Screenshot();
}

// The label becomes part of the test's name, so it must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Encodings, OpenFromCommandLine, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CloseQuestion, CancelKeepsAModifiedDocumentOpenAndNoCloses) {
  auto path = WriteTemporary(L"draft.txt", "draft\r\n");
  KelpDriver kelp({path.wstring()});
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"draft\r\n"; }, "the file's text"));
  kelp.TypeText(L"more ");
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonEnabled(kSaveButton); }, "Save enabled by typing"));

  ::PostMessageW(kelp.MainWindow(), WM_CLOSE, 0, 0);
  // WM_CLOSE was posted, not sent: a sent one would hold this thread until the question is
  // answered, and this thread answers it.
  DialogTexts question = kelp.AnswerDialog(IDCANCEL);
  EXPECT_NE(question.Joined().find(L"The contents of \"draft.txt\" have changed"), std::wstring::npos)
      << question.Joined();
  ::Sleep(500);
  // Half a second has passed, so a close that went on despite Cancel would show here.
  EXPECT_FALSE(kelp.HasExited());
  EXPECT_TRUE(::IsWindowVisible(kelp.MainWindow()));

  EXPECT_TRUE(kelp.Close(IDNO));
  EXPECT_EQ(ReadAll(path), "draft\r\n");
}

}  // namespace
}  // namespace kelp::e2e
