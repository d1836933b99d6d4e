// RAII owners for the handle kinds the program keeps: one template, one alias
// per kind, copies deleted. Guards for paired calls are in platform/guards.h.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <unknwn.h>

#include <utility>

namespace kelp {

template <typename Traits>
class UniqueHandle {
 public:
  using Type = typename Traits::Type;

  UniqueHandle() = default;
  explicit UniqueHandle(Type h) : handle_(h) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  Type get() const { return handle_; }
  Type operator->() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::Invalid(); }
  Type release() { return std::exchange(handle_, Traits::Invalid()); }
  // The member is cleared before the close, so that whatever the close sets off
  // (a window's last messages) no longer finds the old handle here.
  void reset(Type h = Traits::Invalid()) {
    const Type old = std::exchange(handle_, h);
    if (old != Traits::Invalid()) Traits::Close(old);
  }
  Type* put() {
    reset();
    return &handle_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }

 private:
  Type handle_ = Traits::Invalid();
};

// Most kinds are empty at null; files and file searches at INVALID_HANDLE_VALUE.
enum class EmptyHandle { Null, InvalidHandleValue };

template <typename T, auto CloseFunction, EmptyHandle empty = EmptyHandle::Null>
struct HandleTraits {
  using Type = T;
  static Type Invalid() {
    if constexpr (empty == EmptyHandle::Null)
      return nullptr;
    else
      return INVALID_HANDLE_VALUE;
  }
  static void Close(Type h) { CloseFunction(h); }
};

inline void ReleaseScreenDC(HDC dc) { ::ReleaseDC(nullptr, dc); }
inline void ReleaseInterface(IUnknown* object) { object->Release(); }

using FileHandle = UniqueHandle<HandleTraits<HANDLE, &::CloseHandle, EmptyHandle::InvalidHandleValue>>;
using KernelHandle = UniqueHandle<HandleTraits<HANDLE, &::CloseHandle>>;
using FindFileHandle = UniqueHandle<HandleTraits<HANDLE, &::FindClose, EmptyHandle::InvalidHandleValue>>;
using RegKey = UniqueHandle<HandleTraits<HKEY, &::RegCloseKey>>;
using ModuleHandle = UniqueHandle<HandleTraits<HMODULE, &::FreeLibrary>>;
template <typename T>
using GdiHandle = UniqueHandle<HandleTraits<T, &::DeleteObject>>;
using GdiObject = GdiHandle<HGDIOBJ>;
using FontHandle = GdiHandle<HFONT>;
using BrushHandle = GdiHandle<HBRUSH>;
using BitmapHandle = GdiHandle<HBITMAP>;
// From GetDC(nullptr).
using ScreenDC = UniqueHandle<HandleTraits<HDC, &ReleaseScreenDC>>;
// From CreateCompatibleDC.
using MemoryDC = UniqueHandle<HandleTraits<HDC, &::DeleteDC>>;
using MenuHandle = UniqueHandle<HandleTraits<HMENU, &::DestroyMenu>>;
using ImageListHandle = UniqueHandle<HandleTraits<HIMAGELIST, &::ImageList_Destroy>>;
using WindowHandle = UniqueHandle<HandleTraits<HWND, &::DestroyWindow>>;
using GlobalMemory = UniqueHandle<HandleTraits<HGLOBAL, &::GlobalFree>>;
// Memory the system hands out with LocalAlloc (CommandLineToArgvW's array).
template <typename T>
using LocalMemory = UniqueHandle<HandleTraits<T, &::LocalFree>>;
// Memory a COM call hands out (a shell item's display name).
template <typename T>
using CoTaskMemory = UniqueHandle<HandleTraits<T*, &::CoTaskMemFree>>;
// The files of one WM_DROPFILES; closing is DragFinish.
using DroppedFiles = UniqueHandle<HandleTraits<HDROP, &::DragFinish>>;
// A COM interface pointer: released on destruction.
template <typename I>
using ComPtr = UniqueHandle<HandleTraits<I*, &ReleaseInterface>>;

}  // namespace kelp
