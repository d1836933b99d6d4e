/*
 * Tells Vista (version 6.0) and later from XP (5.1) by major version.
 */
#include "platform/shell/system_version.h"

#include <windows.h>

namespace kelp {

bool IsVistaOrLater() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  ::GetVersionExW(&version);
  return version.dwMajorVersion > 5;
}

}  // namespace kelp
