#include "core/view/print_layout.h"

#include <gtest/gtest.h>

#include <random>

#include "core/text/tab_length.h"

namespace kelp {
namespace {

// Every character 10 pixels wide, as a fixed-width printer font.
class FixedWidth final : public TextMeasure {
 public:
  int Width(std::u16string_view run) const override { return static_cast<int>(run.size()) * 10; }
};

// A proportional font, with a zero-width accent to try the edges.
class Proportional final : public TextMeasure {
 public:
  // The default of 0 is what the combining accent U+0301 of the random test gets, so a piece can
  // grow by a character without growing in width.
  static int CharWidth(char16_t c) {
    switch (c) {
      case u'a': return 5;
      case u'b': return 7;
      case u'W': return 13;
      case u' ': return 3;
      case u'-': return 4;
      case u'.': return 2;
      case u'\t': return 6;
      default: return 0;
    }
  }
  int Width(std::u16string_view run) const override {
    int width = 0;
    for (const char16_t c : run) width += CharWidth(c);
    return width;
  }
};

using Lines = std::vector<std::u16string>;

// WrapPrintLine returns false and adds nothing when the line fits, so the line itself is put in as
// the only piece. That lets callers compare complete results either way.
Lines Wrapped(std::u16string_view line, int width, const TextMeasure& measure = FixedWidth{}) {
  Lines pieces;
  if (!WrapPrintLine(measure, width, line, pieces)) pieces.emplace_back(line);
  return pieces;
}

TEST(EffectiveTabLength, CountsALengthBelowOneAsEight) {
  const struct {
    // The first case is the smallest int, written as a subtraction because 2147483648 does not fit
    // an int literal.
    int stored;
    int effective;
  } cases[] = {{-2147483647 - 1, 8}, {-5, 8}, {0, 8}, {1, 1}, {4, 4}, {64, 64}};
  for (const auto& c : cases) EXPECT_EQ(EffectiveTabLength(c.stored), c.effective) << c.stored;
}

// Six characters are exactly 60 pixels: a whole line may equal the width. The marker entry shows
// that the output is neither cleared nor added to.
TEST(WrapPrintLine, LeavesALineThatFitsAlone) {
  Lines pieces{u"untouched"};
  EXPECT_FALSE(WrapPrintLine(FixedWidth{}, 60, u"ab cd ", pieces));  // trailing spaces count, and fit
  EXPECT_FALSE(WrapPrintLine(FixedWidth{}, 60, u"", pieces));
  EXPECT_EQ(pieces, Lines{u"untouched"});
}

// With width 40, "one " and "two " are 40 pixels each and stand alone. "three" has no break
// character after it, so it is cut to the longest start below 40 pixels, "thr", and "ee" no longer
// fits beside it.
TEST(WrapPrintLine, BreaksAfterBreakCharactersWhichEndTheirPiece) {
  const struct {
    std::u16string_view line;
    int width;
    Lines pieces;
  } cases[] = {
      {u"one two three", 80, {u"one two ", u"three"}},
      {u"one two three", 40, {u"one ", u"two ", u"thr", u"ee"}},  // a last word is cut like any
      {u"well-known.fact", 60, {u"well-", u"known.", u"fact"}},
      {u"a\tb c", 30, {u"a\t", u"b c"}},  // TAB is a break character too
      {u"ab   ", 40, {u"ab  ", u" "}},     // spaces are kept, even alone
      {u"xy abcdefghij", 50, {u"xy ", u"abcd", u"efgh", u"ij"}},
      // Below W means strictly narrower: a word of exactly W is still cut.
      {u"abcdefghij", 50, {u"abcd", u"efgh", u"ij"}},
      {u"abcdefghij", 55, {u"abcde", u"fghij"}},
      {u"abc", 0, {u"a", u"b", u"c"}},  // at least one character per piece
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Wrapped(c.line, c.width), c.pieces) << testing::PrintToString(c.line) << " in " << c.width;
  }
}

// Ten characters would be 100 pixels, so nine is the most a piece can hold. Joining the pieces
// again shows that no character is lost or doubled.
TEST(WrapPrintLine, CutsALongWordIntoPiecesNarrowerThanTheWidth) {
  const std::u16string word(1000, u'x');
  const Lines pieces = Wrapped(word, 95);
  ASSERT_EQ(pieces.size(), 112u);  // 9 characters (90 pixels) each, 1 left over
  std::u16string joined;
  for (const auto& piece : pieces) {
    EXPECT_LT(FixedWidth{}.Width(piece), 95);
    joined += piece;
  }
  EXPECT_EQ(joined, word);
}

// The greedy filling as literally as it can be written: every width measured
// whole, every start tried in turn.
Lines ReferenceWrap(const TextMeasure& m, int width, std::u16string_view s) {
  Lines pieces;
  if (m.Width(s) <= width) return {std::u16string(s)};
  std::u16string current;
  while (!s.empty()) {
    const std::size_t breakAt = s.find_first_of(PrintBreakChars);
    const std::size_t k = breakAt == std::u16string_view::npos ? 0 : breakAt + 1;
    std::u16string_view taken = s.substr(0, k);
    // A last word without a break character goes through the cutting loop even if it would fit. If
    // no start of it reaches the width, it is taken whole.
    if (k == 0 || m.Width(taken) > width) {
      taken = s;
      for (std::size_t length = 1; length <= s.size(); ++length) {
        if (m.Width(s.substr(0, length)) >= width) {
          // Taking at least one character keeps the loop moving when the first one is already as
          // wide as the page, as with width 0.
          taken = s.substr(0, length > 1 ? length - 1 : 1);
          break;
        }
      }
    }
    // Joining allows a sum equal to the width, though cutting does not. In 30 pixels of the fixed
    // font, "ab cde" gives "ab ", then "cd" is cut off, and "e" joins it again at exactly 30: "ab
    // ", "cde". After a flush nothing has been removed from s, so the same word is taken again,
    // now with current empty, and the loop cannot stall.
    if (!current.empty() && m.Width(current) + m.Width(taken) > width) {
      pieces.push_back(current);
      current.clear();
      continue;
    }
    current += taken;
    s.remove_prefix(taken.size());
  }
  pieces.push_back(current);
  return pieces;
}

TEST(WrapPrintLine, AgreesWithTheLiteralGreedyFilling) {
  // The fixed seed gives the same lines on each run, so a failure can be repeated. Every tenth
  // round may reach 399 characters, the others 39, and widths run from 0 to 69.
  std::mt19937 random(77);
  const std::u16string_view alphabet = u"aaabbW  -.\t\u0301";
  for (int round = 0; round < 2000; ++round) {
    std::u16string line(random() % (round % 10 == 0 ? 400 : 40), u'a');
    for (auto& c : line) c = alphabet[random() % alphabet.size()];
    const int width = static_cast<int>(random() % 70);
    ASSERT_EQ(Wrapped(line, width, Proportional{}), ReferenceWrap(Proportional{}, width, line))
        << testing::PrintToString(line) << " in " << width;
  }
}

// "four five" is 90 pixels against 80 and breaks, while the empty line stays in its place between
// its neighbours.
TEST(WrapPrintLines, ReplacesEachBrokenLineByItsPiecesInOrder) {
  Lines lines{u"short", u"one two three", u"", u"four five"};
  WrapPrintLines(FixedWidth{}, 80, lines);
  EXPECT_EQ(lines, (Lines{u"short", u"one two ", u"three", u"", u"four ", u"five"}));
}

// The third case shows why the order matters: "a\tbc d" is six characters and would fit in 90
// pixels, but with the tab filled up to column 8 it is twelve, 120 pixels, and must break.
TEST(LayOutPrintLines, ExpandsTabsThenWraps) {
  const struct {
    std::u16string_view text;
    int tabLength;
    Lines lines;
  } cases[] = {
      {u"a\tb\r\n\r\nc", 4, {u"a   b", u"", u"c"}},  // an empty line is a line
      {u"a\tb\r\n", 0, {u"a       b"}},              // below 1 counts as 8; no line after the last break
      {u"a\tbc d", 8, {u"a       ", u"bc d"}},
      {u"one two three\r\nfour", 1, {u"one two ", u"three", u"four"}},
      {u"", 8, {}},
  };
  for (const auto& c : cases) {
    const PrintedLines printed = LayOutPrintLines(c.text, c.tabLength, FixedWidth{}, 90);
    Lines lines;
    for (std::size_t i = 0; i < printed.size(); ++i) lines.emplace_back(printed[i]);
    EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.text);
  }
}

// Four lines of 300,004 units pass one million together. They are compared only after all are
// added, so earlier lines must survive later blocks. The huge width keeps wrapping out of it.
TEST(LayOutPrintLines, KeepsEveryExpandedLineWholeWhileMoreAreAdded) {
  // Expanded lines are copied into blocks of a million units; these need several.
  std::u16string text;
  for (char16_t c : std::u16string_view(u"abcd")) text += u'\t' + std::u16string(300000, c) + u"\r\n";
  const PrintedLines printed = LayOutPrintLines(text, 4, FixedWidth{}, 1 << 30);
  ASSERT_EQ(printed.size(), 4u);
  for (std::size_t i = 0; i < printed.size(); ++i) {
    EXPECT_EQ(printed[i], u"    " + std::u16string(300000, static_cast<char16_t>(u'a' + i))) << i;
  }
}

// The value times dpi is divided by 2540 for hundredths of a millimetre or 1000 for thousandths of
// an inch: 21000 * 600 / 2540 = 4960.6, so 4961. In the last case the quotient is far beyond an
// int and is held at the largest one.
TEST(PageUnitsToPixels, RoundsTheExactProductHalvesToEven) {
  const struct {
    int value;
    int dpi;
    PageUnits units;
    int pixels;
  } cases[] = {
      {2000, 600, PageUnits::HundredthsOfMillimetre, 472},  // 472.4
      {21000, 600, PageUnits::HundredthsOfMillimetre, 4961},
      {29700, 600, PageUnits::HundredthsOfMillimetre, 7016},
      {2000, 600, PageUnits::ThousandthsOfInch, 1200},
      {1270, 1, PageUnits::HundredthsOfMillimetre, 0},  // 0.5
      {3810, 1, PageUnits::HundredthsOfMillimetre, 2},  // 1.5
      {2500, 1, PageUnits::ThousandthsOfInch, 2},       // 2.5
      {3500, 1, PageUnits::ThousandthsOfInch, 4},       // 3.5
      {1, 500, PageUnits::ThousandthsOfInch, 0},        // 0.5, formed before scaling
      {-1500, 1, PageUnits::ThousandthsOfInch, -2},
      {2147483647, 2147483647, PageUnits::ThousandthsOfInch, 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(PageUnitsToPixels(c.value, c.dpi, c.units), c.pixels) << c.value;
}

TEST(ConvertPageUnits, TakesMarginsFromOneUnitToTheOther) {
  constexpr PageUnits kInch = PageUnits::ThousandthsOfInch, kMm = PageUnits::HundredthsOfMillimetre;
  const struct {
    int value;
    PageUnits from, to;
    int converted;
  } cases[] = {
      {1000, kInch, kMm, 2540},  {2540, kMm, kInch, 1000}, {2000, kMm, kInch, 787},  // 787.4
      {2000, kInch, kMm, 5080},  {127, kMm, kInch, 50},    {381, kMm, kInch, 150},   // exact
      {1, kMm, kInch, 0},        {2, kMm, kInch, 1},       {3, kMm, kInch, 1},       // 0.39, 0.79, 1.18
      {2000, kMm, kMm, 2000},    {-1000, kInch, kMm, -2540},
      {2147483647, kInch, kMm, 2147483647},  // clamped
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertPageUnits(c.value, c.from, c.to), c.converted) << c.value;
  EXPECT_EQ(ConvertPageUnits(PageMargins{1000, 2000, 500, 0}, kInch, kMm), (PageMargins{2540, 5080, 1270, 0}));
}

// The printable width is the paper less both side margins: 4961 - 472 - 472 = 4017. The font
// height of -100 becomes a line height of 100.
TEST(ComputePrintLayout, GivesTheMarginsAndAreaOfAnA4Page) {
  const PrintLayoutResult result =
      ComputePrintLayout({}, {21000, 29700}, PageUnits::HundredthsOfMillimetre, 600, 600, -100, 50);
  EXPECT_EQ(result.check, PrintAreaCheck::Fits);
  EXPECT_EQ(result.layout, (PrintLayout{.left = 472, .top = 472, .right = 472, .bottom = 472, .width = 4017,
                                        .paperHeight = 7016, .lineHeight = 100}));
}

// At 100 dpi the paper is 850 by 1100 pixels. Side margins of 400 and 400 leave 50, just the least
// width passed in, while 400 and 401 leave 49. Downwards, 500 and 590 leave one line of 10, and
// 591 leaves 9.
TEST(ComputePrintLayout, ReportsMarginsThatLeaveNoRoom) {
  const PaperSize letter{8500, 11000};
  const struct {
    PageMargins margins;
    PrintAreaCheck check;
  } cases[] = {
      {{.left = 4000, .top = 1000, .right = 4000, .bottom = 1000}, PrintAreaCheck::Fits},  // W = 50, one character
      {{.left = 4000, .top = 1000, .right = 4010, .bottom = 1000}, PrintAreaCheck::NoPrintableWidth},
      {{.left = 5000, .top = 1000, .right = 5000, .bottom = 1000}, PrintAreaCheck::NoPrintableWidth},
      {{.left = 1000, .top = 5000, .right = 1000, .bottom = 5900}, PrintAreaCheck::Fits},  // one line of 10
      {{.left = 1000, .top = 5000, .right = 1000, .bottom = 5910}, PrintAreaCheck::NoPrintableHeight},
      {{.left = 1000, .top = 9000, .right = 1000, .bottom = 9000}, PrintAreaCheck::NoPrintableHeight},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComputePrintLayout(c.margins, letter, PageUnits::ThousandthsOfInch, 100, 100, 10, 50).check, c.check)
        << c.margins.left << " " << c.margins.right << " " << c.margins.bottom;
  }
  // At 0 dpi both the width and the height come out as 0, and the width is the one reported.
  EXPECT_EQ(ComputePrintLayout({}, letter, PageUnits::ThousandthsOfInch, 0, 0, 10, 5).check,
            PrintAreaCheck::NoPrintableWidth);
}

// T = 100, P - B = 400, h = 50: lines at 100, 150, ..., 300 (bottom 350; the
// next one's bottom would reach 400).
constexpr PrintLayout kSmallPage{.left = 10, .top = 100, .right = 10, .bottom = 100, .width = 500,
                                 .paperHeight = 500, .lineHeight = 50};

// From 299 the next line ends at 399 and stays. From 300 it would end at 400, so it goes to the
// top margin of a new page.
TEST(NextPrintLineY, StartsANewPageWhenTheNextLineWouldReachTheBottomMargin) {
  const struct {
    int y;
    PrintLinePosition next;
  } cases[] = {{100, {150, false}}, {250, {300, false}}, {299, {349, false}}, {300, {100, true}}, {320, {100, true}}};
  for (const auto& c : cases) EXPECT_EQ(NextPrintLineY(c.y, kSmallPage), c.next) << c.y;
}

TEST(PrintPageCount, PrintsAFullPageWithoutAnEmptyOneAfterIt) {
  const struct {
    std::size_t lines;
    std::size_t pages;
  } cases[] = {{0, 0}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}};
  for (const auto& c : cases) EXPECT_EQ(PrintPageCount(c.lines, kSmallPage), c.pages) << c.lines;
}

}  // namespace
}  // namespace kelp
