// The editing commands on the clipboard: cut, copy, paste, delete and select
// all, the automatic copy of what is selected, the clipboard history's switch
// and its pastes, and clearing the clipboard.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

#include "app/main_window/window_services.h"
#include "app/widgets/popup_menu.h"
#include "core/commands/command_state.h"
#include "core/commands/commands.h"
#include "editor/clipboard_watcher.h"

namespace kelp {

class EditCommands {
 public:
  // The history's watcher, the options automatic copy turns on and off, and
  // the commands' states as the model gives them now (not as last drawn).
  struct Links {
    ClipboardWatcher& clipboard;
    Options& options;
    std::function<CommandState(Command)> state;
    std::function<void()> refreshCommands;
  };
  EditCommands(const WindowServices& window, Links links) : window_(window), links_(std::move(links)) {}
  EditCommands(const EditCommands&) = delete;
  EditCommands& operator=(const EditCommands&) = delete;

  void CutBtClick();
  void CopyBtClick();
  void PasteBtClick();
  void DeleteBtClick();
  void MPopSelectAllBtClick();
  void AutocopyBtClick();
  void MultiClpBtClick();
  void ClipboardPopupPopup(PopupMenu& menu);  // fills the menu as it opens
  void multiPasteItemClick(MenuItem& item);   // an entry of the clipboard menu
  void UtlClearclipboardClick();

  // The editor's mouse and keys: a double click pastes into an empty
  // document, and a selection is copied when automatic copy is on.
  void MemoDblClick();
  void MemoMouseDown(unsigned shift);
  void MemoMouseUp(unsigned shift);
  void MemoKeyDown(WORD& key, unsigned shift);
  void MemoKeyUp(WORD& key, unsigned shift);
  // While Ctrl is held in the editor, automatic copy waits.
  bool AutoCopySuspended() const { return autoCopySuspended_; }

 private:
  const WindowServices& window_;
  Links links_;
  bool autoCopySuspended_ = false;
};

}  // namespace kelp
