// The main window at the scale of the screen it is on: sizes of the design
// are pixels at 96 dpi, scaled when the window is made and again whenever
// it moves to a screen of another scale.
#include <windows.h>
#include <commctrl.h>

#include "app/main_window/main_form.h"
#include "core/view/dpi_scale.h"

namespace kelp {
int MainForm::Scale(int designPixels) const { return ScaleForDpi(designPixels, dpi_); }

void MainForm::FormDpiChanged(int dpi, const RECT& suggested) {
  if (dpi <= 0 || dpi == dpi_) {
    ::SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  dpi_ = dpi;
  toolBars_.SetScale(dpi_);
  statusBar_.SetScale(dpi_);
  // The editor's font keeps its size in points, which is what the settings store.
  view_.SetEditorFont(view_.EditorFont().AtPixelsPerInch(dpi_));
  ::SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Realign();
  ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

}  // namespace kelp
