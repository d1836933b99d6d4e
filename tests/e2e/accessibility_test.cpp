// The editor as a screen reader in another process meets it: its accessible
// object reached across processes, and the events it raises while a person types.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/guards.h"
#include "platform/handles.h"
#include "tests/accessible_values.h"
#include "tests/e2e/kelp_driver.h"

namespace kelp::e2e {
namespace {

using namespace std::chrono_literals;

using kelp::testing::OwnedBstr;
using kelp::testing::Self;

// What the hook heard: value changes of one window. A hook callback carries no context of its own.
HWND listenedTo = nullptr;
int valueChanges = 0;

void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (event == EVENT_OBJECT_VALUECHANGE && window == listenedTo && object == OBJID_CLIENT && child == CHILDID_SELF)
    ++valueChanges;
}

// Out-of-context events arrive as messages to this thread.
bool PumpUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

TEST(AccessibilityEndToEnd, AReaderInAnotherProcessNamesTheEditorReadsItAndHearsTyping) {
  const OleSession com;
  ASSERT_TRUE(com.Initialized());
  KelpDriver kelp;
  ASSERT_TRUE(kelp.Started());
  const HWND editor = kelp.Editor();
  ASSERT_NE(editor, nullptr);

  listenedTo = editor;
  valueChanges = 0;
  const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, Listen,
                                               kelp.ProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  kelp.TypeText(L"read me");
  ASSERT_TRUE(kelp.WaitUntil([&] { return kelp.EditorText() == L"read me"; }, "the typed text"));
  EXPECT_TRUE(PumpUntil([] { return valueChanges > 0; })) << "no value change heard";
  ::UnhookWinEvent(hook);
  listenedTo = nullptr;

  ComPtr<IAccessible> object;
  ASSERT_EQ(::AccessibleObjectFromWindow(editor, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         object.put_void()),
            S_OK);
  OwnedBstr name;
  EXPECT_EQ(object->get_accName(Self(), &name.text), S_OK);
  EXPECT_EQ(name.Value(), L"Text editor");
  VARIANT role;
  ::VariantInit(&role);
  EXPECT_EQ(object->get_accRole(Self(), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
  OwnedBstr value;
  EXPECT_EQ(object->get_accValue(Self(), &value.text), S_OK);
  EXPECT_EQ(value.Value(), L"read me");

  ASSERT_TRUE(kelp.Close(IDNO));
  // The program is gone: the reader's object fails instead of hanging or answering stale text.
  OwnedBstr late;
  EXPECT_TRUE(FAILED(object->get_accValue(Self(), &late.text)));
}

}  // namespace
}  // namespace kelp::e2e
