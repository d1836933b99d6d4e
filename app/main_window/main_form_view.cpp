// View options: word wrap, the editor's font and stay on top.
#include "app/application.h"
#include "app/main_window/main_form.h"
#include "platform/display/top_most.h"

namespace kelp {

void MainForm::WrapBtClick() {
  WaitCursor wait;
  memo_.SetWordWrap(!memo_.WordWrap());
  UpdateTextInfo();
}

void MainForm::FontBtClick() {
  Font chosen = editorFont_;
  if (!dialogs_.ChooseFont(hwnd_, chosen)) return;
  editorFont_ = chosen;
  memo_.SetFont(editorFont_.Handle());
  // The colour is drawn with the text, not kept by the font handle.
  ::InvalidateRect(memo_.Handle(), nullptr, TRUE);
  // Wrapped lines follow the new width of the characters.
  UpdateTextInfo();
}

void MainForm::OntopBtClick() {
  FormOnTop_ = !FormOnTop_;
  SetTopMost(hwnd_, FormOnTop_);
  RefreshCommands();
}

}  // namespace kelp
