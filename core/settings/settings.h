// The options the program keeps in its INI file between runs: every key with
// its type and default, read and written in one fixed order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/settings/ini_file.h"

namespace kelp {

inline constexpr std::u16string_view kSettingsVersion = u"043000";
inline constexpr std::u16string_view kDefaultCustomColors = u"ColorA=F0F0F0|ColorB=E4E4DE|ColorC=E3DFE0|";

// Which control edits the text until the settings say otherwise: the
// system's edit control, or the program's own, which keeps typing fast in
// big documents.
inline constexpr bool kStandardEditControlByDefault = false;

struct FontSettings {
  std::u16string name;
  int charSet = 0;
  int color = 0;  // 0x00BBGGRR, or a negative system-colour constant
  int size = 0;   // points
  int style = 0;  // bits: 1 bold, 2 italic, 4 underline, 8 strike-out

  friend bool operator==(const FontSettings&, const FontSettings&) = default;
};

struct Settings {
  // As the file held it, empty when missing; WriteSettings always writes kSettingsVersion.
  std::u16string version;

  int mainX = 100;
  int mainY = 100;
  int mainW = 500;
  int mainH = 400;

  bool onTop = false;
  bool wrapText = false;
  bool autoCopy = true;
  bool multiClipboard = true;
  int multiClpDepth = 10;
  int memoColor = 0xF0F0F0;
  std::u16string memoCustColors{kDefaultCustomColors};
  bool useTab = true;
  bool useSpc = false;
  int tabLength = 8;
  bool standardEditControl = kStandardEditControlByDefault;
  bool recoverUnsaved = true;  // copies of unsaved text are kept while the program runs

  FontSettings font;  // ReadSettings starts from the editor's current font

  int marginLeft = 2000;
  int marginTop = 2000;
  int marginRight = 2000;
  int marginBottom = 2000;

  bool rememberLast = false;
  std::u16string lastOpen;
  std::u16string lastSave;

  bool rememberRecentFiles = false;         // the "RecentFiles" section exists
  std::vector<std::u16string> recentFiles;  // read only when it exists

  friend bool operator==(const Settings&, const Settings&) = default;
};

// Every missing or unreadable key keeps its default; the font keys default to currentFont.
// The default window size is the design's at `dpi`.
Settings ReadSettings(const IniFile& ini, std::u16string_view programName, const FontSettings& currentFont,
                      int dpi = 96);

// Writes in place over what ini holds. writePlacement false leaves the window's
// place and size as the file has them (a maximized window's are not worth keeping).
// A file of another version is rewritten by writing into a fresh IniFile.
void WriteSettings(IniFile& ini, std::u16string_view programName, const Settings& s, bool writePlacement);

// The program name in lower case with ".ini" in place of any extension it has.
std::u16string SettingsFileName(std::u16string_view programName);

}  // namespace kelp
