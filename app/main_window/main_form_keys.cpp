// The main window's keys: it sees every key press before the focused control
// and turns a fixed set of them into commands. Only two shift states count,
// none and Ctrl alone; the key still reaches the focused control afterwards.
#include <windows.h>

#include "app/application.h"
#include "app/main_window/main_form.h"
#include "core/commands/key_commands.h"
#include "platform/display/message_queue.h"

namespace kelp {
namespace {

// The hot keys of the commands come from the commands' table; these keys act
// without a command of their own.
struct KeyAction {
  WORD key;
  unsigned shift;
  bool drain;  // the key's characters would otherwise reach the editor
  void (*run)(EditorKeys&);
};

const KeyAction kKeyActions[] = {
    {'G', kCtrl, true, [](EditorKeys& keys) { keys.GoToLine(); }},
    {VK_BACK, kCtrl, true, [](EditorKeys& keys) { keys.DeletePrevWord(); }},
    {VK_UP, kCtrl, false, [](EditorKeys& keys) { keys.ScrollEditorLine(true); }},
    {VK_DOWN, kCtrl, false, [](EditorKeys& keys) { keys.ScrollEditorLine(false); }},
};

}  // namespace

void MainForm::FormKeyDown(WORD key, unsigned shift) {
  if (shift != 0 && shift != kCtrl) return;
  if (key == VK_TAB && shift == 0) {
    if (options_.useSpaces) {
      FlushKeyboardMessages();
      keys_.InsertTabSpaces();
    }
    return;
  }
  if (key == VK_F5 && shift == 0) {
    keys_.InsertDateTime();
    return;
  }
  for (const KeyAction& action : kKeyActions) {
    if (action.key != key || action.shift != shift) continue;
    if (action.drain) FlushKeyboardMessages();
    action.run(keys_);
    UpdateCursorInfo();
    return;
  }
  for (const CommandRow& row : CommandRows()) {
    if (row.hotKey.key != key || row.hotKey.ctrl != (shift == kCtrl)) continue;
    // A key with Ctrl would type a control character into the editor.
    if (shift == kCtrl) FlushKeyboardMessages();
    Perform(row.command);
    return;
  }
}

void MainForm::FlushKeyboardMessages() { Application::Instance().DropCharactersOfKey(); }

}  // namespace kelp
