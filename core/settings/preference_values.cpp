/*
 * Judges what was typed at a settings prompt and words the reply, with shared routines driven by
 * one rule record for each of the two numbers. An entry is trimmed, parsed and checked against its
 * rule; the PromptResult then goes to the message function of the same setting, since it does not
 * record which rule judged it. Stored numbers skip the parsing and need only the range check. No
 * state is kept here, so the caller has to apply the value returned.
 */
#include "core/settings/preference_values.h"

#include "core/settings/ini_file.h"
#include "core/tools/line_filters.h"

namespace kelp {
namespace {

// One setting's bounds and how its messages name a value of it.
struct NumberRule {
  int defaultValue;
  int min;
  int max;
  std::u16string_view unit;  // after the number, with its leading space
};

constexpr NumberRule kTabLengthRule{kDefaultTabLength, kMinTabLength, kMaxTabLength, u" spaces"};
constexpr NumberRule kMultiClpDepthRule{kDefaultMultiClpDepth, kMinMultiClpDepth, kMaxMultiClpDepth, u""};

std::u16string Decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

bool InRange(int value, const NumberRule& rule) { return value >= rule.min && value <= rule.max; }

// With depth 25 in use, "" keeps 25, "abc" gives the default 10, "0" is refused and keeps 25, and
// "40" gives 40.
PromptResult EvaluateEntry(std::u16string_view entered, int current, const NumberRule& rule) {
  // Tested before trimming, so an entry of spaces alone does not count as empty and goes on to the
  // parser.
  if (entered.empty()) return {PromptEntry::Unchanged, current};
  const std::optional<int> number = ParseWholeNumber(entered);
  // A number too large for int also ends here, so it resets the setting where a merely
  // out-of-range one keeps it.
  if (!number) return {PromptEntry::Invalid, rule.defaultValue};
  if (!InRange(*number, rule)) return {PromptEntry::OutOfRange, current};
  return {PromptEntry::Accepted, *number};
}

std::u16string InvalidContent(int value, const NumberRule& rule) {
  return u"Now using " + Decimal(value) + std::u16string(rule.unit) + u" by default.";
}

std::optional<PromptMessage> EntryMessage(const PromptResult& result, const NumberRule& rule) {
  switch (result.entry) {
    case PromptEntry::Invalid:
      return PromptMessage{std::u16string(kInvalidNumberInstruction), InvalidContent(result.value, rule)};
    case PromptEntry::OutOfRange:
      // The refused number is not in the result, so the message can name only the bounds and the
      // value kept.
      return PromptMessage{u"Please specify a value from " + Decimal(rule.min) + u" to " + Decimal(rule.max) + u"...",
                           u"Still using " + Decimal(result.value) + std::u16string(rule.unit) + u"."};
    case PromptEntry::Unchanged:
    case PromptEntry::Accepted:
      break;
  }
  return std::nullopt;
}

}  // namespace

bool IsValidTabLength(int tabLength) { return InRange(tabLength, kTabLengthRule); }

bool IsValidMultiClpDepth(int depth) { return InRange(depth, kMultiClpDepthRule); }

int StoredTabLength(int stored) { return IsValidTabLength(stored) ? stored : kDefaultTabLength; }

// Not clamped to the nearer bound: a stored 101 reads as 10, not 100.
int StoredMultiClpDepth(int stored) { return IsValidMultiClpDepth(stored) ? stored : kDefaultMultiClpDepth; }

std::optional<int> ParseWholeNumber(std::u16string_view text) {
  return ParseIniInteger(TrimLeftSpaces(TrimRightSpaces(text)));
}

PromptResult EvaluateTabLengthEntry(std::u16string_view entered, int current) {
  return EvaluateEntry(entered, current, kTabLengthRule);
}

PromptResult EvaluateMultiClpDepthEntry(std::u16string_view entered, int current) {
  return EvaluateEntry(entered, current, kMultiClpDepthRule);
}

std::u16string TabLengthInvalidContent(int value) { return InvalidContent(value, kTabLengthRule); }

std::u16string MultiClpDepthInvalidContent(int value) { return InvalidContent(value, kMultiClpDepthRule); }

std::optional<PromptMessage> TabLengthEntryMessage(const PromptResult& result) {
  return EntryMessage(result, kTabLengthRule);
}

std::optional<PromptMessage> MultiClpDepthEntryMessage(const PromptResult& result) {
  return EntryMessage(result, kMultiClpDepthRule);
}

}  // namespace kelp
