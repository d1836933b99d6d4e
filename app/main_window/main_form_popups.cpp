// Menus drawn as they open: the Format menu from the commands' states, the
// recent files from the document's list, and the character set of the editor's font.
#include <span>

#include "app/main_window/main_form.h"
#include "core/settings/recent_files.h"
#include "platform/text/text_convert.h"

namespace kelp {

void MainForm::FormatPopupPopup() {
  RefreshCommands();
  DrawMenu(*FormatPopup_);
}

void MainForm::RecentFilesPopupPopup() {
  PopupMenu& menu = *RecentFilesPopup_;
  menu.Truncate(2);
  menu.Items().front()->caption = ToWide(kRecentFilesMenuHeader);
  std::span<const std::u16string> entries;
  if (document_.RecentFiles_) entries = *document_.RecentFiles_;
  for (const RecentFilesMenuItem& row : BuildRecentFilesMenu(entries)) {
    MenuItem item;
    item.caption = ToWide(row.caption);
    item.tag = row.tag;
    item.enabled = row.enabled;
    if (row.opens) item.onClick = [this](MenuItem& clicked) { document_.RecentFilesItemClick(clicked); };
    menu.Add(std::move(item));
  }
}

void MainForm::CharSetClick(std::size_t index) {
  // The chosen item stays chosen.
  if (index >= kCharacterSets.size() || index == charsetItem_) return;
  charsetItem_ = index;
  // Only the drawing changes: the text is not modified, and the new font needs a new handle.
  editorFont_.SetCharset(kCharacterSets[index].code);
  memo_.SetFont(editorFont_.Handle());
}

}  // namespace kelp
