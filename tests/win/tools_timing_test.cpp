// Figures, not a test: each Tools command on a large document through the
// window, beside one WM_SETTEXT of the text the command starts from, which is
// what the edit control charges for any new text. Disabled in the normal
// run; scripts/time_tools_in_window.sh runs it and prints the table.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/text_tools_sample.h"
#include "core/tools/base64.h"
#include "platform/text/text_convert.h"
#include "tests/win/tools_fixture.h"

namespace kelp::testing {
namespace {

using C = Command;

// Processor time of this process, user and system, where the edit control
// does its work: steadier than the wall clock on a machine shared with other
// jobs. The wall clock is kept beside it.
struct Spent {
  double processor = 0;
  double wall = 0;
};

double ProcessorSeconds() {
  FILETIME created, exited, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](FILETIME t) {
    return static_cast<double>(ULARGE_INTEGER{{t.dwLowDateTime, t.dwHighDateTime}}.QuadPart) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

Spent SecondsOf(const std::function<void()>& work) {
  LARGE_INTEGER frequency, start, end;
  ::QueryPerformanceFrequency(&frequency);
  const double processorStart = ProcessorSeconds();
  ::QueryPerformanceCounter(&start);
  work();
  ::QueryPerformanceCounter(&end);
  return {ProcessorSeconds() - processorStart,
          static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart)};
}

std::size_t SampleBytes() {
  const char* mib = std::getenv("KELP_TIMING_MIB");
  return mib ? static_cast<std::size_t>(std::atoi(mib)) << 20 : bench::kSampleBytes;
}

// KELP_TIMING_ONLY=sort times only the tools whose names hold that text. A
// decoder starts from its encoder's text: KELP_TIMING_ONLY=B64 times both.
bool Chosen(std::string_view name) {
  const char* only = std::getenv("KELP_TIMING_ONLY");
  return only == nullptr || name.find(only) != std::string_view::npos;
}

enum class From { Prose, Html, Previous };

struct TimedTool {
  const char* name;
  Command command;
  From start;
  DocumentFormat format = {TextEncoding::Ascii, false, LineBreakStyle::Windows};
};

constexpr DocumentFormat kUnicode{TextEncoding::Utf8, true, LineBreakStyle::Windows};

// Decoders start from what their encoder left, so that they decode real escapes.
const TimedTool kTimedTools[] = {
    {"trim left", C::UtlTrimLeft, From::Prose},
    {"trim right", C::UtlTrimRight, From::Prose},
    {"clear blank lines", C::UtlClearBlank, From::Prose},
    {"upper case", C::UtlUpperCase, From::Prose},
    {"lower case", C::UtlLowerCase, From::Prose},
    {"name case", C::UtlNameCase, From::Prose},
    {"text formatter", C::UtlTextFormatter, From::Prose},
    {"HTML to plain text", C::UtlHtmlToPlain, From::Html},
    {"TABs to spaces", C::UtlConvertTab2Spc, From::Prose},
    {"spaces to TABs", C::UtlConvertSpc2Tab, From::Prose},
    {"sort lines", C::UtlSortlines, From::Prose},
    {"encode UTF-8", C::UtlUTF8encode, From::Prose},
    {"decode UTF-8", C::UtlUTF8decode, From::Previous},
    {"B64 encode, ASCII", C::UtlEncodeB64fromkelp, From::Prose},
    {"B64 decode, ASCII", C::UtlDecodeB64tokelp, From::Previous},
    {"B64 encode, Unicode", C::UtlEncodeB64fromkelp, From::Prose, kUnicode},
    {"B64 decode, Unicode", C::UtlDecodeB64tokelp, From::Previous, kUnicode},
    {"URL encode", C::UtlEncodeURLformat, From::Prose},
    {"URL decode", C::UtlDecodeURLformat, From::Previous},
};

TEST_F(ToolsTest, DISABLED_TimingsOnALargeDocument) {
  const std::string proseBytes = bench::MakeProse(SampleBytes());
  const std::wstring prose = ToWide(bench::EditorText(proseBytes));
  const std::wstring html = ToWide(bench::EditorText(bench::MakeHtml(SampleBytes())));
  Start();
  TMemoEx& memo = form().Memo();
  std::printf("%-22s %10s %11s %9s %7s %11s %9s %7s\n", "tool", "units", "settext_s", "tool_s", "ratio",
              "settext_w", "tool_w", "ratio_w");
  auto row = [](const char* name, std::size_t units, Spent setText, Spent tool) {
    std::printf("%-22s %10zu %11.2f %9.2f %7.2f %11.2f %9.2f %7.2f\n", name, units, setText.processor,
                tool.processor, tool.processor / setText.processor, setText.wall, tool.wall, tool.wall / setText.wall);
    std::fflush(stdout);
  };
  for (const TimedTool& tool : kTimedTools) {
    if (!Chosen(tool.name)) continue;
    const std::wstring startText =
        tool.start == From::Prose ? prose : tool.start == From::Html ? html : memo.Text();
    form().Doc().SetDocumentFormat(tool.format);
    const Spent setText = SecondsOf([&] { memo.SetText(startText); });
    memo.SetSel(0, 0);
    const Spent spent = SecondsOf([&] { form().Perform(tool.command); });
    row(tool.name, startText.size(), setText, spent);
    EXPECT_TRUE(dialogs_.asked.empty()) << tool.name;
  }

  // The file commands: the sample as a file encoded into the editor, and decoded back.
  if (!Chosen("B64 from file")) return;
  const std::wstring file = WriteFile(L"sample.txt", proseBytes);
  memo.SetText(L"");
  dialogs_.openChoices.push_back(FileChoice{file, 1});
  const Spent fromFile = SecondsOf([&] { form().Perform(C::UtlEncodeB64fromfile); });
  const std::wstring encoded = memo.Text();
  const Spent setEncoded = SecondsOf([&] { memo.SetText(encoded); });
  row("B64 from file", encoded.size(), setEncoded, fromFile);
  const std::wstring copy = PathIn(L"copy.txt");
  dialogs_.saveChoices.push_back(FileChoice{copy, 1});
  const Spent toFile = SecondsOf([&] { form().Perform(C::UtlDecodeB64tofile); });
  row("B64 to file", encoded.size(), setEncoded, toFile);
  EXPECT_EQ(ReadFile(copy), proseBytes);
}

}  // namespace
}  // namespace kelp::testing
