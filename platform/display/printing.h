// A print job of plain text: the page laid out in core, drawn here onto any
// device context. A printer is one PrintDevice; a test's recorder of pages is
// another, so that what goes on each page is checked without a printer.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "core/view/print_layout.h"
#include "platform/display/font.h"
#include "platform/handles.h"

namespace kelp {

// Where a job's pages go. Dc() measures the page before the job starts and
// takes the drawing of the page that StartPage opened.
class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  virtual HDC Dc() = 0;
  virtual bool StartJob(const std::wstring& title) = 0;
  virtual bool StartPage() = 0;
  virtual bool EndPage() = 0;
  virtual bool EndJob() = 0;
  // Ends a started job without printing what it holds.
  virtual void AbortJob() = 0;
};

// A printer chosen in the print dialog, with the settings the dialogs share.
class PrinterDevice final : public PrintDevice {
 public:
  PrinterDevice(HDC dc, HGLOBAL devMode, HGLOBAL devNames) : dc_(dc), devMode_(devMode), devNames_(devNames) {}
  ~PrinterDevice() override;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  HDC Dc() override { return dc_.get(); }
  bool StartJob(const std::wstring& title) override;
  bool StartPage() override;
  bool EndPage() override;
  bool EndJob() override;
  void AbortJob() override;

  // The page-setup dialog edits these; ApplyDevMode then gives the printer the paper chosen there.
  GlobalMemory& DevMode() { return devMode_; }
  GlobalMemory& DevNames() { return devNames_; }
  void ApplyDevMode();

 private:
  MemoryDC dc_;  // a printer's DC is deleted as a memory DC is
  GlobalMemory devMode_;
  GlobalMemory devNames_;
  bool jobOpen_ = false;
};

// What the page-setup dialog gives: the margins and the paper in its units.
struct PageSetupChoice {
  PageMargins margins;
  PageUnits units = PageUnits::HundredthsOfMillimetre;
  PaperSize paper;
};

// The units the page-setup dialog uses by default under the user's locale.
PageUnits LocalePageUnits();

struct PrintRequest {
  std::wstring title;
  std::u16string_view text;  // the editor's text, lines ending in CR LF
  int tabLength = 8;
  const Font* font = nullptr;  // the editor's: printed at the same point size
  PageSetupChoice page;
};

enum class PrintOutcome {
  Printed,
  NoPrintableWidth,   // refused before the job started
  NoPrintableHeight,  // refused before the job started
  Failed,             // the device refused a step; a started job was aborted
};

struct PrintResult {
  PrintOutcome outcome = PrintOutcome::Failed;
  std::size_t pages = 0;
};

// Prints every line of the text, TABs expanded and long lines broken between
// the margins, from the top margin of each page down.
PrintResult PrintText(PrintDevice& device, const PrintRequest& request);

}  // namespace kelp
