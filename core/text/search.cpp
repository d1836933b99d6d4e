#include "core/text/search.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/text/text_engine.h"

namespace kelp {
namespace {

char16_t InvariantUpper(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  if (c < 0x100) {
    if (c == 0xFF) return 0x178;
    return (c >= 0xE0 && c != 0xF7 && c != 0xFF) ? static_cast<char16_t>(c - 0x20) : c;
  }
  if (c < 0x180) {
    if (c == 0x131) return u'I';  // dotless i
    if (c == 0x17F) return u'S';  // long s
    const bool evenUpper = (c < 0x138) || (c >= 0x14A && c < 0x178);
    const bool oddUpper = (c >= 0x139 && c < 0x149) || (c >= 0x179 && c < 0x17F);
    if ((evenUpper && c % 2 == 1) || (oddUpper && c % 2 == 0)) return static_cast<char16_t>(c - 1);
    return c;
  }
  if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? char16_t{0x3A3} : static_cast<char16_t>(c - 0x20);
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return static_cast<char16_t>(c - 0x25);
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return static_cast<char16_t>(c - 0x3F);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
  return c;
}

// Membership of the characters below 256, looked up once per character.
constexpr std::array<bool, 0x100> MembershipOf(std::u16string_view members) {
  std::array<bool, 0x100> isMember{};
  for (const char16_t c : members) isMember[c] = true;
  return isMember;
}

constexpr auto kWholeWordChars = MembershipOf(WholeWordChars);
constexpr auto kWordDelimiters = MembershipOf(WordDelimiters);

// Every occurrence of a pattern in increasing order, overlapping ones
// included, in one linear pass (Knuth-Morris-Pratt): the overlapping retry of
// the whole-word test and Replace All walk this list instead of searching again.
class OccurrenceScanner {
 public:
  OccurrenceScanner(std::u16string_view text, std::u16string_view pattern)
      : text_(text), pattern_(pattern), border_(pattern.size(), 0) {
    for (std::size_t i = 1, k = 0; i < pattern_.size(); ++i) {
      while (k > 0 && pattern_[i] != pattern_[k]) k = border_[k - 1];
      if (pattern_[i] == pattern_[k]) ++k;
      border_[i] = k;
    }
  }

  // Start of the next occurrence, or npos.
  std::size_t Next() {
    const std::size_t m = pattern_.size();
    while (pos_ < text_.size()) {
      if (matched_ == 0) {
        pos_ = text_.find(pattern_[0], pos_);
        if (pos_ == std::u16string_view::npos) break;
      }
      const char16_t c = text_[pos_++];
      while (matched_ > 0 && pattern_[matched_] != c) matched_ = border_[matched_ - 1];
      if (pattern_[matched_] == c) ++matched_;
      if (matched_ == m) {
        matched_ = border_[m - 1];
        return pos_ - m;
      }
    }
    pos_ = text_.size();
    return std::u16string_view::npos;
  }

 private:
  std::u16string_view text_;
  std::u16string_view pattern_;
  std::vector<std::size_t> border_;  // longest proper border of pattern[0..i]
  std::size_t pos_ = 0;
  std::size_t matched_ = 0;
};

// The hits of one search setting in text[from..]. Replace All searches again
// from behind each insertion, where the text is still the old text; folding
// is per code unit, so the hits found there are those a fresh search of the
// new text would find.
class HitFinder {
 public:
  // Letter case is folded into `folded`, which the caller keeps for the
  // finder's life: one search over many blocks reuses its room.
  HitFinder(std::u16string_view text, std::size_t from, std::u16string_view findText,
            SearchOptions options, const LocaleUpperCase& upper, std::u16string& folded)
      : wholeWord_(options.wholeWord), from_(from) {
    if (options.matchCase) {
      searched_ = text.substr(from_);
      pattern_ = findText;
    } else {
      folded.assign(text.substr(from_));
      foldedPattern_.assign(findText);
      upper.ToUpper(folded);
      upper.ToUpper(foldedPattern_);
      searched_ = folded;
      pattern_ = foldedPattern_;
    }
    if (!pattern_.empty()) scanner_.emplace(searched_, pattern_);
  }
  HitFinder(const HitFinder&) = delete;  // the scanner views the folded copies
  HitFinder& operator=(const HitFinder&) = delete;

  // The first hit at or after `searchStart`; successive calls never go back.
  // The whole-word test sees a left neighbour only from `neighboursFrom` on,
  // which lies between the finder's start and `searchStart`.
  std::optional<std::size_t> NextFrom(std::size_t searchStart, std::size_t neighboursFrom) {
    if (!scanner_ || neighboursFrom < from_ || searchStart < neighboursFrom) return std::nullopt;
    const std::size_t start = searchStart - from_;
    for (;; candidate_.reset()) {
      if (!candidate_) candidate_ = scanner_->Next();
      if (*candidate_ == std::u16string_view::npos) return std::nullopt;
      if (*candidate_ >= start && Accepts(*candidate_, neighboursFrom - from_)) return from_ + *candidate_;
    }
  }
  std::optional<std::size_t> NextFrom(std::size_t searchStart) { return NextFrom(searchStart, searchStart); }

 private:
  // Neighbours are looked for only inside the searched part, which starts at `start`.
  bool Accepts(std::size_t hit, std::size_t start) const {
    if (!wholeWord_) return true;
    const std::size_t end = hit + pattern_.size();
    if (hit > start && IsWholeWordChar(searched_[hit - 1])) return false;
    return end == searched_.size() || !IsWholeWordChar(searched_[end]);
  }

  bool wholeWord_;
  std::size_t from_;
  std::u16string foldedPattern_;
  std::u16string_view searched_;
  std::u16string_view pattern_;
  std::optional<OccurrenceScanner> scanner_;
  std::optional<std::size_t> candidate_;  // scanned, not yet passed over; npos at the end
};

// Successive hits as HitFinder gives them, with letter case folded a block at
// a time: folding the rest of a big text at once would copy all of it. Each
// block is searched with the pattern's length after it, so a hit across its
// end is found whole with its right neighbour, and with the unit before it,
// a hit's left neighbour. A search that matches case reads the text in place,
// as one block.
class BlockHits {
 public:
  BlockHits(std::u16string_view text, std::u16string_view findText, SearchOptions options,
            const LocaleUpperCase& upper, std::size_t blockUnits)
      : text_(text), findText_(findText), options_(options), upper_(upper),
        blockUnits_(options.matchCase ? text.size() : std::max<std::size_t>(blockUnits, 1)) {}

  // The first hit at or after `searchStart`, whose left neighbour the
  // whole-word test does not look at; successive calls never go back.
  std::optional<std::size_t> NextFrom(std::size_t searchStart) {
    if (findText_.empty()) return std::nullopt;
    std::optional<std::size_t> hit;
    if (finder_ && searchStart < blockEnd_) hit = finder_->NextFrom(searchStart);
    else hit = StartBlock(searchStart, searchStart);
    // A hit past the block is the next block's, where its right neighbour is seen.
    // Every block lies past searchStart, so the unit before it is a neighbour to look at.
    while (hit ? *hit >= blockEnd_ : windowEnd_ < text_.size()) hit = StartBlock(blockEnd_, blockEnd_ - 1);
    return hit;
  }

 private:
  std::optional<std::size_t> StartBlock(std::size_t start, std::size_t neighboursFrom) {
    blockEnd_ = start + std::min(blockUnits_, text_.size() - std::min(start, text_.size()));
    windowEnd_ = std::min(text_.size(), blockEnd_ + findText_.size());
    // The block before is done with the room: a fresh allocation per block would
    // cost its pages' first touch again, a block's worth each time.
    finder_.reset();
    finder_.emplace(text_.substr(0, windowEnd_), neighboursFrom, findText_, options_, upper_, folded_);
    return finder_->NextFrom(start, neighboursFrom);
  }

  std::u16string_view text_;
  std::u16string_view findText_;
  SearchOptions options_;
  const LocaleUpperCase& upper_;
  std::size_t blockUnits_;
  std::size_t blockEnd_ = 0;
  std::size_t windowEnd_ = 0;
  std::u16string folded_;  // declared before the finder that views it
  std::optional<HitFinder> finder_;
};

}  // namespace

void InvariantUpperCase::ToUpper(std::span<char16_t> text) const {
  for (char16_t& c : text) c = InvariantUpper(c);
}

bool IsWholeWordChar(char16_t c) { return c < 0x100 && kWholeWordChars[c]; }

bool IsWordDelimiter(char16_t c) { return c < 0x100 && kWordDelimiters[c]; }

std::optional<std::size_t> FindForward(std::u16string_view text, std::size_t from,
                                       std::u16string_view findText, SearchOptions options,
                                       const LocaleUpperCase& upper, std::size_t foldBlockUnits) {
  from = std::min(from, text.size());
  return BlockHits(text, findText, options, upper, foldBlockUnits).NextFrom(from);
}

ReplaceAllResult ReplaceAll(std::u16string_view text, std::size_t from, std::u16string_view findText,
                            std::u16string_view replacement, SearchOptions options,
                            const LocaleUpperCase& upper, std::size_t foldBlockUnits) {
  from = std::min(from, text.size());
  ReplaceAllResult result;
  BlockHits hits(text, findText, options, upper, foldBlockUnits);
  auto hit = hits.NextFrom(from);
  if (!hit) return result;
  TextEdit& edit = result.edit;
  edit.start = *hit;
  edit.changed = true;
  // Room for the whole text and the editor's gap at once: a replacement no
  // longer than its hit then never moves the new text to a larger block, the
  // editor makes this block its own, and the room it does not fill is never touched.
  edit.replacement.reserve(text.size() + TextEngine::kMinimumGap);
  std::size_t copied = *hit;
  for (; hit; hit = hits.NextFrom(copied)) {
    edit.replacement += text.substr(copied, *hit - copied);
    edit.replacement += replacement;
    copied = *hit + findText.size();
    ++result.count;
  }
  edit.length = copied - edit.start;
  edit.caret = edit.start + edit.replacement.size();
  return result;
}

ReplaceAllResult ReplaceAllFromSelection(std::u16string_view text, Selection selection, bool hitSelected,
                                         std::u16string_view findText, std::u16string_view replacement,
                                         SearchOptions options, const LocaleUpperCase& upper) {
  const std::size_t selectionStart = std::min(selection.start, text.size());
  const std::size_t selectionEnd = selectionStart + std::min(selection.length, text.size() - selectionStart);
  ReplaceAllResult result = ReplaceAll(text, selectionEnd, findText, replacement, options, upper);
  if (!hitSelected || selectionEnd == selectionStart) return result;
  // The selected hit's replacement joins the later ones in one edit.
  TextEdit& later = result.edit;
  const std::size_t end = later.changed ? later.start + later.length : selectionEnd;
  const std::size_t between = later.changed ? later.start - selectionEnd : 0;
  std::u16string joined;
  // As the later ones', with room for the rest of the text and the editor's gap.
  joined.reserve(text.size() - (end - selectionStart) + replacement.size() + between + later.replacement.size() +
                 TextEngine::kMinimumGap);
  joined = replacement;
  if (later.changed) joined.append(text.substr(selectionEnd, later.start - selectionEnd)).append(later.replacement);
  later = TextEdit{selectionStart, end - selectionStart, std::move(joined), 0, true};
  later.caret = later.start + later.replacement.size();
  ++result.count;
  return result;
}

WordSpan CurrentWordSpan(std::u16string_view text, std::size_t caret) {
  caret = std::min(caret, text.size());
  auto endsWord = [](char16_t c) { return c == u'\r' || c == u'\n' || IsWordDelimiter(c); };
  WordSpan span{caret, caret};
  while (span.first > 0 && !endsWord(text[span.first - 1])) --span.first;
  while (span.last < text.size() && !endsWord(text[span.last])) ++span.last;
  return span;
}

std::u16string GetCurrentWord(std::u16string_view text, std::size_t caret) {
  const WordSpan span = CurrentWordSpan(text, caret);
  return std::u16string(text.substr(span.first, span.last - span.first));
}

std::u16string NotFoundMessage(std::u16string_view findText, bool leastFound) {
  std::u16string quoted = u"\"" + std::u16string(findText) + u"\"";
  if (leastFound) return u"No more coincidences for " + quoted + u" was found.";
  return quoted + u" was not found.";
}

}  // namespace kelp
