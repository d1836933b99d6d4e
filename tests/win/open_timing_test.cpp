// Figures, not checks: opening a large file in the window beside the floor, a
// plain loop that reads the file whole, widens every byte to a 16-bit unit
// and counts the line breaks (no editor that holds UTF-16 opens faster).
// The peak working set only grows, so each figure needs a process of its own:
// scripts/compare_open.sh runs them one at a time on the file it names in
// KELP_OPEN_FILE.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/win/main_form_fixture.h"

namespace kelp::testing {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double MiB(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

PROCESS_MEMORY_COUNTERS Memory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

std::wstring FileToOpen() {
  const char* path = std::getenv("KELP_OPEN_FILE");
  return path ? std::wstring(path, path + std::strlen(path)) : std::wstring();
}

// One line per figure: what, seconds, peak working set over the start, and
// that peak against the text's size in UTF-16.
void Report(const char* what, double seconds, SIZE_T before, std::size_t bytes) {
  const SIZE_T peak = Memory().PeakWorkingSetSize;
  const double utf16 = MiB(bytes * 2);
  std::printf("%-8s %8.2f s  peak %8.1f MiB over the start (%.2fx the text in UTF-16)\n", what, seconds,
              MiB(peak - before), MiB(peak - before) / utf16);
}

class OpenTiming : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    path_ = FileToOpen();
    if (path_.empty()) GTEST_SKIP() << "KELP_OPEN_FILE names no file";
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &data));
    bytes_ = (static_cast<std::size_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  }

  std::wstring path_;
  std::size_t bytes_ = 0;
};

TEST_F(OpenTiming, DISABLED_Floor) {
  const SIZE_T before = Memory().WorkingSetSize;
  const auto start = Clock::now();
  HANDLE file = ::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  std::string bytes(bytes_, '\0');
  for (std::size_t done = 0; done < bytes_;) {
    DWORD got = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes_ - done, 1u << 30));
    ASSERT_TRUE(::ReadFile(file, bytes.data() + done, chunk, &got, nullptr) && got > 0);
    done += got;
  }
  ::CloseHandle(file);
  std::u16string text(bytes.begin(), bytes.end());
  bytes = std::string();
  std::size_t breaks = 0;
  for (const char16_t unit : text) breaks += unit == u'\n';
  Report("floor", SecondsSince(start), before, bytes_);
  std::printf("         %zu line breaks\n", breaks);
}

// Save, Find without a hit and Replace All on the text just opened, each a
// pass over all of it; Find and Replace All start at the top.
void TimeCommandsOnTheOpenedText(MainForm& f, const std::wstring& path, SIZE_T before, std::size_t bytes) {
  const std::wstring copy = path + L".saved";
  auto start = Clock::now();
  const bool saved = f.Doc().SaveFile(copy);
  Report("save", SecondsSince(start), before, bytes);
  ::DeleteFileW(copy.c_str());
  EXPECT_TRUE(saved);

  const auto run = [&f](FindDialog& dialog, const wchar_t* find, const wchar_t* replace, DWORD flag) {
    f.Memo().SetSel(0, 0);
    dialog.SetFindText(find);
    dialog.SetReplaceText(replace);
    dialog.Data().Flags |= flag | FR_DOWN;
    const auto start = Clock::now();
    ::SendMessageW(f.Handle(), FindDialog::Message(), 0, reinterpret_cast<LPARAM>(&dialog.Data()));
    return SecondsSince(start);
  };
  f.Perform(Command::SearchBt);
  Report("find", run(f.Search().FindDlg(), L"zebra", L"", FR_FINDNEXT), before, bytes);
  f.Perform(Command::ReplaceBt);
  Report("replace", run(f.Search().ReplaceDlg(), L"fox", L"cat", FR_REPLACEALL), before, bytes);
}

TEST_F(OpenTiming, DISABLED_Kelp) {
  dialogs_.answers.push_back(kResultYes);  // the large-file question
  const SIZE_T before = Memory().WorkingSetSize;
  const auto start = Clock::now();
  MainForm& f = Start({L"\"" + path_ + L"\""});
  const double seconds = SecondsSince(start);
  ASSERT_EQ(f.Doc().FileName(), path_) << "not opened";
  Report("Kelp", seconds, before, bytes_);
  std::printf("         %d characters in the editor\n", f.Memo().TextLength());
  TimeCommandsOnTheOpenedText(f, path_, before, bytes_);
}

}  // namespace
}  // namespace kelp::testing
