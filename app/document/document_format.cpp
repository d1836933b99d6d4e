// The Format menu: its clicks change the document's format and the options
// through the rules of core/commands/format_menu.h.
#include "app/document/document.h"
#include "core/commands/format_menu.h"
#include "editor/oem_filter.h"

namespace kelp {

bool Document::ChooseFormat(Command clicked) {
  const FormatChoice choice = ChooseFromFormatMenu(format_, links_.options, clicked);
  format_ = choice.format;
  links_.options = choice.options;
  return choice.modifiesText;
}

void Document::MarkFormatChanged() {
  window_.memo.SetModified(true);
  UpdateDocumentInfo();
}

void Document::FormatTextClick(Command clicked) {
  if (ChooseFormat(clicked)) {
    window_.memo.SetModified(true);
    window_.updateTextInfo();
  }
  links_.updateFileInfo();
}

void Document::EncClick(Command clicked) {
  if (ChooseFormat(clicked)) MarkFormatChanged();
}

void Document::EncUseBomClick() {
  ChooseFormat(Command::EncUseBom);
  MarkFormatChanged();
}

void Document::FmtOemClick() {
  ChooseFormat(Command::FmtOem);
  HookOemFilter();
  MarkFormatChanged();
}

// Installed on first use and left in place: it reads the option itself,
// and whatever handler the editor had keeps running behind it.
void Document::HookOemFilter() {
  if (oemFilterHooked_) return;
  oemFilterHooked_ = true;
  window_.memo.onMessage = [this, next = std::move(window_.memo.onMessage), filter = OemCharFilter(), retyping = false](
                        UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) mutable {
    if (message == WM_CHAR && !retyping && links_.options.forceOem) {
      std::wstring typed = filter.Take(static_cast<wchar_t>(wParam));
      retyping = true;
      for (wchar_t unit : typed) ::SendMessageW(window_.memo.Handle(), WM_CHAR, unit, lParam);
      retyping = false;
      result = 0;
      return true;
    }
    return next && next(message, wParam, lParam, result);
  };
}

void Document::FmtUseTabClick() { ChooseFormat(Command::FmtUseTab); }

void Document::FmtUseSpcClick() { ChooseFormat(Command::FmtUseSpc); }

}  // namespace kelp
