// The thread's key state, which the text controls read for Shift and Ctrl
// when a key message arrives: set by the tests that send the messages.
#pragma once

#include <windows.h>

namespace kelp::testing {

inline void SetShiftAndControl(bool shift, bool control) {
  BYTE keys[256]{};
  ::GetKeyboardState(keys);
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  keys[VK_CONTROL] = control ? 0x80 : 0;
  ::SetKeyboardState(keys);
}

}  // namespace kelp::testing
