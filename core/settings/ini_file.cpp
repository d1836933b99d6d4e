#include "core/settings/ini_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kelp {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

bool SameName(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
}

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A line break inside a value would end the line and could forge keys or sections.
std::u16string SingleLine(std::u16string_view value) {
  std::u16string line(value);
  std::ranges::replace_if(line, [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
  return line;
}

// The profile functions' buffer cuts a longer value short.
std::u16string ProfileString(std::u16string text) {
  if (text.size() > kIniStringLimit) text.resize(kIniStringLimit);
  return text;
}

std::u16string DecimalText(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::optional<int> ParseIniInteger(std::u16string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.starts_with(u'$')) {
    base = 16;
    text.remove_prefix(1);
  } else if (text.starts_with(u"0x") || text.starts_with(u"0X")) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;

  // One past the largest magnitude an int can hold, so that stopping there cannot overflow.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 2;
  std::int64_t magnitude = 0;
  for (char16_t c : text) {
    const int digit = HexDigitValue(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    magnitude = std::min(magnitude * base + digit, kLimit);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

IniFile::Line IniFile::ParseLine(std::u16string_view text, bool insideSection) {
  const std::u16string_view trimmed = Trim(text);
  if (trimmed.starts_with(u'[')) {
    const std::u16string_view inner = trimmed.substr(1);
    return {LineKind::Section, std::u16string(text), std::u16string(Trim(inner.substr(0, inner.find(u']')))), {}};
  }
  const auto equals = trimmed.find(u'=');
  if (!insideSection || equals == std::u16string_view::npos || trimmed.starts_with(u';'))
    return {LineKind::Other, std::u16string(text), {}, {}};
  return {LineKind::Entry, std::u16string(text), std::u16string(Trim(trimmed.substr(0, equals))),
          std::u16string(Trim(trimmed.substr(equals + 1)))};
}

IniFile IniFile::Parse(std::u16string_view text) {
  // Every mark, not just one: a mark left on the first line would hide its
  // section now and be skipped when the file is next read, changing its meaning.
  while (text.starts_with(u'\uFEFF')) text.remove_prefix(1);
  IniFile ini;
  bool insideSection = false;
  while (!text.empty()) {
    const auto end = text.find_first_of(u"\r\n");
    const std::u16string_view line = text.substr(0, end);
    ini.lines_.push_back(ParseLine(line, insideSection));
    insideSection = insideSection || ini.lines_.back().kind == LineKind::Section;
    if (end == std::u16string_view::npos) break;
    const bool crLf = text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n';
    text.remove_prefix(end + (crLf ? 2 : 1));
  }
  return ini;
}

std::u16string IniFile::Serialize() const {
  std::size_t size = 0;
  for (const Line& line : lines_) size += line.text.size() + 2;
  std::u16string text;
  text.reserve(size);
  for (const Line& line : lines_) {
    text += line.text;
    text += u"\r\n";
  }
  return text;
}

std::optional<std::size_t> IniFile::FindEntry(std::u16string_view section, std::u16string_view key) const {
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == LineKind::Section)
      inSection = SameName(line.name, section);
    else if (inSection && line.kind == LineKind::Entry && SameName(line.name, key))
      return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> IniFile::FindSection(std::u16string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == LineKind::Section && SameName(lines_[i].name, section)) return i;
  return std::nullopt;
}

std::optional<std::u16string> IniFile::Value(std::u16string_view section, std::u16string_view key) const {
  if (const auto entry = FindEntry(section, key)) return lines_[*entry].value;
  return std::nullopt;
}

void IniFile::SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  const std::u16string newValue(Trim(SingleLine(value)));
  if (const auto entry = FindEntry(section, key)) {
    Line& line = lines_[*entry];
    line.value = newValue;
    line.text = line.name + u'=' + newValue;
    return;
  }
  Line entry{LineKind::Entry, std::u16string(key) + u'=' + newValue, std::u16string(key), newValue};
  if (const auto header = FindSection(section)) {
    // After the section's last non-blank line, so the blank lines that part it from the next stay there.
    std::size_t insertAt = *header + 1;
    for (std::size_t i = insertAt; i < lines_.size() && lines_[i].kind != LineKind::Section; ++i)
      if (!Trim(lines_[i].text).empty()) insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
    return;
  }
  if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back({LineKind::Other, {}, {}, {}});
  const std::u16string name(section);
  lines_.push_back({LineKind::Section, u'[' + name + u']', name, {}});
  lines_.push_back(std::move(entry));
}

bool IniFile::SectionExists(std::u16string_view section) const {
  bool inSection = false;
  for (const Line& line : lines_) {
    if (line.kind == LineKind::Section)
      inSection = SameName(line.name, section);
    else if (inSection && line.kind == LineKind::Entry)
      return true;
  }
  return false;
}

void IniFile::EraseSection(std::u16string_view section) {
  bool inSection = false;
  std::erase_if(lines_, [&](const Line& line) {
    if (line.kind == LineKind::Section) inSection = SameName(line.name, section);
    return inSection;
  });
}

std::u16string IniFile::ReadString(std::u16string_view section, std::u16string_view key,
                                   std::u16string_view defaultValue) const {
  return ProfileString(Value(section, key).value_or(std::u16string(defaultValue)));
}

std::vector<std::optional<std::u16string>> IniFile::ReadStrings(std::u16string_view section,
                                                                std::span<const std::u16string> keys) const {
  std::vector<std::optional<std::u16string>> values(keys.size());
  std::size_t missing = keys.size();
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size() && missing > 0; ++i) {
    const Line& line = lines_[i];
    if (line.kind == LineKind::Section) {
      inSection = SameName(line.name, section);
      continue;
    }
    if (!inSection || line.kind != LineKind::Entry) continue;
    // The first line of a key wins, as Value finds it.
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (values[k] || !SameName(line.name, keys[k])) continue;
      values[k] = ProfileString(line.value);
      --missing;
    }
  }
  return values;
}

int IniFile::ReadInteger(std::u16string_view section, std::u16string_view key, int defaultValue) const {
  const auto text = Value(section, key);
  return text ? ParseIniInteger(*text).value_or(defaultValue) : defaultValue;
}

bool IniFile::ReadBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteInteger(std::u16string_view section, std::u16string_view key, int value) {
  SetValue(section, key, DecimalText(value));
}

void IniFile::WriteBool(std::u16string_view section, std::u16string_view key, bool value) {
  SetValue(section, key, value ? u"1" : u"0");
}

}  // namespace kelp
