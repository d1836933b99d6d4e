// The two numbers of the configuration menu's prompts: the TAB length and
// the multiple clipboard's depth. Both are bounded, since a TAB of two
// billion spaces or a history without end would exhaust memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text/tab_length.h"

namespace kelp {

inline constexpr int kMinTabLength = 1;
inline constexpr int kMaxTabLength = 64;
inline constexpr int kDefaultMultiClpDepth = 10;
inline constexpr int kMinMultiClpDepth = 1;
inline constexpr int kMaxMultiClpDepth = 100;

bool IsValidTabLength(int tabLength);
bool IsValidMultiClpDepth(int depth);

// A stored value outside its range reads as the default.
int StoredTabLength(int stored);
int StoredMultiClpDepth(int stored);

// The input box's number as the settings file reads numbers (decimal, or
// hexadecimal after "$" or "0x"), spaces around it allowed; nothing for any
// other text or a number beyond int.
std::optional<int> ParseWholeNumber(std::u16string_view text);

enum class PromptEntry {
  Unchanged,   // left empty: nothing changes
  Accepted,    // `value` is the new setting
  Invalid,     // no whole number: `value` is the default, now in use
  OutOfRange,  // a whole number outside the range: `value` is the setting kept
};

struct PromptResult {
  PromptEntry entry = PromptEntry::Unchanged;
  int value = 0;

  friend bool operator==(const PromptResult&, const PromptResult&) = default;
};

// What a confirmed input box does: text that is no whole number resets the
// setting to its default; a number outside the range leaves it as it is, so
// that a slip such as 0 for 10 does not swap a chosen value for an extreme
// one the user never asked for.
PromptResult EvaluateTabLengthEntry(std::u16string_view entered, int current);
PromptResult EvaluateMultiClpDepthEntry(std::u16string_view entered, int current);

inline constexpr std::u16string_view kTabLengthPromptCaption = u"Set TAB length";
inline constexpr std::u16string_view kTabLengthPrompt = u"Please specify the TAB length (in space count):";
inline constexpr std::u16string_view kTabLengthInvalidTitle = u"Tab length";
inline constexpr std::u16string_view kMultiClpDepthPromptCaption = u"Set Multiclipboard depth";
inline constexpr std::u16string_view kMultiClpDepthPrompt = u"Please specify the multiclipboard depth:";
inline constexpr std::u16string_view kMultiClpDepthInvalidTitle = u"Multiclipboard depth";
inline constexpr std::u16string_view kInvalidNumberInstruction = u"Please specify a valid numeric value...";

// The invalid-value message's content for the default now in use.
std::u16string TabLengthInvalidContent(int value);
std::u16string MultiClpDepthInvalidContent(int value);

// What a refused entry tells the user: a number outside the range names the
// range and the value kept, and only the default is ever called one.
struct PromptMessage {
  std::u16string instruction;
  std::u16string content;

  friend bool operator==(const PromptMessage&, const PromptMessage&) = default;
};

// Nothing for an entry that was taken or left empty.
std::optional<PromptMessage> TabLengthEntryMessage(const PromptResult& result);
std::optional<PromptMessage> MultiClpDepthEntryMessage(const PromptResult& result);

}  // namespace kelp
