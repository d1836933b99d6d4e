// Clipboard commands, automatic copy and the clipboard menu.
#include "app/main_form.h"

namespace kelp {

void MainForm::CutBtClick() {}
void MainForm::CopyBtClick() {}
void MainForm::PasteBtClick() {}
void MainForm::DeleteBtClick() {}
void MainForm::MPopSelectAllBtClick(MenuItem&) {}
void MainForm::MemoChangeClipBrd() {}
void MainForm::MemoDblClick() {}
void MainForm::MemoMouseDown(unsigned) { UpdateCursorInfo(); }
void MainForm::MemoMouseUp(unsigned) { UpdateCursorInfo(); }
void MainForm::MemoKeyDown(WORD&, unsigned) {}
void MainForm::MemoKeyUp(WORD&, unsigned) { UpdateCursorInfo(); }
void MainForm::AutocopyBtClick() {}
void MainForm::MultiClpBtClick() {}
void MainForm::ClipboardPopupPopup() {}
void MainForm::multiPasteItemClick(MenuItem&) {}
void MainForm::UtlClearclipboardClick(MenuItem&) {}

}  // namespace kelp
