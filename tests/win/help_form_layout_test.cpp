// The quick help window measured in its own font, as this system draws it:
// every key ends before its description starts, and the last line lies whole
// inside the window above its button, both where the window placed them and
// in what the screen shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/application.h"
#include "app/dialogs/help_form.h"
#include "platform/text/text_convert.h"
#include "tests/win/screen_picture.h"

namespace kelp::testing {
namespace {

RECT PlaceIn(HWND parent, HWND child) {
  RECT r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Widths and line spacing in the label's own font, measured here rather than taken from the window.
class LabelFont {
 public:
  explicit LabelFont(HWND label)
      : dc_(::GetDC(nullptr)),
        selected_(dc_.get(), reinterpret_cast<HGDIOBJ>(::SendMessageW(label, WM_GETFONT, 0, 0))) {
    ::GetTextMetricsW(dc_.get(), &metrics_);
  }
  int Width(std::u16string_view run) const {
    SIZE size{};
    ::GetTextExtentPoint32W(dc_.get(), reinterpret_cast<const wchar_t*>(run.data()), static_cast<int>(run.size()),
                            &size);
    return size.cx;
  }
  int LineHeight() const { return metrics_.tmHeight; }
  bool Selected() const { return selected_.Selected(); }

 private:
  ScreenDC dc_;
  SelectedObject selected_;
  TEXTMETRICW metrics_{};
};

// Black text on the window's light grey: ink is dark and grey, which leaves
// out the blue picture at the window's top right.
bool IsInk(COLORREF c) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  return std::max({r, g, b}) < 128 && std::max({r, g, b}) - std::min({r, g, b}) < 40;
}

bool InkIn(const Picture& picture, int left, int right, int top, int bottom) {
  for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x)
      if (IsInk(picture.At(x, y))) return true;
  return false;
}

class HelpFormLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    help_.beep = nullptr;
    help_.Create(nullptr);
    help_.Show();
    ::SetWindowPos(help_.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::RedrawWindow(help_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Application::Instance().ProcessMessages();
  }
  void TearDown() override {
    help_.Close();
    Application::Instance().ProcessMessages();
  }
  HWND Label() const { return ::GetDlgItem(help_.Handle(), kHelpLabelId); }

  HelpForm help_;
};

TEST_F(HelpFormLayout, PlacesItsPartsAsLaidOutInItsOwnFont) {
  const QuickHelpLayout& layout = help_.Layout();
  const LabelFont font(Label());
  ASSERT_TRUE(font.Selected());
  EXPECT_EQ(layout.lineHeight, font.LineHeight());
  RECT client;
  ::GetClientRect(help_.Handle(), &client);
  EXPECT_EQ(client.right, layout.clientWidth);
  EXPECT_EQ(client.bottom, layout.clientHeight);
  const RECT label = PlaceIn(help_.Handle(), Label());
  EXPECT_EQ(label.left, layout.text.left);
  EXPECT_EQ(label.top, layout.text.top);
  EXPECT_EQ(label.right, layout.text.Right());
  EXPECT_EQ(label.bottom, layout.text.Bottom());
  const RECT button = PlaceIn(help_.Handle(), ::GetDlgItem(help_.Handle(), kHelpCloseBtId));
  EXPECT_EQ(button.left, layout.closeButton.left);
  EXPECT_EQ(button.top, layout.closeButton.top);
}

TEST_F(HelpFormLayout, EveryKeyEndsBeforeItsDescriptionAndTheLastLineIsInside) {
  const QuickHelpLayout& layout = help_.Layout();
  const LabelFont font(Label());
  const int lineHeight = font.LineHeight();
  const int space = font.Width(u" ");
  RECT client;
  ::GetClientRect(help_.Handle(), &client);
  const RECT label = PlaceIn(help_.Handle(), Label());
  const RECT button = PlaceIn(help_.Handle(), ::GetDlgItem(help_.Handle(), kHelpCloseBtId));
  const Picture shown = Capture(Label());
  KeepAsArtifact(shown, "HelpFormLayout.Label");
  ASSERT_EQ(shown.width, label.right - label.left);

  int top = 0;  // of each line, in the label
  for (const std::u16string_view line : QuickHelpLines()) {
    SCOPED_TRACE(::testing::PrintToString(ToWide(line)));
    const HelpLineColumns columns = SplitHelpLine(line);
    const int keyEnd = font.Width(columns.key);
    if (columns.twoColumns) {
      const int descriptionEnd = layout.descriptionLeft + font.Width(columns.description);
      EXPECT_LE(keyEnd + space, layout.descriptionLeft) << "a blank at least a space wide between the columns";
      EXPECT_TRUE(InkIn(shown, 0, keyEnd, top, top + lineHeight)) << "the key drawn";
      EXPECT_FALSE(InkIn(shown, keyEnd + 1, layout.descriptionLeft, top, top + lineHeight)) << "nothing between";
      EXPECT_TRUE(InkIn(shown, layout.descriptionLeft, descriptionEnd, top, top + lineHeight))
          << "the description drawn in its column";
      EXPECT_LE(descriptionEnd, shown.width);
    } else {
      EXPECT_LE(keyEnd, shown.width) << "the line fits across";
    }
    top += lineHeight;
  }
  // The last line's bottom, in the window's client area.
  const int lastLineBottom = label.top + top;
  EXPECT_LE(lastLineBottom, label.bottom);
  EXPECT_LE(lastLineBottom, button.top);
  EXPECT_LE(lastLineBottom, client.bottom);
  EXPECT_TRUE(InkIn(shown, 0, shown.width, top - lineHeight, top)) << "the last line drawn";
}

}  // namespace
}  // namespace kelp::testing
