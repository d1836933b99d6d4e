// Shell shortcuts (".lnk" files) to the program.
#pragma once

#include <string>

namespace kelp {

inline constexpr wchar_t kLinkFileName[] = L"Kelp.lnk";

// Writes the shortcut when the link file's folder exists (nothing otherwise)
// and tells the shell that the folder changed.
void CreateShortcut(const std::wstring& workingFolder, const std::wstring& target, const std::wstring& arguments,
                    const std::wstring& linkFile, const std::wstring& description, const std::wstring& iconFile,
                    int iconIndex);

// What a shortcut file holds; empty fields when it cannot be read.
struct ShortcutInfo {
  std::wstring target;
  std::wstring arguments;
  std::wstring workingFolder;
  std::wstring description;
  std::wstring iconFile;
  int iconIndex = 0;
};
ShortcutInfo ReadShortcut(const std::wstring& linkFile);

bool FolderExists(const std::wstring& path);

// The full path of the running program.
std::wstring ProgramFilePath();

}  // namespace kelp
