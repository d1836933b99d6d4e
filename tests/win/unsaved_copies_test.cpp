// Copies of unsaved text in-process: the keeper writes, locks and removes its
// copy; the main window keeps one while its document is modified, drops it
// when the document is saved, made new or closed, or the option is turned
// off; a start gives back the copies ended instances left.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/main_window/control_ids.h"
#include "core/files/recovery_plan.h"
#include "core/files/unsaved_copy.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reading.h"
#include "platform/files/recovery_folder.h"
#include "platform/files/unsaved_copy_keeper.h"
#include "platform/text/text_convert.h"
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

using namespace std::chrono_literals;

// The tests share one recovery folder, emptied before and after each, so what they find there was
// planted by the test or written by the window. Copies meant for a start are planted with
// LeaveCopy before StartRecording, because the window looks for them while it starts.
class UnsavedCopiesTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    recovery_ = RecoveryFolder(SettingsFilePath());
    ASSERT_FALSE(recovery_.empty());
    EmptyRecoveryFolder();
  }
  void TearDown() override {
    MainFormTest::TearDown();
    EmptyRecoveryFolder();
  }
  void EmptyRecoveryFolder() {
    // With an error code a missing folder gives an empty loop and a file that cannot be removed is
    // passed over, where the throwing forms would end the test.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(recovery_, ignored))
      std::filesystem::remove(entry.path(), ignored);
  }
  std::vector<std::wstring> RecoveryEntries() const {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(recovery_)) names.push_back(entry.path().filename());
    // The order of a directory listing is unspecified; sorting makes the names comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A copy as an ended instance left it, written `age` minutes ago.
  std::wstring LeaveCopy(const std::wstring& name, const UnsavedCopy& copy, int age) {
    const std::wstring path = recovery_ + name;
    // The temporary stream closes at the end of this statement, so the write time set below is not
    // overtaken by a late flush.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << EncodeUnsavedCopy(copy);
    const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(age);
    std::filesystem::last_write_time(path, when);
    return path;
  }
  std::optional<UnsavedCopy> CopyAt(const std::wstring& path) {
    const std::string bytes = ReadFile(path);
    return DecodeUnsavedCopy(bytes).copy;
  }
  // Starts the window, recording the instances it would start.
  MainForm& StartRecording(std::vector<std::wstring> arguments = {}) {
    form_ = std::make_unique<MainForm>(dialogs_, std::move(arguments));
    form_->quitWhenDestroyed = false;
    // Set before Create, since the window may hand copies on at any point from there to the end of
    // Pump. A start is only noted, and true reports it as done, so no second process runs.
    form_->startProgram = [this](const ProgramStart& start) {
      started_.push_back(start);
      return true;
    };
    form_->Create();
    form_->Show(SW_SHOWNOACTIVATE);
    Pump();
    return *form_;
  }
  void Type(const std::wstring& text) {
    // Replaces the selection, so in a window just started the text lands before what the file
    // holds: "new " and "old" give "new old". The modified flag is then set explicitly rather than
    // left to the control.
    form().Memo().ReplaceSel(text);
    form().Memo().SetModified(true);
  }
  // The copy the window keeps, once its keeper has written it.
  std::optional<UnsavedCopy> KeptCopy() {
    // The keeper works in the background, so its path and file count only once it is idle.
    form().Recovery().UnsavedCopies().WaitUntilIdle();
    const std::wstring path = form().Recovery().UnsavedCopies().Path();
    if (path.empty() || !FileExists(path)) return std::nullopt;
    return CopyAt(path);
  }
  bool CopyFileExists() {
    form().Recovery().UnsavedCopies().WaitUntilIdle();
    // After a drop there may be no path or the path of a removed file; both count as no copy.
    return !form().Recovery().UnsavedCopies().Path().empty() && FileExists(form().Recovery().UnsavedCopies().Path());
  }

  std::wstring recovery_;
  std::vector<ProgramStart> started_;
};

TEST_F(UnsavedCopiesTest, KeeperWritesTheLatestLocksItsCopyAndRemovesIt) {
  std::wstring path;
  {
    UnsavedCopyKeeper keeper(recovery_);
    EXPECT_TRUE(keeper.Path().empty());
    const UnsavedCopy first{u"first", u"", {}};
    // The lone surrogate is not valid UTF-16 and would be lost in a strict conversion, so the
    // comparison below shows that the text is kept unit by unit, along with name and format.
    const UnsavedCopy second{u"second\r\n\xD800", u"C:\\a.txt", {TextEncoding::Utf16Be, true, LineBreakStyle::Unix}};
    keeper.Write(first);
    keeper.Write(second);
    // Only the state after both writes is checked: the file must hold the second, whether or not
    // the first ever reached the disk.
    keeper.WaitUntilIdle();
    path = keeper.Path();
    EXPECT_TRUE(IsUnsavedCopyName(ToU16(ExtractFileName(path))));
    EXPECT_EQ(CopyAt(path), second);
    // Another instance finds it kept: its lock cannot be taken.
    EXPECT_FALSE(ClaimUnsavedCopy(recovery_, ExtractFileName(path)));
    keeper.Remove();
    keeper.WaitUntilIdle();
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(keeper.Kept());
    // No wait follows: the keeper's destructor at the end of this block has to finish the pending
    // write, or the copy read after it would be missing.
    keeper.Write(first);
  }
  // The keeper gone (as a process that ends), its copy stays and its lock can be taken.
  EXPECT_EQ(CopyAt(path), (UnsavedCopy{u"first", u"", {}}));
  FileHandle lock = ClaimUnsavedCopy(recovery_, ExtractFileName(path));
  EXPECT_TRUE(lock);
  lock.reset();
  // The lock goes with its last handle: only the copy is left.
  EXPECT_EQ(RecoveryEntries(), std::vector<std::wstring>{ExtractFileName(path)});
}

TEST_F(UnsavedCopiesTest, NoFolderNoCopy) {
  EXPECT_EQ(RecoveryFolder(L"kelp.ini"), L"");
  UnsavedCopyKeeper keeper(L"");
  keeper.Write({u"text", u"", {}});
  keeper.WaitUntilIdle();
  EXPECT_TRUE(keeper.Path().empty());
}

TEST_F(UnsavedCopiesTest, ModifiedDocumentIsCopiedWithItsNameAndFormatAndTheSaveDropsTheCopy) {
  const std::wstring file = WriteFile(L"notes.txt", "old\r\n");
  StartRecording({file});
  ASSERT_EQ(form().Doc().FileName(), file);
  Type(L"new ");
  // Called directly instead of waiting for the delay timer, which has its own test.
  form().Recovery().KeepUnsavedCopy();
  const auto copy = KeptCopy();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->text, u"new old\r\n");
  EXPECT_EQ(copy->fileName, ToU16(file));
  EXPECT_EQ(copy->format, form().Doc().CurrentFormat());
  // Nothing of the clipboard's history goes into it.
  EXPECT_EQ(copy->text.find(u"clip"), std::u16string::npos);

  form().Doc().SaveBtClick();
  EXPECT_EQ(ReadFile(file), "new old\r\n");
  EXPECT_FALSE(CopyFileExists());
}

TEST_F(UnsavedCopiesTest, CopyFollowsTheLastChangeThroughTheTimer) {
  StartRecording();
  form().Recovery().unsavedCopyDelay = 50;
  Type(L"a");
  // EN_CHANGE is sent by hand below, so the test does not depend on the control reporting a change
  // made in code.
  form().UpdateTextInfo();
  ::SendMessageW(form().Handle(), WM_COMMAND, MAKEWPARAM(kMemoId, EN_CHANGE),
                 reinterpret_cast<LPARAM>(form().Memo().Handle()));
  // Bounded: the timer fires once the message loop runs.
  for (int turn = 0; turn < 400 && !form().Recovery().UnsavedCopies().Kept(); ++turn) {
    Pump();
    // 400 turns of at least 10 ms give the timer four seconds or more; if no copy appears by then,
    // KeptCopy returns nothing and the assertion below fails instead of the test hanging.
    std::this_thread::sleep_for(10ms);
  }
  const auto copy = KeptCopy();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->text, u"a");
}

TEST_F(UnsavedCopiesTest, NewDocumentAndCloseDropTheCopy) {
  StartRecording();
  Type(L"draft");
  form().Recovery().KeepUnsavedCopy();
  ASSERT_TRUE(CopyFileExists());
  // Queued before the click, because the question about the modified draft is asked inside it. No
  // gives the draft up, and its copy with it.
  dialogs_.answers.push_back(kResultNo);
  form().Doc().NewBtClick();
  EXPECT_FALSE(CopyFileExists());

  Type(L"second draft");
  form().Recovery().KeepUnsavedCopy();
  // Read now, as the keeper that knows the path is gone once the form is reset.
  const std::wstring path = form().Recovery().UnsavedCopies().Path();
  ASSERT_TRUE(CopyFileExists());
  dialogs_.answers.push_back(kResultNo);
  ::SendMessageW(form().Handle(), WM_CLOSE, 0, 0);
  form_.reset();
  EXPECT_FALSE(FileExists(path));
  // The folder is checked as a whole, so a lock file left behind would fail the test too.
  EXPECT_TRUE(RecoveryEntries().empty());
}

TEST_F(UnsavedCopiesTest, MenuItemTurnsCopiesOffAndRemovesThisInstancesCopy) {
  StartRecording();
  form().ConfigPopupPopup();
  EXPECT_TRUE(form().Menus().Item(Command::CoRecoverunsaved).checked);
  Type(L"draft");
  form().Recovery().KeepUnsavedCopy();
  ASSERT_TRUE(CopyFileExists());

  form().Perform(Command::CoRecoverunsaved);
  EXPECT_FALSE(CopyFileExists());
  // With the option off, even a direct request has to leave no copy, although the document is
  // still modified.
  form().Recovery().KeepUnsavedCopy();
  EXPECT_FALSE(CopyFileExists());
  form().ConfigPopupPopup();
  EXPECT_FALSE(form().Menus().Item(Command::CoRecoverunsaved).checked);
  form().SaveSettings();
  // The default 7 tells an entry stored as 0 from one that is missing.
  EXPECT_EQ(::GetPrivateProfileIntW(L"Miscellaneous", L"RecoverUnsaved", 7, form().IniFileName().c_str()), 0u);

  form().Perform(Command::CoRecoverunsaved);
  form().Recovery().KeepUnsavedCopy();
  EXPECT_TRUE(CopyFileExists());
}

// By the write times given, 40-4 is the newest, but its lock is held elsewhere, so it is passed
// over. Of the readable rest, 20-2 at one minute is taken before 10-1 at thirty, which goes to a
// new instance; 30-3, cut to 20 bytes, cannot be decoded.
TEST_F(UnsavedCopiesTest, StartTakesTheNewestCopyHandsOnTheRestSetsAsideTheUnreadableAndLeavesTheKept) {
  const UnsavedCopy newest{u"newest\r\ntext", u"C:\\Texts\\notes.txt",
                           {TextEncoding::Utf16Le, true, LineBreakStyle::Unix}};
  LeaveCopy(L"10-1.unsaved", {u"older", u"", {}}, 30);
  LeaveCopy(L"20-2.unsaved", newest, 1);
  const std::wstring cutShort = LeaveCopy(L"30-3.unsaved", newest, 5);
  std::filesystem::resize_file(cutShort, 20);
  LeaveCopy(L"40-4.unsaved", {u"kept elsewhere", u"", {}}, 0);
  // This handle has to live through the start: released earlier, it would leave 40-4 free for the
  // window to take.
  FileHandle elsewhere = ClaimUnsavedCopy(recovery_, L"40-4.unsaved");
  ASSERT_TRUE(elsewhere);

  StartRecording();
  EXPECT_EQ(form().Memo().Text(), L"newest\r\ntext");
  EXPECT_TRUE(form().Memo().Modified());
  EXPECT_EQ(form().Doc().FileName(), L"C:\\Texts\\notes.txt");
  EXPECT_EQ(form().Doc().CurrentFormat(), newest.format);
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].parameters, L"/recover:10-1.unsaved");
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].title, L"Unsaved text");
  EXPECT_EQ(dialogs_.asked[0].instruction, L"The unsaved changes of \"notes.txt\" are back");
  EXPECT_NE(dialogs_.asked[0].content.find(L"1 more unsaved document opens in a new window."), std::wstring::npos);
  EXPECT_NE(dialogs_.asked[0].content.find(L"1 copy of unsaved text could not be read"), std::wstring::npos);
  // The unreadable copy makes this a warning; a start that restores its copy without trouble shows
  // the information icon.
  EXPECT_EQ(dialogs_.asked[0].icon, kIconWarning);

  // The taken copy is this window's now; the handed-on one is free for its instance.
  EXPECT_EQ(form().Recovery().UnsavedCopies().Path(), recovery_ + L"20-2.unsaved");
  EXPECT_FALSE(ClaimUnsavedCopy(recovery_, L"20-2.unsaved"));
  // The claimed handle is a temporary, so this check gives the lock back at the end of the
  // statement.
  EXPECT_TRUE(ClaimUnsavedCopy(recovery_, L"10-1.unsaved"));
  EXPECT_TRUE(FileExists(recovery_ + L"30-3.unsaved.bad"));
  EXPECT_TRUE(FileExists(recovery_ + L"40-4.unsaved"));
}

TEST_F(UnsavedCopiesTest, InstanceStartedForOneCopyTakesThatOneOnly) {
  LeaveCopy(L"10-1.unsaved", {u"handed on", u"", {}}, 30);
  LeaveCopy(L"20-2.unsaved", {u"another", u"", {}}, 1);
  // 20-2 is newer, so taking 10-1 shows that the argument decides and not the age. The other copy
  // is not handed on either, as started_ stays empty.
  StartRecording({L"/recover:10-1.unsaved"});
  EXPECT_EQ(form().Memo().Text(), L"handed on");
  EXPECT_TRUE(started_.empty());
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].instruction, L"A new document that was not saved is back");
  EXPECT_EQ(dialogs_.asked[0].icon, kIconInformation);
}

TEST_F(UnsavedCopiesTest, ArgumentOutsideTheFolderIsIgnored) {
  const std::wstring outside = LeaveCopy(L"10-1.unsaved", {u"planted", u"", {}}, 1);
  // Moved rather than copied, so the recovery folder holds nothing the start could find by itself,
  // and only the argument points to the text.
  std::filesystem::rename(outside, folder_ / L"10-1.unsaved");
  StartRecording({L"/recover:" + (folder_ / L"10-1.unsaved").wstring()});
  EXPECT_EQ(form().Memo().Text(), L"");
  EXPECT_TRUE(dialogs_.asked.empty());
  EXPECT_TRUE(FileExists((folder_ / L"10-1.unsaved").wstring()));
}

TEST_F(UnsavedCopiesTest, WindowWithAFileFromTheCommandLineHandsEveryCopyOn) {
  const std::wstring file = WriteFile(L"notes.txt", "mine\r\n");
  LeaveCopy(L"10-1.unsaved", {u"left", u"", {}}, 1);
  // The memo belongs to the file named, so even a lone, recent copy goes to another instance, and
  // this window, having restored nothing, shows no message.
  StartRecording({file});
  EXPECT_EQ(form().Memo().Text(), L"mine\r\n");
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].parameters, L"/recover:10-1.unsaved");
  EXPECT_TRUE(dialogs_.asked.empty());
}

}  // namespace
}  // namespace kelp::testing
