#include "core/launch/browser_launch.h"

#include <gtest/gtest.h>

#include "tests/core/text_cases.h"

namespace kelp {
namespace {

class FakeLookup final : public ProgramLookup {
 public:
  std::u16string ExpandEnvironmentText(std::u16string_view text) const override {
    std::u16string expanded(text);
    const std::u16string_view variable = u"%ProgramFiles%";
    if (const std::size_t at = expanded.find(variable); at != std::u16string::npos)
      expanded.replace(at, variable.size(), u"C:\\Program Files");
    return expanded;
  }
  std::u16string FindInSystemFolders(std::u16string_view fileName) const override {
    return fileName == u"iexplore.exe" ? u"C:\\Windows\\system32\\iexplore.exe " : u"";
  }
};

TEST(BrowserAddress, AddsASchemeAndDropsAddressesWithoutAHost) {
  ExpectTextCases(BrowserAddress, {
      {u"  example.com \r\n", u"http://example.com"},
      {u"\t\x01www.example.org/a b", u"http://www.example.org/a b"},
      {u"https://example.org", u"https://example.org"},
      {u"HTTP:example.org", u"HTTP:example.org"},
      {u"mailto:a@example.org", u"mailto:a@example.org"},
      {u"//server/share", u"//server/share"},
      {u"/etc/passwd", u""},
      {u"ftp://", u""},
      {u"    ", u""},
      {u"", u""},
  });
}

TEST(EncodeCommandLineAddress, EscapesWhatCouldEndTheArgument) {
  ExpectTextCases(EncodeCommandLineAddress, {
      {u"http://example.com/?a=1&b=2#x", u"http://example.com/?a=1&b=2#x"},
      {u"example.com\" --some-switch \"x", u"example.com%22%20--some-switch%20%22x"},
      {u"a|b", u"a%7Cb"},
      {u"%41%7e%zz%4", u"%41%7e%25zz%254"},  // only a "%" that starts no escape
      {u"100%", u"100%25"},
      {u"a\tb\r\n\x7F", u"a%09b%0D%0A%7F"},
      {u"caf\u00E9/\u20AC", u"caf\u00E9/\u20AC"},
  });
}

TEST(QuoteArgument, KeepsTrailingBackslashesFromEscapingTheClosingMark) {
  ExpectTextCases(QuoteArgument, {
      {u"C:\\Data\\", u"\"C:\\Data\\\\\""},
      {u"C:\\", u"\"C:\\\\\""},
      {u"C:\\My Data\\x", u"\"C:\\My Data\\x\""},
      {u"\\\\server\\share\\\\", u"\"\\\\server\\share\\\\\\\\\""},
      {u"", u"\"\""},
  });
}

struct SplitCase {
  std::u16string_view command;
  std::u16string_view address;
  CommandLineParts parts;
};

void ExpectSplits(std::initializer_list<SplitCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.command, c.address, FakeLookup{}), c.parts)
        << testing::PrintToString(c.command) << " with " << testing::PrintToString(c.address);
  }
}

constexpr std::u16string_view kAddress = u"http://example.com/a";

TEST(SplitCommandLine, PutsTheAddressInThePlaceholder) {
  ExpectSplits({
      {u"\"C:\\Program Files\\Fox\\fox.exe\" -osint -url \"%1\"", kAddress,
       {u"C:\\Program Files\\Fox\\fox.exe", u"-osint -url \"http://example.com/a\""}},
      {u"\"C:\\B\\b.exe\" %1", kAddress, {u"C:\\B\\b.exe", u"http://example.com/a"}},
      {u"\"C:\\B\\b.exe\" %1", u"", {u"C:\\B\\b.exe", u""}},
      {u"\"C:\\B\\B.EXE\" -- %L", kAddress, {u"C:\\B\\B.EXE", u"-- http://example.com/a"}},
      {u"\"C:\\B\\b.exe\" -new", kAddress, {u"C:\\B\\b.exe", u"-new \"http://example.com/a\""}},
      {u"\"C:\\B\\b.exe\" -a \"%1\" -b \"%2\"", kAddress, {u"C:\\B\\b.exe", u"-a \"http://example.com/a\" -b"}},
      {u"\"C:\\B\\b.exe\" %1 -x %2 -y", kAddress, {u"C:\\B\\b.exe", u"http://example.com/a -x  -y"}},
      {u"%ProgramFiles%\\Fox\\fox.exe \"%1\"", kAddress,
       {u"C:\\Program Files\\Fox\\fox.exe", u"\"http://example.com/a\""}},
  });
}

TEST(SplitCommandLine, FindsTheProgram) {
  ExpectSplits({
      {u"C:\\B\\b.exe", kAddress, {u"C:\\B\\b.exe", u"\"http://example.com/a\""}},  // quoted, not bare
      {u"\"C:\\B\\b.exe\"", u"", {u"C:\\B\\b.exe", u""}},
      {u"iexplore.exe %1", kAddress, {u"C:\\Windows\\system32\\iexplore.exe", u"http://example.com/a"}},
      {u"missing.exe %1", kAddress, {u"", u"http://example.com/a"}},  // no program: nothing starts
      {u"C:\\x.exec\\b.exe %1", kAddress, {u"", u""}},
      {u"rundll32 url.dll,FileProtocolHandler %1", kAddress, {u"", u""}},
  });
}

TEST(SplitCommandLine, NeverRunsTheSelectionWithoutABrowser) {
  ExpectSplits({
      {u"", u"C:\\Windows\\System32\\calc.exe", {u"", u""}},
      {u"no program here", u"run.EXE", {u"", u""}},
  });
}

TEST(SplitCommandLine, KeepsACraftedAddressOneArgument) {
  ExpectSplits({
      {u"\"C:\\B\\b.exe\" \"%1\"", u"example.com\" --some-switch \"x",
       {u"C:\\B\\b.exe", u"\"example.com%22%20--some-switch%20%22x\""}},
      {u"\"C:\\B\\b.exe\" %1", u"a b", {u"C:\\B\\b.exe", u"a%20b"}},
      {u"\"C:\\B\\b.exe\" \"%1\" -x \"%2\"", u"a|b\"c", {u"C:\\B\\b.exe", u"\"a%7Cb%22c\" -x"}},
      {u"\"C:\\B\\b.exe\" -new", u"a\"b", {u"C:\\B\\b.exe", u"-new \"a%22b\""}},
      {u"\"C:\\B\\b.exe\" \"%1\"", u"100% & %41", {u"C:\\B\\b.exe", u"\"100%25%20&%20%41\""}},
      // A trailing backslash must not escape the closing quotation mark.
      {u"\"C:\\B\\b.exe\" \"%1\" -x", u"http://a\\", {u"C:\\B\\b.exe", u"\"http://a\\\\\" -x"}},
      {u"\"C:\\B\\b.exe\" %1 -x", u"http://a\\", {u"C:\\B\\b.exe", u"http://a\\ -x"}},
      {u"\"C:\\B\\b.exe\"", u"http://a\\\\", {u"C:\\B\\b.exe", u"\"http://a\\\\\\\\\""}},
  });
}

}  // namespace
}  // namespace kelp
