#include "core/text/script_check.h"

#include <algorithm>
#include <array>

#include "core/encoding/unicode.h"

namespace kelp {
namespace {

struct UnitRange {
  char16_t first, last;
};

// Blocks drawn alike one unit at a time, in order. Everything outside them is shaped.
constexpr std::array kPlainRanges{
    UnitRange{0x0000, 0x02FF},  // Latin, IPA, spacing modifiers
    UnitRange{0x0370, 0x0482},  // Greek and Coptic, Cyrillic up to its combining marks
    UnitRange{0x048A, 0x058F},  // Cyrillic, its supplement, Armenian
    UnitRange{0x10A0, 0x10FF},  // Georgian
    UnitRange{0x1E00, 0x1FFF},  // Latin Extended Additional, Greek Extended
    UnitRange{0x2000, 0x200A},  // spaces; zero-width and direction marks follow
    UnitRange{0x2010, 0x2029},  // dashes, quotes, bullets, separators; embeddings follow
    UnitRange{0x202F, 0x205F},  // punctuation; invisible operators and isolates follow
    UnitRange{0x2070, 0x20CF},  // super- and subscripts, currency; combining marks for symbols follow
    UnitRange{0x2100, 0x22FF},  // letterlike, number forms, arrows, mathematical operators
    UnitRange{0x2400, 0x25FF},  // control pictures, enclosed alphanumerics, box drawing, shapes
    UnitRange{0x2C00, 0x2C7F},  // Glagolitic, Latin Extended-C
    UnitRange{0x2E00, 0x3029},  // supplemental punctuation, CJK radicals and symbols
    UnitRange{0x3030, 0x3098},  // CJK symbols, hiragana up to the combining sound marks
    UnitRange{0x309B, 0xA4CF},  // katakana, bopomofo, compatibility jamo, CJK ideographs, Yi
    UnitRange{0xAC00, 0xD7A3},  // Hangul syllables
    UnitRange{0xE000, 0xFAFF},  // private use, CJK compatibility ideographs
    UnitRange{0xFE10, 0xFE1F},  // vertical forms
    UnitRange{0xFE30, 0xFE6F},  // CJK compatibility and small forms
    UnitRange{0xFF00, 0xFFEF},  // half- and full-width forms
};

bool IsPlain(char16_t unit) noexcept {
  if (unit < 0x0300) return true;
  const auto after = std::upper_bound(kPlainRanges.begin(), kPlainRanges.end(), unit,
                                      [](char16_t value, const UnitRange& range) { return value < range.first; });
  return after != kPlainRanges.begin() && unit <= (after - 1)->last;
}

}  // namespace

bool NeedsShaping(std::u16string_view text) noexcept {
  return !std::all_of(text.begin(), text.end(), IsPlain);
}

std::vector<TextRun> ShapingRuns(std::u16string_view text, std::size_t from, std::size_t to, std::size_t maxUnits) {
  std::vector<TextRun> runs;
  to = std::min(to, text.size());
  maxUnits = std::max<std::size_t>(maxUnits, 2);
  for (std::size_t i = from; i < to;) {
    if (text[i] == u'\t') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < to && text[end] != u'\t' && end - i < maxUnits) ++end;
    if (end < to && IsHighSurrogate(text[end - 1]) && IsLowSurrogate(text[end])) --end;
    runs.push_back({i, end});
    i = end;
  }
  return runs;
}

}  // namespace kelp
