// The main window at the scale of the screen it is on: sizes of the design
// are pixels at 96 dpi, scaled when the window is made and again whenever
// it moves to a screen of another scale.
#include <windows.h>
#include <commctrl.h>

#include "app/main_window/main_form.h"
#include "core/view/dpi_scale.h"

namespace kelp {
namespace {

// Panel widths of the design: line and column, line count, state picture; the file text takes the rest.
constexpr int kPanelWidths[] = {130, 110, 20};

}  // namespace

int MainForm::Scale(int designPixels) const { return ScaleForDpi(designPixels, dpi_); }

void MainForm::ScaleStatusBar() {
  statusFont_.reset(::CreateFontW(Scale(-11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial"));
  ::SendMessageW(statusBar_, WM_SETFONT, reinterpret_cast<WPARAM>(statusFont_.get()), FALSE);
  int edges[4] = {0, 0, 0, -1};
  int right = 0;
  for (int i = 0; i < 3; ++i) edges[i] = right += Scale(kPanelWidths[i]);
  ::SendMessageW(statusBar_, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
  // A new font leaves the bar's height as it was until it is told its size again.
  ::SendMessageW(statusBar_, WM_SIZE, 0, 0);
  if (statusTip_) ::SendMessageW(statusTip_, TTM_SETMAXTIPWIDTH, 0, Scale(600));
}

void MainForm::FormDpiChanged(int dpi, const RECT& suggested) {
  if (dpi <= 0 || dpi == dpi_) {
    ::SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  dpi_ = dpi;
  CreateImageLists();
  leftToolBar_.SetScale(dpi_, LNormList_.get(), LDisaList_.get(), LOverList_.get());
  rightToolBar_.SetScale(dpi_, RNormList_.get(), nullptr, ROverList_.get());
  ScaleStatusBar();
  // The editor's font keeps its size in points, which is what the settings store.
  editorFont_ = editorFont_.AtPixelsPerInch(dpi_);
  memo_.SetFont(editorFont_.Handle());
  ::SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Realign();
  ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

}  // namespace kelp
