/*
 * Opens the clipboard in the constructor, closes it in the destructor and moves data through
 * global memory blocks in between. The readers lock the clipboard's own block and copy or measure
 * it before the guard goes; PutText fills a new block and hands it over. Without an open clipboard
 * the readers give their empty result and the writers return false.
 */
#include "platform/text/clipboard_session.h"

#include <cstring>
#include <string_view>

#include "platform/guards.h"
#include "platform/handles.h"

namespace kelp {
namespace {

// Ten tries with pauses of 10 ms: about 100 ms before the session stays closed.
constexpr int kOpenAttempts = 10;
constexpr DWORD kOpenRetryPause = 10;

// The data need not end in a NUL within its block: the text is never read past the block.
std::u16string_view TextIn(const GlobalLockGuard& block) {
  const auto* text = static_cast<const char16_t*>(block.Bytes());
  if (!text) return {};
  const std::size_t room = block.Size() / sizeof(char16_t);
  std::size_t length = 0;
  while (length < room && text[length] != u'\0') ++length;
  // The view points into the block, so it is good only while the guard lives.
  return {text, length};
}

}  // namespace

ClipboardSession::ClipboardSession(HWND owner) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (::OpenClipboard(owner)) {
      open_ = true;
      return;
    }
    ::Sleep(kOpenRetryPause);
  }
}

ClipboardSession::~ClipboardSession() {
  if (open_) ::CloseClipboard();
}

std::optional<std::u16string> ClipboardSession::Text() const {
  if (!open_) return std::nullopt;
  GlobalLockGuard block(::GetClipboardData(CF_UNICODETEXT));
  if (!block.Bytes()) return std::nullopt;
  return std::u16string(TextIn(block));
}

std::size_t ClipboardSession::TextLength() const {
  if (!open_) return 0;
  GlobalLockGuard block(::GetClipboardData(CF_UNICODETEXT));
  return TextIn(block).size();
}

std::string ClipboardSession::Bytes(UINT format) const {
  if (!open_ || format == 0) return {};
  GlobalLockGuard block(::GetClipboardData(format));
  if (!block.Bytes()) return {};
  return std::string(static_cast<const char*>(block.Bytes()), block.Size());
}

bool ClipboardSession::Empty() { return open_ && ::EmptyClipboard(); }

bool ClipboardSession::PutText(const std::u16string& text) {
  if (!Empty()) return false;
  // From here on the old content is gone, even if a later step fails.
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  // SetClipboardData wants movable memory, unlocked again before it is handed over.
  GlobalMemory data(::GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!data) return false;
  {
    GlobalLockGuard target(data.get());
    if (!target.Bytes()) return false;
    std::memcpy(target.Bytes(), text.c_str(), bytes);
  }
  if (!::SetClipboardData(CF_UNICODETEXT, data.get())) return false;
  // The clipboard owns the block once it is accepted.
  data.release();
  return true;
}

}  // namespace kelp
