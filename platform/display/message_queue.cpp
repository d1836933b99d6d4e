/*
 * Loops until PeekMessageW finds no keyboard message for any of the thread's windows.
 */
#include "platform/display/message_queue.h"

#include <windows.h>

namespace kelp {

void FlushKeyboardMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
}

}  // namespace kelp
