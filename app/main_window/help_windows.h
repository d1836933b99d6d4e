// The About command and the quick help: each opens a fresh window of its
// own, modal over the main window, gone again when it closes.
#pragma once

#include <functional>
#include <string>

#include "app/main_window/window_services.h"
#include "platform/shell/extensioninfo.h"

namespace kelp {

class HelpWindows {
 public:
  // Addresses the About window opens go to the system's browser, started by `startProgram`.
  HelpWindows(const WindowServices& window, const ProgramStarter& startProgram)
      : window_(window), startProgram_(startProgram) {}
  HelpWindows(const HelpWindows&) = delete;
  HelpWindows& operator=(const HelpWindows&) = delete;

  void AboutBtClick();
  void CoHotkeyshelpClick();
  // The About window opens every address through this when set; tests record them.
  std::function<void(const std::wstring& address)> openInBrowser;

 private:
  const WindowServices& window_;
  const ProgramStarter& startProgram_;
};

}  // namespace kelp
