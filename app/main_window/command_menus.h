// The main window's pop-up menus, built from tables of commands: Format (with
// its character sets), configuration, Tools, the editor's context menu, and
// the heads of the clipboard and recent-files menus, whose entries are filled
// in as they open. A command's item shows the state its control shows.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/widgets/popup_menu.h"
#include "core/commands/command_state.h"
#include "core/commands/commands.h"

namespace kelp {

class CommandMenus {
 public:
  struct Links {
    std::function<void(Command)> perform;
    std::function<const CommandState&(Command)> shown;
    std::function<void()> refreshCommands;
    std::function<void(std::size_t index)> chooseCharacterSet;  // an entry of kCharacterSets
    std::function<std::size_t()> characterSet;                   // the checked entry
  };
  explicit CommandMenus(Links links) : links_(std::move(links)) {}
  CommandMenus(const CommandMenus&) = delete;
  CommandMenus& operator=(const CommandMenus&) = delete;

  void Build();
  // Draws the commands' states on a menu's items, its sub-menus included.
  void DrawMenu(PopupMenu& menu) const;
  MenuItem& Item(Command command);  // the command's first menu item

  PopupMenu& FormatPopup() { return *FormatPopup_; }
  PopupMenu& CharacterSetPopup() { return *CharacterSetPopup_; }
  PopupMenu& ConfigPopup() { return *ConfigPopup_; }
  PopupMenu& UtilsPopup() { return *UtilsPopup_; }
  PopupMenu& ClipboardPopup() { return *ClipboardPopup_; }
  PopupMenu& RecentFilesPopup() { return *RecentFilesPopup_; }
  PopupMenu& MemoPopup() { return *MemoPopup_; }

 private:
  PopupMenu* Make();
  void BuildFormatMenu();
  void BuildConfigMenu();
  void BuildUtilsMenu();
  void BuildSmallMenus();

  Links links_;
  std::vector<std::unique_ptr<PopupMenu>> menus_;
  PopupMenu* FormatPopup_ = nullptr;
  PopupMenu* CharacterSetPopup_ = nullptr;
  PopupMenu* ConfigPopup_ = nullptr;
  PopupMenu* UtilsPopup_ = nullptr;
  PopupMenu* ClipboardPopup_ = nullptr;
  PopupMenu* RecentFilesPopup_ = nullptr;
  PopupMenu* MemoPopup_ = nullptr;
};

}  // namespace kelp
