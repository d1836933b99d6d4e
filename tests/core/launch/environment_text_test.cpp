#include "core/launch/environment_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kelp {
namespace {

// Answers as the system does: the units needed, written only when they fit.
struct FakeExpansion {
  std::u16string result{};
  bool fails = false;
  bool growsEachTime = false;
  std::vector<std::size_t> rooms{};

  EnvironmentExpansion Function() {
    return [this](const std::u16string&, std::span<char16_t> room) -> std::size_t {
      rooms.push_back(room.size());
      if (fails) return 0;
      if (growsEachTime) return room.size() + 1;
      if (result.size() + 1 > room.size()) return result.size() + 1;
      std::copy(result.begin(), result.end(), room.begin());
      room[result.size()] = u'\0';
      return result.size() + 1;
    };
  }
};

TEST(ExpandEnvironmentText, TrimsWhatFitsAtTheFirstAttempt) {
  FakeExpansion expansion{.result = u"  C:\\Program Files\\b.exe %1 \t"};
  EXPECT_EQ(ExpandEnvironmentText(u"%ProgramFiles%\\b.exe %1", expansion.Function()), u"C:\\Program Files\\b.exe %1");
  EXPECT_EQ(expansion.rooms, std::vector<std::size_t>{kEnvironmentTextRoom});
}

TEST(ExpandEnvironmentText, ExpandsAgainInTheRoomTheSystemAsksFor) {
  const std::u16string longText(3000, u'x');
  FakeExpansion expansion{.result = longText};
  EXPECT_EQ(ExpandEnvironmentText(u"%LONG%", expansion.Function()), longText);
  EXPECT_EQ(expansion.rooms, (std::vector<std::size_t>{kEnvironmentTextRoom, 3001}));

  FakeExpansion exact{.result = std::u16string(kEnvironmentTextRoom - 1, u'y')};
  EXPECT_EQ(ExpandEnvironmentText(u"%Y%", exact.Function()).size(), kEnvironmentTextRoom - 1);
  EXPECT_EQ(exact.rooms.size(), 1u);
}

TEST(ExpandEnvironmentText, KeepsTheTextWhenTheExpansionFails) {
  FakeExpansion failing{.fails = true};
  EXPECT_EQ(ExpandEnvironmentText(u" %X% ", failing.Function()), u" %X% ");
  FakeExpansion growing{.growsEachTime = true};
  EXPECT_EQ(ExpandEnvironmentText(u"%X%", growing.Function()), u"%X%");
  EXPECT_EQ(growing.rooms.size(), 3u);
}

}  // namespace
}  // namespace kelp
