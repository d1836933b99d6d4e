// The configuration menu's shell options: shortcuts to the program in Send To,
// on the desktop and in the Start menu, and the program and its icon for
// "txt" files. The system holds these options; each opening of the menu
// reads them back, so a click that changed nothing is corrected then.
#pragma once

#include "app/main_window/window_services.h"
#include "core/commands/command_state.h"
#include "platform/text/system_code_page.h"

namespace kelp {

class ShellOptions {
 public:
  ShellOptions(const WindowServices& window, const SystemCodePage& ansi) : window_(window), ansi_(ansi) {}
  ShellOptions(const ShellOptions&) = delete;
  ShellOptions& operator=(const ShellOptions&) = delete;

  // Reads the five options from the system, as the menu opens.
  void ReadFromSystem();
  void CoInstallSendtoClick();
  void CoInstallDesktopClick();
  void CoInstallStartmenuClick();
  void CoAssociateiconClick();
  void CoAssociateapplClick();
  bool AskAdministratorRights();  // true for Yes

  // The options as the menu last read them; a click toggles its check mark before the handler runs.
  ShellIntegration shellIntegration;

 private:
  std::wstring ProgramName() const;
  std::wstring ProgramTitle() const;

  const WindowServices& window_;
  const SystemCodePage& ansi_;
};

}  // namespace kelp
