// Figures, not checks: how long Replace All and one typed character take in
// the window, beside what the edit control itself takes for the same text.
// Disabled in the test run; scripts/time_search_and_typing.sh runs them.
#include <chrono>
#include <cstdio>

#include "tests/win/editor_text_fixture.h"

namespace kelp::testing {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Lines of 60 characters, each with one "cat": 436906 of them make 25 MiB.
std::wstring LinesWithOneHit(std::size_t characters) {
  const std::wstring line = L"The quick brown fox jumps over the lazy cat and walks on \r\n";
  std::wstring text;
  text.reserve(characters + line.size());
  while (text.size() + line.size() <= characters) text += line;
  return text;
}

constexpr std::size_t k25MiB = 25u << 20;

class SearchTiming : public EditorTextTest {
 protected:
  // A character typed in the editor through the message loop, as the keyboard sends it.
  double MillisecondsPerKey(HWND editor, int keys) {
    const LPARAM down = 1 | (static_cast<LPARAM>(::MapVirtualKeyW('X', MAPVK_VK_TO_VSC)) << 16);
    const auto start = Clock::now();
    for (int i = 0; i < keys; ++i) {
      ::PostMessageW(editor, WM_KEYDOWN, 'X', down);
      ::PostMessageW(editor, WM_KEYUP, 'X', down | (LPARAM{1} << 30) | (LPARAM{1} << 31));
      Pump();
    }
    return MillisecondsSince(start) / keys;
  }
};

TEST_F(SearchTiming, DISABLED_ReplaceAllBesideOneSetText) {
  const std::wstring text = LinesWithOneHit(k25MiB);
  Start();
  auto start = Clock::now();
  form().Memo().SetText(text);
  const double setText = MillisecondsSince(start);
  form().UpdateTextInfo();
  form().Perform(Command::ReplaceBt);
  form().Search().ReplaceDlg().SetFindText(L"cat");
  form().Search().ReplaceDlg().SetReplaceText(L"dog");
  form().Search().ReplaceDlg().Data().Flags |= FR_REPLACEALL;
  start = Clock::now();
  ::SendMessageW(form().Handle(), FindDialog::Message(), 0, reinterpret_cast<LPARAM>(&form().Search().ReplaceDlg().Data()));
  const double replaceAll = MillisecondsSince(start);
  const std::wstring after = form().Memo().Text();
  const std::size_t hits = text.size() / 60;
  std::printf("text: %zu characters, %zu hits\n", text.size(), hits);
  std::printf("one WM_SETTEXT:        %9.1f ms\n", setText);
  std::printf("Replace All:           %9.1f ms  (%.2f x WM_SETTEXT)\n", replaceAll, replaceAll / setText);
  EXPECT_EQ(after.find(L"cat"), std::wstring::npos);
  EXPECT_EQ(after.size(), text.size());
}

TEST_F(SearchTiming, DISABLED_OneTypedCharacterIn25MiBAnd1KiB) {
  constexpr int kKeys = 40;
  std::printf("milliseconds per typed character, caret in the middle, %d keys each\n", kKeys);
  for (std::size_t size : {std::size_t{1024}, k25MiB}) {
    const std::wstring text = LinesWithOneHit(size);
    StartWith(text);
    Select(static_cast<int>(text.size() / 2), 0);
    const double window = MillisecondsPerKey(form().Memo().Handle(), kKeys);

    // The bare edit control with the same text, beside the window's.
    const HWND bare = ::CreateWindowExW(0, L"EDIT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                            ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN,
                                        0, 0, 400, 300, form().Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(bare, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    ::SendMessageW(bare, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(bare, EM_SETSEL, text.size() / 2, text.size() / 2);
    const double control = MillisecondsPerKey(bare, kKeys);
    ::DestroyWindow(bare);
    std::printf("%9zu characters: window %8.3f ms, bare edit control %8.3f ms\n", text.size(), window, control);
  }
}

}  // namespace
}  // namespace kelp::testing
