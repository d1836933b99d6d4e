// The recent-files list, its menu on the Open button, and the options of the
// last folder and the recent files.
#include <span>

#include "app/document/document.h"
#include "core/settings/recent_files.h"
#include "platform/display/task_dialog.h"
#include "platform/text/text_convert.h"

namespace kelp {

void Document::AddRecentFile(const std::wstring& path) {
  if (!links_.options.rememberRecentFiles || !RecentFiles_) return;
  kelp::AddRecentFile(*RecentFiles_, ToU16(path));
}

void Document::RecentFilesPopupPopup(PopupMenu& menu) {
  menu.Truncate(2);
  menu.Items().front()->caption = ToWide(kRecentFilesMenuHeader);
  std::span<const std::u16string> entries;
  if (RecentFiles_) entries = *RecentFiles_;
  for (const RecentFilesMenuItem& row : BuildRecentFilesMenu(entries)) {
    MenuItem item;
    item.caption = ToWide(row.caption);
    item.tag = row.tag;
    item.enabled = row.enabled;
    if (row.opens) item.onClick = [this](MenuItem& clicked) { RecentFilesItemClick(clicked); };
    menu.Add(std::move(item));
  }
}

void Document::RecentFilesItemClick(MenuItem& item) {
  if (!RecentFiles_ || item.tag < 0 || static_cast<std::size_t>(item.tag) >= RecentFiles_->size()) return;
  // A copy: the load runs the message loop, and the list may change meanwhile.
  std::wstring path = ToWide((*RecentFiles_)[static_cast<std::size_t>(item.tag)]);
  OpenFile(path, false);
}

void Document::CoRememberlastdirectoryClick() {
  links_.options.rememberLastDirectory = !links_.options.rememberLastDirectory;
}

void Document::CoRememberrecentlyfilesClick() {
  links_.options.rememberRecentFiles = !links_.options.rememberRecentFiles;
  if (!links_.options.rememberRecentFiles) {
    recentFilesOnOpenBt_ = false;
    return;
  }
  if (!RecentFiles_) RecentFiles_.emplace();
  recentFilesOnOpenBt_ = true;
  Ask(L"Recently files", L"Remember this...",
      L"Right-click on the \"Open\" button to display the recent files menu.", kIconInformation, kButtonOk);
}

}  // namespace kelp
