/*
 * Wraps the registry calls so that failure shows as an empty key, empty text or false, not as an
 * error code. Opening and creating hand back a RegKey; the value routines work on a raw HKEY that
 * the caller keeps open. ReadRaw is the shared path for reading data: ReadRegistryText filters its
 * result by type, and CopyRegistryValue writes it back untouched under another name.
 */
#include "platform/shell/registry.h"

#include <shlwapi.h>

#include <vector>

namespace kelp {
namespace {

// A value's type and raw data; nullopt-like `found` false when it is missing.
struct RawValue {
  bool found = false;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// Asks for the size first, then reads into a buffer with one spare wchar_t. For 6 bytes of data
// the first call reports 6, the buffer becomes 8, and the second call trims it back to 6. After
// four calls without a full read the value counts as missing.
RawValue ReadRaw(HKEY key, const std::wstring& name) {
  RawValue value;
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = static_cast<DWORD>(value.data.size());
    const LONG result =
        ::RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.data.empty() ? nullptr : value.data.data(), &size);
    // Success without a buffer only reports the size; it is a finished read only when the value
    // holds no data.
    if (result == ERROR_SUCCESS && (!value.data.empty() || size == 0)) {
      value.data.resize(size);
      value.found = true;
      return value;
    }
    // The first call asks for the size; a value that grew in between is asked again.
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return {};
    value.data.resize(size + sizeof(wchar_t));
  }
  return {};
}

}  // namespace

RegKey OpenRegistryKey(HKEY root, const std::wstring& path, REGSAM access) {
  RegKey key;
  if (::RegOpenKeyExW(root, path.c_str(), 0, access, key.put()) != ERROR_SUCCESS) key.release();
  return key;
}

RegKey CreateRegistryKey(HKEY root, const std::wstring& path) {
  RegKey key;
  if (::RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS)
    key.release();
  return key;
}

bool RegistryKeyExists(HKEY root, const std::wstring& path) {
  return static_cast<bool>(OpenRegistryKey(root, path, KEY_QUERY_VALUE));
}

bool DeleteRegistryTree(HKEY root, const std::wstring& path) {
  return ::SHDeleteKeyW(root, path.c_str()) == ERROR_SUCCESS;
}

// A key that cannot be queried counts as not empty.
bool RegistryKeyIsEmpty(HKEY key) {
  DWORD subKeys = 0, values = 0;
  if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
    return false;
  return subKeys == 0 && values == 0;
}

std::wstring ReadRegistryText(HKEY key, const std::wstring& name) {
  const RawValue value = ReadRaw(key, name);
  if (!value.found || (value.type != REG_SZ && value.type != REG_EXPAND_SZ)) return {};
  // The division drops an odd last byte; environment variables in the text stay unexpanded.
  std::wstring text(reinterpret_cast<const wchar_t*>(value.data.data()), value.data.size() / sizeof(wchar_t));
  // The stored terminator, when there is one, is not part of the text.
  if (const std::size_t end = text.find(L'\0'); end != std::wstring::npos) text.resize(end);
  return text;
}

bool RegistryValueExists(HKEY key, const std::wstring& name) {
  return ::RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool WriteRegistryText(HKEY key, const std::wstring& name, const std::wstring& value) {
  // The size counts the terminator: "abc" takes (3 + 1) * 2 = 8 bytes.
  const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  return ::RegSetValueExW(key, name.c_str(), 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) ==
         ERROR_SUCCESS;
}

bool CopyRegistryValue(HKEY key, const std::wstring& from, const std::wstring& to) {
  const RawValue value = ReadRaw(key, from);
  if (!value.found) return false;
  return ::RegSetValueExW(key, to.c_str(), 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size())) ==
         ERROR_SUCCESS;
}

bool DeleteRegistryValue(HKEY key, const std::wstring& name) {
  return ::RegDeleteValueW(key, name.c_str()) == ERROR_SUCCESS;
}

}  // namespace kelp
