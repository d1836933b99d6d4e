// The one-pass search and Replace All against the repeated search-and-replace
// done step by step: fold, find, retry overlapping hits, replace, search again
// from behind the insertion.
#include <gtest/gtest.h>

#include <random>

#include "core/text/search.h"

namespace kelp {
namespace {

// The reference search, kept plain so that it can be checked by reading. It needs from to be at
// most text.size(), since substr throws beyond that.
std::optional<std::size_t> StepwiseFind(std::u16string_view text, std::size_t from, std::u16string_view find,
                                        SearchOptions options) {
  // Only the text from the start of the search is copied, so a hit at index 0 has no left
  // neighbour for the whole-word test, whatever stands before it in the text.
  std::u16string s(text.substr(from));
  std::u16string p(find);
  if (!options.matchCase) {
    // Folding keeps the length, so an index into the folded copy is also an index into the
    // original text.
    InvariantUpperCase{}.ToUpper(s);
    InvariantUpperCase{}.ToUpper(p);
  }
  // An empty pattern would be found at once at every position, and the replace loop below would
  // never end.
  if (p.empty()) return std::nullopt;
  std::size_t hit = s.find(p);
  // A hit that fails is retried one unit further on, not behind it. For "aa" in "aaa aa" the hits
  // at 0 and 1 touch another a, and the one at 4 stands alone.
  auto standsAlone = [&](std::size_t h) {
    if (h > 0 && IsWholeWordChar(s[h - 1])) return false;
    return h + p.size() == s.size() || !IsWholeWordChar(s[h + p.size()]);
  };
  while (options.wholeWord && hit != std::u16string::npos && !standsAlone(hit)) hit = s.find(p, hit + 1);
  if (hit == std::u16string::npos) return std::nullopt;
  return from + hit;
}

struct StepwiseReplaceAll {
  std::u16string text;
  std::size_t count = 0;
  std::size_t caret = 0;
};

// The reference for Replace All. Each round searches only behind the last insertion, so inserted
// text is neither found again nor tested as a neighbour. The loop ends because each hit takes at
// least one unit from the text still to be searched, even when the replacement is longer than the
// pattern.
StepwiseReplaceAll StepwiseReplace(std::u16string text, std::size_t from, std::u16string_view find,
                                   std::u16string_view replacement, SearchOptions options) {
  StepwiseReplaceAll result{std::move(text), 0, from};
  while (const auto hit = StepwiseFind(result.text, result.caret, find, options)) {
    result.text.replace(*hit, find.size(), replacement);
    result.caret = *hit + replacement.size();
    ++result.count;
  }
  return result;
}

class SearchEquivalence : public testing::Test {
 protected:
  // Few letters in both cases, a word char that folds from a boundary, and
  // boundaries: overlapping hits and whole-word failures are frequent.
  std::u16string Random(std::size_t maxLength) {
    // The letter a fills three of the eight places once case is folded, so short patterns hit
    // often and overlap.
    static constexpr std::u16string_view kAlphabet = u"aaAb \u0131-\u00E4";
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    // A length of 0 is possible, so empty texts, patterns and replacements all occur.
    std::u16string s(length(rng_), u' ');
    for (char16_t& c : s) c = kAlphabet[pick(rng_)];
    return s;
  }
  SearchOptions RandomOptions() { return {.matchCase = rng_() % 2 == 0, .wholeWord = rng_() % 2 == 0}; }

  // The seed is fixed and gtest builds a new fixture for each test, so a test draws the same
  // sequence on each run and does not depend on which tests ran before it. A round number in a
  // failure therefore finds the same case again.
  std::mt19937 rng_{20240611};
};

TEST_F(SearchEquivalence, FindForwardMatchesTheStepwiseSearch) {
  for (int round = 0; round < 20000; ++round) {
    const std::u16string text = Random(24);
    const std::u16string find = Random(3);
    // One more than the size makes the end of the text a possible start, where nothing is left to
    // find.
    const std::size_t from = rng_() % (text.size() + 1);
    const SearchOptions options = RandomOptions();
    ASSERT_EQ(FindForward(text, from, find, options), StepwiseFind(text, from, find, options))
        << "round " << round;
  }
}

// Blocks of one to six units put every hit and every neighbour of the
// whole-word test on some block's edge.
TEST_F(SearchEquivalence, FindForwardInSmallFoldBlocksMatchesTheStepwiseSearch) {
  for (int round = 0; round < 20000; ++round) {
    const std::u16string text = Random(24);
    const std::u16string find = Random(3);
    const std::size_t from = rng_() % (text.size() + 1);
    // Match case stays off because only folded searches have fold blocks to vary.
    const SearchOptions options{.matchCase = false, .wholeWord = rng_() % 2 == 0};
    const std::size_t blockUnits = 1 + rng_() % 6;
    ASSERT_EQ(FindForward(text, from, find, options, InvariantUpperCase{}, blockUnits),
              StepwiseFind(text, from, find, options))
        << "round " << round << ", blocks of " << blockUnits;
  }
}

TEST_F(SearchEquivalence, ReplaceAllMatchesRepeatedSearchAndReplace) {
  for (int round = 0; round < 20000; ++round) {
    const std::u16string text = Random(30);
    const std::u16string find = Random(3);
    const std::u16string replacement = Random(3);
    const std::size_t from = rng_() % (text.size() + 1);
    const SearchOptions options = RandomOptions();
    const StepwiseReplaceAll expected = StepwiseReplace(text, from, find, replacement, options);
    // Letter case folded in blocks of one to six units, or of the whole text.
    const std::size_t blockUnits = round % 2 == 0 ? kFindFoldBlockUnits : 1 + rng_() % 6;
    const ReplaceAllResult result =
        ReplaceAll(text, from, find, replacement, options, InvariantUpperCase{}, blockUnits);
    std::u16string replaced = text;
    // The edit is applied even when nothing was hit, so it must then leave the text as it is.
    replaced.replace(result.edit.start, result.edit.length, result.edit.replacement);
    ASSERT_EQ(replaced, expected.text) << "round " << round;
    ASSERT_EQ(result.count, expected.count) << "round " << round;
    // Without a hit the reference caret just stays at from, so the carets are compared only after
    // a replacement.
    if (result.count > 0) {
      ASSERT_EQ(result.edit.caret, expected.caret) << "round " << round;
    }
    ASSERT_EQ(result.edit.changed, result.count > 0);
  }
}

TEST_F(SearchEquivalence, ReplaceAllFromASelectedHitMatchesReplacingItFirst) {
  for (int round = 0; round < 5000; ++round) {
    const std::u16string text = Random(30);
    const std::u16string find = Random(3);
    const std::u16string replacement = Random(3);
    const std::size_t start = rng_() % (text.size() + 1);
    // The length is drawn from what remains behind start, so the selection never passes the end of
    // the text; it may be empty.
    const Selection selection{start, rng_() % (text.size() - start + 1)};
    const SearchOptions options = RandomOptions();
    std::u16string first = text;
    first.replace(selection.start, selection.length, replacement);
    // With a selection the reference replaces it first and searches on from behind the insertion.
    // It does so whatever the selection holds, as the random text seldom equals the pattern: the
    // flag true passed below stands for that match. An empty selection replaces nothing, and the
    // search starts at the caret.
    StepwiseReplaceAll expected =
        selection.length > 0 ? StepwiseReplace(first, selection.start + replacement.size(), find, replacement, options)
                             : StepwiseReplace(text, selection.start, find, replacement, options);
    const ReplaceAllResult result = ReplaceAllFromSelection(text, selection, true, find, replacement, options);
    std::u16string replaced = text;
    if (result.edit.changed) replaced.replace(result.edit.start, result.edit.length, result.edit.replacement);
    ASSERT_EQ(replaced, expected.text) << "round " << round;
    // The replaced selection counts as one hit on top of those found behind it.
    ASSERT_EQ(result.count, expected.count + (selection.length > 0 ? 1 : 0)) << "round " << round;
    if (result.edit.changed) {
      ASSERT_EQ(result.edit.caret, expected.caret) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace kelp
