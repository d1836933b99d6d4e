// Kelp on screens of 100, 125, 150 and 200 %: the program scales itself, so
// the tool buttons and the first window grow with the screen, every text of
// the status bar, the About window and the quick help fits its control as the
// test measures it in the same font, and every tool button stays within reach
// in the smallest window. The sizes measured are printed for each scale.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/about/quick_help.h"
#include "core/view/dpi_scale.h"
#include "tests/e2e/kelp_driver.h"
#include "tests/e2e/screen_scale.h"
#include "tests/e2e/tool_buttons.h"

namespace kelp::e2e {
namespace {

constexpr wchar_t kAboutClass[] = L"TAboutForm";
constexpr wchar_t kHelpClass[] = L"THelpForm";
constexpr int kTarnLabelId = 201, kProdNameLabelId = 202, kInfoLabelId = 203;
constexpr int kHelpLabelId = 101;

// A font of the design (its height in pixels at 96 dpi) as the program makes it at `dpi`.
class MeasuringFont {
 public:
  MeasuringFont(const wchar_t* name, int designHeight, int dpi, bool boldItalic = false)
      : font_(::CreateFontW(ScaleForDpi(designHeight, dpi), 0, 0, 0, boldItalic ? FW_BOLD : FW_NORMAL, boldItalic,
                            FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH, name)),
        dc_(::CreateCompatibleDC(nullptr)) {
    old_ = ::SelectObject(dc_, font_);
  }
  ~MeasuringFont() {
    ::SelectObject(dc_, old_);
    ::DeleteDC(dc_);
    ::DeleteObject(font_);
  }
  MeasuringFont(const MeasuringFont&) = delete;
  MeasuringFont& operator=(const MeasuringFont&) = delete;

  // The room the text takes on one line, or wrapped at `wrapWidth` when it is above 0.
  SIZE Extent(const std::wstring& text, int wrapWidth = 0) const {
    RECT r{0, 0, wrapWidth, 0};
    const UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &r, format);
    return {r.right - r.left, r.bottom - r.top};
  }
  int Width(std::u16string_view text) const {
    SIZE size{};
    ::GetTextExtentPoint32W(dc_, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  int LineHeight() const {
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc_, &metrics);
    return metrics.tmHeight;
  }

 private:
  HFONT font_;
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// A fresh profile for one test: no settings file, so the first window takes
// its designed size; the file the tests before left is put back afterwards.
class FreshProfile {
 public:
  FreshProfile() {
    std::ifstream in(SettingsFile(), std::ios::binary);
    if (in) kept_ = std::string(std::istreambuf_iterator<char>(in), {});
    in.close();
    std::error_code ignored;
    std::filesystem::remove(SettingsFile(), ignored);
  }
  ~FreshProfile() {
    std::error_code ignored;
    if (kept_)
      std::ofstream(SettingsFile(), std::ios::binary) << *kept_;
    else
      std::filesystem::remove(SettingsFile(), ignored);
  }
  FreshProfile(const FreshProfile&) = delete;
  FreshProfile& operator=(const FreshProfile&) = delete;

 private:
  std::optional<std::string> kept_;
};

SIZE SizeOf(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

SIZE ClientSize(HWND window) {
  RECT r{};
  ::GetClientRect(window, &r);
  return SizeOf(r);
}

// At least the design size times the scale, less what rounding and a frame drawn by the system take.
void ExpectGrown(int measured, int design, int dpi, const char* what) {
  EXPECT_GE(measured * 100, design * dpi * 100 / kDesignDpi * 93 / 100) << what << " at " << dpi << " dpi";
  if (dpi >= 144) {
    EXPECT_GE(measured * 10, design * 14) << what << " at " << dpi << " dpi";
  }
}

void ExpectFits(SIZE text, SIZE room, const std::string& what) {
  EXPECT_LE(text.cx, room.cx) << what;
  EXPECT_LE(text.cy, room.cy) << what;
}

class AtScreenScale : public testing::TestWithParam<int> {
 protected:
  void CheckStatusBar(KelpDriver& kelp) {
    const MeasuringFont arial(L"Arial", -11, dpi());
    for (int panel : {0, 1, 3}) {
      const std::wstring text = kelp.StatusPanel(panel);
      SIZE room = SizeOf(kelp.StatusPanelRect(panel));
      room.cx -= 2 * ScaleForDpi(2, dpi());  // the panel's edges, a margin on each side
      std::printf("  status panel %d: %ld x %ld for \"%ls\"\n", panel, room.cx, room.cy, text.c_str());
      ExpectFits(arial.Extent(text), room, "status panel " + std::to_string(panel));
    }
  }

  void CheckAbout(KelpDriver& kelp) {
    kelp.ClickToolButton(kAboutButton);
    HWND about = nullptr;
    ASSERT_TRUE(kelp.WaitUntil([&] { return (about = kelp.FindProgramWindow(kAboutClass)) != nullptr; },
                               "the About window"));
    const SIZE client = ClientSize(about);
    std::printf("  About window: client %ld x %ld\n", client.cx, client.cy);
    ExpectGrown(client.cx, 400, dpi(), "the About window's width");
    ExpectGrown(client.cy, 170, dpi(), "the About window's height");
    const MeasuringFont tahoma(L"Tahoma", -11, dpi());
    const MeasuringFont product(L"Arial", -17, dpi(), true);
    struct Label {
      int id;
      const MeasuringFont& font;
      bool wraps;
    };
    for (const Label& label : {Label{kTarnLabelId, tahoma, false}, Label{kProdNameLabelId, product, false},
                               Label{kInfoLabelId, tahoma, true}}) {
      HWND control = ::GetDlgItem(about, label.id);
      ASSERT_NE(control, nullptr) << label.id;
      const SIZE room = ClientSize(control);
      const std::wstring text = kelp.WindowText(control);
      const SIZE extent = label.font.Extent(text, label.wraps ? room.cx : 0);
      std::printf("  About label %d: text %ld x %ld in %ld x %ld\n", label.id, extent.cx, extent.cy, room.cx, room.cy);
      ExpectFits(extent, room, "About label " + std::to_string(label.id));
    }
    ::PostMessageW(about, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kelp.WaitUntil([&] { return !kelp.FindProgramWindow(kAboutClass); }, "the About window closed"));
  }

  void CheckHelp(KelpDriver& kelp) {
    kelp.PressKeys({VK_F1});
    HWND help = nullptr;
    ASSERT_TRUE(kelp.WaitUntil([&] { return (help = kelp.FindProgramWindow(kHelpClass)) != nullptr; },
                               "the quick help window"));
    const MeasuringFont tahoma(L"Tahoma", -11, dpi());
    // Keys in one column, their descriptions in the next after a gap; other lines across both.
    int widestKey = 0;
    for (std::u16string_view line : QuickHelpLines())
      if (const HelpLineColumns columns = SplitHelpLine(line); columns.twoColumns)
        widestKey = std::max(widestKey, tahoma.Width(columns.key));
    const int descriptionLeft = widestKey + tahoma.Width(kHelpColumnGap);
    int widest = 0;
    for (std::u16string_view line : QuickHelpLines()) {
      const HelpLineColumns columns = SplitHelpLine(line);
      widest = std::max(widest, columns.twoColumns ? descriptionLeft + tahoma.Width(columns.description)
                                                   : tahoma.Width(columns.key));
    }
    const SIZE text{widest, static_cast<LONG>(QuickHelpLines().size()) * tahoma.LineHeight()};
    const SIZE room = ClientSize(::GetDlgItem(help, kHelpLabelId));
    const SIZE client = ClientSize(help);
    std::printf("  help window: client %ld x %ld, text %ld x %ld in %ld x %ld\n", client.cx, client.cy, text.cx,
                text.cy, room.cx, room.cy);
    ExpectGrown(client.cx, 344, dpi(), "the help window's width");
    ExpectGrown(client.cy, 381, dpi(), "the help window's height");
    ExpectFits(text, room, "the help text");
    ::PostMessageW(help, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kelp.WaitUntil([&] { return !kelp.FindProgramWindow(kHelpClass); }, "the help window closed"));
  }

  void CheckSmallestWindow(KelpDriver& kelp) {
    kelp.ResizeWindow(1, 1);  // the window keeps its minimum size
    ASSERT_TRUE(kelp.WaitUntil(
        [&] {
          RECT window{};
          ::GetWindowRect(kelp.MainWindow(), &window);
          return window.right - window.left < ScaleForDpi(500, dpi());
        },
        "the smallest window"));
    RECT window{};
    ::GetWindowRect(kelp.MainWindow(), &window);
    std::printf("  smallest window: %ld x %ld\n", window.right - window.left, window.bottom - window.top);
    EXPECT_EQ(SizeOf(window).cx, ScaleForDpi(300, dpi()));
    EXPECT_EQ(SizeOf(window).cy, ScaleForDpi(220, dpi()));
    for (int command : AllToolCommands())
      EXPECT_TRUE(kelp.WaitUntil([&] { return kelp.IsToolButtonOnScreen(command); }, "the button on screen"))
          << command << " at " << dpi() << " dpi";
  }

  int dpi() const { return GetParam(); }
};

TEST_P(AtScreenScale, TheWindowsGrowWithTheScreenAndEveryTextAndButtonFits) {
  const ScreenScale scale(dpi());
  ASSERT_TRUE(scale.Set());
  const FreshProfile fresh;
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  ASSERT_TRUE(kelp.WaitUntil([&] { return !kelp.StatusPanel(3).empty(); }, "the start-up finished"));
  std::printf("at %d dpi:\n", dpi());

  RECT window{};
  ::GetWindowRect(kelp.MainWindow(), &window);
  const SIZE first = SizeOf(window);
  const SIZE button = SizeOf(kelp.ToolButtonRect(kNewButton));
  std::printf("  first window: %ld x %ld; tool button: %ld x %ld\n", first.cx, first.cy, button.cx, button.cy);
  EXPECT_EQ(first.cx, ScaleForDpi(500, dpi()));
  EXPECT_EQ(first.cy, ScaleForDpi(400, dpi()));
  ExpectGrown(button.cx, 25, dpi(), "a tool button's width");
  ExpectGrown(button.cy, 23, dpi(), "a tool button's height");

  CheckStatusBar(kelp);
  CheckAbout(kelp);
  CheckHelp(kelp);
  CheckSmallestWindow(kelp);
}

INSTANTIATE_TEST_SUITE_P(Dpi, AtScreenScale, testing::Values(96, 120, 144, 192),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace kelp::e2e
