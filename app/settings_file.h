// The settings file on disk: read whole into an IniFile, written whole.
#pragma once

#include <string>

#include "core/encoding/ansi_code_page.h"
#include "core/settings/ini_file.h"

namespace kelp {

// A missing or unreadable file reads as empty. UTF-16 and UTF-8 files with a
// byte-order mark are read as such, any other as the ANSI code page.
IniFile ReadSettingsFile(const std::wstring& path, const AnsiCodePage& ansi);

// Written as UTF-16 LE with a byte-order mark, which the system's profile
// functions read too, so that no character of a path is lost. The new content
// replaces the old only once it is complete on disk. False when refused.
bool WriteSettingsFile(const std::wstring& path, const IniFile& ini);

}  // namespace kelp
