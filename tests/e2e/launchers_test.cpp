// The browser and mail buttons end to end: a recording program of the tests
// stands registered as the browser for ".htm" files and as the mail handler,
// and receives what Kelp starts. Crafted selections and file names must reach
// it as exactly the arguments checked here. Nothing but the recording program
// is ever started: the registrations are read back before any click.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/tool_buttons.h"
#include "tests/registry_snapshot.h"

namespace kelp::e2e {
namespace {

using kelp::testing::GetText;
using kelp::testing::RegistryGuard;
using kelp::testing::SetText;

const std::wstring kHtmFileExts = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.htm";
const std::wstring kRecordingClass = L"KelpTest.RecordingBrowser";
const std::wstring kMailCommand = L"mailto\\shell\\open\\command";

std::filesystem::path HereFolder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).parent_path();
}

std::wstring FromUtf8(const std::string& bytes) {
  const int size = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

std::string Printable(const std::vector<std::wstring>& arguments) {
  std::string text;
  for (const auto& argument : arguments) {
    text += "[";
    for (wchar_t c : argument) text += c < 0x80 ? static_cast<char>(c) : '?';
    text += "]";
  }
  return text;
}

class LaunchersEndToEnd : public ::testing::Test {
 protected:
  LaunchersEndToEnd()
      : guard_({{HKEY_CURRENT_USER, kHtmFileExts},
                {HKEY_CLASSES_ROOT, kRecordingClass},
                {HKEY_CLASSES_ROOT, L"mailto"}}) {}

  void SetUp() override {
    recorder_ = (HereFolder() / L"launch_recorder.exe").wstring();
    ASSERT_TRUE(std::filesystem::exists(recorder_)) << "the recording program is built beside the tests";
    record_ = std::filesystem::temp_directory_path() /
              (L"kelp-launch-record-" + std::to_wstring(::GetCurrentProcessId()) + L".txt");
    std::filesystem::remove(record_);
    // Kelp and what it starts inherit this.
    ::SetEnvironmentVariableW(L"KELP_LAUNCH_RECORD", record_.c_str());
  }

  void TearDown() override {
    ::SetEnvironmentVariableW(L"KELP_LAUNCH_RECORD", nullptr);
    std::error_code ignored;
    std::filesystem::remove(record_, ignored);
  }

  // The recording program as the ".htm" browser, its arguments after its path as given.
  void RecorderAsBrowser(const std::wstring& arguments) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kHtmFileExts.c_str());
    SetText(HKEY_CURRENT_USER, kHtmFileExts, L"ProgID", kRecordingClass);
    const std::wstring command = L"\"" + recorder_ + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    SetText(HKEY_CLASSES_ROOT, kRecordingClass + L"\\shell\\open\\command", L"", command);
    ASSERT_EQ(GetText(HKEY_CURRENT_USER, kHtmFileExts, L"ProgID"), kRecordingClass);
    ASSERT_EQ(GetText(HKEY_CURRENT_USER, kHtmFileExts, L"Application"), std::nullopt);
    ASSERT_EQ(GetText(HKEY_CLASSES_ROOT, kRecordingClass + L"\\shell\\open\\command", L""), command);
  }

  void RecorderAsMailHandler() {
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"mailto");
    SetText(HKEY_CLASSES_ROOT, L"mailto", L"", L"URL:MailTo Protocol");
    SetText(HKEY_CLASSES_ROOT, L"mailto", L"URL Protocol", L"");
    const std::wstring command = L"\"" + recorder_ + L"\" \"%1\"";
    SetText(HKEY_CLASSES_ROOT, kMailCommand, L"", command);
    ASSERT_EQ(GetText(HKEY_CLASSES_ROOT, kMailCommand, L""), command);
  }

  // The editor holds the text, all of it selected or none.
  static void Put(KelpDriver& kelp, const std::wstring& text, bool select) {
    ::SendMessageW(kelp.Editor(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    kelp.SelectInEditor(0, select ? static_cast<int>(text.size()) : 0);
  }

  // The whole record, or nothing while there is none.
  std::vector<std::wstring> ReadRecord() const {
    std::ifstream in(record_, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<std::wstring> lines;
    std::string line;
    while (std::getline(bytes, line)) lines.push_back(FromUtf8(line));
    if (lines.size() < 2 || lines.back() != L"<end>") return {};
    lines.pop_back();
    return lines;
  }

  // Clicks the button and returns the arguments the recording program received.
  std::vector<std::wstring> Launch(KelpDriver& kelp, int button) {
    std::filesystem::remove(record_);
    kelp.ClickToolButton(button);
    std::vector<std::wstring> lines;
    if (!kelp.WaitUntil([&] { return !(lines = ReadRecord()).empty(); }, "the recording program's record"))
      return {L"<nothing started>"};
    commandLine_ = lines.front();  // the raw command line, for a failure's message
    lines.erase(lines.begin());
    return lines;
  }

  std::wstring recorder_;
  std::filesystem::path record_;
  std::wstring commandLine_;

 private:
  RegistryGuard guard_;
};

struct BrowserCase {
  std::wstring arguments;  // of the registered command
  std::wstring selection;
  std::vector<std::wstring> received;
};

TEST_F(LaunchersEndToEnd, TheBrowserReceivesTheSelectionAsOneArgument) {
  const BrowserCase cases[] = {
      {L"-osint -url \"%1\"", L"example.com\" --some-switch \"x",
       {L"-osint", L"-url", L"http://example.com%22%20--some-switch%20%22x"}},
      {L"%1", L" a b|c&d#e.com ", {L"http://a%20b%7Cc&d#e.com"}},
      {L"", L"example.com/\u20AC?q=1&r=2#top", {L"http://example.com/\u20AC?q=1&r=2#top"}},
      {L"\"%1\" -x \"%2\"", L"C:\\Tools\\run.exe", {L"http://C:\\Tools\\run.exe", L"-x"}},
      {L"\"%1\" -x", L"example.com\\", {L"http://example.com\\", L"-x"}},
      {L"%1 -new-tab", L"100% | \"%1\"", {L"http://100%25%20%7C%20%22%251%22", L"-new-tab"}},
  };
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  for (const BrowserCase& c : cases) {
    SCOPED_TRACE(Printable({c.arguments, c.selection}));
    RecorderAsBrowser(c.arguments);
    Put(kelp, c.selection, true);
    const std::vector<std::wstring> received = Launch(kelp, kOpenBrowserButton);
    EXPECT_EQ(received, c.received) << Printable({commandLine_});
  }
}

struct MailCase {
  std::wstring text;
  bool select;
  std::wstring address;
};

TEST_F(LaunchersEndToEnd, TheMailProgramReceivesOnlyWhatTheUserSees) {
  RecorderAsMailHandler();
  const MailCase cases[] = {
      {L"Price: 5\u20AC & more #1", false, L"mailto:?subject=&body=Price%3A%205%E2%82%AC%20%26%20more%20%231"},
      {L" someone@example.org ", true, L"mailto:someone@example.org?subject="},
      {L"mailto:a@example.org,b@example.org", true, L"mailto:a@example.org,b@example.org?subject="},
      {L"a\" b@example.org", true, L"mailto:a%22%20b@example.org?subject="},
  };
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  for (const MailCase& c : cases) {
    SCOPED_TRACE(Printable({c.text}));
    Put(kelp, c.text, c.select);
    const std::vector<std::wstring> received = Launch(kelp, kSendMailButton);
    EXPECT_EQ(received, std::vector<std::wstring>{c.address}) << Printable({commandLine_});
  }
}

// Wine's shell overruns a buffer on a "mailto:" address of 997 characters or
// more, ending the program with its unsaved text; it also cuts the address
// that passes, with the mail program's path, 1023 characters. Such texts
// keep only the subject, and the program goes on.
TEST_F(LaunchersEndToEnd, ATooLongAddressKeepsOnlyTheSubjectAndTheProgramGoesOn) {
  RecorderAsMailHandler();
  const std::wstring fits(698, L'a');  // 720 characters with the fields
  const MailCase cases[] = {
      {L"a" + std::wstring(330, L' ') + L"b", true, L"mailto:?subject="},  // 1008 once escaped
      {std::wstring(325, L'\t'), false, L"mailto:?subject="},                // 997
      {fits, false, L"mailto:?subject=&body=" + fits},
      {fits + L"a", false, L"mailto:?subject="},
  };
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  for (const MailCase& c : cases) {
    SCOPED_TRACE(Printable({c.text.substr(0, 8)}) + " of " + std::to_string(c.text.size()));
    Put(kelp, c.text, c.select);
    const std::vector<std::wstring> received = Launch(kelp, kSendMailButton);
    EXPECT_EQ(received, std::vector<std::wstring>{c.address}) << Printable({commandLine_.substr(0, 80)});
    ASSERT_EQ(kelp.EditorText(), c.text) << "the program goes on with its text";
  }
}

TEST_F(LaunchersEndToEnd, AFileNameAddsNoRecipientToTheMail) {
  RecorderAsMailHandler();
  const auto folder = std::filesystem::temp_directory_path() / (L"kelp-mail-" + std::to_wstring(::GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  const auto file = folder / L"r&bcc=x@example.org.txt";
  std::ofstream(file, std::ios::binary) << "secret";
  {
    KelpDriver kelp({file.wstring()});
    ASSERT_TRUE(kelp.Started());
    ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"secret"; }, "the file opened"));
    const std::vector<std::wstring> received = Launch(kelp, kSendMailButton);
    EXPECT_EQ(received, std::vector<std::wstring>{L"mailto:?subject=r%26bcc%3Dx%40example%2Eorg&body=secret"})
        << Printable(received);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace kelp::e2e
