// What every command looks like at a given moment: enabled, checked, pressed,
// shown, its picture and hint. One pure function of a plain context value; the
// main window builds the context from its model and draws the result.
#pragma once

#include <array>
#include <string_view>

#include "core/commands/commands.h"
#include "core/encoding/text_types.h"

namespace kelp {

// The options the main window keeps as values; the settings file stores them.
struct Options {
  bool autoCopy = false;  // the user's choice; a held Ctrl suspends it
  bool forceOem = false;
  bool useTab = true;
  bool useSpaces = false;
  bool rememberLastDirectory = false;
  bool rememberRecentFiles = false;
  bool recoverUnsaved = true;  // copies of unsaved text are kept

  friend bool operator==(const Options&, const Options&) = default;
};

// The shell integration in force, as the configuration menu last found it
// (the system holds it; the program only reads it back).
struct ShellIntegration {
  bool sendToShortcut = false;
  bool desktopShortcut = false;
  bool startMenuShortcut = false;
  bool txtIcon = false;
  bool txtApplication = false;

  friend bool operator==(const ShellIntegration&, const ShellIntegration&) = default;
};

struct CommandContext {
  int textLength = 0;
  bool hasSelection = false;
  bool modified = false;
  bool named = false;  // the document has a file name
  bool watchingClipboard = false;
  bool clipboardHasText = false;
  bool historyOn = false;  // the multiple clipboard
  bool historyHasEntries = false;
  bool wordWrap = false;
  bool onTop = false;
  bool autoCopySuspended = false;  // Ctrl is held in the editor
  ShellIntegration shell{};
  DocumentFormat format;
  Options options;
};

struct CommandState {
  bool enabled = true;
  bool checked = false;  // a menu item's check mark
  bool pressed = false;  // a switch-like tool button
  bool visible = true;   // a menu item is shown; tool buttons always are
  int picture = -1;
  std::u16string_view hint;

  friend bool operator==(const CommandState&, const CommandState&) = default;
};

using CommandStates = std::array<CommandState, kCommandCount>;

CommandState StateOf(Command command, const CommandContext& context);
CommandStates StatesOf(const CommandContext& context);

// Paste is offered exactly when a paste would insert something.
bool CanPaste(const CommandContext& context);

// The editor's hint: an empty editor invites a double click while Paste is offered.
std::u16string_view EditorHint(const CommandContext& context);

}  // namespace kelp
