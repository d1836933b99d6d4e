// Writing through a temporary file: a failure at any step leaves the target
// byte for byte as it was and no temporary file behind.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <set>

#include "platform/files/safe_save.h"
#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

class SafeSaveTest : public MainFormTest {
 protected:
  // A set makes the comparison independent of the order in which the system lists the folder, and
  // any leftover temporary file shows up as an extra name.
  std::set<std::wstring> FolderEntries() const {
    std::set<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.insert(entry.path().filename());
    return names;
  }
};

// Writes the first half, then fails as a full disk or a lost share would.
FileWriter FailHalfWay(DWORD error) {
  // The error is captured by value because the writer outlives this call. Given 32 bytes it really
  // writes 16, so the failure meets a partly filled file.
  return [error](HANDLE file, std::string_view bytes) {
    WriteWholeFile(file, bytes.substr(0, bytes.size() / 2));
    return error;
  };
}

TEST_F(SafeSaveTest, CreatesAndReplacesWithTheExactBytes) {
  const std::wstring path = PathIn(L"doc.txt");
  ASSERT_TRUE(SaveFileSafely(path, "first"));
  EXPECT_EQ(ReadFile(path), "first");
  // Over one write piece, so the pieces must join without a gap.
  std::string large(3 * (1 << 20) + 7, '\0');
  // The values repeat every 251 bytes, which does not divide a power-of-two piece size, so a piece
  // lost, doubled or swapped would break the pattern. Byte 9, for example, is 279 % 251 = 28.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 31 % 251);
  ASSERT_TRUE(SaveFileSafely(path, large));
  EXPECT_EQ(ReadFile(path), large);
  // Empty text is a valid save: it leaves an empty file, not an error and not the old content.
  ASSERT_TRUE(SaveFileSafely(path, ""));
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_EQ(FolderEntries(), std::set<std::wstring>{L"doc.txt"});
}

TEST_F(SafeSaveTest, ReplacedFileKeepsItsAttributes) {
  const std::wstring path = WriteFile(L"hidden.txt", "old");
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SaveFileSafely(path, "new"));
  EXPECT_EQ(ReadFile(path), "new");
  // Tested with a mask, since the system may set other attributes, such as archive, beside this
  // one.
  EXPECT_TRUE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

struct FailureCase {
  const char* label;
  bool targetExists;
  DWORD error;  // what the write meets
};

class SafeSaveFailureTest : public SafeSaveTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SafeSaveFailureTest, WriteFailingPartWayChangesNothing) {
  const std::wstring path = PathIn(L"doc.txt");
  // Without an existing target the failed save must not create one, so the folder has to end up
  // empty.
  if (GetParam().targetExists) WriteFile(L"doc.txt", "the user's text");
  const SaveResult result = SaveFileSafely(path, "a replacement that never arrives", FailHalfWay(GetParam().error));
  EXPECT_FALSE(result);
  // The writer's own error code must reach the caller unchanged, not be replaced by one from the
  // cleanup.
  EXPECT_EQ(result.error, GetParam().error);
  if (GetParam().targetExists) {
    EXPECT_EQ(ReadFile(path), "the user's text");
    EXPECT_EQ(FolderEntries(), std::set<std::wstring>{L"doc.txt"});
  } else {
    EXPECT_TRUE(FolderEntries().empty());
  }
}

// The labels become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, SafeSaveFailureTest,
                         ::testing::Values(FailureCase{"existing_full_disk", true, ERROR_DISK_FULL},
                                           FailureCase{"new_full_disk", false, ERROR_DISK_FULL},
                                           FailureCase{"existing_lost_share", true, ERROR_NETNAME_DELETED},
                                           FailureCase{"new_lost_share", false, ERROR_NETNAME_DELETED}),
                         [](const auto& info) { return std::string(info.param.label); });

// Blocks written as they are made join into the file; a write failing at
// the second block, or the making of a block failing, changes nothing.
TEST_F(SafeSaveTest, BlocksJoinAndAFailureAmongThemChangesNothing) {
  const std::wstring path = WriteFile(L"doc.txt", "the user's text");
  // A producer hands over one block per call and must stop as soon as write returns false.
  const BlockProducer threeBlocks = [](const auto& write) {
    for (const char* block : {"one ", "two ", "three"})
      if (!write(block)) return;
  };
  ASSERT_TRUE(SaveFileSafely(path, threeBlocks));
  EXPECT_EQ(ReadFile(path), "one two three");

  int writes = 0;
  // Counts by reference so that the test can read the total afterwards. The first block is really
  // written and the second refused, leaving a partial file to clean up.
  const FileWriter failSecond = [&writes](HANDLE file, std::string_view bytes) -> DWORD {
    return ++writes == 2 ? ERROR_DISK_FULL : WriteWholeFile(file, bytes);
  };
  const SaveResult result = SaveFileSafely(path, [](const auto& write) {
    for (const char* block : {"new ", "text ", "never arrives"})
      if (!write(block)) return;
  }, failSecond);
  // The system's error macros are signed, so the cast keeps the comparison between equal types.
  EXPECT_EQ(result.error, static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(writes, 2) << "no block is written after a failure";
  // The exception must pass through to the caller, yet the temporary file already holding "half"
  // must still go; the folder check at the end covers that.
  EXPECT_THROW(SaveFileSafely(path, [](const auto& write) {
    write("half");
    throw std::bad_alloc();
  }), std::bad_alloc);
  // The content of the first, successful save is the baseline that both failures must leave in
  // place.
  EXPECT_EQ(ReadFile(path), "one two three");
  EXPECT_EQ(FolderEntries(), std::set<std::wstring>{L"doc.txt"});
}

TEST_F(SafeSaveTest, TargetLockedByAnotherHandleIsLeftAsItWas) {
  const std::wstring path = WriteFile(L"locked.txt", "locked text");
  // Share mode 0 refuses every other open of the file, even from this same process, until the
  // handle is closed.
  HANDLE lock = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SaveFileSafely(path, "new").error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  ::CloseHandle(lock);
  // The file can be read again only because the lock has been closed by now.
  EXPECT_EQ(ReadFile(path), "locked text");
  EXPECT_EQ(FolderEntries(), std::set<std::wstring>{L"locked.txt"});
}

TEST_F(SafeSaveTest, ReadOnlyTargetIsLeftAsItWas) {
  const std::wstring path = WriteFile(L"ro.txt", "kept");
  ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(SaveFileSafely(path, "new").error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // A failed save must not leave the attribute stripped either.
  EXPECT_TRUE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFile(path), "kept");
  EXPECT_EQ(FolderEntries(), std::set<std::wstring>{L"ro.txt"});
}

TEST_F(SafeSaveTest, FolderThatIsGoneOrATargetThatIsAFolderFails) {
  // Systems differ in which of the two a missing folder gives.
  EXPECT_THAT(SaveFileSafely(PathIn(L"gone\\doc.txt"), "x").error,
              ::testing::AnyOf(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), static_cast<DWORD>(ERROR_DIRECTORY)));
  std::filesystem::create_directory(folder_ / L"sub");
  // The name is taken by a folder, which a save must neither replace nor remove.
  EXPECT_EQ(SaveFileSafely(PathIn(L"sub"), "x").error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / L"sub"));
  // Covers both failures at once: no temporary file remains, and the missing folder "gone" was not
  // created.
  EXPECT_EQ(FolderEntries(), std::set<std::wstring>{L"sub"});
}

}  // namespace
}  // namespace kelp::testing
