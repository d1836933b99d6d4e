// The About command and the quick help: each opens a fresh window of its
// own, modal over the main window, gone again when it closes.
#include "app/dialogs/about_form.h"
#include "app/dialogs/help_form.h"
#include "app/main_window/main_form.h"
#include "platform/shell/extensioninfo.h"

namespace kelp {

void MainForm::AboutBtClick() {
  AboutForm about([this](const std::wstring& address) {
    if (openInBrowser)
      openInBrowser(address);
    else
      OpenInBrowser(address, startProgram);  // through the launchers' seam, so tests record the start
  });
  dialogs_.ShowModal(hwnd_, about);
}

void MainForm::CoHotkeyshelpClick() {
  HelpForm help;
  dialogs_.ShowModal(hwnd_, help);
}

}  // namespace kelp
