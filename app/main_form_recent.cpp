// The recent-files list.
#include "app/main_form.h"
#include "core/recent_files.h"
#include "platform/text_convert.h"

namespace kelp {

void MainForm::AddRecentFile(const std::wstring& path) {
  if (!Item(L"CoRememberrecentlyfiles").checked || !RecentFiles_) return;
  // The qualifier is needed: inside the class a bare AddRecentFile would find this member
  // function, not the one that works on the list.
  kelp::AddRecentFile(*RecentFiles_, ToU16(path));
}

}  // namespace kelp

namespace kelp {

void MainForm::RecentFilesPopupPopup() {}
void MainForm::RecentFilesItemClick(MenuItem&) {}
void MainForm::CoRememberrecentlyfilesClick(MenuItem&) {}

}  // namespace kelp
