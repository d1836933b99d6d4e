/*
 * Runs the size, existence and reading functions against real files on disk. The fixture gives
 * each test a folder, Write fills it and returns the path, and the test compares what the
 * functions report with the bytes written. Failure is expected as -1 or nullopt, brought about by
 * missing paths, folders and handles that the test itself holds open.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/files/file_reading.h"
#include "platform/handles.h"

namespace kelp {
namespace {

// A fresh folder under the temporary folder, removed with what it holds.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1] = {};
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    // The process id keeps test programs running at the same time out of each other's folder.
    folder_ = std::wstring(temp) + L"kelp_support_" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    ASSERT_TRUE(::CreateDirectoryW(folder_.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
  }
  void TearDown() override {
    WIN32_FIND_DATAW found{};
    FindFileHandle search(::FindFirstFileW((folder_ + L"*").c_str(), &found));
    if (search) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder_ + name;
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        // RemoveDirectoryW removes only empty folders, so a test may make a subfolder but must
        // leave nothing in it.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          ::RemoveDirectoryW(path.c_str());
        else
          ::DeleteFileW(path.c_str());
      } while (::FindNextFileW(search.get(), &found));
    }
    // An open search keeps the folder in use, so it has to be closed before the folder can go.
    search.reset();
    ::RemoveDirectoryW(folder_.c_str());
  }

  std::wstring Write(const std::wstring& name, const std::string& bytes) {
    const std::wstring path = folder_ + name;
    FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    EXPECT_TRUE(file);
    DWORD written = 0;
    EXPECT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    return path;
  }

  std::wstring folder_;
};

using FileQueries = TempFolder;

TEST_F(FileQueries, SizeAndExistenceOfFilesFoldersAndNothing) {
  const std::wstring text = Write(L"a.txt", std::string(1234, 'x'));
  const std::wstring empty = Write(L"empty.txt", "");
  const std::wstring hidden = Write(L"hidden.txt", "abc");
  ::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  const std::wstring sub = folder_ + L"sub";
  ASSERT_TRUE(::CreateDirectoryW(sub.c_str(), nullptr));

  const struct {
    std::wstring path;
    // -1 also means that FileExists must be false: the empty file with size 0 exists, the folder
    // with -1 does not.
    std::int64_t size;
  } cases[] = {{text, 1234}, {empty, 0}, {hidden, 3}, {sub, -1}, {folder_ + L"missing.txt", -1}, {L"", -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(FileSizeOf(c.path), c.size) << std::string(c.path.begin(), c.path.end());
    EXPECT_EQ(FileExists(c.path), c.size >= 0) << std::string(c.path.begin(), c.path.end());
  }
}

using ReadDenyWrite = TempFolder;

TEST_F(ReadDenyWrite, ReadsWholeFilesOfAnySize) {
  // An odd size, 3 MiB and 5 bytes, so reading in blocks of a power of two ends with a partial
  // block.
  std::string big(3 * (1 << 20) + 5, '\0');
  // The first term repeats every 256 bytes; the second shifts it by one every 4096, so byte 0 is 0
  // and byte 4096 is 1, and neighbouring blocks differ.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  const struct {
    std::string bytes;
  } cases[] = {{""}, {std::string("a\0b\r\n", 5)}, {big}};
  int n = 0;
  for (const auto& c : cases) {
    const std::wstring path = Write(L"f" + std::to_wstring(n++), c.bytes);
    const auto read = ReadFileDenyWrite(path);
    ASSERT_TRUE(read.has_value());
    // Compared inside EXPECT_TRUE so that a failure prints two sizes and not megabytes of text.
    EXPECT_TRUE(*read == c.bytes) << "size " << c.bytes.size() << " read " << read->size();
  }
}

TEST_F(ReadDenyWrite, HeadStopsAtLimitOrEnd) {
  const std::wstring path = Write(L"head.txt", "\xEF\xBB\xBF" "abc");
  // The limit counts bytes and the byte order mark is kept: 4 gives its three bytes and "a".
  EXPECT_EQ(ReadFileHeadDenyWrite(path, 4), std::optional<ByteString>("\xEF\xBB\xBF" "a"));
  EXPECT_EQ(ReadFileHeadDenyWrite(path, 100), std::optional<ByteString>("\xEF\xBB\xBF" "abc"));
  const std::wstring shortFile = Write(L"short.txt", "ab");
  EXPECT_EQ(ReadFileHeadDenyWrite(shortFile, 4), std::optional<ByteString>("ab"));
}

TEST_F(ReadDenyWrite, FailsForMissingLockedOrBeingWrittenFiles) {
  EXPECT_EQ(ReadFileDenyWrite(folder_ + L"missing.txt"), std::nullopt);
  EXPECT_EQ(ReadFileDenyWrite(folder_), std::nullopt);

  const std::wstring path = Write(L"locked.txt", "text");
  {
    // Share mode 0 refuses every other open while this handle lives.
    FileHandle exclusive(
        ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(exclusive);
    EXPECT_EQ(ReadFileDenyWrite(path), std::nullopt);
  }
  {
    // Another program writing the file: reading it now could give a half-written text.
    FileHandle writer(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(writer);
    // The writer shares reading and writing, so the refusal has to come from the reader, which
    // does not share writing.
    EXPECT_EQ(ReadFileDenyWrite(path), std::nullopt);
  }
  // With both handles closed the same file reads well, so the refusals came from the handles.
  EXPECT_EQ(ReadFileDenyWrite(path), std::optional<ByteString>("text"));
}

}  // namespace
}  // namespace kelp
