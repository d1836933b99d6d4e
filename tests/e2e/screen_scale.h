// A screen of another scale for the programs the test starts: Wine reads the
// dpi from the user's "LogPixels" once, when a process starts, so the value is
// set before kelp.exe starts and put back afterwards, as the tests share one
// Wine prefix. The test's own thread is made aware of each window's scale, so
// that the system reports the program's windows in their own pixels.
#pragma once

#include <windows.h>

#include <optional>

namespace kelp::e2e {

class ScreenScale {
 public:
  explicit ScreenScale(int dpi) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
      return;
    DWORD value = 0, size = sizeof value, type = 0;
    if (::RegQueryValueExW(key, kValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD)
      previous_ = value;
    const DWORD wanted = static_cast<DWORD>(dpi);
    set_ = ::RegSetValueExW(key, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&wanted), sizeof wanted) ==
           ERROR_SUCCESS;
    ::RegCloseKey(key);
    if (const auto set = SetContextFunction())
      previousContext_ = set(reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-3)));  // per monitor
  }

  ~ScreenScale() {
    const auto set = SetContextFunction();
    if (set && previousContext_) set(previousContext_);
    if (!set_) return;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    if (previous_)
      ::RegSetValueExW(key, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*previous_), sizeof *previous_);
    else
      ::RegDeleteValueW(key, kValue);
    ::RegCloseKey(key);
  }

  ScreenScale(const ScreenScale&) = delete;
  ScreenScale& operator=(const ScreenScale&) = delete;

  bool Set() const { return set_; }

 private:
  using SetContext = HANDLE(WINAPI*)(HANDLE);
  static SetContext SetContextFunction() {
    return reinterpret_cast<SetContext>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
  }

  static constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
  static constexpr wchar_t kValue[] = L"LogPixels";
  std::optional<DWORD> previous_;
  bool set_ = false;
  HANDLE previousContext_ = nullptr;
};

}  // namespace kelp::e2e
