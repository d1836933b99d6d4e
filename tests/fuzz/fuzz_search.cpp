// Search and Replace All with a fuzzed pattern, text and options, against the
// search and replace done step by step on short inputs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/text/search.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using kelp::fuzz::Require;

// Letters in both cases, a letter whose capital is ASCII, word edges, breaks.
constexpr std::u16string_view kSearchAlphabet = u"aAbB \u0131\u00E4\u00C4-_\r\n\u0436\u0416";

// The slow reference the real search is measured against: it tries each position from the start
// offset upwards and returns the first hit. Case is ignored by folding copies of both strings, and
// the offset found in the copy is then used on the original, so folding must keep the length.
std::optional<std::size_t> LiteralFind(std::u16string_view text, std::size_t from, std::u16string_view find,
                                       kelp::SearchOptions options) {
  // An empty pattern never hits. Otherwise it would match at every caret and the stepwise loop
  // below would never end.
  if (find.empty() || from > text.size()) return std::nullopt;
  std::u16string haystack(text);
  std::u16string needle(find);
  if (!options.matchCase) {
    kelp::InvariantUpperCase{}.ToUpper(haystack);
    kelp::InvariantUpperCase{}.ToUpper(needle);
  }
  // The sum is compared rather than a difference, which would wrap round when the pattern is
  // longer than the text.
  for (std::size_t at = from; at + needle.size() <= haystack.size(); ++at) {
    if (haystack.compare(at, needle.size(), needle) != 0) continue;
    if (!options.wholeWord) return at;
    // The place where the search starts counts as a word edge, whatever stands before it: a
    // whole-word search for "b" in "ab" from offset 1 hits.
    const bool leftFree = at == from || !kelp::IsWholeWordChar(haystack[at - 1]);
    const std::size_t end = at + needle.size();
    const bool rightFree = end == haystack.size() || !kelp::IsWholeWordChar(haystack[end]);
    if (leftFree && rightFree) return at;
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const kelp::SearchOptions options{provider.ConsumeBool(), provider.ConsumeBool()};
  const bool anyUnits = provider.ConsumeBool();
  const std::u16string find = anyUnits ? kelp::fuzz::AnyText(provider, 4) : kelp::fuzz::TextFrom(provider, kSearchAlphabet, 4);
  const std::u16string replacement = kelp::fuzz::TextFrom(provider, kSearchAlphabet, 5);
  const std::u16string text = anyUnits ? kelp::fuzz::AnyText(provider, 64) : kelp::fuzz::TextFrom(provider, kSearchAlphabet, 64);
  // The end of the text is a valid start, where nothing can be found.
  const std::size_t from = provider.ConsumeIntegralInRange<std::size_t>(0, text.size());

  Require(kelp::FindForward(text, from, find, options) == LiteralFind(text, from, find, options),
          "the search finds what a literal scan finds");

  // Replace All against replacing one hit at a time, each search starting after the insertion.
  std::u16string stepwise = text;
  std::size_t caret = from;
  std::size_t count = 0;
  // Moving the caret past each insertion keeps replaced text from being searched again. Replacing
  // "a" with "aa" in "aba" from 0 gives "aaba" with the caret at 2, then "aabaa" with the caret at
  // 5 and a count of 2.
  while (const auto hit = LiteralFind(stepwise, caret, find, options)) {
    stepwise.replace(*hit, find.size(), replacement);
    caret = *hit + replacement.size();
    ++count;
  }
  const kelp::ReplaceAllResult all = kelp::ReplaceAll(text, from, find, replacement, options);
  Require(all.count == count, "as many replacements as the stepwise replace");
  Require(all.edit.start + all.edit.length <= text.size(), "the edit lies inside the text");
  std::u16string result = text;
  // Without a hit the edit is not applied and its caret is not compared, but the unchanged text
  // must still equal the stepwise one.
  if (all.count > 0) {
    result.replace(all.edit.start, all.edit.length, all.edit.replacement);
    Require(all.edit.caret == caret, "the caret after the last insertion");
  }
  Require(result == stepwise, "the text the stepwise replace gives");

  // Once the input is used up the provider returns the lower bound, so short inputs test the word
  // at offset 0.
  const std::size_t caretAt = provider.ConsumeIntegralInRange<std::size_t>(0, text.size());
  const std::u16string word = kelp::GetCurrentWord(text, caretAt);
  Require(word.size() <= text.size(), "the word lies inside the text");
  return 0;
}
