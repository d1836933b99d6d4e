// The window's side of unsaved-text recovery: the option that turns it on and off.
#include "app/main_window/main_form.h"

namespace kelp {

void MainForm::CoRecoverunsavedClick() {
  options_.recoverUnsaved = !options_.recoverUnsaved;
  if (options_.recoverUnsaved)
    recovery_.ScheduleUnsavedCopy();
  else
    recovery_.DiscardUnsavedCopy();
}

}  // namespace kelp
