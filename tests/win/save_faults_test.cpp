// Faults injected into saving against real files: a write refused at every
// 4 KiB boundary, a disk that fills part-way, a target that cannot be
// replaced, and the saving process killed at random moments. After each the
// target holds its old bytes or its new bytes in full, never a mix, and the
// next save there leaves no temporary file behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/files/safe_save.h"
#include "platform/handles.h"
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

constexpr std::size_t kBoundary = 4096;
constexpr std::size_t kMiB = 1 << 20;

// A content whose every 4 KiB block differs from the other content's, so
// that any mix of the two shows.
std::string Pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

class SaveFaultsTest : public MainFormTest {
 protected:
  std::vector<std::wstring> FolderEntries() const {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    return names;
  }

  // Old or new in full; a description of what the target holds otherwise.
  ::testing::AssertionResult OldOrNew(const std::wstring& path, const std::string& oldBytes,
                                      const std::string& newBytes) {
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
      return ::testing::AssertionFailure() << "no file under the target's name (error " << ::GetLastError() << ")";
    const std::string now = ReadFile(path);
    if (now == oldBytes || now == newBytes) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the target holds " << now.size() << " bytes that are neither the old "
                                         << oldBytes.size() << " nor the new " << newBytes.size();
  }
};

// Writes `allowed` bytes for real, then fails as the system would.
FileWriter FailingAfter(std::size_t allowed, DWORD error) {
  return [allowed, error](HANDLE file, std::string_view bytes) {
    if (bytes.size() <= allowed) return WriteWholeFile(file, bytes);
    if (const DWORD written = WriteWholeFile(file, bytes.substr(0, allowed))) return written;
    return error;
  };
}

TEST_F(SaveFaultsTest, WriteRefusedAtEveryBoundaryOfAOneMebibyteSaveKeepsTheOldBytes) {
  const std::string oldBytes = Pattern(kMiB / 2 + 123, 1);
  const std::string newBytes = Pattern(kMiB, 2);
  const std::wstring path = WriteFile(L"doc.txt", oldBytes);
  std::size_t runs = 0;
  for (std::size_t cut = 0; cut < newBytes.size(); cut += kBoundary) {
    const SaveResult result = SaveFileSafely(path, newBytes, FailingAfter(cut, ERROR_WRITE_FAULT));
    ASSERT_EQ(result.error, static_cast<DWORD>(ERROR_WRITE_FAULT)) << "cut at " << cut;
    ASSERT_EQ(ReadFile(path), oldBytes) << "cut at " << cut;
    ASSERT_EQ(FolderEntries(), std::vector<std::wstring>{L"doc.txt"}) << "cut at " << cut;
    ++runs;
  }
  EXPECT_EQ(runs, kMiB / kBoundary);
  ASSERT_TRUE(SaveFileSafely(path, newBytes));
  EXPECT_EQ(ReadFile(path), newBytes);
}

TEST_F(SaveFaultsTest, WriteRefusedAtEveryBoundaryOfANewFileLeavesNoFile) {
  const std::string newBytes = Pattern(kMiB, 3);
  const std::wstring path = PathIn(L"new.txt");
  for (std::size_t cut = 0; cut < newBytes.size(); cut += kBoundary) {
    ASSERT_FALSE(SaveFileSafely(path, newBytes, FailingAfter(cut, ERROR_WRITE_FAULT))) << "cut at " << cut;
    ASSERT_TRUE(FolderEntries().empty()) << "cut at " << cut;
  }
}

// A disk with room for part of the file: the writes up to its end go through.
TEST_F(SaveFaultsTest, DiskFillingPartWayKeepsTheOldBytes) {
  const std::string oldBytes = Pattern(300000, 4);
  const std::string newBytes = Pattern(kMiB + 17, 5);
  const std::wstring path = WriteFile(L"doc.txt", oldBytes);
  for (std::size_t room : {std::size_t{0}, std::size_t{1}, kBoundary - 1, kMiB / 3, kMiB - 1, kMiB + 16}) {
    EXPECT_EQ(SaveFileSafely(path, newBytes, FailingAfter(room, ERROR_DISK_FULL)).error,
              static_cast<DWORD>(ERROR_DISK_FULL))
        << "room " << room;
    EXPECT_EQ(ReadFile(path), oldBytes) << "room " << room;
    EXPECT_EQ(FolderEntries(), std::vector<std::wstring>{L"doc.txt"}) << "room " << room;
  }
}

// A real small volume (scripts/save_faults.sh mounts one and names its folder
// in KELP_SMALL_DISK): the system's own full-disk answer, not the seam's.
TEST_F(SaveFaultsTest, RealDiskFillingUpKeepsTheOldBytes) {
  const char* smallDisk = std::getenv("KELP_SMALL_DISK");
  if (!smallDisk || !*smallDisk) GTEST_SKIP() << "no small volume mounted (scripts/save_faults.sh mounts one)";
  const std::filesystem::path folder(smallDisk);
  const std::wstring path = (folder / L"doc.txt").wstring();
  const std::string oldBytes = Pattern(kMiB / 2, 6);
  ASSERT_TRUE(SaveFileSafely(path, oldBytes));
  // Larger than the room left beside the old file.
  const std::string newBytes = Pattern(3 * kMiB, 7);
  const SaveResult result = SaveFileSafely(path, newBytes);
  EXPECT_EQ(result.error, static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(ReadFile(path), oldBytes);
  std::vector<std::wstring> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::wstring>{L"doc.txt"});
  // Once there is room again, the save goes through.
  const std::string smaller = Pattern(kMiB / 4, 8);
  EXPECT_TRUE(SaveFileSafely(path, smaller));
  EXPECT_EQ(ReadFile(path), smaller);
  ::DeleteFileW(path.c_str());
}

struct BlockedTarget {
  const char* label;
  DWORD share;      // of a handle another program holds open; ~0u for none
  DWORD attributes;  // set on the target before the save
};

class SaveFaultsBlockedTest : public SaveFaultsTest, public ::testing::WithParamInterface<BlockedTarget> {};

TEST_P(SaveFaultsBlockedTest, TargetThatCannotBeReplacedKeepsItsBytes) {
  const std::string oldBytes = Pattern(kMiB / 4, 9);
  const std::wstring path = WriteFile(L"doc.txt", oldBytes);
  HANDLE holder = INVALID_HANDLE_VALUE;
  if (GetParam().share != ~0u) {
    holder = ::CreateFileW(path.c_str(), GENERIC_READ, GetParam().share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  }
  if (GetParam().attributes) {
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), GetParam().attributes));
  }
  EXPECT_FALSE(SaveFileSafely(path, Pattern(kMiB, 10)));
  if (holder != INVALID_HANDLE_VALUE) ::CloseHandle(holder);
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFile(path), oldBytes);
  EXPECT_EQ(FolderEntries(), std::vector<std::wstring>{L"doc.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveFaultsBlockedTest,
    ::testing::Values(BlockedTarget{"LockedWithoutSharing", 0, 0},
                      BlockedTarget{"OpenForReadingOnly", FILE_SHARE_READ, 0},
                      BlockedTarget{"ReadOnly", ~0u, FILE_ATTRIBUTE_READONLY},
                      BlockedTarget{"ReadOnlyHidden", ~0u, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}),
    LabelName{});

TEST_F(SaveFaultsTest, FolderInPlaceOfTheTargetIsLeftAlone) {
  std::filesystem::create_directory(folder_ / L"doc.txt");
  std::ofstream(folder_ / L"doc.txt" / L"inside.txt") << "kept";
  EXPECT_FALSE(SaveFileSafely(PathIn(L"doc.txt"), Pattern(kMiB, 11)));
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / L"doc.txt"));
  EXPECT_EQ(ReadFile(PathIn(L"doc.txt\\inside.txt")), "kept");
  EXPECT_EQ(FolderEntries(), std::vector<std::wstring>{L"doc.txt"});
}

TEST_F(SaveFaultsTest, NextSaveRemovesOnlyTheTemporaryFilesOfSavesCutShort) {
  const std::wstring path = WriteFile(L"doc.txt", "old");
  // Names a user or another program may give its own files, among them what
  // earlier versions called their temporaries: none is ours to remove.
  const std::vector<std::wstring> users = {L"~kl1A.tmp",   L"~kl1A2B.tmp", L"~kl3.tmp",
                                           L"~klnotes.tmp", L"~kl0001.txt", L"~kelp-save-notes.tmp"};
  for (const std::wstring& name : users) WriteFile(name, "the user's");
  // Left by saves of a process that has ended (no process has this number).
  const std::wstring dead = L"~kelp-save-4294967292-";
  WriteFile(dead + L"1.tmp", "left");
  WriteFile(dead + L"2.TMP", "left");
  // A save running in this process, and a file of an ended one that something holds open.
  const std::wstring ownRunning = L"~kelp-save-" + std::to_wstring(::GetCurrentProcessId()) + L"-900000.tmp";
  WriteFile(ownRunning, "being written");
  const std::wstring heldOpen = WriteFile(dead + L"3.tmp", "held");
  HANDLE held = ::CreateFileW(heldOpen.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SaveFileSafely(path, "new"));
  ::CloseHandle(held);
  std::vector<std::wstring> names = FolderEntries();
  std::sort(names.begin(), names.end());
  std::vector<std::wstring> expected = users;
  expected.insert(expected.end(), {L"doc.txt", ownRunning, dead + L"3.tmp"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(ReadFile(path), "new");
  for (const std::wstring& name : users) EXPECT_EQ(ReadFile(PathIn(name)), "the user's");
}

TEST_F(SaveFaultsTest, UsersFileNamedLikeAnOldTemporarySurvivesEverySave) {
  const std::wstring path = WriteFile(L"doc.txt", "old");
  const std::wstring users = WriteFile(L"~kl1A.tmp", "the user's own");
  // Held open with every sharing, as an editor holding it would.
  HANDLE open = ::CreateFileW(users.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);
  for (int save = 0; save < 3; ++save) ASSERT_TRUE(SaveFileSafely(path, "new " + std::to_string(save)));
  ::CloseHandle(open);
  ASSERT_TRUE(SaveFileSafely(path, "last"));
  EXPECT_EQ(ReadFile(users), "the user's own");
  std::vector<std::wstring> names = FolderEntries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"doc.txt", L"~kl1A.tmp"}));
}

// The killed process: this test program started again with only the child
// test selected and the target named in the environment. It says when its
// save begins and when it has ended, so that the moments to kill at fall in
// the save itself rather than in the start of a process.
constexpr char kChildTarget[] = "KELP_SAVE_FAULT_CHILD_TARGET";
constexpr char kChildEvents[] = "KELP_SAVE_FAULT_CHILD_EVENTS";
constexpr std::size_t kKilledSaveSize = 25 * kMiB;

std::wstring EventName(const std::string& base, const wchar_t* moment) {
  return std::wstring(base.begin(), base.end()) + moment;
}

TEST(SaveFaultChild, SavesTheNewContentWhenStartedByTheKillTest) {
  const char* target = std::getenv(kChildTarget);
  const char* events = std::getenv(kChildEvents);
  if (!target || !*target || !events) GTEST_SKIP() << "runs only as the process the kill test starts";
  const std::string text(target);
  const std::string bytes = Pattern(kKilledSaveSize, 13);
  const KernelHandle began(::OpenEventW(EVENT_MODIFY_STATE, FALSE, EventName(events, L"-began").c_str()));
  const KernelHandle ended(::OpenEventW(EVENT_MODIFY_STATE, FALSE, EventName(events, L"-ended").c_str()));
  ASSERT_TRUE(began && ended);
  ::SetEvent(began.get());
  ASSERT_TRUE(SaveFileSafely(std::wstring(text.begin(), text.end()), bytes));
  ::SetEvent(ended.get());
}

class KilledSave {
 public:
  // Starts the child and waits until its save begins; false when it could not.
  bool Start(const std::wstring& target) {
    // Named afresh for each child, so that no event of a killed one can be met again.
    static int children = 0;
    const std::string events = "Local\\kelp-save-fault-" + std::to_string(::GetCurrentProcessId()) + "-" +
                               std::to_string(++children);
    began_.reset(::CreateEventW(nullptr, TRUE, FALSE, EventName(events, L"-began").c_str()));
    ended_.reset(::CreateEventW(nullptr, TRUE, FALSE, EventName(events, L"-ended").c_str()));
    if (!began_ || !ended_) return false;
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::string narrow(target.begin(), target.end());
    ::SetEnvironmentVariableA(kChildTarget, narrow.c_str());
    ::SetEnvironmentVariableA(kChildEvents, events.c_str());
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=SaveFaultChild.*";
    // Detached: a console of its own would outlive the killed child under Wine.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                                          nullptr, &startup, &process_);
    ::SetEnvironmentVariableA(kChildTarget, nullptr);
    ::SetEnvironmentVariableA(kChildEvents, nullptr);
    if (!started) return false;
    const HANDLE either[] = {began_.get(), process_.hProcess};
    return ::WaitForMultipleObjects(2, either, FALSE, 60000) == WAIT_OBJECT_0;
  }
  // Ends it `delay` ms into its save; true when the save had not ended by then.
  bool KillAfter(DWORD delay) {
    const bool ended = ::WaitForSingleObject(ended_.get(), delay) == WAIT_OBJECT_0;
    ::TerminateProcess(process_.hProcess, 9);
    ::WaitForSingleObject(process_.hProcess, 30000);
    return !ended;
  }
  ~KilledSave() {
    if (process_.hProcess) ::CloseHandle(process_.hProcess);
    if (process_.hThread) ::CloseHandle(process_.hThread);
  }

 private:
  KernelHandle began_, ended_;
  PROCESS_INFORMATION process_{};
};

TEST_F(SaveFaultsTest, ProcessKilledDuringALargeSaveLeavesOldOrNewAndTheNextSaveCleansUp) {
  // scripts/save_faults.sh asks for 50; each run starts a process, which takes a while under Wine.
  const char* asked = std::getenv("KELP_KILLED_SAVES");
  const int runs = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 8;
  const std::string oldBytes = Pattern(kMiB, 12);
  const std::string newBytes = Pattern(kKilledSaveSize, 13);
  const std::wstring path = PathIn(L"doc.txt");

  // How long a whole save takes here: the moments to kill at are spread over it.
  WriteFile(L"doc.txt", oldBytes);
  DWORD span = 0;
  {
    KilledSave whole;
    ASSERT_TRUE(whole.Start(path)) << "the child did not start its save";
    const ULONGLONG began = ::GetTickCount64();
    ASSERT_FALSE(whole.KillAfter(120000)) << "the child did not finish a whole save";
    span = static_cast<DWORD>(::GetTickCount64() - began);
  }
  ASSERT_EQ(ReadFile(path), newBytes) << "the child's save";

  // The moments reach a little past the measured end, so that some fall on
  // the rename itself. A save that ends before its moment was not killed: it
  // does not count towards the runs asked for.
  std::mt19937 random(20261215);
  int killed = 0, finished = 0, oldKept = 0, newKept = 0, leftovers = 0;
  for (int run = 0; killed < runs && run < 4 * runs; ++run) {
    WriteFile(L"doc.txt", oldBytes);
    KilledSave save;
    ASSERT_TRUE(save.Start(path)) << "run " << run << ": the child did not start its save";
    (save.KillAfter(std::uniform_int_distribution<DWORD>(0, span + span / 4)(random)) ? killed : finished) += 1;
    ASSERT_TRUE(OldOrNew(path, oldBytes, newBytes)) << "run " << run;
    (ReadFile(path) == oldBytes ? oldKept : newKept) += 1;
    leftovers += static_cast<int>(FolderEntries().size()) - 1;
    // The next save there leaves the target alone in its folder.
    ASSERT_TRUE(SaveFileSafely(path, oldBytes)) << "run " << run;
    ASSERT_EQ(FolderEntries(), std::vector<std::wstring>{L"doc.txt"}) << "run " << run;
  }
  std::printf("killed saves: %d killed, %d finished first, %d kept the old bytes, %d the new, %d temporary files "
              "left by the killed runs and removed by the next save; a whole save took %lu ms\n",
              killed, finished, oldKept, newKept, leftovers, static_cast<unsigned long>(span));
  EXPECT_EQ(killed, runs);
}

}  // namespace
}  // namespace kelp::testing
