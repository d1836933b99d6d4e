// The layout of a print job: the page's margins and printable area in printer
// pixels, the lines broken to fit between the margins, and where each line
// goes on its page. The printer is reached only through TextMeasure, so the
// layout is the same for a real printer and for a test's fixed-width font.
#pragma once

#include <cstddef>
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

// The characters after which a printed line may break.
inline constexpr std::u16string_view PrintBreakChars = u"\t -.";

// The width in printer pixels of a run of text in the printing font. Widths
// add up: a run is as wide as its parts together (GDI's text extents without
// kerning are), so a longer start of a run is never narrower.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual int Width(std::u16string_view run) const = 0;
};

// Greedy filling: when `line` is wider than `width`, fills `pieces` with its
// parts and returns true; a part ends after a break character where one fits,
// and a word wider than `width` is cut into parts narrower than it (at least
// one character each). No character is added or dropped. Returns false, and
// leaves `pieces` alone, when the line fits.
bool WrapPrintLine(const TextMeasure& measure, int width, std::u16string_view line,
                   std::vector<std::u16string>& pieces);

// Every line that WrapPrintLine breaks replaced by its pieces, in order.
void WrapPrintLines(const TextMeasure& measure, int width, std::vector<std::u16string>& lines);

// The printed lines as views: into the laid-out text, which must outlive
// them, or into the copies of the lines whose TABs were expanded. A large
// document is laid out without copying it.
class PrintedLines {
 public:
  PrintedLines() = default;
  PrintedLines(PrintedLines&&) = default;
  PrintedLines& operator=(PrintedLines&&) = default;
  PrintedLines(const PrintedLines&) = delete;  // the views would point into the original
  PrintedLines& operator=(const PrintedLines&) = delete;

  std::size_t size() const { return lines_.size(); }
  std::u16string_view operator[](std::size_t index) const { return lines_[index]; }

  void Append(std::u16string_view line) { lines_.push_back(line); }
  // A copy of `line` that lives as long as the lines do.
  std::u16string_view Keep(std::u16string_view line);

 private:
  std::vector<std::u16string_view> lines_;
  // Copies packed into large blocks, each filled only up to the room it was
  // given, so that a block never moves under the views into it.
  std::forward_list<std::u16string> blocks_;
};

// The printed lines of the editor's text: its lines, TABs expanded with the
// effective TAB length, each wrapped to `width` as WrapPrintLine does.
PrintedLines LayOutPrintLines(std::u16string_view text, int tabLength, const TextMeasure& measure, int width);

// The page-setup dialog's units, which follow the user's locale.
enum class PageUnits { ThousandthsOfInch, HundredthsOfMillimetre };

struct PageMargins {
  int left = 2000;
  int top = 2000;
  int right = 2000;
  int bottom = 2000;

  friend bool operator==(const PageMargins&, const PageMargins&) = default;
};

struct PaperSize {
  int width = 0;
  int height = 0;
};

// A length in dialog units as printer pixels: value × dpi as an exact integer,
// scaled to inches, rounded to the nearest pixel with halves to even.
int PageUnitsToPixels(int value, int dpi, PageUnits units);

// A length in one unit of the page-setup dialog as the other (1 inch = 2540
// hundredths of a millimetre), to the nearest unit with halves to even.
int ConvertPageUnits(int value, PageUnits from, PageUnits to);
PageMargins ConvertPageUnits(const PageMargins& margins, PageUnits from, PageUnits to);

// All in printer pixels.
struct PrintLayout {
  int left = 0;         // L
  int top = 0;          // T
  int right = 0;        // R
  int bottom = 0;       // B
  int width = 0;        // W, the printable width between L and R
  int paperHeight = 0;  // P
  int lineHeight = 0;   // h

  friend bool operator==(const PrintLayout&, const PrintLayout&) = default;
};

// The window refuses the job, before it starts, for anything but Fits.
enum class PrintAreaCheck {
  Fits,
  NoPrintableWidth,   // W narrower than one character of the font
  NoPrintableHeight,  // not one line between the top margin and the bottom one
};

struct PrintLayoutResult {
  PrintLayout layout;
  PrintAreaCheck check = PrintAreaCheck::Fits;
};

// `lineHeight` and `charWidth` are the height and the width of "X" in the
// printing font (the height's sign, as GDI may give it, does not count).
PrintLayoutResult ComputePrintLayout(PageMargins margins, PaperSize paper, PageUnits units, int dpiX, int dpiY,
                                     int lineHeight, int charWidth);

struct PrintLinePosition {
  int y = 0;
  bool newPage = false;

  friend bool operator==(const PrintLinePosition&, const PrintLinePosition&) = default;
};

// Where the line after the one printed at `y` goes: below it while its bottom
// stays above the bottom margin, else at the top of a new page.
PrintLinePosition NextPrintLineY(int y, const PrintLayout& layout);

// The pages that `lineCount` lines fill; no empty page after the last line.
std::size_t PrintPageCount(std::size_t lineCount, const PrintLayout& layout);

}  // namespace kelp
