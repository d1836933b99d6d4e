// Pop-up menus kept as data: an item either shows a command, whose state the
// main window draws on it before the menu opens, or is an entry of a list
// (clipboard entries, recent files, character sets) with its own tag. A Win32
// menu is built from the items each time the menu pops up, and drawn flat in
// the program's own colours: every menu built this way gets the look.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/commands/commands.h"

namespace kelp {

class PopupMenu;

struct MenuItem {
  enum class Kind { Item, Separator, Submenu };

  std::optional<Command> command;  // none for list entries, separators and sub-menu titles
  std::wstring caption;
  Kind kind = Kind::Item;
  bool radio = false;  // drawn with a radio mark when checked
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  bool isDefault = false;  // shown bold
  int tag = 0;
  std::function<void(MenuItem&)> onClick;
  std::unique_ptr<PopupMenu> submenu;
};

class PopupMenu {
 public:
  std::function<void()> onPopup;

  MenuItem& Add(MenuItem item);
  MenuItem& AddSeparator();
  PopupMenu& AddSubmenu(std::wstring caption);
  // Removes every item from `index` on (the built menus keep their fixed head).
  void Truncate(std::size_t index);

  std::vector<std::unique_ptr<MenuItem>>& Items() { return items_; }
  const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }
  MenuItem* Find(Command command);  // searches submenus too

  // Performs a click exactly as the user's.
  void Click(MenuItem& item);

  // Runs onPopup, shows the menu at a screen point and performs the chosen item.
  void Popup(HWND owner, POINT screenPoint);

 private:
  HMENU Build(std::vector<MenuItem*>& byCommand) const;

  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace kelp
