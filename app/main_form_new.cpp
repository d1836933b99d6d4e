// A new document and files dropped from the shell.
#include "app/main_form.h"

namespace kelp {

void MainForm::NewBtClick() {}

void MainForm::FormDropFiles(HDROP drop) { ::DragFinish(drop); }

}  // namespace kelp
