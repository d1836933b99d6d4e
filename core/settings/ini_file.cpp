/*
 * Keeps an INI document as a list of lines, so that lookups and edits work on the text as it was
 * written. Parse cuts the text and ParseLine classes each line as section, entry or other, noting
 * where name and value lie; Serialize joins the lines again. The read functions find their lines
 * through FindEntry or FindEntries, and the functions that set values end in SetValues. Which
 * section an entry belongs to is not stored: it follows from the last header above it, so the
 * order of lines_ matters.
 */
#include "core/settings/ini_file.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace kelp {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The result is a view into the same buffer, even when nothing is left; ParseLine computes offsets
// from it.
std::u16string_view Trim(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c; }

// Only A to Z are folded, so names that differ in the case of other letters stay different.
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

}  // namespace

std::u16string IniProfileString(std::u16string_view value) {
  return std::u16string(value.substr(0, kIniStringLimit));
}

std::u16string IniIntegerText(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// The sign comes before the base prefix: -$10 gives -16, while $-10 gives nothing.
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
    // Letters count as 10 to 15 here, so the base check turns them away in a decimal number.
    if (digit < 0 || digit >= base) return std::nullopt;
    // Capping keeps long digit strings from overflowing while the rest is still checked for bad
    // characters. The cap is 2147483649, out of range with either sign, whereas 2147483648 stays
    // exact and is valid when negative.
    magnitude = std::min(magnitude * base + digit, kLimit);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

IniFile::Line IniFile::ParseLine(std::u16string_view text, bool insideSection) {
  const std::u16string_view trimmed = Trim(text);
  // Trim and substr only narrow the view, so the pointer difference is an offset into text and
  // holds for the line's copy too.
  const auto at = [&](std::u16string_view part) { return static_cast<std::size_t>(part.data() - text.data()); };
  if (trimmed.starts_with(u'[')) {
    const std::u16string_view inner = trimmed.substr(1);
    const std::u16string_view name = Trim(inner.substr(0, inner.find(u']')));
    return {LineKind::Section, std::u16string(text), at(name), name.size()};
  }
  const auto equals = trimmed.find(u'=');
  // A key above the first header belongs to no section, so its line is kept as Other and no lookup
  // finds it.
  if (!insideSection || equals == std::u16string_view::npos || trimmed.starts_with(u';'))
    return {LineKind::Other, std::u16string(text)};
  const std::u16string_view name = Trim(trimmed.substr(0, equals));
  const std::u16string_view value = Trim(trimmed.substr(equals + 1));
  return {LineKind::Entry, std::u16string(text), at(name), name.size(), at(value), value.size()};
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
    // Once a header has been seen this stays true, since a section ends only where another begins.
    insideSection = insideSection || ini.lines_.back().kind == LineKind::Section;
    if (end == std::u16string_view::npos) break;
    // Taken as one break, or a CR LF file would gain a blank line after each line.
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

// The scan goes on past the first section of that name, so a key that only a later one holds is
// still found.
std::optional<std::size_t> IniFile::FindEntry(std::u16string_view section, std::u16string_view key) const {
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.kind == LineKind::Section)
      inSection = SameName(line.Name(), section);
    else if (inSection && line.kind == LineKind::Entry && SameName(line.Name(), key))
      return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> IniFile::FindSection(std::u16string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == LineKind::Section && SameName(lines_[i].Name(), section)) return i;
  return std::nullopt;
}

std::optional<std::u16string> IniFile::Value(std::u16string_view section, std::u16string_view key) const {
  if (const auto entry = FindEntry(section, key)) return std::u16string(lines_[*entry].Value());
  return std::nullopt;
}

IniFile::Line IniFile::EntryLine(std::u16string_view key, std::u16string_view value) {
  std::u16string text;
  text.reserve(key.size() + 1 + value.size());
  text.append(key).append(1, u'=').append(value);
  return {LineKind::Entry, std::move(text), 0, key.size(), key.size() + 1, value.size()};
}

IniFile::Line IniFile::SectionLine(std::u16string_view section) {
  std::u16string text;
  text.reserve(section.size() + 2);
  text.append(1, u'[').append(section).append(1, u']');
  return {LineKind::Section, std::move(text), 1, section.size()};
}

// EntryLine copies the name into a new string before the assignment replaces the old text, which
// Name() points into. Leading blanks and those around the equals sign go: Key = 1 becomes Key=2.
void IniFile::ReplaceValue(Line& entry, std::u16string_view value) {
  // The key as the line spelled it stays.
  entry = EntryLine(entry.Name(), value);
}

// With the header at 4, entries at 5 and 6, a blank at 7 and the next header at 8, the result is
// 7. Comment lines count as non-blank.
std::size_t IniFile::EndOfSection(std::size_t header) const {
  std::size_t end = header + 1;
  for (std::size_t i = end; i < lines_.size() && lines_[i].kind != LineKind::Section; ++i)
    if (!Trim(lines_[i].text).empty()) end = i + 1;
  return end;
}

void IniFile::AppendSection(std::u16string_view section, std::vector<Line> entries) {
  // An empty document, or one that already ends in a blank line, needs no separator.
  if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back({LineKind::Other, {}});
  lines_.push_back(SectionLine(section));
  std::ranges::move(entries, std::back_inserter(lines_));
}

void IniFile::SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
  const KeyValue pair{std::u16string(key), std::u16string(value)};
  SetValues(section, std::span(&pair, 1));
}

std::vector<std::optional<std::size_t>> IniFile::FindEntries(std::u16string_view section,
                                                             std::span<const std::u16string_view> keys) const {
  std::vector<std::optional<std::size_t>> entries(keys.size());
  std::size_t missing = keys.size();
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size() && missing > 0; ++i) {
    const Line& line = lines_[i];
    if (line.kind == LineKind::Section) inSection = SameName(line.Name(), section);
    if (!inSection || line.kind != LineKind::Entry) continue;
    // The first line of a key wins.
    for (std::size_t k = 0; k < keys.size(); ++k) {
      // There is no break after a match: a key listed twice gets the same line in both places, and
      // missing reaches 0 only when each has one.
      if (entries[k] || !SameName(line.Name(), keys[k])) continue;
      entries[k] = i;
      --missing;
    }
  }
  return entries;
}

void IniFile::SetValues(std::u16string_view section, std::span<const KeyValue> values) {
  std::vector<std::u16string_view> keys;
  keys.reserve(values.size());
  for (const KeyValue& pair : values) keys.push_back(pair.key);
  // These indexes stay valid through the loop because lines are replaced in place; the insertion
  // that could shift them comes last.
  const std::vector<std::optional<std::size_t>> entries = FindEntries(section, keys);
  // Keys the document lacks are added in order; a key given twice is added once, with its last value.
  std::vector<Line> added;
  for (std::size_t k = 0; k < values.size(); ++k) {
    // value is a view into oneLine, so the string has to live as long. Trimming after the breaks
    // became blanks drops those at the ends.
    const std::u16string oneLine = SingleLine(values[k].value);
    const std::u16string_view value = Trim(oneLine);
    if (entries[k]) {
      ReplaceValue(lines_[*entries[k]], value);
      continue;
    }
    const auto same = std::ranges::find_if(added, [&](const Line& line) { return SameName(line.Name(), values[k].key); });
    if (same != added.end())
      ReplaceValue(*same, value);
    else
      added.push_back(EntryLine(values[k].key, value));
  }
  // Returning here also keeps an empty list of values from creating an empty section.
  if (added.empty()) return;
  if (const auto header = FindSection(section)) {
    const auto at = lines_.begin() + static_cast<std::ptrdiff_t>(EndOfSection(*header));
    lines_.insert(at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  } else {
    AppendSection(section, std::move(added));
  }
}

// A first section without keys does not settle it; a later one of the same name may hold some.
bool IniFile::SectionExists(std::u16string_view section) const {
  bool inSection = false;
  for (const Line& line : lines_) {
    if (line.kind == LineKind::Section)
      inSection = SameName(line.Name(), section);
    else if (inSection && line.kind == LineKind::Entry)
      return true;
  }
  return false;
}

void IniFile::EraseSection(std::u16string_view section) {
  bool inSection = false;
  // The predicate remembers the current section from line to line, so it relies on the lines being
  // visited in order. The captured reference keeps that state shared if the lambda is copied.
  std::erase_if(lines_, [&](const Line& line) {
    if (line.kind == LineKind::Section) inSection = SameName(line.Name(), section);
    return inSection;
  });
}

std::u16string IniFile::ReadString(std::u16string_view section, std::u16string_view key,
                                   std::u16string_view defaultValue) const {
  const auto entry = FindEntry(section, key);
  return IniProfileString(entry ? lines_[*entry].Value() : defaultValue);
}

std::vector<std::optional<std::u16string_view>> IniFile::Values(std::u16string_view section,
                                                                std::span<const std::u16string_view> keys) const {
  std::vector<std::optional<std::u16string_view>> values(keys.size());
  const std::vector<std::optional<std::size_t>> entries = FindEntries(section, keys);
  for (std::size_t k = 0; k < keys.size(); ++k)
    if (entries[k]) values[k] = lines_[*entries[k]].Value();
  return values;
}

std::vector<std::optional<std::u16string>> IniFile::ReadStrings(std::u16string_view section,
                                                                std::span<const std::u16string> keys) const {
  const std::vector<std::u16string_view> views(keys.begin(), keys.end());
  std::vector<std::optional<std::u16string>> values(keys.size());
  const std::vector<std::optional<std::u16string_view>> found = Values(section, views);
  for (std::size_t k = 0; k < keys.size(); ++k)
    if (found[k]) values[k] = IniProfileString(*found[k]);
  return values;
}

int IniFile::ReadInteger(std::u16string_view section, std::u16string_view key, int defaultValue) const {
  const auto entry = FindEntry(section, key);
  // A value that is no integer counts like a missing key.
  return entry ? ParseIniInteger(lines_[*entry].Value()).value_or(defaultValue) : defaultValue;
}

bool IniFile::ReadBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const {
  // Text such as yes is no integer and gives defaultValue, not true; -1 gives true.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteInteger(std::u16string_view section, std::u16string_view key, int value) {
  SetValue(section, key, IniIntegerText(value));
}

void IniFile::WriteBool(std::u16string_view section, std::u16string_view key, bool value) {
  SetValue(section, key, value ? u"1" : u"0");
}

}  // namespace kelp
