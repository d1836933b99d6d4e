#include "core/view/print_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "core/text/tab_length.h"
#include "core/tools/line_filters.h"
#include "core/tools/text_frames.h"

namespace kelp {
namespace {

constexpr std::size_t kKeptBlockUnits = 1 << 20;

// Lengths of the first probes of a run: a long word is found wider than the
// page from a short start of it, not by measuring it whole at every piece.
constexpr std::size_t kFirstProbe = 64;

// The width of `run`, or some width above `limit` as soon as a start of the
// run exceeds it (widths add up, so the whole run exceeds it too).
int WidthUpTo(const TextMeasure& measure, std::u16string_view run, int limit) {
  for (std::size_t length = kFirstProbe; length < run.size(); length *= 2) {
    const int width = measure.Width(run.substr(0, length));
    if (width > limit) return width;
  }
  return measure.Width(run);
}

// The longest start of `run` narrower than `limit`, at least one character;
// all of it when no start reaches `limit`. The first start that reaches the
// limit is searched by doubling and halving, which finds what trying the
// lengths 1, 2, 3, ... in turn would find.
std::size_t LongestStartBelow(const TextMeasure& measure, std::u16string_view run, int limit) {
  auto reaches = [&](std::size_t length) { return measure.Width(run.substr(0, length)) >= limit; };
  std::size_t below = 0;  // a length known not to reach the limit (0 reaches nothing)
  std::size_t reaching = 1;
  while (!reaches(reaching)) {
    if (reaching == run.size()) return run.size();
    below = reaching;
    reaching = std::min(reaching * 2, run.size());
  }
  while (reaching - below > 1) {
    const std::size_t middle = below + (reaching - below) / 2;
    (reaches(middle) ? reaching : below) = middle;
  }
  return std::max<std::size_t>(reaching - 1, 1);
}

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
  const std::int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

// n / d rounded to the nearest integer, halves to the even one; d > 0.
std::int64_t RoundHalfEven(std::int64_t n, std::int64_t d) {
  const std::int64_t q = FloorDiv(n, d);
  const std::int64_t twiceRest = 2 * (n - q * d);
  if (twiceRest > d || (twiceRest == d && q % 2 != 0)) return q + 1;
  return q;
}

int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// The ends of the pieces of a line wider than `width`, each an offset into
// the line; the pieces lie end to end, since no character is added or dropped.
void PrintPieceEnds(const TextMeasure& measure, int width, std::u16string_view line, std::vector<std::size_t>& ends) {
  std::size_t pieceStart = 0;
  std::size_t consumed = 0;  // the current piece runs from pieceStart to here
  std::int64_t currentWidth = 0;
  // The next break character, kept across pieces so that a long line without
  // one is not searched again for every piece.
  std::size_t nextBreak = line.find_first_of(PrintBreakChars);
  while (consumed < line.size()) {
    const std::u16string_view rest = line.substr(consumed);
    if (nextBreak != std::u16string_view::npos && nextBreak < consumed)
      nextBreak = line.find_first_of(PrintBreakChars, consumed);
    const std::size_t wordLength = nextBreak == std::u16string_view::npos ? 0 : nextBreak - consumed + 1;
    std::size_t taken = wordLength;
    int takenWidth = 0;
    if (wordLength != 0) {
      takenWidth = WidthUpTo(measure, rest.substr(0, wordLength), width);
      if (takenWidth > width) taken = 0;
    }
    if (taken == 0) {
      taken = LongestStartBelow(measure, rest, width);
      takenWidth = measure.Width(rest.substr(0, taken));
    }
    if (consumed > pieceStart && currentWidth + takenWidth > width) {
      ends.push_back(consumed);
      pieceStart = consumed;
      currentWidth = 0;
      continue;
    }
    currentWidth += takenWidth;
    consumed += taken;
  }
  ends.push_back(consumed);
}

// Calls emit(piece) for each piece of a line wider than `width`; returns
// false, without a call, when the line fits.
template <class Emit>
bool ForEachPrintPiece(const TextMeasure& measure, int width, std::u16string_view line, std::vector<std::size_t>& ends,
                       Emit&& emit) {
  if (WidthUpTo(measure, line, width) <= width) return false;
  ends.clear();
  PrintPieceEnds(measure, width, line, ends);
  std::size_t start = 0;
  for (const std::size_t end : ends) {
    emit(line.substr(start, end - start));
    start = end;
  }
  return true;
}

}  // namespace

bool WrapPrintLine(const TextMeasure& measure, int width, std::u16string_view line,
                   std::vector<std::u16string>& pieces) {
  std::vector<std::size_t> ends;
  return ForEachPrintPiece(measure, width, line, ends,
                           [&](std::u16string_view piece) { pieces.emplace_back(piece); });
}

void WrapPrintLines(const TextMeasure& measure, int width, std::vector<std::u16string>& lines) {
  // Built anew rather than by inserting into the list, which would move every
  // later line for each broken one.
  std::vector<std::u16string> wrapped;
  wrapped.reserve(lines.size());
  for (std::u16string& line : lines) {
    if (!WrapPrintLine(measure, width, line, wrapped)) wrapped.push_back(std::move(line));
  }
  lines = std::move(wrapped);
}

std::u16string_view PrintedLines::Keep(std::u16string_view line) {
  if (blocks_.empty() || blocks_.front().capacity() - blocks_.front().size() < line.size()) {
    blocks_.emplace_front().reserve(std::max(kKeptBlockUnits, line.size()));
  }
  std::u16string& block = blocks_.front();
  const std::size_t start = block.size();
  block += line;
  return std::u16string_view(block).substr(start);
}

PrintedLines LayOutPrintLines(std::u16string_view text, int tabLength, const TextMeasure& measure, int width) {
  const LineFunction expandTabs = LineFilterFunction(LineFilter::TabsToSpaces, EffectiveTabLength(tabLength));
  PrintedLines printed;
  std::u16string expanded;
  std::vector<std::size_t> ends;
  const auto append = [&](std::u16string_view piece) { printed.Append(piece); };
  // The editor's lines (CR LF only), walked without a list of them.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lineEnd = std::min(FindCrLf(text, start), text.size());
    std::u16string_view line = text.substr(start, lineEnd - start);
    start = lineEnd + 2;
    if (line.find(u'\t') != std::u16string_view::npos) {
      expanded.clear();
      expandTabs(line, expanded);
      line = printed.Keep(expanded);
    }
    if (!ForEachPrintPiece(measure, width, line, ends, append)) printed.Append(line);
  }
  return printed;
}

int PageUnitsToPixels(int value, int dpi, PageUnits units) {
  const std::int64_t perInch = units == PageUnits::ThousandthsOfInch ? 1000 : 2540;
  return ClampToInt(RoundHalfEven(std::int64_t{value} * dpi, perInch));
}

int ConvertPageUnits(int value, PageUnits from, PageUnits to) {
  if (from == to) return value;
  if (from == PageUnits::ThousandthsOfInch) return ClampToInt(RoundHalfEven(std::int64_t{value} * 254, 100));
  return ClampToInt(RoundHalfEven(std::int64_t{value} * 100, 254));
}

PageMargins ConvertPageUnits(const PageMargins& margins, PageUnits from, PageUnits to) {
  return {ConvertPageUnits(margins.left, from, to), ConvertPageUnits(margins.top, from, to),
          ConvertPageUnits(margins.right, from, to), ConvertPageUnits(margins.bottom, from, to)};
}

PrintLayoutResult ComputePrintLayout(PageMargins margins, PaperSize paper, PageUnits units, int dpiX, int dpiY,
                                     int lineHeight, int charWidth) {
  PrintLayoutResult result;
  PrintLayout& layout = result.layout;
  layout.left = PageUnitsToPixels(margins.left, dpiX, units);
  layout.right = PageUnitsToPixels(margins.right, dpiX, units);
  layout.top = PageUnitsToPixels(margins.top, dpiY, units);
  layout.bottom = PageUnitsToPixels(margins.bottom, dpiY, units);
  layout.width = ClampToInt(std::int64_t{PageUnitsToPixels(paper.width, dpiX, units)} - layout.left - layout.right);
  layout.paperHeight = PageUnitsToPixels(paper.height, dpiY, units);
  layout.lineHeight = ClampToInt(std::llabs(std::int64_t{lineHeight}));

  const std::int64_t printableHeight = std::int64_t{layout.paperHeight} - layout.bottom - layout.top;
  if (layout.width < std::max(charWidth, 1)) {
    result.check = PrintAreaCheck::NoPrintableWidth;
  } else if (printableHeight < std::max(layout.lineHeight, 1)) {
    result.check = PrintAreaCheck::NoPrintableHeight;
  }
  return result;
}

PrintLinePosition NextPrintLineY(int y, const PrintLayout& layout) {
  const std::int64_t lastTop = std::int64_t{layout.paperHeight} - layout.bottom - 2 * std::int64_t{layout.lineHeight};
  if (y < lastTop) return {ClampToInt(std::int64_t{y} + layout.lineHeight), false};
  return {layout.top, true};
}

std::size_t PrintPageCount(std::size_t lineCount, const PrintLayout& layout) {
  if (lineCount == 0) return 0;
  std::size_t pages = 1;
  int y = layout.top;
  for (std::size_t line = 1; line < lineCount; ++line) {
    const PrintLinePosition next = NextPrintLineY(y, layout);
    if (next.newPage) ++pages;
    y = next.y;
  }
  return pages;
}

}  // namespace kelp
