// The folders the system keeps for the user and the program's own folder in them.
#pragma once

#include <string>

namespace kelp {

// The folder's path with a trailing backslash; empty when the system has no such folder.
std::wstring GetSpecialFolderPath(int csidl);

// The special folder, then the maker's folder, then `name`, each with a
// trailing backslash; both sub-folders are created when missing. Empty on any failure.
std::wstring GetSettingsFolder(int csidl, const std::wstring& name);

}  // namespace kelp
