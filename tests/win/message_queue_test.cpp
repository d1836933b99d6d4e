/*
 * Checks that FlushKeyboardMessages removes the key and character messages waiting in the calling
 * thread's queue, while a message outside the keyboard range survives.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/display/message_queue.h"

namespace kelp {
namespace {

TEST(KeyboardMessages, FlushDropsKeysAndCharactersOnly) {
  MSG message;
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread gets its queue
  const DWORD thread = ::GetCurrentThreadId();
  for (UINT key : {WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_SYSKEYDOWN, WM_UNICHAR})
    ASSERT_TRUE(::PostThreadMessageW(thread, key, 'A', 0));
  ASSERT_TRUE(::PostThreadMessageW(thread, WM_USER + 7, 0, 0));
  FlushKeyboardMessages();
  // This peek covers just the keyboard range, so the WM_USER message stays queued for the next
  // one.
  EXPECT_FALSE(::PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  ASSERT_TRUE(::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER + 7u);
}

}  // namespace
}  // namespace kelp
