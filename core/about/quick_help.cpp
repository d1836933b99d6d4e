/*
 * Holds the hot key list and works out where its lines, the close button and the picture go.
 * QuickHelpText gives the raw lines as one string, while LayOutQuickHelp measures them in two
 * columns split by SplitHelpLine. Sizes start from the design constants, scaled to the dpi, and
 * the text area grows when the measured lines need more room. The client area follows the text,
 * and the button and picture follow the client area.
 */
#include "core/about/quick_help.h"

#include <algorithm>

#include "core/view/dpi_scale.h"

namespace kelp {
namespace {

// The number of TABs in a run matters only to QuickHelpText, which passes them on; SplitHelpLine
// takes a run of any length as one break.
constexpr std::u16string_view kHelpLines[] = {
    u"Hot keys quick help",
    u"",
    u"Ctrl+N\t\t\tNew document",
    u"Ctrl+O\t\t\tOpen file",
    u"Ctrl+S\t\t\tSave file",
    u"Ctrl+P\t\t\tPrint document",
    u"Ctrl+X\t\t\tCut to clipboard",
    u"Ctrl+C, Ctrl+Ins\t\tCopy to clipboard",
    u"Ctrl+V, Shift+Ins\tPaste from clipboard",
    u"Ctrl+F\t\t\tFind text",
    u"F3\t\t\tSearch again",
    u"Ctrl+R\t\t\tReplace text",
    u"Ctrl+Enter\t\tOpen another Kelp",
    u"Ctrl+Up\t\t\tScroll text up one line",
    u"Ctrl+Down\t\tScroll text down one line",
    u"F5\t\t\tInsert date and time",
    u"Ctrl+Backspace\t\tDelete word",
    u"Ctrl+G\t\t\tGo to line number",
    u"Ctrl+A\t\t\tSelect all",
    u"Ctrl+Z\t\t\tUndo",
    u"Ctrl+Shift+Z\t\tRedo",
    u"F1\t\t\tThis help",
    u"",
    u"Tip: While selecting text using mouse, hold Ctrl key down to",
    u"deactivate momentarily \"Automatic copy selection to clipboard\".",
};

// The window as designed; it only ever grows from here.
constexpr HelpRect kDesignText{12, 15, 320, 330};
constexpr int kDesignClientWidth = 344;
constexpr int kDesignClientHeight = 381;
// 344 - (12 + 320) = 12 pixels stay free to the right of the text.
constexpr int kTextRightMargin = kDesignClientWidth - kDesignText.Right();
constexpr int kButtonWidth = 75, kButtonHeight = 22;
constexpr int kPictureSize = 32;
constexpr int kEdge = 8;  // between the button or the picture and the window's edges
// 381 - 8 - 22 - (15 + 330) = 6 pixels between the text and the button.
constexpr int kTextToButton = kDesignClientHeight - kEdge - kButtonHeight - kDesignText.Bottom();

}  // namespace

std::span<const std::u16string_view> QuickHelpLines() { return kHelpLines; }

std::u16string QuickHelpText() {
  std::u16string text;
  for (std::size_t i = 0; i < std::size(kHelpLines); ++i) {
    if (i > 0) text += u"\r\n";
    text += kHelpLines[i];
  }
  return text;
}

// Both parts are views into `line`, so its characters must outlive the result.
HelpLineColumns SplitHelpLine(std::u16string_view line) {
  const std::size_t tab = line.find(u'\t');
  if (tab == std::u16string_view::npos) return {line, {}, false};
  // When TABs end the line, the search returns npos; the clamp to the line's size then gives an
  // empty description, where substr would throw on npos.
  const std::size_t description = std::min(line.find_first_not_of(u'\t', tab), line.size());
  return {line.substr(0, tab), line.substr(description), true};
}

QuickHelpLayout LayOutQuickHelp(std::span<const std::u16string_view> lines, const TextMeasure& measure,
                                int lineHeight, int dpi) {
  auto scale = [dpi](int pixels) { return ScaleForDpi(pixels, dpi); };
  QuickHelpLayout layout;
  layout.lineHeight = lineHeight;
  // The widest key of all lines must be known before any description can be placed, hence two
  // passes over the lines.
  int widestKey = 0;
  for (const std::u16string_view line : lines) {
    const HelpLineColumns columns = SplitHelpLine(line);
    if (columns.twoColumns) widestKey = std::max(widestKey, measure.Width(columns.key));
  }
  layout.descriptionLeft = widestKey + measure.Width(kHelpColumnGap);
  int widest = 0;
  for (const std::u16string_view line : lines) {
    const HelpLineColumns columns = SplitHelpLine(line);
    widest = std::max(widest, columns.twoColumns ? layout.descriptionLeft + measure.Width(columns.description)
                                                 : measure.Width(columns.key));
  }
  const int height = static_cast<int>(lines.size()) * lineHeight;
  const int edge = scale(kEdge), buttonWidth = scale(kButtonWidth), buttonHeight = scale(kButtonHeight);
  const int pictureSize = PictureSizeForDpi(kPictureSize, dpi);
  // With unscaled sizes, 25 lines of 13 pixels need 325 and keep the designed 330; at 16 pixels
  // they need 400, and the client height becomes 15 + 400 + 6 + 22 + 8 = 451.
  layout.text = {scale(kDesignText.left), scale(kDesignText.top), std::max(scale(kDesignText.width), widest),
                 std::max(scale(kDesignText.height), height)};
  layout.clientWidth = layout.text.Right() + scale(kTextRightMargin);
  layout.clientHeight = layout.text.Bottom() + scale(kTextToButton) + buttonHeight + edge;
  // Placed back from the right and bottom edges, so the client size must be set first; the
  // designed size puts the button at 261, 351.
  layout.closeButton = {layout.clientWidth - edge - buttonWidth, layout.clientHeight - edge - buttonHeight,
                        buttonWidth, buttonHeight};
  layout.picture = {layout.clientWidth - edge - pictureSize, edge, pictureSize, pictureSize};
  return layout;
}

}  // namespace kelp
