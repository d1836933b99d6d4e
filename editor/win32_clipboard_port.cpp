#include "editor/win32_clipboard_port.h"

#include <cstring>

namespace kelp {
namespace {

// Another program may hold the clipboard open for a moment; wait a little for
// it, but never long enough to freeze the window.
constexpr int kOpenAttempts = 10;
constexpr DWORD kOpenRetryPause = 10;
// A hung window must not hold a paste up.
constexpr UINT kBroadcastTimeout = 500;

class ClipboardSession {
 public:
  explicit ClipboardSession(HWND owner) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      if (::OpenClipboard(owner)) {
        open_ = true;
        return;
      }
      ::Sleep(kOpenRetryPause);
    }
  }
  ~ClipboardSession() {
    if (open_) ::CloseClipboard();
  }
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;

  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

class GlobalView {
 public:
  explicit GlobalView(HANDLE data) : data_(data), bytes_(data ? ::GlobalLock(data) : nullptr) {}
  ~GlobalView() {
    if (bytes_) ::GlobalUnlock(data_);
  }
  GlobalView(const GlobalView&) = delete;
  GlobalView& operator=(const GlobalView&) = delete;

  const void* Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_ ? ::GlobalSize(data_) : 0; }

 private:
  HANDLE data_;
  void* bytes_;
};

}  // namespace

Win32ClipboardPort::Win32ClipboardPort()
    : lockClipBrdMsg_(::RegisterWindowMessageW(kLockClipBrdMessageName)),
      excludeFormat_(::RegisterClipboardFormatW(kExcludeFromMonitorFormat)),
      includeFormat_(::RegisterClipboardFormatW(kIncludeInHistoryFormat)) {}

std::optional<std::u16string> Win32ClipboardPort::Text() const {
  ClipboardSession session(owner_);
  if (!session.IsOpen()) return std::nullopt;
  GlobalView view(::GetClipboardData(CF_UNICODETEXT));
  if (!view.Bytes()) return std::nullopt;
  // The data need not end in a NUL within its block: never read past the block.
  const auto* text = static_cast<const char16_t*>(view.Bytes());
  const std::size_t room = view.Size() / sizeof(char16_t);
  std::size_t length = 0;
  while (length < room && text[length] != u'\0') ++length;
  return std::u16string(text, length);
}

bool Win32ClipboardPort::IsPrivate() const {
  if (excludeFormat_ && ::IsClipboardFormatAvailable(excludeFormat_)) return true;
  if (!includeFormat_ || !::IsClipboardFormatAvailable(includeFormat_)) return false;
  ClipboardSession session(owner_);
  if (!session.IsOpen()) return false;
  GlobalView view(::GetClipboardData(includeFormat_));
  if (view.Size() < sizeof(DWORD)) return false;
  DWORD allowed = 1;
  std::memcpy(&allowed, view.Bytes(), sizeof allowed);
  return allowed == 0;
}

void Win32ClipboardPort::BroadcastLock() {
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(HWND_BROADCAST, lockClipBrdMsg_, reinterpret_cast<WPARAM>(owner_), 0,
                        SMTO_ABORTIFHUNG | SMTO_NORMAL, kBroadcastTimeout, &ignored);
}

void Win32ClipboardPort::PutText(const std::u16string& text) {
  writeFailed_ = true;
  ClipboardSession session(owner_);
  if (!session.IsOpen() || !::EmptyClipboard()) return;
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!data) return;
  if (void* target = ::GlobalLock(data)) {
    std::memcpy(target, text.c_str(), bytes);
    ::GlobalUnlock(data);
    // The clipboard owns the block once it is accepted.
    if (::SetClipboardData(CF_UNICODETEXT, data)) {
      writeFailed_ = false;
      return;
    }
  }
  ::GlobalFree(data);
}

void Win32ClipboardPort::Clear() {
  ClipboardSession session(owner_);
  if (session.IsOpen()) ::EmptyClipboard();
}

bool Win32ClipboardPort::TakeWriteFailure() {
  const bool failed = writeFailed_;
  writeFailed_ = false;
  return failed;
}

}  // namespace kelp
