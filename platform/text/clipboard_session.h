// The system clipboard opened by one window for the life of the object, and
// what the program reads from it and writes to it while it is open.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

namespace kelp {

class ClipboardSession {
 public:
  // Another program may hold the clipboard open for a moment: the session
  // waits a little for it, never long enough to freeze the window.
  explicit ClipboardSession(HWND owner);
  ~ClipboardSession();
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;

  bool IsOpen() const { return open_; }

  // The CF_UNICODETEXT text up to its first NUL; nullopt when there is none.
  std::optional<std::u16string> Text() const;
  // Its length in UTF-16 units, without copying it; 0 when there is none.
  std::size_t TextLength() const;
  // A copy of a format's whole block; empty when the format is not there.
  std::string Bytes(UINT format) const;

  // Takes the clipboard over and leaves it empty.
  bool Empty();
  // Replaces the clipboard's content with the text; false when it did not get there.
  bool PutText(const std::u16string& text);

 private:
  bool open_ = false;
};

}  // namespace kelp
