// A registry key with everything under it, taken as values (type and bytes)
// and sub-keys, so that a test can compare a key byte for byte with what it
// was and put it back afterwards. Tests share one registry: every test that
// changes a key restores it.
#pragma once

#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelp::testing {

struct RegistryTree {
  struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    friend bool operator==(const Value&, const Value&) = default;
  };
  std::map<std::wstring, Value> values;  // "" is the default value
  std::map<std::wstring, RegistryTree> keys;
  friend bool operator==(const RegistryTree&, const RegistryTree&) = default;
};

inline std::optional<RegistryTree> CaptureKey(HKEY root, const std::wstring& path) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  RegistryTree tree;
  wchar_t name[16384];
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = 16384, type = 0, size = 0;
    if (::RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    RegistryTree::Value value{type, std::vector<BYTE>(size)};
    DWORD got = size;
    ::RegQueryValueExW(key, name, nullptr, nullptr, value.data.empty() ? nullptr : value.data.data(), &got);
    value.data.resize(got);
    tree.values[name] = std::move(value);
  }
  std::vector<std::wstring> subKeys;
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = 16384;
    if (::RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subKeys.emplace_back(name);
  }
  ::RegCloseKey(key);
  for (const std::wstring& sub : subKeys)
    if (auto child = CaptureKey(root, path + L"\\" + sub)) tree.keys[sub] = std::move(*child);
  return tree;
}

inline void WriteTree(HKEY root, const std::wstring& path, const RegistryTree& tree) {
  HKEY key = nullptr;
  if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  for (const auto& [name, value] : tree.values)
    ::RegSetValueExW(key, name.c_str(), 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
  ::RegCloseKey(key);
  for (const auto& [name, child] : tree.keys) WriteTree(root, path + L"\\" + name, child);
}

// Puts the key back as it was captured (or removes it when it was missing).
inline void RestoreKey(HKEY root, const std::wstring& path, const std::optional<RegistryTree>& tree) {
  ::SHDeleteKeyW(root, path.c_str());
  if (tree) WriteTree(root, path, *tree);
}

// Keys captured at construction and restored at destruction.
class RegistryGuard {
 public:
  RegistryGuard(std::initializer_list<std::pair<HKEY, std::wstring>> keys) {
    for (const auto& [root, path] : keys) saved_.push_back({root, path, CaptureKey(root, path)});
  }
  ~RegistryGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) RestoreKey(it->root, it->path, it->tree);
  }
  RegistryGuard(const RegistryGuard&) = delete;
  RegistryGuard& operator=(const RegistryGuard&) = delete;

 private:
  struct Saved {
    HKEY root;
    std::wstring path;
    std::optional<RegistryTree> tree;
  };
  std::vector<Saved> saved_;
};

inline void SetText(HKEY root, const std::wstring& path, const std::wstring& name, const std::wstring& text,
                    DWORD type = REG_SZ) {
  HKEY key = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS)
      << "cannot create the test key";
  ::RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(key);
}

// The value's text, or nullopt when it is missing.
inline std::optional<std::wstring> GetText(HKEY root, const std::wstring& path, const std::wstring& name) {
  wchar_t text[4096] = {};
  DWORD size = sizeof text - sizeof(wchar_t);
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  const LONG result = ::RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  ::RegCloseKey(key);
  if (result != ERROR_SUCCESS) return std::nullopt;
  return std::wstring(text);
}

inline bool KeyExists(HKEY root, const std::wstring& path) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  ::RegCloseKey(key);
  return true;
}

}  // namespace kelp::testing
