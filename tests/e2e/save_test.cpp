// Saving as a person would: open a UTF-16LE file from the command line, type,
// press Save; the file keeps its encoding and the Save button goes grey.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/tool_buttons.h"
#include "tests/file_bytes.h"

namespace kelp::e2e {
namespace {

using namespace std::string_literals;

// Each step waits for a visible result before the next, and the file on disk is compared byte for
// byte, so a changed encoding, a lost byte order mark or altered line break fails the test.
TEST(SaveEndToEnd, TypedCharacterIsSavedInTheFilesOwnEncoding) {
  wchar_t base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, base);
  // The process id keeps test processes running at the same time out of each other's folders.
  const auto folder = std::filesystem::path(base) / (L"kelp-e2e-save-" + std::to_wstring(::GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const auto path = folder / L"wide.txt";
  // The literal is split because "\xFFFEa" style escapes take every hex digit that follows, so the
  // "a" would join the escape. The s suffix keeps the zero bytes, where a plain char pointer would
  // end at the first. The temporary stream closes the file at the end of this statement, before
  // the program opens it.
  std::ofstream(path, std::ios::binary) << "\xFF\xFE" "a\0\r\0\n\0"s;

  {
    KelpDriver kelp({path.wstring()});
    ASSERT_TRUE(kelp.Started());
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"a\r\n"; }, "the file's text in the editor"));
    // Grey before typing, so the wait below proves that the typing enabled it.
    EXPECT_FALSE(kelp.IsButtonEnabled(kSaveButton));
    kelp.SelectInEditor(0, 0);
    kelp.TypeText(L"x");
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonEnabled(kSaveButton); }, "Save enabled by typing"));

    kelp.ClickToolButton(kSaveButton);
    const std::string expected = "\xFF\xFE" "x\0a\0\r\0\n\0"s;
    // Polled, since the file may not be complete yet when first read.
    EXPECT_TRUE(kelp.WaitUntil([&] { return ReadAll(path) == expected; }, "the saved bytes"));
    EXPECT_TRUE(kelp.WaitUntil([&] { return !kelp.IsButtonEnabled(kSaveButton); }, "Save disabled after saving"));
    EXPECT_NE(kelp.StatusPanel(3).find(L"(UTF-16LE+BOM Win)"), std::wstring::npos) << kelp.StatusPanel(3);
    EXPECT_EQ(kelp.FindDialog(), nullptr);
    kelp.Screenshot();
    EXPECT_TRUE(kelp.Close());
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

TEST(SaveEndToEnd, UsersFileNamedLikeATemporaryBesideTheDocumentSurvivesSaves) {
  wchar_t base[MAX_PATH];
  ::GetTempPathW(MAX_PATH, base);
  const auto folder =
      std::filesystem::path(base) / (L"kelp-e2e-save-beside-" + std::to_wstring(::GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const auto path = folder / L"notes.txt";
  const auto users = folder / L"~kl1A.tmp";
  std::ofstream(path, std::ios::binary) << "a\r\n";
  std::ofstream(users, std::ios::binary) << "the user's own";

  {
    KelpDriver kelp({path.wstring()});
    ASSERT_TRUE(kelp.Started());
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"a\r\n"; }, "the file's text in the editor"));
    // Each round types at the start: "a" becomes "xa", then "yxa".
    for (const wchar_t* typed : {L"x", L"y"}) {
      kelp.SelectInEditor(0, 0);
      kelp.TypeText(typed);
      ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonEnabled(kSaveButton); }, "Save enabled by typing"));
      kelp.ClickToolButton(kSaveButton);
      // Without this wait the next round could take the button still enabled from this save for
      // the effect of its own typing.
      ASSERT_TRUE(kelp.WaitUntil([&] { return !kelp.IsButtonEnabled(kSaveButton); }, "the save done"));
    }
    EXPECT_EQ(ReadAll(path), "yxa\r\n");
    EXPECT_TRUE(kelp.Close());
  }
  EXPECT_EQ(ReadAll(users), "the user's own");
  std::vector<std::wstring> names;
  // The iterator gives no fixed order, hence the sort; "n" comes before "~". The exact list also
  // catches a temporary file left behind.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"notes.txt", L"~kl1A.tmp"}));
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace kelp::e2e
