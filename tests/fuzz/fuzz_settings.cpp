// The settings file as it may be found: any text read as INI, then every key
// read with its value rules. Serialising keeps what it parsed, the values
// read stay in the ranges the program works with, and settings written and
// read again are the settings read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/encoding/utf8_tools.h"
#include "core/settings/ini_file.h"
#include "core/settings/preference_values.h"
#include "core/settings/recent_files.h"
#include "core/settings/settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelp::fuzz::Require;

constexpr std::u16string_view kProgram = u"Kelp";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kelp::IniFile ini = kelp::IniFile::Parse(kelp::Utf8ToUtf16(bytes));
  const std::u16string serialized = ini.Serialize();
  Require(kelp::IniFile::Parse(serialized).Serialize() == serialized, "a serialised file parses to itself");

  const kelp::FontSettings font{u"Courier New", 0, 0, 10, 0};
  const kelp::Settings s = kelp::ReadSettings(ini, kProgram, font);
  Require(kelp::IsValidTabLength(s.tabLength), "the TAB length read is one the prompt accepts");
  Require(kelp::IsValidMultiClpDepth(s.multiClpDepth), "the history depth read is one the prompt accepts");
  Require(s.recentFiles.size() <= kelp::kMaxRecentFiles, "no more recent files than the program keeps");
  Require(s.rememberRecentFiles || s.recentFiles.empty(), "recent files only when they are remembered");
  for (const auto& value : {s.version, s.memoCustColors, s.font.name, s.lastOpen, s.lastSave})
    Require(value.size() <= kelp::kIniStringLimit, "a string read fits the profile buffer");

  kelp::IniFile written;
  kelp::WriteSettings(written, kProgram, s, true);
  kelp::Settings again = kelp::ReadSettings(kelp::IniFile::Parse(written.Serialize()), kProgram, font);
  again.version = s.version;
  Require(again == s, "settings written and read again are the settings read");

  // Written over the file it came from, the same settings come back too.
  kelp::IniFile over = ini;
  kelp::WriteSettings(over, kProgram, s, true);
  kelp::Settings overAgain = kelp::ReadSettings(over, kProgram, font);
  overAgain.version = s.version;
  Require(overAgain == s, "settings written over their file and read again are the settings read");
  return 0;
}
