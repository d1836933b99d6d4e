/*
 * Builds pop-up menus from rows of commands and copies the commands' states onto their items.
 * Build creates the empty menus, then fills them; a click on a command goes out through
 * links_.perform, and DrawMenu reads the state back through links_.shown when a menu opens. The
 * menus in menus_ are reached through plain pointers that are null until Build has run. Character
 * sets go another way: they are chosen by index and get their check marks from their own onPopup
 * handler.
 */
#include "app/main_window/command_menus.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "core/commands/format_menu.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

using C = Command;

// A menu's layout: commands in order; a row without a command is a separator.
struct MenuRow {
  std::optional<Command> command;
  bool radio = false;
};
constexpr MenuRow kSeparator{};
constexpr MenuRow Radio(Command command) { return {command, true}; }

void AddRows(const std::function<void(Command)>& perform, PopupMenu& menu, std::initializer_list<MenuRow> rows) {
  for (const MenuRow& row : rows) {
    if (!row.command) {
      menu.AddSeparator();
      continue;
    }
    MenuItem item;
    item.command = row.command;
    item.caption = ToWide(RowOf(*row.command).caption);
    item.radio = row.radio;
    // The handler keeps a reference to perform, so callers must pass a function that outlives the
    // menu, as links_.perform does. The command is copied because the row is gone once AddRows
    // returns.
    item.onClick = [&perform, command = *row.command](MenuItem&) { perform(command); };
    menu.Add(std::move(item));
  }
}

// A list's head: its title in bold, and a separator; the entries follow as the menu opens.
void AddHead(PopupMenu& menu, const wchar_t* title) {
  // The head carries no command, so DrawMenu would leave its state alone.
  MenuItem head;
  head.caption = title;
  head.isDefault = true;
  menu.Add(std::move(head));
  menu.AddSeparator();
}

}  // namespace

PopupMenu* CommandMenus::Make() {
  // Each menu is allocated on its own, so the pointer returned here stays valid when the vector
  // grows.
  menus_.push_back(std::make_unique<PopupMenu>());
  return menus_.back().get();
}

void CommandMenus::Build() {
  // The order of creation is also the order in which Item searches: a command found in several
  // menus gives the item of the earliest.
  FormatPopup_ = Make();
  ConfigPopup_ = Make();
  UtilsPopup_ = Make();
  ClipboardPopup_ = Make();
  RecentFilesPopup_ = Make();
  MemoPopup_ = Make();
  BuildFormatMenu();
  BuildConfigMenu();
  BuildUtilsMenu();
  BuildSmallMenus();
  // The clipboard and recent-files menus are left out, as their heads have no command state to
  // draw. Refreshing comes before drawing, so that the items copy current states.
  for (PopupMenu* menu : {FormatPopup_, UtilsPopup_, ConfigPopup_, MemoPopup_}) {
    menu->onPopup = [this, menu] {
      links_.refreshCommands();
      DrawMenu(*menu);
    };
  }
}

MenuItem& CommandMenus::Item(Command command) {
  for (auto& menu : menus_)
    if (MenuItem* item = menu->Find(command)) return *item;
  // Asking for a command that no menu holds is a programming error, not a case to test for.
  throw std::logic_error("the command has no menu item");
}

void CommandMenus::DrawMenu(PopupMenu& menu) const {
  for (auto& item : menu.Items()) {
    // Items without a command, such as the character sets, keep the state they were given
    // elsewhere.
    if (item->command) {
      const CommandState& state = links_.shown(*item->command);
      item->enabled = state.enabled;
      item->checked = state.checked;
      item->visible = state.visible;
    }
    if (item->submenu) DrawMenu(*item->submenu);
  }
}

void CommandMenus::BuildFormatMenu() {
  AddRows(links_.perform, *FormatPopup_,
          {
              Radio(C::FmtWindows), Radio(C::FmtUnix), Radio(C::FmtMacintosh), kSeparator,
              Radio(C::EncAscii), Radio(C::EncUtf8), Radio(C::EncUtf16Le), Radio(C::EncUtf16Be),
              Radio(C::EncUtf32Le), {C::EncUseBom}, kSeparator,
              {C::FmtOem}, kSeparator,
              Radio(C::FmtUseTab), Radio(C::FmtUseSpc), kSeparator,
          });
  // This submenu hangs under the Format menu and is not an entry of menus_.
  CharacterSetPopup_ = &FormatPopup_->AddSubmenu(L"Character set");
  for (std::size_t index = 0; index < kCharacterSets.size(); ++index) {
    MenuItem item;
    item.caption = ToWide(kCharacterSets[index].caption);
    item.radio = true;
    // Marks the standard choice, whichever set is checked at the moment.
    item.isDefault = index == kDefaultCharacterSet;
    item.tag = kCharacterSets[index].code;
    item.onClick = [this, index](MenuItem&) { links_.chooseCharacterSet(index); };
    CharacterSetPopup_->Add(std::move(item));
  }
  CharacterSetPopup_->onPopup = [this] {
    auto& items = CharacterSetPopup_->Items();
    // An item's position is taken as its index in kCharacterSets, so a separator or extra item in
    // this submenu would shift the check mark.
    for (std::size_t index = 0; index < items.size(); ++index) items[index]->checked = index == links_.characterSet();
  };
  FormatPopup_->AddSeparator();
}

void CommandMenus::BuildConfigMenu() {
  AddRows(links_.perform, *ConfigPopup_,
          {
              {C::CoInstallSendto}, {C::CoInstallDesktop}, {C::CoInstallStartmenu}, {C::CoAssociateicon},
              {C::CoAssociateappl}, kSeparator,
              {C::CoRememberlastdirectory}, {C::CoRememberrecentlyfiles}, {C::CoRecoverunsaved}, {C::CoSettablength},
              {C::CoSetmulticlpdepth}, {C::CoChangetextareacolor}, kSeparator,
              {C::CoHotkeyshelp},
          });
}

void CommandMenus::BuildUtilsMenu() {
  AddRows(links_.perform, UtilsPopup_->AddSubmenu(L"Filters"),
          {
              {C::UtlTrimLeft}, {C::UtlTrimRight}, {C::UtlClearBlank}, {C::UtlUpperCase}, {C::UtlLowerCase},
              {C::UtlNameCase}, {C::UtlTextFormatter}, {C::UtlHtmlToPlain}, {C::UtlConvertTab2Spc},
              {C::UtlConvertSpc2Tab}, {C::UtlSortlines},
          });
  PopupMenu& coders = UtilsPopup_->AddSubmenu(L"Encoders / Decoders");
  AddRows(links_.perform, coders, {{C::UtlUTF8encode}, {C::UtlUTF8decode}});
  // The coders are added in separate calls so that the Base64 submenu lands between the UTF-8 and
  // the URL commands.
  AddRows(links_.perform, coders.AddSubmenu(L"Base64"),
          {{C::UtlEncodeB64fromfile}, {C::UtlEncodeB64fromkelp}, {C::UtlDecodeB64tofile}, {C::UtlDecodeB64tokelp}});
  AddRows(links_.perform, coders, {{C::UtlEncodeURLformat}, {C::UtlDecodeURLformat}});
  AddRows(links_.perform, *UtilsPopup_,
          {
              kSeparator, {C::UtlClearclipboard}, kSeparator,
              {C::UtlDeletefile}, {C::UtlWipefile}, {C::UtlRenamefile},
          });
}

void CommandMenus::BuildSmallMenus() {
  AddHead(*ClipboardPopup_, L"       Clipboard content                      ");
  AddHead(*RecentFilesPopup_, L"       Recent files                           ");
  AddRows(links_.perform, *MemoPopup_, {{C::CutBt}, {C::CopyBt}, {C::PasteBt}, {C::DeleteBt}, {C::MPopSelectAllBt}});
  // This calls links_.shown while Build is still running, so the command states must be available
  // before Build is called.
  DrawMenu(*MemoPopup_);
}

}  // namespace kelp
