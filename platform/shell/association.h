// The program as the opener of "txt" files, and its icon as their icon. What
// an installation replaces is kept under the backup name beside the value
// that replaced it, and a removal puts it back. Every routine does nothing
// (a test answers false) when one of its texts is empty; a key that cannot be
// opened or created, for lack of rights among other reasons, is skipped with
// its step.
#pragma once

#include <string>

namespace kelp {

inline constexpr wchar_t kBackupValueName[] = L"Kelp.exe";
inline constexpr wchar_t kIconFileName[] = L"Kelp.ico";

// The command that opens a file with the program: its path and "%1", each in quotation marks.
std::wstring TxtOpenCommand(const std::wstring& programPath);

void InstallTxtAssociation(const std::wstring& backupName, const std::wstring& programPath);
void RemoveTxtAssociation(const std::wstring& backupName, const std::wstring& programPath);
bool IsTxtAssociated(const std::wstring& backupName, const std::wstring& programPath);

void InstallTxtIcon(const std::wstring& backupName, const std::wstring& iconPath);
void RemoveTxtIcon(const std::wstring& backupName, const std::wstring& iconPath);
bool IsTxtIconInstalled(const std::wstring& iconPath);

// Writes the program's icon file resource to a new file; false when there is
// no such resource or the file cannot be created (one that exists is kept).
bool WriteIconResource(const std::wstring& path);

}  // namespace kelp
