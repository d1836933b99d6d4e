#include "app/popup_menu.h"

#include "platform/handles.h"

namespace kelp {

MenuItem& PopupMenu::Add(MenuItem item) {
  items_.push_back(std::make_unique<MenuItem>(std::move(item)));
  return *items_.back();
}

MenuItem& PopupMenu::AddSeparator(std::wstring name) {
  MenuItem item;
  item.name = std::move(name);
  item.caption = L"-";
  item.kind = MenuItem::Kind::Separator;
  return Add(std::move(item));
}

PopupMenu& PopupMenu::AddSubmenu(std::wstring name, std::wstring caption) {
  MenuItem item;
  item.submenu = std::make_unique<PopupMenu>(name);
  item.name = std::move(name);
  item.caption = std::move(caption);
  item.kind = MenuItem::Kind::Submenu;
  return *Add(std::move(item)).submenu;
}

void PopupMenu::Truncate(std::size_t index) {
  if (index < items_.size()) items_.resize(index);
}

MenuItem* PopupMenu::Find(const std::wstring& name) {
  for (auto& item : items_) {
    if (item->name == name) return item.get();
    if (item->submenu)
      if (MenuItem* found = item->submenu->Find(name)) return found;
  }
  return nullptr;
}

void PopupMenu::Click(MenuItem& item) {
  if (item.autoCheck) {
    if (item.radioGroup != 0 && !item.checked) {
      for (auto& other : items_)
        if (other.get() != &item && other->radioGroup == item.radioGroup) other->checked = false;
    }
    item.checked = !item.checked;
  }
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
      info.fType = item->radioGroup != 0 ? MFT_RADIOCHECK : 0;
      info.fState = (item->checked ? MFS_CHECKED : 0) | (item->enabled ? 0 : MFS_DISABLED) |
                    (item->isDefault ? MFS_DEFAULT : 0);
      if (item->kind == MenuItem::Kind::Submenu) {
        if (item->submenu->onPopup) item->submenu->onPopup();
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = item->submenu->Build(byCommand);
      } else {
        info.fMask |= MIIM_ID;
        byCommand.push_back(item.get());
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
  UINT chosen = ::TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                 screenPoint.x, screenPoint.y, 0, owner, nullptr);
  ::PostMessageW(owner, WM_NULL, 0, 0);
  if (chosen == 0 || chosen > byCommand.size()) return;
  MenuItem* item = byCommand[chosen - 1];
  // The click belongs to the menu that holds the item, for its radio group.
  std::function<bool(PopupMenu&)> clickIn = [&](PopupMenu& menu) {
    for (auto& candidate : menu.items_) {
      if (candidate.get() == item) {
        menu.Click(*item);
        return true;
      }
      if (candidate->submenu && clickIn(*candidate->submenu)) return true;
    }
    return false;
  };
  clickIn(*this);
}

}  // namespace kelp
