/*
 * Turns what was typed for the tab length or the MultiClp depth into a result and a value to use.
 * Both entry points pass their own default and range check to EvaluateEntry, while the Stored
 * functions apply the same ranges to saved numbers.
 */
#include "core/preference_values.h"

#include "core/ini_file.h"
#include "core/line_filters.h"

namespace kelp {
namespace {

std::u16string Decimal(int value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

PromptResult EvaluateEntry(std::u16string_view entered, int current, int defaultValue, bool (*isValid)(int)) {
  if (entered.empty()) return {PromptEntry::Unchanged, current};
  const std::optional<int> number = ParseWholeNumber(entered);
  // Text that is no number falls back to the default, while a number out of range keeps the
  // current value.
  if (!number) return {PromptEntry::Invalid, defaultValue};
  if (!isValid(*number)) return {PromptEntry::Invalid, current};
  return {PromptEntry::Accepted, *number};
}

}  // namespace

bool IsValidTabLength(int tabLength) { return tabLength >= kMinTabLength && tabLength <= kMaxTabLength; }

bool IsValidMultiClpDepth(int depth) { return depth >= kMinMultiClpDepth && depth <= kMaxMultiClpDepth; }

int StoredTabLength(int stored) { return IsValidTabLength(stored) ? stored : kDefaultTabLength; }

int StoredMultiClpDepth(int stored) { return IsValidMultiClpDepth(stored) ? stored : kDefaultMultiClpDepth; }

std::optional<int> ParseWholeNumber(std::u16string_view text) {
  // ParseIniInteger rejects surrounding blanks, so they go first; $10 is accepted and reads as 16.
  return ParseIniInteger(TrimLeftSpaces(TrimRightSpaces(text)));
}

PromptResult EvaluateTabLengthEntry(std::u16string_view entered, int current) {
  return EvaluateEntry(entered, current, kDefaultTabLength, IsValidTabLength);
}

PromptResult EvaluateMultiClpDepthEntry(std::u16string_view entered, int current) {
  return EvaluateEntry(entered, current, kDefaultMultiClpDepth, IsValidMultiClpDepth);
}

std::u16string TabLengthInvalidContent(int value) { return u"Now using " + Decimal(value) + u" spaces by default."; }

std::u16string MultiClpDepthInvalidContent(int value) { return u"Now using " + Decimal(value) + u" by default."; }

}  // namespace kelp
