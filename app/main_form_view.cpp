// View options: word wrap and stay on top.
#include "app/application.h"
#include "app/main_form.h"

namespace kelp {

void MainForm::WrapBtClick() {
  WaitCursor wait;
  bool wrap = !memo_.WordWrap();
  memo_.SetWordWrap(wrap);
  ToolButton& button = rightToolBar_.Button(L"WrapBt");
  rightToolBar_.SetDown(button, wrap);
  rightToolBar_.SetHint(button, wrap ? L"Word wrap\r\n(Activated)" : L"Word wrap\r\n(Deactivated)");
  UpdateTextInfo();
}

void MainForm::OntopBtClick() {
  ToolButton& button = rightToolBar_.Button(L"OntopBt");
  FormOnTop_ = !FormOnTop_;
  ::SetWindowPos(hwnd_, FormOnTop_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  rightToolBar_.SetPicture(button, FormOnTop_ ? 7 : 6);
  rightToolBar_.SetDown(button, FormOnTop_);
  rightToolBar_.SetHint(button, FormOnTop_ ? L"Stay on-top\r\n(Activated)" : L"Stay on-top\r\n(Deactivated)");
}

}  // namespace kelp
