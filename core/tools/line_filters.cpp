#include "core/tools/line_filters.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <span>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "core/encoding/text_vectors.h"

namespace kelp {
namespace {

bool IsTrimSpace(char16_t c) { return c <= 0x20; }
bool IsAsciiLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsAsciiUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
char16_t ToAsciiUpper(char16_t c) { return IsAsciiLower(c) ? static_cast<char16_t>(c - 0x20) : c; }
char16_t ToAsciiLower(char16_t c) { return IsAsciiUpper(c) ? static_cast<char16_t>(c + 0x20) : c; }

bool IsSentenceEnd(char16_t c) {
  return c == u'!' || c == u'"' || c == u'\'' || c == u'.' || c == u':' || c == u'?';
}

std::size_t TabStopDistance(int tabLength) { return static_cast<std::size_t>(std::max(tabLength, 1)); }

// The filters append to `out`, so the line frame builds its text in one buffer.
template <typename Map>
void AppendMapped(std::u16string_view line, std::u16string& out, Map map) {
  const auto start = static_cast<std::ptrdiff_t>(out.size());
  out.append(line);
  std::transform(out.begin() + start, out.end(), out.begin() + start, map);
}

void AppendTrimLeft(std::u16string_view line, std::u16string& out) {
  out.append(std::find_if_not(line.begin(), line.end(), IsTrimSpace), line.end());
}

void AppendTrimRight(std::u16string_view line, std::u16string& out) {
  out.append(line.begin(), std::find_if_not(line.rbegin(), line.rend(), IsTrimSpace).base());
}

void AppendInCase(std::u16string_view line, AsciiCase to, std::u16string& out) {
  const std::size_t start = out.size();
  out.resize(start + line.size());
  ChangeAsciiCase(line.data(), line.size(), to, out.data() + start);
}

void AppendUpperCase(std::u16string_view line, std::u16string& out) { AppendInCase(line, AsciiCase::Upper, out); }

void AppendLowerCase(std::u16string_view line, std::u16string& out) { AppendInCase(line, AsciiCase::Lower, out); }

void AppendNameCase(std::u16string_view line, std::u16string& out) {
  bool wordStart = true;
  AppendMapped(line, out, [&wordStart](char16_t c) {
    c = ToAsciiLower(c);
    if (!IsAsciiLower(c)) {
      wordStart = c == u' ';
      return c;
    }
    if (!wordStart) return c;
    wordStart = false;
    return ToAsciiUpper(c);
  });
}

void AppendTabsToSpaces(std::u16string_view line, std::size_t stop, std::u16string& out) {
  const std::size_t lineStart = out.size();
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t tab = std::min(line.find(u'\t', i), line.size());
    out.append(line.substr(i, tab - i));
    if (tab == line.size()) break;
    out.append(stop - (out.size() - lineStart) % stop, u' ');
    i = tab + 1;
  }
}

void AppendSpacesToTabs(std::u16string_view line, std::size_t stop, std::u16string& out) {
  std::size_t runEnd = 0;  // end of the run of spaces that holds c, once c is in one
  for (std::size_t c = 0; c < line.size();) {
    if (line[c] != u' ') {
      const std::size_t space = std::min(line.find(u' ', c), line.size());
      out.append(line.substr(c, space - c));
      c = space;
      continue;
    }
    if (runEnd <= c) runEnd = std::min(line.find_first_not_of(u' ', c), line.size());
    const std::size_t toStop = stop - c % stop;
    if (c + toStop <= runEnd) {
      out += u'\t';
      c += toStop;
    } else {
      out += u' ';
      ++c;
    }
  }
}

template <typename Append, typename... Options>
std::u16string Returned(std::u16string_view line, Append append, Options... options) {
  std::u16string result;
  result.reserve(line.size());
  append(line, options..., result);
  return result;
}

}  // namespace

std::u16string TrimLeftSpaces(std::u16string_view line) { return Returned(line, AppendTrimLeft); }
std::u16string TrimRightSpaces(std::u16string_view line) { return Returned(line, AppendTrimRight); }
std::u16string AsciiUpperCase(std::u16string_view line) { return Returned(line, AppendUpperCase); }
std::u16string AsciiLowerCase(std::u16string_view line) { return Returned(line, AppendLowerCase); }
std::u16string NameCase(std::u16string_view line) { return Returned(line, AppendNameCase); }

std::u16string TabsToSpaces(std::u16string_view line, int tabLength) {
  return Returned(line, AppendTabsToSpaces, TabStopDistance(tabLength));
}

std::u16string SpacesToTabs(std::u16string_view line, int tabLength) {
  return Returned(line, AppendSpacesToTabs, TabStopDistance(tabLength));
}

LineFunction LineFilterFunction(LineFilter filter, int tabLength) {
  const std::size_t stop = TabStopDistance(tabLength);
  switch (filter) {
    case LineFilter::TrimLeft: return AppendTrimLeft;
    case LineFilter::TrimRight: return AppendTrimRight;
    case LineFilter::UpperCase: return AppendUpperCase;
    case LineFilter::LowerCase: return AppendLowerCase;
    case LineFilter::NameCase: return AppendNameCase;
    case LineFilter::TabsToSpaces:
      return [stop](std::u16string_view line, std::u16string& out) { AppendTabsToSpaces(line, stop, out); };
    case LineFilter::SpacesToTabs:
      return [stop](std::u16string_view line, std::u16string& out) { AppendSpacesToTabs(line, stop, out); };
  }
  return AppendTrimLeft;  // not reached: every filter is listed
}

TextEdit ApplyLineFilter(std::u16string_view text, Selection selection, LineFilter filter, int tabLength) {
  const bool caseOnly = filter == LineFilter::UpperCase || filter == LineFilter::LowerCase;
  if (!caseOnly || selection.length > 0 || text.empty()) {
    return ApplyLineFrame(text, selection, LineFilterFunction(filter, tabLength));
  }
  TextEdit edit;
  edit.changed = true;
  edit.length = text.size();
  edit.replacement.reserve(text.size() + kRoomForEditing);
  edit.replacement.resize(text.size());
  ChangeAsciiCase(text.data(), text.size(), filter == LineFilter::UpperCase ? AsciiCase::Upper : AsciiCase::Lower,
                  edit.replacement.data());
  // The caret goes where the line frame leaves it: after the last line, before a closing break.
  edit.caret = text.ends_with(u"\r\n") ? text.size() - 2 : text.size();
  return edit;
}

std::u16string ReflowText(std::u16string_view text) {
  std::u16string flowed;
  flowed.reserve(text.size() + kRoomForEditing);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t br = std::min(text.find(u"\r\n", i), text.size());
    flowed.append(text.substr(i, br - i));
    if (br == text.size()) break;
    // The result so far is the text before the break as the joins left it.
    const std::size_t kept = flowed.find_last_not_of(u' ');
    if (kept != std::u16string::npos && IsSentenceEnd(flowed[kept])) {
      flowed += u"\r\n";
    } else {
      flowed.resize(kept == std::u16string::npos ? 0 : kept + 1);
      flowed += u' ';
    }
    i = br + 2;
  }
  return flowed;
}

TextEdit ClearBlankLines(std::u16string_view text, Selection selection) {
  if (selection.length > 0 && selection.start < text.size()) {
    return ApplyTextFrame(text, selection, [](std::u16string_view selected) {
      auto lines = SelectionLines(selected);
      std::erase_if(lines, [](std::u16string_view line) { return line.empty(); });
      return JoinLines(lines, true);
    });
  }
  // Only the stretch from the first to the last blank line is rewritten.
  TextEdit edit;
  std::size_t copied = std::u16string_view::npos;
  for (auto line : TextLines(text)) {
    if (!line.empty()) continue;
    const auto lineStart = static_cast<std::size_t>(line.data() - text.data());
    if (copied == std::u16string_view::npos) {
      edit.start = copied = lineStart;
      // Room for the rest of the text at once, rather than growing to it block after block.
      edit.replacement.reserve(text.size() - lineStart);
    }
    edit.replacement += text.substr(copied, lineStart - copied);
    copied = lineStart + 2;  // a blank line always ends with its CR LF
  }
  if (copied == std::u16string_view::npos) return {};
  edit.length = copied - edit.start;
  edit.caret = edit.start + edit.replacement.size();
  edit.changed = true;
  return edit;
}

int CaseInsensitiveCollation::Compare(std::u16string_view a, std::u16string_view b) const {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  // Sorted lines share long prefixes: pass over equal code units four at a time.
  for (std::uint64_t wordA, wordB; i + 4 <= common; i += 4) {
    std::memcpy(&wordA, a.data() + i, sizeof wordA);
    std::memcpy(&wordB, b.data() + i, sizeof wordB);
    if (wordA != wordB) break;
  }
  for (; i < common; ++i) {
    const char16_t ca = ToAsciiUpper(a[i]);
    const char16_t cb = ToAsciiUpper(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

LineCollation::KeyPart CaseInsensitiveCollation::OrderKey(std::u16string_view line, std::size_t part) const {
  // Shorter lines are padded with 0, which only ties with a real U+0000.
  KeyPart key{};
  constexpr std::size_t kUnits = 4 * std::tuple_size_v<KeyPart>;
  const std::u16string_view units = line.substr(std::min(line.size(), part * kUnits));
  for (std::size_t i = 0; i < std::min(units.size(), kUnits); ++i)
    key[i / 4] |= std::uint64_t{ToAsciiUpper(units[i])} << (16 * (3 - i % 4));
  return key;
}

namespace {

struct KeyedLine {
  LineCollation::KeyPart key;
  std::u16string_view line;
};

// Lines whose keys tie this far are ordered by the comparison itself. A
// collation may make a line's whole key for each part, so the bound keeps
// lines that share long starts from having their keys made again and again.
constexpr std::size_t kMostKeyParts = 8;

bool KeyGoesOn(const LineCollation::KeyPart& key) { return (key.back() & 0xFF) != 0; }

// Sorts on the key part each line holds; each run of lines that tie on it
// goes on to the next part, until the keys end and the comparison decides.
void SortByKeys(std::span<KeyedLine> lines, const LineCollation& collation, std::size_t part) {
  std::sort(lines.begin(), lines.end(), [](const KeyedLine& a, const KeyedLine& b) { return a.key < b.key; });
  for (auto run = lines.begin(); run != lines.end();) {
    const LineCollation::KeyPart key = run->key;
    const auto end = std::find_if(run + 1, lines.end(), [&key](const KeyedLine& k) { return k.key != key; });
    if (end - run > 1 && KeyGoesOn(key) && part + 1 < kMostKeyParts) {
      for (auto it = run; it != end; ++it) it->key = collation.OrderKey(it->line, part + 1);
      SortByKeys({run, end}, collation, part + 1);
    } else if (end - run > 1) {
      std::sort(run, end, [&collation](const KeyedLine& a, const KeyedLine& b) {
        return a.line != b.line && collation.Compare(a.line, b.line) < 0;
      });
    }
    run = end;
  }
}

// Above this many lines a share of them is keyed on each processor: making a
// key is most of a sort's work where the system's collation makes it.
constexpr std::size_t kLinesPerThread = 1 << 14;

std::vector<KeyedLine> KeyedLines(const std::vector<std::u16string_view>& lines, const LineCollation& collation) {
  std::vector<KeyedLine> keyed(lines.size());
  const auto keyRange = [&lines, &keyed, &collation](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) keyed[i] = {collation.OrderKey(lines[i], 0), lines[i]};
  };
  const std::size_t threads =
      std::clamp<std::size_t>(lines.size() / kLinesPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
  const auto bound = [&lines, threads](std::size_t share) { return lines.size() * share / threads; };
  // What a helper threw (out of memory, say) is thrown here once it has ended, as if keyed on this thread.
  std::vector<std::exception_ptr> failures(threads);
  std::size_t started = 1;
  {
    std::vector<std::jthread> helpers;
    try {
      for (; started < threads; ++started) {
        helpers.emplace_back([&keyRange, &bound, &failures, share = started] {
          try {
            keyRange(bound(share), bound(share + 1));
          } catch (...) {
            failures[share] = std::current_exception();
          }
        });
      }
    } catch (const std::system_error&) {
      // A thread the system would not start: its share and the rest are keyed here.
    }
    keyRange(0, bound(1));
    keyRange(bound(started), lines.size());
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  return keyed;
}

}  // namespace

TextEdit SortLines(std::u16string_view text, Selection selection, const LineCollation& collation) {
  const bool inSelection = selection.length > 0 && selection.start < text.size();
  auto sortLines = [&collation, inSelection](std::u16string_view part) {
    auto lines = inSelection ? SelectionLines(part) : TextLines(part);
    std::vector<KeyedLine> keyed = KeyedLines(lines, collation);
    SortByKeys(keyed, collation, 0);
    std::transform(keyed.begin(), keyed.end(), lines.begin(), [](const KeyedLine& k) { return k.line; });
    return JoinLines(lines, !inSelection);
  };
  if (inSelection) return ApplyTextFrame(text, selection, sortLines);
  if (text.empty()) return {};
  TextEdit edit{0, text.size(), sortLines(text), 0, true};
  edit.caret = edit.replacement.size();
  return edit;
}

}  // namespace kelp
