/*
 * Prints in two stages: PrintText first measures and breaks all the text into lines on the
 * device's DC, then starts the job and lets DrawPages put the lines on pages. Margins that leave
 * no room are thus reported before a job exists. Once a job has started, it finishes through
 * EndJob or, if a drawing step fails, through AbortJob. PrinterDevice tracks the open job in
 * jobOpen_, and its destructor aborts one that is still open.
 */
#include "platform/display/printing.h"

#include "platform/display/text_measure.h"
#include "platform/guards.h"

namespace kelp {
namespace {

// Draws the pages; false as soon as the device refuses a step. `pages` counts those ended.
bool DrawPages(PrintDevice& device, const Font& font, const PrintedLines& lines, const PrintLayout& layout,
               std::size_t& pages) {
  // Index of the first line not yet drawn; it carries over from page to page. With no lines, no
  // page is started and the result is true.
  std::size_t next = 0;
  while (next < lines.size()) {
    if (!device.StartPage()) return false;
    // The block below ends the font's selection before EndPage is called.
    const HDC page = device.Dc();
    {
      // Selected anew on every page: a printer may reset its DC when a page starts.
      SelectedObject selected(page, font.Handle());
      if (!selected.Selected()) return false;
      ::SetTextColor(page, font.Color());
      ::SetBkMode(page, TRANSPARENT);
      int y = layout.top;
      for (;;) {
        const std::u16string_view line = lines[next];
        // An empty line skips the drawing but still moves y on below.
        if (!line.empty() && !::TextOutW(page, layout.left, y, reinterpret_cast<const wchar_t*>(line.data()),
                                         static_cast<int>(line.size())))
          return false;
        // Advanced before the page test, so the line just drawn is not repeated and the next page
        // starts with the one after it.
        if (++next == lines.size()) break;
        const PrintLinePosition position = NextPrintLineY(y, layout);
        if (position.newPage) break;
        y = position.y;
      }
    }
    if (!device.EndPage()) return false;
    // Counted only once EndPage has succeeded: if the third page fails, pages stays 2.
    ++pages;
  }
  return true;
}

}  // namespace

PrinterDevice::~PrinterDevice() {
  if (jobOpen_) ::AbortDoc(dc_.get());
}

bool PrinterDevice::StartJob(const std::wstring& title) {
  DOCINFOW info{};
  info.cbSize = sizeof info;
  info.lpszDocName = title.c_str();
  jobOpen_ = ::StartDocW(dc_.get(), &info) > 0;
  return jobOpen_;
}

bool PrinterDevice::StartPage() { return ::StartPage(dc_.get()) > 0; }

bool PrinterDevice::EndPage() { return ::EndPage(dc_.get()) > 0; }

bool PrinterDevice::EndJob() {
  if (!jobOpen_) return false;
  // Cleared before EndDoc, so that neither AbortJob nor the destructor aborts the same job again.
  jobOpen_ = false;
  if (::EndDoc(dc_.get()) > 0) return true;
  ::AbortDoc(dc_.get());
  return false;
}

void PrinterDevice::AbortJob() {
  if (jobOpen_) ::AbortDoc(dc_.get());
  jobOpen_ = false;
}

void PrinterDevice::ApplyDevMode() {
  GlobalLockGuard mode(devMode_.get());
  // Without a settings block to lock, the DC keeps the settings it has.
  if (mode.Bytes()) ::ResetDCW(dc_.get(), static_cast<const DEVMODEW*>(mode.Bytes()));
}

PageUnits LocalePageUnits() {
  wchar_t system[4] = {};
  // A measurement system of "1" means U.S. units; anything else, a failed query included, gives
  // metric.
  if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IMEASURE, system, 4) > 0 && system[0] == L'1')
    return PageUnits::ThousandthsOfInch;
  return PageUnits::HundredthsOfMillimetre;
}

PrintResult PrintText(PrintDevice& device, const PrintRequest& request) {
  const HDC dc = device.Dc();
  const int dpiX = ::GetDeviceCaps(dc, LOGPIXELSX);
  const int dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
  // The same point size, so a printed letter is as large as the editor's at 100 %.
  const Font font = request.font->AtPixelsPerInch(dpiY);

  PrintLayoutResult layout;
  PrintedLines lines;
  {
    // Lines are measured with the font they are drawn in, or the breaks would not fit the width.
    SelectedObject selected(dc, font.Handle());
    SIZE letter{};
    ::GetTextExtentPoint32W(dc, L"X", 1, &letter);
    layout = ComputePrintLayout(request.page.margins, request.page.paper, request.page.units, dpiX, dpiY, letter.cy,
                                letter.cx);
    if (layout.check == PrintAreaCheck::NoPrintableWidth) return {PrintOutcome::NoPrintableWidth};
    if (layout.check == PrintAreaCheck::NoPrintableHeight) return {PrintOutcome::NoPrintableHeight};
    lines = LayOutPrintLines(request.text, request.tabLength, DcTextMeasure(dc), layout.layout.width);
  }

  if (!device.StartJob(request.title)) return {PrintOutcome::Failed};
  // The outcome starts as Failed, which the two early returns below rely on; pages still tells how
  // many were completed.
  PrintResult result;
  if (!DrawPages(device, font, lines, layout.layout, result.pages)) {
    device.AbortJob();
    return result;
  }
  if (!device.EndJob()) return result;
  result.outcome = PrintOutcome::Printed;
  return result;
}

}  // namespace kelp
