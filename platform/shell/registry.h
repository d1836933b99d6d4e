// Registry keys and values as the shell integration uses them: keys opened
// for one routine, values read as text (a missing value, or one that is not
// a string, reads as empty), new values written as expandable strings. The
// empty name is a key's default value.
#pragma once

#include <windows.h>

#include <string>

#include "platform/handles.h"

namespace kelp {

// Empty when the key is missing or cannot be opened with that access.
RegKey OpenRegistryKey(HKEY root, const std::wstring& path, REGSAM access = KEY_READ);
// Opened for reading and writing, created when missing; empty when refused.
RegKey CreateRegistryKey(HKEY root, const std::wstring& path);
bool RegistryKeyExists(HKEY root, const std::wstring& path);
// The key and everything under it.
bool DeleteRegistryTree(HKEY root, const std::wstring& path);
// No values and no sub-keys.
bool RegistryKeyIsEmpty(HKEY key);

std::wstring ReadRegistryText(HKEY key, const std::wstring& name);
bool RegistryValueExists(HKEY key, const std::wstring& name);
// As REG_EXPAND_SZ.
bool WriteRegistryText(HKEY key, const std::wstring& name, const std::wstring& value);
// Data and type as they are, so that a value put back is the value that was there.
bool CopyRegistryValue(HKEY key, const std::wstring& from, const std::wstring& to);
bool DeleteRegistryValue(HKEY key, const std::wstring& name);

}  // namespace kelp
