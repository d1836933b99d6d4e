// Saving documents: SaveFile is the program's one writer.
#include "app/main_form.h"

namespace kelp {

void MainForm::SaveBtClick() { SaveCommand(); }

void MainForm::SaveAsBtClick() { SaveAsCommand(); }

bool MainForm::SaveCommand() { return SaveAsCommand(); }

bool MainForm::SaveAsCommand() { return false; }

bool MainForm::SaveFile(const std::wstring&) { return false; }

}  // namespace kelp
