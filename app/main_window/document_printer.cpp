/*
 * Prints the editor's text: it asks for a printer, then for the page margins, and hands both to
 * PrintText with the text. Cancelling either dialog ends the command with PageSetup_ unchanged.
 * PageSetup_ carries the margins from one job to the next.
 */
#include "app/main_window/document_printer.h"

#include <windows.h>

#include "app/application.h"
#include "platform/display/printing.h"
#include "platform/display/task_dialog.h"
#include "platform/text/text_convert.h"

namespace kelp {

void DocumentPrinter::PrintBtClick() {
  TMemoEx& memo = window_.memo;
  if (memo.TextLength() == 0 || !job_.enabled()) return;
  const HWND owner = window_.window();
  ::UpdateWindow(owner);
  const std::unique_ptr<PrintDevice> printer = window_.dialogs.PrintDialog(owner);
  if (!printer) return;
  // The dialog is given the margins in these units but may answer in others, which is why they are
  // converted back before being stored.
  const PageUnits units = LocalePageUnits();
  const std::optional<PageSetupChoice> page = window_.dialogs.PageSetupDialog(owner, *printer, PageSetup_, units);
  if (!page) return;

  PrintResult result;
  {
    // The block ends the wait cursor and frees the copy of the text before a message box can open.
    WaitCursor wait;
    const std::u16string text = memo.TextU16();
    result = PrintText(*printer, {.title = job_.title(),
                                  .text = text,
                                  .tabLength = job_.tabLength(),
                                  .font = &job_.font,
                                  .page = *page});
  }
  // The margins serve the next job too, and go to the settings file, in the
  // units the next dialog is given; margins that were refused are not kept.
  if (result.outcome == PrintOutcome::Printed || result.outcome == PrintOutcome::Failed)
    PageSetup_ = ConvertPageUnits(page->margins, page->units, units);
  if (result.outcome == PrintOutcome::Failed) {
    window_.Ask(L"Print", L"The document was not printed",
                L"The printer refused the print job, and it was cancelled.", kIconError, kButtonOk);
  } else if (result.outcome != PrintOutcome::Printed) {
    // Printed and Failed are ruled out here, so an outcome other than NoPrintableWidth is reported
    // as a lack of height.
    const wchar_t* between = result.outcome == PrintOutcome::NoPrintableWidth
                                 ? L"The left and right margins leave no room for a character between them."
                                 : L"The top and bottom margins leave no room for a line between them.";
    window_.Ask(L"Print", L"The margins leave no room to print",
                std::wstring(between) + L" Nothing was printed; please choose smaller margins.", kIconError,
                kButtonOk);
  }
}

}  // namespace kelp
