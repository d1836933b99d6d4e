#include "core/settings/settings.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "core/settings/preference_values.h"
#include "core/settings/recent_files.h"
#include "core/view/dpi_scale.h"

namespace kelp {
namespace {

constexpr std::u16string_view kRecentFilesSection = u"RecentFiles";

std::u16string RecentFileKey(std::size_t index) {
  const std::string digits = std::to_string(index);
  return u"File" + std::u16string(digits.begin(), digits.end());
}

// One list for reading and writing keeps the two in the same order.
template <typename SettingsT, typename Visit>
void ForEachPlacementKey(SettingsT& s, Visit&& visit) {
  visit(u"Positions", u"MainX", s.mainX);
  visit(u"Positions", u"MainY", s.mainY);
  visit(u"Size", u"MainW", s.mainW);
  visit(u"Size", u"MainH", s.mainH);
}

template <typename SettingsT, typename Visit>
void ForEachOptionKey(SettingsT& s, Visit&& visit) {
  visit(u"Miscellaneous", u"Ontop", s.onTop);
  visit(u"Miscellaneous", u"Wraptext", s.wrapText);
  visit(u"Miscellaneous", u"AutoCopy", s.autoCopy);
  visit(u"Miscellaneous", u"MultiClipboard", s.multiClipboard);
  visit(u"Miscellaneous", u"MultiClpDepth", s.multiClpDepth);
  visit(u"Miscellaneous", u"MemoColor", s.memoColor);
  visit(u"Miscellaneous", u"MemoCustColors", s.memoCustColors);
  visit(u"Miscellaneous", u"UseTab", s.useTab);
  visit(u"Miscellaneous", u"UseSpc", s.useSpc);
  visit(u"Miscellaneous", u"TabLength", s.tabLength);
  visit(u"Miscellaneous", u"StandardEditControl", s.standardEditControl);
  visit(u"Miscellaneous", u"RecoverUnsaved", s.recoverUnsaved);
  visit(u"Font", u"Name", s.font.name);
  visit(u"Font", u"CharSet", s.font.charSet);
  visit(u"Font", u"Color", s.font.color);
  visit(u"Font", u"Size", s.font.size);
  visit(u"Font", u"Style", s.font.style);
  visit(u"Print", u"MarginLeft", s.marginLeft);
  visit(u"Print", u"MarginTop", s.marginTop);
  visit(u"Print", u"MarginRight", s.marginRight);
  visit(u"Print", u"MarginBottom", s.marginBottom);
  visit(u"Folders", u"RememberLast", s.rememberLast);
  visit(u"Folders", u"LastOpen", s.lastOpen);
  visit(u"Folders", u"LastSave", s.lastSave);
}

// Reads each key over the value already held, which is its default, as
// ReadInteger, ReadBool and ReadString do, but the keys of each run of one
// section in one pass over the document.
class KeyReader {
 public:
  explicit KeyReader(const IniFile& ini) : ini_(ini) {}
  KeyReader(const KeyReader&) = delete;
  KeyReader& operator=(const KeyReader&) = delete;

  void operator()(std::u16string_view section, std::u16string_view key, int& value) {
    Want(section, key, [&value](std::u16string_view text) { value = ParseIniInteger(text).value_or(value); });
  }
  void operator()(std::u16string_view section, std::u16string_view key, bool& value) {
    Want(section, key, [&value](std::u16string_view text) { value = ParseIniInteger(text).value_or(value) != 0; });
  }
  void operator()(std::u16string_view section, std::u16string_view key, std::u16string& value) {
    value = IniProfileString(value);
    Want(section, key, [&value](std::u16string_view text) { value = IniProfileString(text); });
  }
  void Flush() {
    const auto found = ini_.Values(section_, keys_);
    for (std::size_t k = 0; k < found.size(); ++k)
      if (found[k]) stores_[k](*found[k]);
    keys_.clear();
    stores_.clear();
  }

 private:
  using Store = std::function<void(std::u16string_view)>;
  void Want(std::u16string_view section, std::u16string_view key, Store store) {
    if (section != section_) Flush();
    section_ = section;
    keys_.push_back(key);
    stores_.push_back(std::move(store));
  }

  const IniFile& ini_;
  std::u16string_view section_;
  std::vector<std::u16string_view> keys_;
  std::vector<Store> stores_;
};

// Writes the keys of each run of one section in one pass over the document:
// key by key, each a search of the whole file, writing grew with the square of its size.
class KeyWriter {
 public:
  explicit KeyWriter(IniFile& ini) : ini_(ini) {}
  KeyWriter(const KeyWriter&) = delete;
  KeyWriter& operator=(const KeyWriter&) = delete;

  void operator()(std::u16string_view section, std::u16string_view key, int value) {
    Put(section, key, IniIntegerText(value));
  }
  void operator()(std::u16string_view section, std::u16string_view key, bool value) {
    Put(section, key, value ? u"1" : u"0");
  }
  void operator()(std::u16string_view section, std::u16string_view key, const std::u16string& value) {
    Put(section, key, value);
  }
  void Flush() {
    if (!pending_.empty()) ini_.SetValues(section_, pending_);
    pending_.clear();
  }

 private:
  void Put(std::u16string_view section, std::u16string_view key, std::u16string value) {
    if (section != section_) Flush();
    section_ = section;
    pending_.push_back({std::u16string(key), std::move(value)});
  }

  IniFile& ini_;
  std::u16string_view section_;
  std::vector<IniFile::KeyValue> pending_;
};

std::vector<std::u16string> ReadRecentFiles(const IniFile& ini) {
  // The program keeps no more than kMaxRecentFiles, so a planted or corrupted
  // Count cannot make start-up read (or the menu show) thousands of entries.
  const int count = ini.ReadInteger(kRecentFilesSection, u"Count", 0);
  const std::size_t wanted = std::min(static_cast<std::size_t>(std::max(count, 0)), kMaxRecentFiles);
  std::vector<std::u16string> keys;
  for (std::size_t i = 0; i < wanted; ++i) keys.push_back(RecentFileKey(i));

  std::vector<std::u16string> files;
  // A gap ends the list: the entries after it are not read.
  for (auto& value : ini.ReadStrings(kRecentFilesSection, keys)) {
    if (!value) break;
    files.push_back(std::move(*value));
  }
  return files;
}

}  // namespace

Settings ReadSettings(const IniFile& ini, std::u16string_view programName, const FontSettings& currentFont,
                      int dpi) {
  Settings s;
  s.font = currentFont;
  // A stored size is the window's in pixels as it was; only the default is a design size.
  s.mainW = ScaleForDpi(s.mainW, dpi);
  s.mainH = ScaleForDpi(s.mainH, dpi);
  s.version = ini.ReadString(programName, u"Version", u"");
  KeyReader reader(ini);
  ForEachPlacementKey(s, reader);
  ForEachOptionKey(s, reader);
  reader.Flush();
  // A TAB of two billion spaces or a history without end would exhaust memory,
  // so a value outside the range the prompts accept reads as the default.
  s.tabLength = StoredTabLength(s.tabLength);
  s.multiClpDepth = StoredMultiClpDepth(s.multiClpDepth);
  s.rememberRecentFiles = ini.SectionExists(kRecentFilesSection);
  if (s.rememberRecentFiles) s.recentFiles = ReadRecentFiles(ini);
  return s;
}

void WriteSettings(IniFile& ini, std::u16string_view programName, const Settings& s, bool writePlacement) {
  KeyWriter writer(ini);
  writer(programName, u"Version", std::u16string(kSettingsVersion));
  if (writePlacement) ForEachPlacementKey(s, writer);
  ForEachOptionKey(s, writer);
  writer.Flush();

  // The option lives on as the section's presence, so an empty list still writes Count.
  ini.EraseSection(kRecentFilesSection);
  if (!s.rememberRecentFiles) return;
  writer(kRecentFilesSection, u"Count", static_cast<int>(s.recentFiles.size()));
  for (std::size_t i = 0; i < s.recentFiles.size(); ++i) writer(kRecentFilesSection, RecentFileKey(i), s.recentFiles[i]);
  writer.Flush();
}

std::u16string SettingsFileName(std::u16string_view programName) {
  std::u16string name(programName.substr(0, programName.rfind(u'.')));
  for (char16_t& c : name)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  return name + u".ini";
}

}  // namespace kelp
