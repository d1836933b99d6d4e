// The folder of copies of unsaved text, beside the settings file, and the
// locks that tell a copy an instance still keeps from one left behind.
//
// A copy is replaced as a whole by every write (platform/safe_save), so it
// cannot stay open; its lock is a file beside it that the keeping instance
// holds open without sharing for as long as it runs. The system closes the
// handle however the process ends, and the lock goes with it: a copy whose
// lock can be taken was left behind.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/encoding/text_types.h"
#include "platform/handles.h"

namespace kelp {

// "Recovery\" in the settings file's folder, created when missing, with a
// trailing backslash; empty when the settings file has no folder or it cannot be made.
std::wstring RecoveryFolder(const std::wstring& settingsFile);

// The copy's lock, taken for this process; an empty handle while another
// instance holds it.
FileHandle ClaimUnsavedCopy(const std::wstring& folder, const std::wstring& copyName);

struct CopyOnDisk {
  std::wstring name;
  std::uint64_t lastWrite = 0;
};

// The copies in the folder (names of copies only: set-aside ones, locks and
// temporaries are not).
std::vector<CopyOnDisk> ListUnsavedCopies(const std::wstring& folder);

// Renames an unreadable copy so that it is neither offered again nor lost;
// the new name, or nothing when it could not be renamed.
std::optional<std::wstring> SetCopyAside(const std::wstring& folder, const std::wstring& copyName);

}  // namespace kelp
