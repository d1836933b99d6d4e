// The window's side of unsaved-text recovery: the option that turns it on and
// off, and a copy coming back as the document.
#include "app/main_window/main_form.h"
#include "platform/text/text_convert.h"

namespace kelp {

void MainForm::CoRecoverunsavedClick() {
  options_.recoverUnsaved = !options_.recoverUnsaved;
  if (options_.recoverUnsaved)
    recovery_.ScheduleUnsavedCopy();
  else
    recovery_.DiscardUnsavedCopy();
}

void MainForm::RestoreUnsavedCopy(const UnsavedCopy& copy) {
  SetDocumentFormat(copy.format);
  memo_.SetText(std::u16string(copy.text));
  // Modified, under its old name: Save writes where the user meant.
  memo_.SetModified(true);
  FileName_ = ToWide(copy.fileName);
  UpdateFileInfo();
  UpdateCursorInfo();
  UpdateTextInfo();
}


}  // namespace kelp
