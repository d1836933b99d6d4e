/*
 * Checks the quick help window from its text to its measures. The help lines are split at their
 * tabs into key and description, and the layout then places both columns, the close button and the
 * picture from the widths that a TextMeasure reports. Fake measures stand in for fonts, so the
 * expected pixels can be worked out by hand. Exact layouts are checked for three settings, and the
 * rules that must hold for other fonts are checked in a loop.
 */
#include "core/about/quick_help.h"

#include <gtest/gtest.h>

namespace kelp {
namespace {

// Gives every character the same width, so a line's width is its length times that number.
class FixedWidth final : public TextMeasure {
 public:
  explicit FixedWidth(int charWidth) : charWidth_(charWidth) {}
  int Width(std::u16string_view run) const override { return static_cast<int>(run.size()) * charWidth_; }

 private:
  int charWidth_;
};

// Narrow lower-case letters and spaces, wide capitals and signs: "Ctrl+V,
// Shift+Ins" is then far wider than its count of characters suggests, as in
// the fonts where it ran into "Paste".
class Proportional final : public TextMeasure {
 public:
  int Width(std::u16string_view run) const override {
    int width = 0;
    // "Ctrl+V" measures 11 + 3 * 5 + 11 + 11 = 48 here, against 30 at a fixed width of 5.
    for (const char16_t c : run) width += c == u' ' ? 2 : (c >= u'a' && c <= u'z') ? 5 : 11;
    return width;
  }
};

TEST(QuickHelpText, HoldsTheHotKeysInTheirOrder) {
  const std::u16string text = QuickHelpText();
  EXPECT_TRUE(text.starts_with(u"Hot keys quick help\r\n\r\nCtrl+N\t\t\tNew document\r\nCtrl+O\t\t\tOpen file\r\n"));
  EXPECT_NE(text.find(u"\r\nCtrl+V, Shift+Ins\tPaste from clipboard\r\n"), std::u16string::npos);
  EXPECT_TRUE(text.ends_with(u"\r\nF1\t\t\tThis help\r\n\r\nTip: While selecting text using mouse, hold Ctrl key down "
                             u"to\r\ndeactivate momentarily \"Automatic copy selection to clipboard\"."));
  ASSERT_EQ(QuickHelpLines().size(), 25u);
  std::u16string joined;
  // Each line gets a line break here, but the whole text ends without one, hence the extra break
  // in the comparison.
  for (const std::u16string_view line : QuickHelpLines()) joined += std::u16string(line) + u"\r\n";
  EXPECT_EQ(joined, text + u"\r\n");
}

// A run of tabs counts as one separator. The tab alone makes a line two-columned, so "F9" with a
// tab and nothing after it still has two columns, while a heading without a tab is all key.
TEST(SplitHelpLine, PartsAKeyFromItsDescriptionAtTheTabs) {
  const struct {
    std::u16string_view line;
    HelpLineColumns columns;
  } cases[] = {
      {u"Ctrl+N\t\t\tNew document", {u"Ctrl+N", u"New document", true}},
      {u"Ctrl+V, Shift+Ins\tPaste from clipboard", {u"Ctrl+V, Shift+Ins", u"Paste from clipboard", true}},
      {u"Ctrl+Backspace\t\tDelete word", {u"Ctrl+Backspace", u"Delete word", true}},
      {u"Hot keys quick help", {u"Hot keys quick help", u"", false}},
      {u"", {u"", u"", false}},
      {u"F9\t", {u"F9", u"", true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    const HelpLineColumns columns = SplitHelpLine(c.line);
    EXPECT_EQ(columns.key, c.columns.key);
    EXPECT_EQ(columns.description, c.columns.description);
    EXPECT_EQ(columns.twoColumns, c.columns.twoColumns);
  }
}

// The widest line has 63 characters, 315 pixels at width 5, and 25 lines of 13 take 325. Both fit
// the designed box of 320 x 330, so the box keeps its size.
TEST(LayOutQuickHelp, KeepsTheDesignWhereTheTextFitsIt) {
  const QuickHelpLayout layout = LayOutQuickHelp(QuickHelpLines(), FixedWidth(5), 13);
  EXPECT_EQ(layout.text, (HelpRect{12, 15, 320, 330}));
  EXPECT_EQ(layout.clientWidth, 344);
  // 15 above the text, 330 of text, 6 between text and button, 22 of button and 8 below it.
  EXPECT_EQ(layout.clientHeight, 381);
  EXPECT_EQ(layout.closeButton, (HelpRect{261, 351, 75, 22}));
  EXPECT_EQ(layout.picture, (HelpRect{304, 8, 32, 32}));
  EXPECT_EQ(layout.descriptionLeft, 17 * 5 + 4 * 5);  // "Ctrl+V, Shift+Ins" and the gap
  EXPECT_EQ(layout.lineHeight, 13);
}

TEST(LayOutQuickHelp, GrowsTheWindowForALargerFontKeepingItsMargins) {
  const QuickHelpLayout layout = LayOutQuickHelp(QuickHelpLines(), FixedWidth(7), 16);
  // 441 x 400 exceeds the design both ways, so the text box takes the measured size, and the
  // window, button and picture follow from it.
  EXPECT_EQ(layout.text, (HelpRect{12, 15, 63 * 7, 25 * 16}));  // the tip's last line is the widest
  EXPECT_EQ(layout.clientWidth, 12 + 441 + 12);
  EXPECT_EQ(layout.clientHeight, 15 + 400 + 6 + 22 + 8);
  // The button hangs on the lower right corner, 8 pixels from both edges, so it moves as the
  // window grows.
  EXPECT_EQ(layout.closeButton, (HelpRect{465 - 8 - 75, 451 - 8 - 22, 75, 22}));
  EXPECT_EQ(layout.picture, (HelpRect{465 - 8 - 32, 8, 32, 32}));
}

// The last argument is the screen's dots per inch: 144 / 96 = 1.5. The design is scaled before the
// text is compared with it, and 441 x 400 fits into 480 x 495.
TEST(LayOutQuickHelp, ScalesTheDesignWithTheScreen) {
  // At 150 % a font of 16 pixels wide 7 still leaves the designed text box (480 x 495) its size.
  const QuickHelpLayout layout = LayOutQuickHelp(QuickHelpLines(), FixedWidth(7), 16, 144);
  EXPECT_EQ(layout.text, (HelpRect{18, 23, 480, 495}));  // 22.5 rounds up
  EXPECT_EQ(layout.clientWidth, 18 + 480 + 18);
  EXPECT_EQ(layout.clientHeight, 23 + 495 + 9 + 33 + 12);
  // 75 * 1.5 = 112.5 rounds up to 113, as the top margin does.
  EXPECT_EQ(layout.closeButton, (HelpRect{516 - 12 - 113, 572 - 12 - 33, 113, 33}));
  EXPECT_EQ(layout.picture, (HelpRect{516 - 12 - 48, 12, 48, 48}));  // the picture drawn for 150 %
}

// Whatever the font: every key ends a gap before the second column, every
// line fits across, and the last line ends inside the window above its button.
TEST(LayOutQuickHelp, NoFontJoinsAKeyToItsDescriptionOrCutsALine) {
  // The table below holds references to these measures, so they must be named objects that outlive
  // it.
  const FixedWidth narrow(3), usual(5), wide(9);
  const Proportional proportional;
  const struct {
    const char* label;
    const TextMeasure& measure;
    int lineHeight;
  } fonts[] = {{"narrow", narrow, 10}, {"usual", usual, 13}, {"wide", wide, 20}, {"proportional", proportional, 14}};
  for (const auto& font : fonts) {
    SCOPED_TRACE(font.label);
    const QuickHelpLayout layout = LayOutQuickHelp(QuickHelpLines(), font.measure, font.lineHeight);
    const int gap = font.measure.Width(kHelpColumnGap);
    for (const std::u16string_view line : QuickHelpLines()) {
      const HelpLineColumns columns = SplitHelpLine(line);
      // Widths count from the left edge of the text box. A two-column line ends where its
      // description ends, and a plain line is measured whole.
      const int width = columns.twoColumns ? layout.descriptionLeft + font.measure.Width(columns.description)
                                           : font.measure.Width(line);
      EXPECT_LE(width, layout.text.width) << testing::PrintToString(line);
      if (columns.twoColumns) {
        // The gap belongs to the longest key too, so no key can touch the second column.
        EXPECT_LE(font.measure.Width(columns.key) + gap, layout.descriptionLeft);
      }
    }
    const int lastLineBottom = layout.text.top + static_cast<int>(QuickHelpLines().size()) * font.lineHeight;
    EXPECT_LE(lastLineBottom, layout.text.Bottom());
    EXPECT_LT(layout.text.Bottom(), layout.closeButton.top);
    EXPECT_LE(layout.text.Right(), layout.clientWidth);
    EXPECT_LE(layout.closeButton.Right(), layout.clientWidth);
    EXPECT_LE(layout.closeButton.Bottom(), layout.clientHeight);
    EXPECT_LE(layout.picture.Right(), layout.clientWidth);
  }
}

}  // namespace
}  // namespace kelp
