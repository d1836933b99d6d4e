/*
 * Builds a temporary Win32 menu from the item list and runs the handler of the item chosen. Popup
 * fires the menu's own onPopup, lets Build walk the visible items and their submenus, and passes
 * the picked item to Click. The vector that Build fills is what turns the identifier Windows
 * returns back into an item.
 */
#include "app/popup_menu.h"

#include "platform/handles.h"

namespace kelp {

MenuItem& PopupMenu::Add(MenuItem item) {
  // Each item has its own heap block, so a reference handed out survives later growth of the
  // vector, until the item itself is removed.
  items_.push_back(std::make_unique<MenuItem>(std::move(item)));
  return *items_.back();
}

MenuItem& PopupMenu::AddSeparator() {
  MenuItem item;
  item.caption = L"-";
  item.kind = MenuItem::Kind::Separator;
  return Add(std::move(item));
}

PopupMenu& PopupMenu::AddSubmenu(std::wstring caption) {
  MenuItem item;
  item.submenu = std::make_unique<PopupMenu>();
  item.caption = std::move(caption);
  item.kind = MenuItem::Kind::Submenu;
  return *Add(std::move(item)).submenu;
}

void PopupMenu::Truncate(std::size_t index) {
  // Without the guard, resize could grow the list with null pointers. With 5 items, index 3 keeps
  // the first three and index 7 changes nothing.
  if (index < items_.size()) items_.resize(index);
}

MenuItem* PopupMenu::Find(Command command) {
  for (auto& item : items_) {
    if (item->command == command) return item.get();
    if (item->submenu)
      if (MenuItem* found = item->submenu->Find(command)) return found;
  }
  return nullptr;
}

void PopupMenu::Click(MenuItem& item) {
  if (item.onClick) item.onClick(item);
}

HMENU PopupMenu::Build(std::vector<MenuItem*>& byCommand) const {
  HMENU menu = ::CreatePopupMenu();
  for (const auto& item : items_) {
    if (!item->visible) continue;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    if (item->kind == MenuItem::Kind::Separator) {
      info.fMask = MIIM_FTYPE;
      info.fType = MFT_SEPARATOR;
    } else {
      info.fMask = MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
      info.dwTypeData = const_cast<wchar_t*>(item->caption.c_str());
      info.fType = item->radio ? MFT_RADIOCHECK : 0;
      info.fState = (item->checked ? MFS_CHECKED : 0) | (item->enabled ? 0 : MFS_DISABLED) |
                    (item->isDefault ? MFS_DEFAULT : 0);
      if (item->kind == MenuItem::Kind::Submenu) {
        // Runs before the submenu is built, so the handler can still change that submenu's items.
        // It must not remove items already collected in byCommand.
        if (item->submenu->onPopup) item->submenu->onPopup();
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = item->submenu->Build(byCommand);
      } else {
        info.fMask |= MIIM_ID;
        byCommand.push_back(item.get());
        // Identifiers start at 1 and run on through submenus: Open, a submenu of A and B, then
        // Close get 1, 2, 3 and 4.
        info.wID = static_cast<UINT>(byCommand.size());
      }
    }
    ::InsertMenuItemW(menu, ::GetMenuItemCount(menu), TRUE, &info);
  }
  return menu;
}

void PopupMenu::Popup(HWND owner, POINT screenPoint) {
  if (onPopup) onPopup();
  std::vector<MenuItem*> byCommand;
  MenuHandle menu(Build(byCommand));
  ::SetForegroundWindow(owner);
  // TPM_RETURNCMD returns the identifier here instead of sending WM_COMMAND; 0 means nothing was
  // chosen.
  UINT chosen = ::TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                 screenPoint.x, screenPoint.y, 0, owner, nullptr);
  ::PostMessageW(owner, WM_NULL, 0, 0);
  if (chosen == 0 || chosen > byCommand.size()) return;
  Click(*byCommand[chosen - 1]);
}

}  // namespace kelp
