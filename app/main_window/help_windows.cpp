#include "app/main_window/help_windows.h"

#include "app/dialogs/about_form.h"
#include "app/dialogs/help_form.h"

namespace kelp {

void HelpWindows::AboutBtClick() {
  AboutForm about([this](const std::wstring& address) {
    if (openInBrowser)
      openInBrowser(address);
    else
      OpenInBrowser(address, startProgram_);  // through the launchers' seam, so tests record the start
  });
  window_.dialogs.ShowModal(window_.window(), about);
}

void HelpWindows::CoHotkeyshelpClick() {
  HelpForm help;
  window_.dialogs.ShowModal(window_.window(), help);
}

}  // namespace kelp
