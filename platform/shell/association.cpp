#include "platform/shell/association.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/handles.h"
#include "platform/shell/registry.h"

namespace kelp {
namespace {

constexpr wchar_t kExtensionKey[] = L".txt";
constexpr wchar_t kFileType[] = L"txtfile";
constexpr wchar_t kEditVerbKey[] = L"txtfile\\shell\\edit";
constexpr wchar_t kOpenVerbKey[] = L"txtfile\\shell\\open";
constexpr wchar_t kCommandSubKey[] = L"\\command";
constexpr wchar_t kIconKey[] = L"txtfile\\DefaultIcon";
constexpr wchar_t kFileExtsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.txt";
constexpr wchar_t kUserChoiceKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.txt\\UserChoice";
constexpr wchar_t kApplicationValue[] = L"Application";
constexpr wchar_t kProgidValue[] = L"Progid";
const std::wstring kDefault;

std::wstring ApplicationsKey(const std::wstring& backupName) { return L"Applications\\" + backupName; }

// The shell learns of the change on every way out of a registry routine.
class AssociationsChangedNotice {
 public:
  AssociationsChangedNotice() = default;
  ~AssociationsChangedNotice() { ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }
  AssociationsChangedNotice(const AssociationsChangedNotice&) = delete;
  AssociationsChangedNotice& operator=(const AssociationsChangedNotice&) = delete;
};

std::wstring ReadDefault(HKEY root, const std::wstring& path) {
  RegKey key = OpenRegistryKey(root, path, KEY_READ);
  return key ? ReadRegistryText(key.get(), kDefault) : std::wstring();
}

// The replaced value is kept under the backup name. A backup that is already
// there is the value from before the first installation, and the program's
// own command of an earlier installation (from another folder) is no value
// to keep: either way a second installation does not lose the original.
void SetWithBackup(HKEY key, const std::wstring& value, const std::wstring& backupName,
                   const std::wstring& earlierOwnValue) {
  const std::wstring old = ReadRegistryText(key, kDefault);
  if (old == value) return;
  if (!old.empty() && old != earlierOwnValue && ReadRegistryText(key, backupName).empty())
    CopyRegistryValue(key, kDefault, backupName);
  WriteRegistryText(key, kDefault, value);
}

void SetWithBackup(const std::wstring& path, const std::wstring& value, const std::wstring& backupName,
                   const std::wstring& earlierOwnValue = {}) {
  if (RegKey key = CreateRegistryKey(HKEY_CLASSES_ROOT, path))
    SetWithBackup(key.get(), value, backupName, earlierOwnValue);
}

// Puts the backup back as the default value; false when there is none.
bool RestoreBackup(HKEY key, const std::wstring& backupName) {
  if (ReadRegistryText(key, backupName).empty()) return false;
  if (CopyRegistryValue(key, backupName, kDefault)) DeleteRegistryValue(key, backupName);
  return true;
}

// A key that is left with nothing in it is deleted; one that holds anything
// else (it was there before, or something else uses it) stays.
void DeleteIfEmpty(HKEY root, const std::wstring& path) {
  bool empty = false;
  if (RegKey key = OpenRegistryKey(root, path, KEY_READ)) empty = RegistryKeyIsEmpty(key.get());
  if (empty) ::RegDeleteKeyW(root, path.c_str());
}

// The default value of `path` is ours (`value`): the backup goes back, or,
// without one, the value goes and every key it leaves empty, from `path` up
// to `topPath`.
void RemoveOwnValue(const std::wstring& path, const std::wstring& topPath, const std::wstring& value,
                    const std::wstring& backupName) {
  {
    RegKey key = OpenRegistryKey(HKEY_CLASSES_ROOT, path, KEY_READ | KEY_WRITE);
    if (!key || ReadRegistryText(key.get(), kDefault) != value) return;
    if (RestoreBackup(key.get(), backupName)) return;
    DeleteRegistryValue(key.get(), kDefault);
  }
  DeleteIfEmpty(HKEY_CLASSES_ROOT, path);
  if (path != topPath) DeleteIfEmpty(HKEY_CLASSES_ROOT, topPath);
}

// Moves a value to another name with its data and type; nothing when the
// new name is taken or the old value is missing or empty.
void RenameValue(const std::wstring& path, const std::wstring& from, const std::wstring& to) {
  RegKey key = OpenRegistryKey(HKEY_CURRENT_USER, path, KEY_READ | KEY_WRITE);
  if (!key || RegistryValueExists(key.get(), to) || ReadRegistryText(key.get(), from).empty()) return;
  if (CopyRegistryValue(key.get(), from, to)) DeleteRegistryValue(key.get(), from);
}

// Missing key, or a key without that value.
bool LacksValue(const std::wstring& path, const std::wstring& name) {
  RegKey key = OpenRegistryKey(HKEY_CURRENT_USER, path, KEY_READ);
  return !key || !RegistryValueExists(key.get(), name);
}

}  // namespace

std::wstring TxtOpenCommand(const std::wstring& programPath) {
  std::wstring command = L"\"";
  for (const wchar_t c : programPath) {
    command += c;
    if (c == L'"') command += c;
  }
  return command + L"\" \"%1\"";
}

void InstallTxtAssociation(const std::wstring& backupName, const std::wstring& programPath) {
  if (backupName.empty() || programPath.empty()) return;
  AssociationsChangedNotice notice;
  const std::wstring command = TxtOpenCommand(programPath);
  const std::wstring applications = ApplicationsKey(backupName);
  const std::wstring earlier = ReadDefault(HKEY_CLASSES_ROOT, applications + L"\\shell\\open\\command");
  SetWithBackup(kExtensionKey, kFileType, backupName);
  SetWithBackup(std::wstring(kEditVerbKey) + kCommandSubKey, command, backupName, earlier);
  SetWithBackup(std::wstring(kOpenVerbKey) + kCommandSubKey, command, backupName, earlier);
  if (RegistryKeyExists(HKEY_CLASSES_ROOT, applications)) DeleteRegistryTree(HKEY_CLASSES_ROOT, applications);
  for (const wchar_t* verb : {L"\\shell\\edit\\command", L"\\shell\\open\\command"})
    if (RegKey key = CreateRegistryKey(HKEY_CLASSES_ROOT, applications + verb))
      WriteRegistryText(key.get(), kDefault, command);
  RenameValue(kFileExtsKey, kApplicationValue, backupName);
  RenameValue(kUserChoiceKey, kProgidValue, backupName);
}

void RemoveTxtAssociation(const std::wstring& backupName, const std::wstring& programPath) {
  if (backupName.empty() || programPath.empty()) return;
  AssociationsChangedNotice notice;
  const std::wstring command = TxtOpenCommand(programPath);
  if (RegKey key = OpenRegistryKey(HKEY_CLASSES_ROOT, kExtensionKey, KEY_READ | KEY_WRITE);
      key && ReadRegistryText(key.get(), kDefault) == kFileType)
    RestoreBackup(key.get(), backupName);
  for (const wchar_t* verb : {kEditVerbKey, kOpenVerbKey})
    RemoveOwnValue(std::wstring(verb) + kCommandSubKey, verb, command, backupName);
  const std::wstring applications = ApplicationsKey(backupName);
  if (RegistryKeyExists(HKEY_CLASSES_ROOT, applications)) DeleteRegistryTree(HKEY_CLASSES_ROOT, applications);
  RenameValue(kFileExtsKey, backupName, kApplicationValue);
  RenameValue(kUserChoiceKey, backupName, kProgidValue);
}

bool IsTxtAssociated(const std::wstring& backupName, const std::wstring& programPath) {
  if (backupName.empty() || programPath.empty()) return false;
  const std::wstring command = TxtOpenCommand(programPath);
  return ReadDefault(HKEY_CLASSES_ROOT, kExtensionKey) == kFileType &&
         ReadDefault(HKEY_CLASSES_ROOT, std::wstring(kEditVerbKey) + kCommandSubKey) == command &&
         ReadDefault(HKEY_CLASSES_ROOT, std::wstring(kOpenVerbKey) + kCommandSubKey) == command &&
         RegistryKeyExists(HKEY_CLASSES_ROOT, ApplicationsKey(backupName)) &&
         LacksValue(kFileExtsKey, kApplicationValue) && LacksValue(kUserChoiceKey, kProgidValue);
}

void InstallTxtIcon(const std::wstring& backupName, const std::wstring& iconPath) {
  if (backupName.empty() || iconPath.empty()) return;
  AssociationsChangedNotice notice;
  SetWithBackup(kIconKey, iconPath, backupName);
}

void RemoveTxtIcon(const std::wstring& backupName, const std::wstring& iconPath) {
  if (backupName.empty() || iconPath.empty()) return;
  AssociationsChangedNotice notice;
  RemoveOwnValue(kIconKey, kIconKey, iconPath, backupName);
}

bool IsTxtIconInstalled(const std::wstring& iconPath) {
  return !iconPath.empty() && ReadDefault(HKEY_CLASSES_ROOT, kIconKey) == iconPath;
}

bool WriteIconResource(const std::wstring& path) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC found = ::FindResourceW(module, L"KelpIcon", L"BINARY");
  HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  const DWORD size = found ? ::SizeofResource(module, found) : 0;
  if (!bytes || size == 0) return false;
  FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  const bool complete = ::WriteFile(file.get(), bytes, size, &written, nullptr) && written == size;
  file.reset();
  // Half an icon file would be taken for the icon; none is better.
  if (!complete) ::DeleteFileW(path.c_str());
  return complete;
}

}  // namespace kelp
