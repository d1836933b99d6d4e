// The soak's own rules for Find Next and Replace All, written the slow and
// obvious way: compare at every position, one code unit at a time. The program
// scans with a folded copy and a failure table; were a fault in that scanner
// shared with the model, the soak could not see it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelp::e2e {

// Capitals as the system gives them for ASCII and Latin-1, the only letters
// the soak's texts hold; every code unit maps to one, so positions stay put.
inline wchar_t SoakUpper(wchar_t c) {
  if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - 0x20);
  if (c == 0xFF) return 0x178;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<wchar_t>(c - 0x20);
  return c;
}

// Letters, digits and the few signs a whole word may hold; above 255 nothing.
inline bool SoakWordChar(wchar_t c) {
  if ((c >= L'0' && c <= L'9') || (c >= L'@' && c <= L'Z') || (c >= L'_' && c <= L'z')) return true;
  for (wchar_t extra : {0xB4, 0xC4, 0xD6, 0xDC, 0xDF, 0xE4, 0xF6, 0xFC})
    if (c == extra) return true;
  return false;
}

struct SoakSearch {
  std::wstring what;
  bool matchCase = false;
  bool wholeWord = false;
};

// A hit at `at`. A search sees nothing before where it began, so a hit right
// there has no left neighbour to spoil a whole word.
inline bool SoakHitAt(std::wstring_view text, std::size_t at, std::size_t searchStart, const SoakSearch& search) {
  const std::size_t end = at + search.what.size();
  if (search.what.empty() || end > text.size()) return false;
  for (std::size_t i = 0; i < search.what.size(); ++i) {
    const wchar_t shown = search.matchCase ? text[at + i] : SoakUpper(text[at + i]);
    const wchar_t wanted = search.matchCase ? search.what[i] : SoakUpper(search.what[i]);
    if (shown != wanted) return false;
  }
  if (!search.wholeWord) return true;
  if (at > searchStart && SoakWordChar(text[at - 1])) return false;
  return end == text.size() || !SoakWordChar(text[end]);
}

// Find Next from `from` (the end of the selection) to the end, never round.
inline std::optional<std::size_t> SoakFind(std::wstring_view text, std::size_t from, const SoakSearch& search) {
  for (std::size_t at = from; at < text.size(); ++at)
    if (SoakHitAt(text, at, from, search)) return at;
  return std::nullopt;
}

struct SoakReplaced {
  std::wstring text;
  std::size_t count = 0;
  std::size_t caret = 0;  // after the last replacement
};

// Replace All from `from`: each search begins behind the previous insertion,
// in the text as it was, so nothing inserted is searched again.
inline SoakReplaced SoakReplaceAll(std::wstring_view text, std::size_t from, const SoakSearch& search,
                                   std::wstring_view replacement) {
  SoakReplaced result;
  from = std::min(from, text.size());
  result.text.assign(text.substr(0, from));
  std::size_t searchStart = from;
  for (std::size_t at = from; at < text.size();) {
    if (SoakHitAt(text, at, searchStart, search)) {
      result.text += replacement;
      at += search.what.size();
      searchStart = at;
      ++result.count;
      result.caret = result.text.size();
    } else {
      result.text += text[at++];
    }
  }
  return result;
}

}  // namespace kelp::e2e
