// The quick help window as a person sees it on this system's fonts: opened by
// F1, each hot key stands apart from what it does, the descriptions form one
// column, and every line shows whole inside the window, above its button.
// Read from the screen: rows with ink are the lines, and along a line the
// blanks wider than any space between words part its columns.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/kelp_driver.h"

namespace kelp::e2e {
namespace {

constexpr wchar_t kHelpClass[] = L"THelpForm";
constexpr int kHelpLabelId = 101;
constexpr int kHelpCloseBtId = 102;
constexpr std::size_t kLinesWithText = 23;  // of 25: two are blank
constexpr std::size_t kKeyLines = 20;       // after the title

struct Span {
  int begin = 0;  // first row or column
  int end = 0;    // one past the last
};

RECT ScreenRectOf(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return r;
}

RECT ClientAreaOnScreen(HWND window) {
  RECT r{};
  ::GetClientRect(window, &r);
  ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The label's text as drawn, black on light grey: ink is dark and grey, which
// leaves out the blue picture at the window's top right.
class DrawnText {
 public:
  explicit DrawnText(ScreenPicture picture) : picture_(std::move(picture)) {}

  bool Ink(int x, int y) const {
    const COLORREF c = picture_.At(x, y);
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return std::max({r, g, b}) < 128 && std::max({r, g, b}) - std::min({r, g, b}) < 40;
  }

  // Runs of rows with ink: the lines of text.
  std::vector<Span> Lines() const {
    return Runs(picture_.height, [&](int y) {
      for (int x = 0; x < picture_.width; ++x)
        if (Ink(x, y)) return true;
      return false;
    });
  }
  // Runs of columns with ink within a line: letters, and the words they make.
  std::vector<Span> Pieces(const Span& line) const {
    return Runs(picture_.width, [&](int x) {
      for (int y = line.begin; y < line.end; ++y)
        if (Ink(x, y)) return true;
      return false;
    });
  }

 private:
  template <class HasInk>
  static std::vector<Span> Runs(int count, HasInk hasInk) {
    std::vector<Span> runs;
    for (int i = 0; i < count; ++i) {
      if (!hasInk(i)) continue;
      if (!runs.empty() && runs.back().end == i)
        ++runs.back().end;
      else
        runs.push_back({i, i + 1});
    }
    return runs;
  }

  ScreenPicture picture_;
};

// The widest blank between two pieces of a line.
int WidestBlank(const std::vector<Span>& pieces) {
  int widest = 0;
  for (std::size_t i = 1; i < pieces.size(); ++i) widest = std::max(widest, pieces[i].begin - pieces[i - 1].end);
  return widest;
}

TEST(QuickHelpEndToEnd, F1ShowsEachKeyApartFromItsDescriptionAndEveryLineWhole) {
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return !kelp.StatusPanel(3).empty(); }, "the start-up finished"));
  kelp.PressKeys({VK_F1});
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.FindProgramWindow(kHelpClass) != nullptr; }, "the help window"));
  const HWND help = kelp.FindProgramWindow(kHelpClass);
  const HWND label = ::GetDlgItem(help, kHelpLabelId);
  ASSERT_NE(label, nullptr);
  ::SetForegroundWindow(help);
  const RECT client = ClientAreaOnScreen(help);
  const RECT text = ScreenRectOf(label);
  const RECT button = ScreenRectOf(::GetDlgItem(help, kHelpCloseBtId));
  kelp.ScreenshotOf(ScreenRectOf(help), "QuickHelpEndToEnd.Window");
  RECT inside{};
  ::IntersectRect(&inside, &text, &client);
  EXPECT_TRUE(::EqualRect(&inside, &text)) << "the text's place lies in the window";

  const DrawnText drawn(CaptureScreen(text));

  const std::vector<Span> lines = drawn.Lines();
  EXPECT_EQ(lines.size(), kLinesWithText) << "each line of text once, none wrapped or cut off";
  ASSERT_GE(lines.size(), kLinesWithText);
  const Span tipStart = lines[lines.size() - 2], tipEnd = lines.back();
  // The title and the tip show how wide a blank between words gets.
  const int wordBlank = std::max({WidestBlank(drawn.Pieces(lines[0])), WidestBlank(drawn.Pieces(tipStart)),
                                  WidestBlank(drawn.Pieces(tipEnd))});
  std::vector<int> descriptionStarts;
  for (std::size_t i = 1; i <= kKeyLines; ++i) {
    SCOPED_TRACE(i);
    const std::vector<Span> pieces = drawn.Pieces(lines[i]);
    std::vector<std::size_t> columnBreaks;
    for (std::size_t p = 1; p < pieces.size(); ++p)
      if (pieces[p].begin - pieces[p - 1].end > wordBlank) columnBreaks.push_back(p);
    EXPECT_EQ(columnBreaks.size(), 1u) << "a key and its description, apart; blanks between words are at most "
                                       << wordBlank;
    if (columnBreaks.size() == 1) descriptionStarts.push_back(pieces[columnBreaks.front()].begin);
  }
  ASSERT_FALSE(descriptionStarts.empty());
  const auto [first, last] = std::minmax_element(descriptionStarts.begin(), descriptionStarts.end());
  EXPECT_LE(*last - *first, 2) << "the descriptions start in one column, but for a letter's own margin";

  // The last line, whole: as tall as the tip's first, which has the same tall
  // and descending letters, and above the button.
  EXPECT_EQ(tipEnd.end - tipEnd.begin, tipStart.end - tipStart.begin);
  EXPECT_LE(text.top + tipEnd.end, button.top);
  EXPECT_LE(text.top + tipEnd.end, client.bottom);

  kelp.PressKeysIn(help, {VK_ESCAPE});
  EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.FindProgramWindow(kHelpClass) == nullptr; }, "the help closed"));
  EXPECT_TRUE(kelp.Close());
}

}  // namespace
}  // namespace kelp::e2e
