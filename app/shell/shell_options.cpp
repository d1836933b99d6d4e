/*
 * Reads and changes how the program is tied into the Windows shell: three shortcuts and two
 * settings for txt files. ReadFromSystem fills shellIntegration from what is actually present, and
 * each click handler flips one of its flags and then brings the system in line. Shortcuts are
 * changed at once, while the txt settings are changed only after the user confirms having
 * administrator rights.
 */
#include "app/shell/shell_options.h"

#include <windows.h>
#include <shlobj.h>

#include <stdexcept>

#include "core/about/scrambled_store.h"
#include "platform/display/task_dialog.h"
#include "platform/files/file_paths.h"
#include "platform/files/file_reading.h"
#include "platform/shell/association.h"
#include "platform/shell/profile_folders.h"
#include "platform/shell/shortcuts.h"
#include "platform/text/text_convert.h"

namespace kelp {
namespace {

std::wstring LinkIn(int csidl) {
  const std::wstring folder = GetSpecialFolderPath(csidl);
  // No separator is added, so the folder has to end in a backslash. An empty result tells callers
  // that the folder is unknown.
  return folder.empty() ? std::wstring() : folder + kLinkFileName;
}

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (const wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

}  // namespace

std::wstring ShellOptions::ProgramName() const {
  return ToWide(DecodeConstantText(ScrambledRole::ProgramName, ansi_));
}

std::wstring ShellOptions::ProgramTitle() const {
  return ToWide(DecodeConstantText(ScrambledRole::ProgramTitle, ansi_));
}

void ShellOptions::ReadFromSystem() {
  const std::wstring icon = GetSettingsFolder(CSIDL_PROGRAM_FILES_COMMON, ProgramName());
  // Replaces all five flags together, so whatever earlier clicks left in them is overwritten.
  // Without an icon folder the icon counts as not installed.
  shellIntegration = {
      .sendToShortcut = FileExists(LinkIn(CSIDL_SENDTO)),
      .desktopShortcut = FileExists(LinkIn(CSIDL_DESKTOP)),
      .startMenuShortcut = FileExists(LinkIn(CSIDL_PROGRAMS)),
      .txtIcon = !icon.empty() && IsTxtIconInstalled(icon + kIconFileName),
      .txtApplication = IsTxtAssociated(kBackupValueName, ProgramFilePath()),
  };
}

namespace {

// A click on an item with an automatic check mark.
bool Toggle(bool& checked) { return checked = !checked; }

// Replaces the folder's "Kelp.lnk", whoever's it is, or only deletes it when
// the item is now unchecked.
void UpdateShortcut(int csidl, bool checked, const std::wstring& description) {
  const std::wstring link = LinkIn(csidl);
  if (link.empty()) return;
  // The old link goes in both cases: unchecking ends there, and checking creates a new one that
  // points at the program's present location.
  if (FileExists(link)) ::DeleteFileW(link.c_str());
  if (!checked) return;
  const std::wstring program = ProgramFilePath();
  CreateShortcut(ExtractFileDir(program), program, L"", link, description, program, 0);
}

std::wstring Caption(HWND window) {
  // The extra character holds the terminating null. A title of 4 characters gets a buffer of 5,
  // and the resize to the copied length cuts it back to 4, or to nothing if no text was copied.
  std::wstring caption(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  caption.resize(static_cast<std::size_t>(::GetWindowTextW(window, caption.data(), static_cast<int>(caption.size()))));
  return caption;
}

}  // namespace

void ShellOptions::CoInstallSendtoClick() {
  // Toggle returns the new state, so the shortcut follows the flag as it is after the click. The
  // window's current title becomes the link's description.
  UpdateShortcut(CSIDL_SENDTO, Toggle(shellIntegration.sendToShortcut), Caption(window_.window()));
}

void ShellOptions::CoInstallDesktopClick() {
  UpdateShortcut(CSIDL_DESKTOP, Toggle(shellIntegration.desktopShortcut), Caption(window_.window()));
}

void ShellOptions::CoInstallStartmenuClick() {
  UpdateShortcut(CSIDL_PROGRAMS, Toggle(shellIntegration.startMenuShortcut), Caption(window_.window()));
}

bool ShellOptions::AskAdministratorRights() {
  const std::wstring title = ProgramTitle();
  const std::wstring content =
      L"Click <YES> only if you are running this program as an Administrator. If not, close it, then right click \"" +
      ExtractFileName(ProgramFilePath()) + L"\" and you will see \"Run as administrator\".";
  // Only asks; it neither checks nor raises the rights. Any answer but Yes counts as a refusal.
  return window_.Ask(title, L"Administrator Rights...", content, kIconQuestionShield, kButtonYes | kButtonCancel) ==
         kResultYes;
}

void ShellOptions::CoAssociateiconClick() {
  const bool checked = Toggle(shellIntegration.txtIcon);
  const std::wstring folder = GetSettingsFolder(CSIDL_PROGRAM_FILES_COMMON, ProgramName());
  if (folder.empty()) {
    // Without its folder the icon would be written to, and registered from,
    // whatever the current folder happens to be.
    window_.Ask(ProgramTitle(), L"Icon file...", L"The folder for the icon file cannot be created.", kIconError,
                kButtonOk);
    return;
  }
  const std::wstring icon = folder + kIconFileName;
  // The icon file must exist before the association can point at it, so a failed write ends the
  // command before anything is registered.
  if (!FileExists(icon) && !WriteIconResource(icon))
    throw std::runtime_error("Cannot create file \"" + Narrow(icon) + "\"");
  if (!AskAdministratorRights()) return;
  if (!checked) {
    // Must come before the check below, which decides from the resulting association whether the
    // file can go.
    RemoveTxtIcon(kBackupValueName, icon);
    // The file stays while the association still points at it.
    if (!IsTxtIconInstalled(icon)) ::DeleteFileW(icon.c_str());
    return;
  }
  if (!IsTxtIconInstalled(icon)) InstallTxtIcon(kBackupValueName, icon);
}

void ShellOptions::CoAssociateapplClick() {
  const bool checked = Toggle(shellIntegration.txtApplication);
  if (!AskAdministratorRights()) return;
  const std::wstring program = ProgramFilePath();
  if (checked) {
    // Asks the system rather than the flag, since the association may have changed after the menu
    // was read.
    if (!IsTxtAssociated(kBackupValueName, program)) InstallTxtAssociation(kBackupValueName, program);
  } else {
    RemoveTxtAssociation(kBackupValueName, program);
  }
}

}  // namespace kelp
