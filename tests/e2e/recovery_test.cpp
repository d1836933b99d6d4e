// Unsaved text brought back as a person meets it: type, the program is ended
// without a chance to save (as a crash or a power cut would), start it again,
// and the text is there, modified, under its name. Each case leaves the
// recovery folder as it found it: empty, so that no other test is offered a copy.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/stored_settings.h"
#include "tests/e2e/temporary_folder.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

// The copy is written a few seconds after the last key; a program ended this
// long after it has had its chance (a wait for the program, not a measurement).
constexpr auto kPastTheCopy = 6s;

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (const wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::vector<std::filesystem::path> CopiesOnDisk() {
  std::vector<std::filesystem::path> copies;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(RecoveryFolder(), ignored))
    if (entry.path().extension() == L".unsaved") copies.push_back(entry.path());
  return copies;
}

class RecoveryEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveUnsavedCopiesLeftBehind();
    ASSERT_TRUE(CopiesOnDisk().empty()) << "a running program keeps a copy";
  }
  void TearDown() override { RemoveUnsavedCopiesLeftBehind(); }

  // Types into a running program and ends it once its copy has had time to be written.
  static void TypeAndEndAbruptly(KelpDriver& kelp, const std::wstring& text) {
    kelp.TypeText(text);
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.IsButtonEnabled(kSaveButton); }, "the text marked modified"));
    std::this_thread::sleep_for(kPastTheCopy);
    kelp.EndAbruptly();
    ASSERT_TRUE(kelp.HasExited());
  }

  // The one message of a start that recovered something.
  static std::wstring RecoveryMessage(KelpDriver& kelp) {
    const DialogTexts texts = kelp.AnswerDialog(IDOK);
    EXPECT_EQ(texts.title, L"Unsaved text");
    return texts.Joined();
  }

  // A start that offers no copy: an empty document and no message.
  static void StartAndFindNothingOffered() {
    KelpDriver kelp;
    ASSERT_TRUE(kelp.Started());
    // Past the deferred start: the status bar is filled by then.
    ASSERT_TRUE(kelp.WaitUntil([&] { return !kelp.StatusPanel(0).empty(); }, "the start finished"));
    EXPECT_EQ(kelp.FindDialog(), nullptr);
    EXPECT_EQ(kelp.EditorText(), L"");
    EXPECT_TRUE(kelp.Close());
  }

  TemporaryFolder temporary_{L"recovery"};
};

TEST_F(RecoveryEndToEnd, NewDocumentComesBackByteForByteAndModified) {
  const std::wstring typed = L"first line\r\nsecond \x00E9\x20AC line";
  {
    KelpDriver kelp;
    ASSERT_TRUE(kelp.Started());
    TypeAndEndAbruptly(kelp, typed);
  }
  EXPECT_EQ(CopiesOnDisk().size(), 1u);
  KelpDriver again;
  ASSERT_TRUE(again.Started());
  const std::wstring message = RecoveryMessage(again);
  EXPECT_NE(message.find(L"A new document that was not saved is back"), std::wstring::npos) << Narrow(message);
  EXPECT_EQ(again.EditorText(), typed);
  EXPECT_TRUE(again.IsButtonEnabled(kSaveButton));
  // Closed with its changes declined, the copy goes.
  EXPECT_TRUE(again.Close(IDNO));
  EXPECT_TRUE(CopiesOnDisk().empty());
}

TEST_F(RecoveryEndToEnd, NamedDocumentComesBackUnderItsNameAndSaveWritesThere) {
  const auto file = temporary_.Write(L"notes.txt", "kept\r\n");
  {
    KelpDriver kelp({file.wstring()});
    ASSERT_TRUE(kelp.Started());
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"kept\r\n"; }, "the file's text"));
    kelp.SelectInEditor(0, 0);
    TypeAndEndAbruptly(kelp, L"new ");
  }
  EXPECT_EQ(TemporaryFolder::Read(file), "kept\r\n");
  KelpDriver again;
  ASSERT_TRUE(again.Started());
  const std::wstring message = RecoveryMessage(again);
  EXPECT_NE(message.find(L"The unsaved changes of \"notes.txt\" are back"), std::wstring::npos);
  EXPECT_EQ(again.EditorText(), L"new kept\r\n");
  EXPECT_NE(again.Caption().find(L"notes.txt"), std::wstring::npos) << Narrow(again.Caption());
  ASSERT_TRUE(again.IsButtonEnabled(kSaveButton));
  // Save writes where the user meant, without asking for a name.
  again.ClickToolButton(kSaveButton);
  EXPECT_TRUE(again.WaitUntil([&] { return !again.IsButtonEnabled(kSaveButton); }, "the save done"));
  EXPECT_EQ(again.FindDialog(), nullptr);
  EXPECT_EQ(TemporaryFolder::Read(file), "new kept\r\n");
  EXPECT_TRUE(CopiesOnDisk().empty());
  EXPECT_TRUE(again.Close());
}

TEST_F(RecoveryEndToEnd, TwoProgramsEndedBothComeBack) {
  {
    KelpDriver first;
    ASSERT_TRUE(first.Started());
    first.TypeText(L"alpha");
    KelpDriver second;
    ASSERT_TRUE(second.Started());
    TypeAndEndAbruptly(second, L"beta");
    first.EndAbruptly();
  }
  EXPECT_EQ(CopiesOnDisk().size(), 2u);
  KelpDriver again;
  ASSERT_TRUE(again.Started());
  const std::wstring message = RecoveryMessage(again);
  EXPECT_NE(message.find(L"1 more unsaved document opens in a new window."), std::wstring::npos);
  // The other copy comes in a program of its own, started by this one.
  DWORD other = 0;
  ASSERT_TRUE(again.WaitUntil(
      [&] {
        for (DWORD process : ProgramInstances())
          if (process != again.ProcessId()) other = process;
        return other != 0;
      },
      "a second program with the other copy"));
  KelpDriver handedOn(RunningInstance{other});
  ASSERT_TRUE(handedOn.Started());
  RecoveryMessage(handedOn);
  const std::set<std::wstring> texts = {again.EditorText(), handedOn.EditorText()};
  EXPECT_EQ(texts, (std::set<std::wstring>{L"alpha", L"beta"}));
  EXPECT_TRUE(handedOn.IsButtonEnabled(kSaveButton));
  EXPECT_TRUE(handedOn.Close(IDNO));
  EXPECT_TRUE(again.Close(IDNO));
  EXPECT_TRUE(CopiesOnDisk().empty());
}

TEST_F(RecoveryEndToEnd, CopyOfARunningProgramIsNotOfferedToAnother) {
  KelpDriver running;
  ASSERT_TRUE(running.Started());
  running.TypeText(L"still being written");
  ASSERT_TRUE(running.WaitUntil([&] { return CopiesOnDisk().size() == 1; }, "the running program's copy"));
  StartAndFindNothingOffered();
  EXPECT_EQ(CopiesOnDisk().size(), 1u);
  EXPECT_EQ(running.EditorText(), L"still being written");
  EXPECT_TRUE(running.Close(IDNO));
  EXPECT_TRUE(CopiesOnDisk().empty());
}

TEST_F(RecoveryEndToEnd, NothingIsWrittenWithCopiesTurnedOff) {
  StoredSettings settings("RecoverUnsaved=0\r\n");
  {
    KelpDriver kelp;
    ASSERT_TRUE(kelp.Started());
    TypeAndEndAbruptly(kelp, L"not kept");
  }
  EXPECT_TRUE(CopiesOnDisk().empty());
  StartAndFindNothingOffered();
}

}  // namespace
}  // namespace kelp::e2e
