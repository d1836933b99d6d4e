// The system's edit control and the program's own text control, side by side
// in one process on the same 25 MiB document: load (WM_SETTEXT and the first
// paint), one typed character in a 1 KiB and in a 25 MiB document, the one
// replacement a text tool or Replace All makes, reading the text back, line
// lookups, and the working set; while words wrap, also how long the own control
// takes to count the rows of the whole document, in steps between which the
// window answers, and its longest step. Built and run by scripts/compare_editor_controls.sh.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/encoding/ansi_code_page.h"
#include "core/encoding/file_signature.h"
#include "core/encoding/text_decoding.h"
#include "editor/text_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// UTF-8 prose in CR LF lines of 20 to 100 characters, with a few accented letters;
// one line only with KELP_COMPARE_ONE_LINE set, as in a file written without breaks.
std::string MakeFile(std::size_t bytes) {
  const bool oneLine = std::getenv("KELP_COMPARE_ONE_LINE") != nullptr;
  static const char* const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "caf\xC3\xA9"};
  std::mt19937 random(5);
  std::string text;
  text.reserve(bytes + 256);
  while (text.size() < bytes) {
    const std::size_t lineEnd = text.size() + 20 + random() % 80;
    while (text.size() < lineEnd) {
      text += kWords[random() % 9];
      text += ' ';
    }
    text += oneLine ? "  " : "\r\n";
  }
  text.resize(bytes);
  return text;
}

double PeakWorkingSetMiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

double WorkingSetMiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

void Paint(HWND control) {
  ::InvalidateRect(control, nullptr, FALSE);
  ::UpdateWindow(control);
}

struct Typing {
  double firstKey = 0;   // the first character after the caret jumped to the middle
  double medianKey = 0;  // a character typed where the user already types
  double meanKey = 0;
};

struct Figures {
  double load = 0, paint = 0, replace = 0, getText = 0, lookups = 0;
  double countRows = 0, longestCountStep = 0;  // the own control while words wrap
  Typing typeSmall, typeBig;
  double workingSetBefore = 0, peakAfterLoad = 0, heldAfterLoad = 0;
};

// The parent hears when the own control has counted every row.
bool rowsCounted = false;
WNDPROC parentProcedure = nullptr;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == kelp::kTextViewRowsCounted) rowsCounted = true;
  return ::CallWindowProcW(parentProcedure, hwnd, message, wParam, lParam);
}

// Waits for the rows counted in steps on the own control's timer; each pass of
// the loop runs one step, which is as long as the window goes unanswered.
void WaitForRowsCounted(Figures& f) {
  const auto start = Clock::now();
  while (!rowsCounted && Seconds(start) < 600) {
    const auto step = Clock::now();
    Pump();
    f.longestCountStep = std::max(f.longestCountStep, Seconds(step));
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
  f.countRows = Seconds(start);
}

// With KELP_COMPARE_WRAP set, words wrap as in the program's Word Wrap mode.
HWND CreateControl(HWND parent, const wchar_t* className) {
  const DWORD scrolling = std::getenv("KELP_COMPARE_WRAP") ? 0 : WS_HSCROLL | ES_AUTOHSCROLL;
  const HWND control = ::CreateWindowExW(
      0, className, nullptr,
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN | scrolling,
      0, 0, 780, 560, parent, reinterpret_cast<HMENU>(1), ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(control, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_FIXED_FONT)), FALSE);
  return control;
}

// A character typed in the middle and taken back, each followed by the paint
// the user waits for. The first key after the caret jumps across the document
// is timed on its own: it pays once for moving there (the gap of the own
// control follows the caret), which a user pays per jump, not per character.
Typing TypeInMiddle(HWND control, std::size_t length, int times) {
  const auto middle = static_cast<WPARAM>(length / 2);
  ::SendMessageW(control, EM_SETSEL, middle, static_cast<LPARAM>(middle));
  ::SendMessageW(control, EM_SCROLLCARET, 0, 0);
  Paint(control);
  Typing typing;
  auto at = Clock::now();
  ::SendMessageW(control, WM_CHAR, L'x', 1);
  ::UpdateWindow(control);
  typing.firstKey = Seconds(at);
  ::SendMessageW(control, WM_CHAR, L'\b', 1);
  ::UpdateWindow(control);
  if (std::getenv("KELP_COMPARE_SPLIT")) {
    at = Clock::now();
    for (int i = 0; i < times; ++i) {
      ::SendMessageW(control, WM_CHAR, L'x', 1);
      ::SendMessageW(control, WM_CHAR, L'\b', 1);
    }
    const double edits = Seconds(at) / (2.0 * times);
    at = Clock::now();
    for (int i = 0; i < times; ++i) Paint(control);
    const auto timeOf = [&](UINT message, WPARAM wParam, LPARAM lParam) {
      const auto t = Clock::now();
      for (int i = 0; i < times; ++i) ::SendMessageW(control, message, wParam, lParam);
      return Seconds(t) / times * 1000;
    };
    std::printf("  hscroll %.3f ms\n", timeOf(WM_HSCROLL, SB_LINELEFT, 0));
    std::printf("  scrollcaret %.3f ms, setsel %.3f ms, getlinecount %.3f ms, canundo %.3f ms\n",
                timeOf(EM_SCROLLCARET, 0, 0), timeOf(EM_SETSEL, middle, static_cast<LPARAM>(middle)),
                timeOf(EM_GETLINECOUNT, 0, 0), timeOf(EM_CANUNDO, 0, 0));
    std::printf("  %zu units: edit alone %.3f ms, paint alone %.3f ms\n", length, edits * 1000, Seconds(at) / times * 1000);
  }
  std::vector<double> keys;
  keys.reserve(2 * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) {
    for (const wchar_t key : {L'x', L'\b'}) {
      at = Clock::now();
      ::SendMessageW(control, WM_CHAR, key, 1);
      ::UpdateWindow(control);
      keys.push_back(Seconds(at));
    }
  }
  for (const double key : keys) typing.meanKey += key / static_cast<double>(keys.size());
  std::nth_element(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(keys.size() / 2), keys.end());
  typing.medianKey = keys[keys.size() / 2];
  return typing;
}

Figures Measure(HWND parent, const wchar_t* className, const std::wstring& big, const std::wstring& small, int typed) {
  Figures f;
  {
    const HWND control = CreateControl(parent, className);
    ::SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(small.c_str()));
    f.typeSmall = TypeInMiddle(control, small.size(), typed);
    ::DestroyWindow(control);
  }
  const HWND control = CreateControl(parent, className);
  Pump();
  f.workingSetBefore = WorkingSetMiB();
  rowsCounted = false;
  auto start = Clock::now();
  ::SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(big.c_str()));
  f.load = Seconds(start);
  start = Clock::now();
  Paint(control);
  f.paint = Seconds(start);
  if (std::getenv("KELP_COMPARE_WRAP") && std::wstring(className) == kelp::kTextViewClass) WaitForRowsCounted(f);
  f.peakAfterLoad = PeakWorkingSetMiB();
  f.heldAfterLoad = WorkingSetMiB();

  std::mt19937 random(9);
  std::uniform_int_distribution<std::size_t> anywhere(0, big.size());
  start = Clock::now();
  constexpr int kLookups = 2000;
  for (int i = 0; i < kLookups; ++i) {
    const auto line = ::SendMessageW(control, EM_LINEFROMCHAR, static_cast<WPARAM>(anywhere(random)), 0);
    ::SendMessageW(control, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
  }
  f.lookups = Seconds(start) / kLookups;

  f.typeBig = TypeInMiddle(control, big.size(), typed);

  std::wstring back(big.size() + 1, L'\0');
  start = Clock::now();
  ::SendMessageW(control, WM_GETTEXT, back.size(), reinterpret_cast<LPARAM>(back.data()));
  f.getText = Seconds(start);

  start = Clock::now();
  ::SendMessageW(control, EM_SETSEL, 0, -1);
  ::SendMessageW(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(back.c_str()));
  Paint(control);
  f.replace = Seconds(start);
  ::DestroyWindow(control);
  Pump();
  return f;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // "own" measures the program's control alone, for a quick look while working on it.
  const bool ownOnly = argc > 1 && std::wstring(argv[1]) == L"own";
  kelp::RegisterTextViewClass();
  const HWND parent = ::CreateWindowExW(0, L"STATIC", L"compare", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                        nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  parentProcedure = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ParentProc)));
  Pump();

  const std::string file = MakeFile(25 * 1024 * 1024);
  auto start = Clock::now();
  const kelp::DecodedText decoded =
      kelp::DecodeDetected(file, kelp::DetectFileSignature(std::string_view(file).substr(0, 4)), kelp::Windows1252CodePage());
  const double decode = Seconds(start);
  const std::wstring big(decoded.editorText.begin(), decoded.editorText.end());
  const std::wstring small = big.substr(0, 512);
  const double utf16MiB = static_cast<double>(big.size() * 2) / (1024.0 * 1024.0);

  std::printf("document: %.1f MiB UTF-8 file, %.1f MiB as UTF-16; core decodes it in %.3f s (%.0f MB/s)\n",
              static_cast<double>(file.size()) / (1024.0 * 1024.0), utf16MiB, decode,
              static_cast<double>(file.size()) / 1e6 / decode);
  // The own control first: the peak working set only grows, so its figure is not the other's.
  const Figures own = Measure(parent, kelp::kTextViewClass, big, small, 200);
  const Figures standard = ownOnly ? Figures{} : Measure(parent, L"EDIT", big, small, 20);

  const auto row = [](const char* what, double a, double b, const char* unit, double scale) {
    std::printf("%-44s %12.3f %12.3f %s %9.1fx\n", what, a * scale, b * scale, unit, b > 0 && a > 0 ? b / a : 0.0);
  };
  std::printf("%-44s %12s %12s %s %10s\n", "", "own", "standard", "  ", "standard/own");
  row("load: WM_SETTEXT, 25 MiB", own.load, standard.load, "s ", 1);
  row("load: the first paint", own.paint, standard.paint, "s ", 1);
  row("load: decode + WM_SETTEXT + paint", decode + own.load + own.paint, decode + standard.load + standard.paint,
      "s ", 1);
  row("typed character, 1 KiB document (median)", own.typeSmall.medianKey, standard.typeSmall.medianKey, "ms", 1000);
  row("typed character, 25 MiB document (median)", own.typeBig.medianKey, standard.typeBig.medianKey, "ms", 1000);
  std::printf("%-44s %12.2f %12.2f\n", "  ratio 25 MiB / 1 KiB", own.typeBig.medianKey / own.typeSmall.medianKey,
              standard.typeBig.medianKey / standard.typeSmall.medianKey);
  row("  mean, 1 KiB document", own.typeSmall.meanKey, standard.typeSmall.meanKey, "ms", 1000);
  row("  mean, 25 MiB document", own.typeBig.meanKey, standard.typeBig.meanKey, "ms", 1000);
  row("  first key after jumping to the middle, 1 KiB", own.typeSmall.firstKey, standard.typeSmall.firstKey, "ms", 1000);
  row("  first key after jumping to the middle, 25 MiB", own.typeBig.firstKey, standard.typeBig.firstKey, "ms",
      1000);
  row("one replacement of the whole text + paint", own.replace, standard.replace, "s ", 1);
  row("WM_GETTEXT of the whole text", own.getText, standard.getText, "s ", 1);
  row("EM_LINEFROMCHAR + EM_LINEINDEX", own.lookups, standard.lookups, "us", 1e6);
  if (own.countRows > 0) {
    std::printf("%-44s %12.3f %12s s  (after WM_SETTEXT, on a timer)\n", "wrap: rows of the whole text counted",
                own.countRows, "-");
    std::printf("%-44s %12.3f %12s ms\n", "  the longest step, the window not answering", own.longestCountStep * 1000,
                "-");
  }
  std::printf("%-44s %12.1f %12.1f MiB\n", "working set before the load", own.workingSetBefore,
              standard.workingSetBefore);
  std::printf("%-44s %12.1f %12.1f MiB (peak)\n", "working set after the load", own.peakAfterLoad,
              standard.peakAfterLoad);
  std::printf("%-44s %12.1f %12s MiB (UTF-16 size %.1f MiB)\n", "  own control's load added at most",
              own.peakAfterLoad - own.workingSetBefore, "-", utf16MiB);
  // What stays once the text is in sight: the text itself and the layout of the lines drawn.
  std::printf("%-44s %12.1f %12s MiB (UTF-16 size %.1f MiB)\n", "  own control holds after the first paint",
              own.heldAfterLoad - own.workingSetBefore, "-", utf16MiB);
  ::DestroyWindow(parent);
  return 0;
}
