/*
 * Follows two numeric settings, the tab length and the depth, from typed or stored input to the
 * value in use. The first tests take the steps singly: the range check, the fallback for stored
 * values, the parsing of text and the verdict on an entry. The later ones chain the verdict to the
 * message shown. Both settings follow the same rules with their own limits and defaults, so most
 * tables give one input to both, and a row such as 65 shows whose limit decided.
 */
#include "core/settings/preference_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelp {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// The rows stand on both sides of each limit: 0 and 1 at the bottom for both, 64 and 65 for the
// tab length, 100 and 101 for the depth.
TEST(PreferenceRanges, AcceptTabLengthsOneTo64AndDepthsOneTo100) {
  const struct {
    int value;
    bool tabLength;
    bool depth;
  } cases[] = {{kIntMin, false, false}, {-1, false, false}, {0, false, false}, {1, true, true}, {64, true, true},
               {65, false, true},       {100, false, true}, {101, false, false}, {kIntMax, false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidTabLength(c.value), c.tabLength) << c.value;
    EXPECT_EQ(IsValidMultiClpDepth(c.value), c.depth) << c.value;
  }
}

// A stored value out of range is replaced, not clamped: 65 gives a tab length of 8 rather than 64,
// while the depth keeps 65.
TEST(PreferenceRanges, ReadStoredValuesOutsideTheRangeAsTheDefault) {
  const struct {
    int stored;
    int tabLength;
    int depth;
  } cases[] = {{0, 8, 10}, {-4, 8, 10}, {4, 4, 4}, {64, 64, 64}, {65, 8, 65}, {100, 8, 100}, {kIntMax, 8, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(StoredTabLength(c.stored), c.tabLength) << c.stored;
    EXPECT_EQ(StoredMultiClpDepth(c.stored), c.depth) << c.stored;
  }
}

// Blanks around the number, a sign and the hexadecimal prefixes $ and 0x are taken, so $10 is 16.
// Text after the digits, a lone sign or a value past the int range gives no number at all, not a
// part of one.
TEST(ParseWholeNumber, ReadsNumbersAsTheSettingsFileDoes) {
  const struct {
    std::u16string_view text;
    std::optional<int> number;
  } cases[] = {{u"4", 4},          {u" 12 ", 12},  {u"-3", -3},         {u"+7", 7},
               {u"$10", 16},       {u"0x1F", 31},  {u"2147483647", kIntMax}, {u"2147483648", std::nullopt},
               {u"4a", std::nullopt}, {u"four", std::nullopt}, {u"1.5", std::nullopt}, {u"-", std::nullopt}};
  // A narrow stream cannot print UTF-16 text, hence PrintToString.
  for (const auto& c : cases) EXPECT_EQ(ParseWholeNumber(c.text), c.number) << testing::PrintToString(c.text);
}

// The current value in each row differs from the default, so a result shows whether an entry kept
// the one or reset to the other.
struct EntryCase {
  std::u16string_view entered;
  int current;
  PromptResult result;
};

// Size alone does not decide between the two refusals: 2147483647 still fits an int, so it is out
// of range and 4 stays, while 99999999999 fits none, counts as no number and resets to 8.
TEST(EvaluateTabLengthEntry, AcceptsInRangeResetsNonNumbersAndKeepsTheRest) {
  const EntryCase cases[] = {
      {u"4", 8, {PromptEntry::Accepted, 4}},
      {u" 64", 8, {PromptEntry::Accepted, 64}},
      {u"", 4, {PromptEntry::Unchanged, 4}},
      {u"abc", 4, {PromptEntry::Invalid, 8}},  // reset to the default
      {u"0", 4, {PromptEntry::OutOfRange, 4}},  // out of range: nothing changes
      {u"-2", 4, {PromptEntry::OutOfRange, 4}},
      {u"65", 4, {PromptEntry::OutOfRange, 4}},
      {u"2147483647", 4, {PromptEntry::OutOfRange, 4}},
      {u"99999999999", 4, {PromptEntry::Invalid, 8}},  // no int at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EvaluateTabLengthEntry(c.entered, c.current), c.result) << testing::PrintToString(c.entered);
  }
}

// The same rules with a limit of 100 and a default of 10; 20 is the value to be kept.
TEST(EvaluateMultiClpDepthEntry, AcceptsInRangeResetsNonNumbersAndKeepsTheRest) {
  const EntryCase cases[] = {
      {u"20", 10, {PromptEntry::Accepted, 20}},
      {u"100", 10, {PromptEntry::Accepted, 100}},
      {u"", 20, {PromptEntry::Unchanged, 20}},
      {u"x", 20, {PromptEntry::Invalid, 10}},
      {u"101", 20, {PromptEntry::OutOfRange, 20}},
      {u"0", 20, {PromptEntry::OutOfRange, 20}},
      {u"-1", 20, {PromptEntry::OutOfRange, 20}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EvaluateMultiClpDepthEntry(c.entered, c.current), c.result) << testing::PrintToString(c.entered);
  }
}

TEST(InvalidValueContent, NamesTheValueInUse) {
  EXPECT_EQ(TabLengthInvalidContent(8), u"Now using 8 spaces by default.");
  EXPECT_EQ(MultiClpDepthInvalidContent(10), u"Now using 10 by default.");
}

// From the text typed to the message shown, with 4 and 20 in use before; the
// entries out of range once answered with a value "by default" that was not.
TEST(EntryMessage, NamesTheRangeAndTheValueKeptAndCallsOnlyTheDefaultSo) {
  using Message = std::optional<PromptMessage>;
  const PromptMessage notANumberTab{u"Please specify a valid numeric value...", u"Now using 8 spaces by default."};
  const PromptMessage notANumberDepth{u"Please specify a valid numeric value...", u"Now using 10 by default."};
  const PromptMessage tabOutOfRange{u"Please specify a value from 1 to 64...", u"Still using 4 spaces."};
  const PromptMessage depthOutOfRange{u"Please specify a value from 1 to 100...", u"Still using 20."};
  // An empty optional means that no message is shown, as for an accepted or an empty entry.
  const struct {
    std::u16string_view entered;
    Message tabLength;
    Message depth;
  } cases[] = {
      {u"6", std::nullopt, std::nullopt},
      {u"", std::nullopt, std::nullopt},
      {u"many", notANumberTab, notANumberDepth},
      {u"1.5", notANumberTab, notANumberDepth},
      {u"0", tabOutOfRange, depthOutOfRange},
      {u"-1", tabOutOfRange, depthOutOfRange},
      {u"65", tabOutOfRange, std::nullopt},  // a depth of 65 is taken
      {u"101", tabOutOfRange, depthOutOfRange},
      {u"2147483647", tabOutOfRange, depthOutOfRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.entered));
    EXPECT_EQ(TabLengthEntryMessage(EvaluateTabLengthEntry(c.entered, 4)), c.tabLength);
    EXPECT_EQ(MultiClpDepthEntryMessage(EvaluateMultiClpDepthEntry(c.entered, 20)), c.depth);
  }
}

// The values in use are the defaults themselves, 8 and 10, where the two wordings would be easiest
// to mix up.
TEST(EntryMessage, KeepingTheDefaultDoesNotCallItTheDefault) {
  // Only a reset says "by default"; a value kept is merely still in use.
  EXPECT_EQ(TabLengthEntryMessage(EvaluateTabLengthEntry(u"0", 8))->content, u"Still using 8 spaces.");
  EXPECT_EQ(MultiClpDepthEntryMessage(EvaluateMultiClpDepthEntry(u"0", 10))->content, u"Still using 10.");
}

}  // namespace
}  // namespace kelp
