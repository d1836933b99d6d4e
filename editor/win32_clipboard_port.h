// The system clipboard as the clipboard history sees it: CF_UNICODETEXT text,
// the marks that keep a copy out of every history, and the lock broadcast that
// tells the other running instances to ignore the change that follows.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "core/clipboard/clipboard_history.h"

namespace kelp {

inline constexpr wchar_t kLockClipBrdMessageName[] = L"KelpLockClipBrd";
inline constexpr wchar_t kExcludeFromMonitorFormat[] = L"ExcludeClipboardContentFromMonitorProcessing";
inline constexpr wchar_t kIncludeInHistoryFormat[] = L"CanIncludeInClipboardHistory";

class Win32ClipboardPort final : public ClipboardPort {
 public:
  Win32ClipboardPort();

  // The window that opens the clipboard and names this instance in the lock broadcast.
  void SetOwner(HWND owner) { owner_ = owner; }
  UINT LockClipBrdMsg() const { return lockClipBrdMsg_; }

  std::optional<std::u16string> Text() const override;
  bool IsPrivate() const override;
  void BroadcastLock() override;
  void PutText(const std::u16string& text) override;
  void Clear() override;

  // The system offers CF_TEXT for any text on the clipboard.
  bool HasText() const { return ::IsClipboardFormatAvailable(CF_TEXT) != FALSE; }
  // True once after a PutText that could not reach the clipboard: no change
  // notification will follow it, so the caller must drop its own lock.
  bool TakeWriteFailure();

 private:
  HWND owner_ = nullptr;
  UINT lockClipBrdMsg_ = 0;
  UINT excludeFormat_ = 0;
  UINT includeFormat_ = 0;
  bool writeFailed_ = false;
};

}  // namespace kelp
