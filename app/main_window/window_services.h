// What the parts of the main window share of it: the window that owns their
// messages, the questions seam, the editor, the commands' states as the
// controls show them, and the status bar's refreshes after a command.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "app/dialogs/user_dialogs.h"
#include "core/commands/command_state.h"
#include "core/commands/commands.h"
#include "editor/memo_ex.h"

namespace kelp {

struct WindowServices {
  UserDialogs& dialogs;
  TMemoEx& memo;
  std::function<HWND()> window;
  std::function<const CommandState&(Command)> shown;
  std::function<void()> updateCursorInfo;
  std::function<void()> updateTextInfo;

  // A message or question of the window, through the seam.
  int Ask(const std::wstring& title, const std::wstring& instruction, const std::wstring& content, int icon,
          std::uint8_t buttons) const {
    return dialogs.TaskDialog(window(), title, instruction, content, icon, buttons);
  }
};

}  // namespace kelp
