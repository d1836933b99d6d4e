// Pop-up menus kept as data: the items hold their own check marks, enabled and
// visible states and tags (the program's options live there), and a Win32 menu
// is built from them each time the menu pops up.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelp {

class PopupMenu;

struct MenuItem {
  enum class Kind { Command, Separator, Submenu };

  std::wstring name;     // the design name, for lookups and tests
  std::wstring caption;
  Kind kind = Kind::Command;
  bool autoCheck = false;  // a click flips the check mark before the handler runs
  int radioGroup = 0;      // non-zero: the items of one group exclude each other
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
  explicit PopupMenu(std::wstring name) : name_(std::move(name)) {}

  const std::wstring& Name() const { return name_; }
  std::function<void()> onPopup;

  MenuItem& Add(MenuItem item);
  MenuItem& AddSeparator(std::wstring name = {});
  PopupMenu& AddSubmenu(std::wstring name, std::wstring caption);
  // Removes every item from `index` on (the built menus keep their fixed head).
  void Truncate(std::size_t index);

  std::vector<std::unique_ptr<MenuItem>>& Items() { return items_; }
  const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }
  MenuItem* Find(const std::wstring& name);  // searches submenus too

  // Performs a click exactly as the user's: the automatic check, then the handler.
  void Click(MenuItem& item);

  // Runs onPopup, shows the menu at a screen point and performs the chosen item.
  void Popup(HWND owner, POINT screenPoint);

 private:
  HMENU Build(std::vector<MenuItem*>& byCommand) const;

  std::wstring name_;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace kelp
