/*
 * Reads and writes the clipboard through short-lived ClipboardSession objects, each made for
 * owner_ and gone when its statement ends. The constructor registers the broadcast message and the
 * two marker formats by name, so processes that register the same names get the same ids.
 */
#include "editor/win32_clipboard_port.h"

#include <cstring>

#include "platform/text/clipboard_session.h"

namespace kelp {
namespace {

// A hung window must not hold a paste up.
constexpr UINT kBroadcastTimeout = 500;

}  // namespace

Win32ClipboardPort::Win32ClipboardPort()
    : lockClipBrdMsg_(::RegisterWindowMessageW(kLockClipBrdMessageName)),
      excludeFormat_(::RegisterClipboardFormatW(kExcludeFromMonitorFormat)),
      includeFormat_(::RegisterClipboardFormatW(kIncludeInHistoryFormat)) {}

std::optional<std::u16string> Win32ClipboardPort::Text() const { return ClipboardSession(owner_).Text(); }

bool Win32ClipboardPort::IsPrivate() const {
  // For this mark presence is enough. The other one counts by its value, so only that check has to
  // read data from the clipboard.
  if (excludeFormat_ && ::IsClipboardFormatAvailable(excludeFormat_)) return true;
  if (!includeFormat_ || !::IsClipboardFormatAvailable(includeFormat_)) return false;
  const std::string data = ClipboardSession(owner_).Bytes(includeFormat_);
  // Data too short for a DWORD leaves the copy not private. Four zero bytes make it private, and
  // any other value does not.
  if (data.size() < sizeof(DWORD)) return false;
  DWORD allowed = 1;
  std::memcpy(&allowed, data.data(), sizeof allowed);
  return allowed == 0;
}

void Win32ClipboardPort::BroadcastLock() {
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, lockClipBrdMsg_, reinterpret_cast<WPARAM>(owner_), 0,
                        SMTO_ABORTIFHUNG | SMTO_NORMAL, kBroadcastTimeout, &ignored);
}

void Win32ClipboardPort::PutText(const std::u16string& text) {
  writeFailed_ = !ClipboardSession(owner_).PutText(text);
}

void Win32ClipboardPort::Clear() { ClipboardSession(owner_).Empty(); }

bool Win32ClipboardPort::TakeWriteFailure() {
  // Reading resets the flag, so one failed PutText is reported once. A later PutText that succeeds
  // also clears it.
  const bool failed = writeFailed_;
  writeFailed_ = false;
  return failed;
}

}  // namespace kelp
