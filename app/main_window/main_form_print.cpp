// The Print command: printer, then margins, then the whole text in the
// editor's font. The layout is core's; the drawing is platform/printing's.
#include <windows.h>

#include "app/application.h"
#include "app/main_window/main_form.h"
#include "platform/display/printing.h"
#include "platform/display/task_dialog.h"
#include "platform/text/text_convert.h"

namespace kelp {

std::wstring MainForm::PrintJobTitle() const { return FileName_.empty() ? ProgramName() + L"_file" : FileName_; }

void MainForm::PrintBtClick() {
  if (memo_.TextLength() == 0 || !State(Command::PrintBt).enabled) return;
  ::UpdateWindow(hwnd_);
  const std::unique_ptr<PrintDevice> printer = dialogs_.PrintDialog(hwnd_);
  if (!printer) return;
  const PageUnits units = LocalePageUnits();
  const std::optional<PageSetupChoice> page = dialogs_.PageSetupDialog(hwnd_, *printer, PageSetup_, units);
  if (!page) return;

  PrintResult result;
  {
    WaitCursor wait;
    const std::u16string text = ToU16(memo_.Text());
    result = PrintText(*printer, {.title = PrintJobTitle(),
                                  .text = text,
                                  .tabLength = prefs_.TabLength_,
                                  .font = &editorFont_,
                                  .page = *page});
  }
  // The margins serve the next job too, and go to the settings file, in the
  // units the next dialog is given; margins that were refused are not kept.
  if (result.outcome == PrintOutcome::Printed || result.outcome == PrintOutcome::Failed)
    PageSetup_ = ConvertPageUnits(page->margins, page->units, units);
  if (result.outcome == PrintOutcome::Failed) {
    Ask(L"Print", L"The document was not printed", L"The printer refused the print job, and it was cancelled.",
        kIconError, kButtonOk);
  } else if (result.outcome != PrintOutcome::Printed) {
    const wchar_t* between = result.outcome == PrintOutcome::NoPrintableWidth
                                 ? L"The left and right margins leave no room for a character between them."
                                 : L"The top and bottom margins leave no room for a line between them.";
    Ask(L"Print", L"The margins leave no room to print",
        std::wstring(between) + L" Nothing was printed; please choose smaller margins.", kIconError, kButtonOk);
  }
}

}  // namespace kelp
