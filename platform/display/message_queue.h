// The thread's message queue.
#pragma once

namespace kelp {

// Drops the thread's pending key and character messages, so that keys pressed
// during a long step do not reach the window afterwards.
void FlushKeyboardMessages();

}  // namespace kelp
