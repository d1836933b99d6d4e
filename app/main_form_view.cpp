// View options: word wrap and stay on top.
#include "app/application.h"
#include "app/main_form.h"

namespace kelp {

void MainForm::WrapBtClick() {
  WaitCursor wait;
  memo_.SetWordWrap(!memo_.WordWrap());
  UpdateTextInfo();
}

void MainForm::OntopBtClick() {
  FormOnTop_ = !FormOnTop_;
  ::SetWindowPos(hwnd_, FormOnTop_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RefreshCommands();
}

}  // namespace kelp
