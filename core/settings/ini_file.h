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
  int ReadInteger(std::u16string_view section, std::u16string_view key, int defaultValue) const;
  // Read as an integer: any non-zero value is true.
  bool ReadBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const;
  void WriteInteger(std::u16string_view section, std::u16string_view key, int value);
  void WriteBool(std::u16string_view section, std::u16string_view key, bool value);

 private:
  enum class LineKind { Section, Entry, Other };
  struct Line {
    LineKind kind;
    std::u16string text;   // as written; what Serialize gives back
    std::u16string name;   // section name or key, trimmed
    std::u16string value;  // trimmed, entries only
  };

  static Line ParseLine(std::u16string_view text, bool insideSection);
  // Index of the entry line of that key, if any.
  std::optional<std::size_t> FindEntry(std::u16string_view section, std::u16string_view key) const;
  std::optional<std::size_t> FindSection(std::u16string_view section) const;

  std::vector<Line> lines_;
};

}  // namespace kelp
