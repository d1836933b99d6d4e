// The Format menu: its clicks change the document's format and the options
// through the rules of core/commands/format_menu.h; the menu is drawn from them as it opens.
#include "app/main_window/main_form.h"
#include "editor/oem_filter.h"

namespace kelp {

void MainForm::FormatPopupPopup() {
  RefreshCommands();
  DrawMenu(*FormatPopup_);
}

bool MainForm::ChooseFormat(Command clicked) {
  const FormatChoice choice = ChooseFromFormatMenu(format_, options_, clicked);
  format_ = choice.format;
  options_ = choice.options;
  return choice.modifiesText;
}

void MainForm::MarkFormatChanged() {
  memo_.SetModified(true);
  UpdateFileInfo();
  UpdateTextInfo();
}

void MainForm::FormatTextClick(Command clicked) {
  if (ChooseFormat(clicked)) {
    memo_.SetModified(true);
    UpdateTextInfo();
  }
  UpdateFileInfo();
}

void MainForm::EncClick(Command clicked) {
  if (ChooseFormat(clicked)) MarkFormatChanged();
}

void MainForm::EncUseBomClick() {
  ChooseFormat(Command::EncUseBom);
  MarkFormatChanged();
}

void MainForm::FmtOemClick() {
  ChooseFormat(Command::FmtOem);
  HookOemFilter();
  MarkFormatChanged();
}

// Installed on first use and left in place: it reads the option itself,
// and whatever handler the editor had keeps running behind it.
void MainForm::HookOemFilter() {
  if (oemFilterHooked_) return;
  oemFilterHooked_ = true;
  memo_.onMessage = [this, next = std::move(memo_.onMessage), filter = OemCharFilter(), retyping = false](
                        UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) mutable {
    if (message == WM_CHAR && !retyping && options_.forceOem) {
      std::wstring typed = filter.Take(static_cast<wchar_t>(wParam));
      retyping = true;
      for (wchar_t unit : typed) ::SendMessageW(memo_.Handle(), WM_CHAR, unit, lParam);
      retyping = false;
      result = 0;
      return true;
    }
    return next && next(message, wParam, lParam, result);
  };
}

void MainForm::FmtUseTabClick() { ChooseFormat(Command::FmtUseTab); }

void MainForm::FmtUseSpcClick() { ChooseFormat(Command::FmtUseSpc); }

void MainForm::CharSetClick(std::size_t index) {
  // The chosen item stays chosen.
  if (index >= kCharacterSets.size() || index == charsetItem_) return;
  charsetItem_ = index;
  // Only the drawing changes: the text is not modified, and the new font needs a new handle.
  editorFont_.SetCharset(kCharacterSets[index].code);
  memo_.SetFont(editorFont_.Handle());
}

}  // namespace kelp
