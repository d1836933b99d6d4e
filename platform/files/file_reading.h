// Plain routines over the system: folders, files, the message queue, the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/encoding/text_types.h"

namespace kelp {

// The folder's path with a trailing backslash; empty when the system has no such folder.
std::wstring GetSpecialFolderPath(int csidl);

// The special folder, then the maker's folder, then `name`, each with a
// trailing backslash; both sub-folders are created when missing. Empty on any failure.
std::wstring GetSettingsFolder(int csidl, const std::wstring& name);

// Size in bytes of a file; -1 when no file matches (a folder does not).
std::int64_t FileSizeOf(const std::wstring& path);

// True for a file, false for a folder or nothing.
bool FileExists(const std::wstring& path);

// The whole file, opened with write access denied to others while it is read;
// nullopt when it cannot be opened or read.
std::optional<ByteString> ReadFileDenyWrite(const std::wstring& path);
// The first maxBytes bytes at most, opened the same way.
std::optional<ByteString> ReadFileHeadDenyWrite(const std::wstring& path, std::size_t maxBytes);

// The part after the last '\', '/' or ':'.
std::wstring ExtractFileName(const std::wstring& path);
// The part up to and including the last '\', '/' or ':'; empty for a bare name.
std::wstring ExtractFileDir(const std::wstring& path);

// Drops the thread's pending key and character messages, so that keys pressed
// during a long step do not reach the window afterwards.
void FlushKeyboardMessages();

// The decimal separator of the user's locale; '.' when the locale does not say.
char16_t UserDecimalSeparator();

// True when the file may be written: there is no such file, it is not
// read-only, or confirm agreed to clear the attribute (cleared then; a refusal
// of the system is left to the write that follows).
bool ConfirmClearReadOnly(const std::wstring& path, const std::function<bool(const std::wstring& question)>& confirm);

}  // namespace kelp
