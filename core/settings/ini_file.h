// An INI document in memory that reads and writes as the platform's profile
// functions do: names compare without regard to case, values are trimmed,
// and an edit changes only the line it must, so the rest of a hand-edited
// file survives.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelp {

// The profile functions read strings into a buffer of 2048 characters.
inline constexpr std::size_t kIniStringLimit = 2047;

// Decimal, or hexadecimal after "$" or "0x", with an optional sign; nothing
// when the text is anything else or the number does not fit an int.
std::optional<int> ParseIniInteger(std::u16string_view text);
// Decimal, as WriteInteger writes it.
std::u16string IniIntegerText(int value);
// A value as the profile functions read it: cut short to their buffer.
std::u16string IniProfileString(std::u16string_view value);

class IniFile {
 public:
  // Leading byte-order marks are skipped; CR LF, LF and CR all end a line.
  static IniFile Parse(std::u16string_view text);
  // Every line ends with CR LF.
  std::u16string Serialize() const;

  // The first such key among the sections of that name; nothing when missing.
  std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;
  // Replaces the value in place, or appends the key at the end of its section,
  // or the section at the end of the document.
  void SetValue(std::u16string_view section, std::u16string_view key, std::u16string_view value);
  struct KeyValue {
    std::u16string key;
    std::u16string value;
  };
  // SetValue for each pair in order, in one pass over the document and one
  // insertion for the keys it lacks, so writing every setting stays linear.
  void SetValues(std::u16string_view section, std::span<const KeyValue> values);
  // A section without keys counts as missing.
  bool SectionExists(std::u16string_view section) const;
  // Removes every section of that name with all its lines.
  void EraseSection(std::u16string_view section);

  std::u16string ReadString(std::u16string_view section, std::u16string_view key,
                            std::u16string_view defaultValue) const;
  // The values of a few keys of one section, as ReadString reads them, in one
  // pass over the document instead of one pass per key (each entry line is
  // compared with every key); nothing for a key that is missing.
  std::vector<std::optional<std::u16string>> ReadStrings(std::u16string_view section,
                                                         std::span<const std::u16string> keys) const;
  // The values of a few keys of one section as the file holds them, in one
  // pass; the views last until the document next changes.
  std::vector<std::optional<std::u16string_view>> Values(std::u16string_view section,
                                                         std::span<const std::u16string_view> keys) const;
  int ReadInteger(std::u16string_view section, std::u16string_view key, int defaultValue) const;
  // Read as an integer: any non-zero value is true.
  bool ReadBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const;
  void WriteInteger(std::u16string_view section, std::u16string_view key, int value);
  void WriteBool(std::u16string_view section, std::u16string_view key, bool value);

 private:
  enum class LineKind { Section, Entry, Other };
  // The name and value are places in the text, not copies of their own: a
  // file is read and written whole on every save, one allocation per line.
  struct Line {
    LineKind kind;
    std::u16string text;  // as written; what Serialize gives back
    std::size_t nameAt = 0, nameSize = 0;  // section name or key, trimmed
    std::size_t valueAt = 0, valueSize = 0;  // trimmed, entries only

    std::u16string_view Name() const { return std::u16string_view(text).substr(nameAt, nameSize); }
    std::u16string_view Value() const { return std::u16string_view(text).substr(valueAt, valueSize); }
  };

  static Line ParseLine(std::u16string_view text, bool insideSection);
  // Index of the entry line of that key, if any.
  std::optional<std::size_t> FindEntry(std::u16string_view section, std::u16string_view key) const;
  std::optional<std::size_t> FindSection(std::u16string_view section) const;
  // The entry line of each key, as FindEntry finds it, in one pass.
  std::vector<std::optional<std::size_t>> FindEntries(std::u16string_view section,
                                                      std::span<const std::u16string_view> keys) const;
  static Line EntryLine(std::u16string_view key, std::u16string_view value);
  static void ReplaceValue(Line& entry, std::u16string_view value);
  // Where a key the section lacks goes: after its last non-blank line, so the
  // blank lines that part it from the next section stay there.
  std::size_t EndOfSection(std::size_t header) const;
  // Appends the section, parted from what comes before by a blank line, with these entries.
  void AppendSection(std::u16string_view section, std::vector<Line> entries);
  static Line SectionLine(std::u16string_view section);

  std::vector<Line> lines_;
};

}  // namespace kelp
