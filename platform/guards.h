// Scope guards for calls that come in pairs: whatever the first call changed
// is put back when the scope ends, on every path out of it.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstddef>

namespace kelp {

// A GDI object selected into a device context, and the one it replaced selected back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

  bool Selected() const { return previous_ && previous_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A window that does not draw itself until the scope ends; then it is drawn whole.
class RedrawSuspended {
 public:
  explicit RedrawSuspended(HWND window) : window_(window) { ::SendMessageW(window_, WM_SETREDRAW, FALSE, 0); }
  ~RedrawSuspended() {
    ::SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(window_, nullptr, TRUE);
  }
  RedrawSuspended(const RedrawSuspended&) = delete;
  RedrawSuspended& operator=(const RedrawSuspended&) = delete;

 private:
  HWND window_;
};

// The bytes of a global memory block, locked for the life of the object.
class GlobalLockGuard {
 public:
  explicit GlobalLockGuard(HGLOBAL block) : block_(block), bytes_(block ? ::GlobalLock(block) : nullptr) {}
  ~GlobalLockGuard() {
    if (bytes_) ::GlobalUnlock(block_);
  }
  GlobalLockGuard(const GlobalLockGuard&) = delete;
  GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;

  void* Bytes() const { return bytes_; }
  // The block's size, which may be larger than what was asked for; 0 when it could not be locked.
  std::size_t Size() const { return bytes_ ? ::GlobalSize(block_) : 0; }

 private:
  HGLOBAL block_;
  void* bytes_;
};

// OLE on this thread (drag and drop, the shell's dialogs) for the life of the object.
class OleSession {
 public:
  OleSession() : initialized_(SUCCEEDED(::OleInitialize(nullptr))) {}
  ~OleSession() {
    if (initialized_) ::OleUninitialize();
  }
  OleSession(const OleSession&) = delete;
  OleSession& operator=(const OleSession&) = delete;

  bool Initialized() const { return initialized_; }

 private:
  bool initialized_;
};

}  // namespace kelp
