// Menus filled as they open: the recent files from the document's list, the
// clipboard menu from the history.
#include <span>

#include "app/main_window/main_form.h"
#include "core/clipboard/clipboard_menu.h"
#include "core/settings/recent_files.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

// The title item and the separator below it stay; the rest is rebuilt at each opening.
constexpr std::size_t kClipboardMenuHead = 2;

}  // namespace

void MainForm::RecentFilesPopupPopup() {
  PopupMenu& menu = menus_.RecentFilesPopup();
  // Keeps the first two items, so the caption set next has an item to go to; rows from the last
  // opening are dropped.
  menu.Truncate(2);
  menu.Items().front()->caption = ToWide(kRecentFilesMenuHeader);
  std::span<const std::u16string> entries;
  // The span refers to the document's own list without copying it. With no list it stays empty,
  // and the builder still decides which rows to show.
  if (document_.RecentFiles_) entries = *document_.RecentFiles_;
  for (const RecentFilesMenuItem& row : BuildRecentFilesMenu(entries)) {
    MenuItem item;
    item.caption = ToWide(row.caption);
    item.tag = row.tag;
    item.enabled = row.enabled;
    // Rows that open nothing get no handler. The others share one, which receives the clicked item
    // and with it the tag set above.
    if (row.opens) item.onClick = [this](MenuItem& clicked) { document_.RecentFilesItemClick(clicked); };
    menu.Add(std::move(item));
  }
}

void MainForm::ClipboardPopupPopup() {
  PopupMenu& clipboardMenu = menus_.ClipboardPopup();
  clipboardMenu.Truncate(kClipboardMenuHead);
  // Read once and kept in a local until the menu is built. Whether the clipboard is private is
  // asked only if there is text; otherwise the flag is false.
  const std::optional<std::u16string> clipboardText = clipboard_.ClipboardText();
  ClipboardMenuSource source{.historyOn = clipboard_.ActiveMultiClp(),
                             .hasMultiItems = clipboard_.HasMultiItems(),
                             .history = clipboard_.MultiClipBrd(),
                             .clipboardText = std::nullopt,
                             .clipboardPrivate = clipboardText && clipboard_.ClipboardIsPrivate()};
  if (clipboardText) source.clipboardText = *clipboardText;
  const ClipboardMenu menu = BuildClipboardMenu(source);
  clipboardMenu.Items().front()->caption = ToWide(menu.title);
  for (const ClipboardMenuItem& built : menu.items) {
    // A caption of "-" selects a separator. Either way the item is already in the menu and is
    // filled in through the reference, before the next one is added.
    MenuItem& item = built.caption == u"-" ? clipboardMenu.AddSeparator() : clipboardMenu.Add(MenuItem{});
    item.caption = ToWide(built.caption);
    item.tag = built.tag;
    item.enabled = built.enabled;
    if (built.pastes) item.onClick = [this](MenuItem& chosen) { edit_.multiPasteItemClick(chosen); };
  }
}

}  // namespace kelp
