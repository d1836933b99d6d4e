// The About command.
#include "app/main_form.h"

namespace kelp {

void MainForm::AboutBtClick() { ++aboutRequests_; }

}  // namespace kelp
