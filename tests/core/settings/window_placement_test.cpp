/*
 * Checks where the main window goes on a screen of 1024 by 768. Without a picker the stored place
 * is kept where it fits and corrected where it does not; with one, the stored place is ignored and
 * the picker chooses. The size is cut to the screen in both cases before the position is worked
 * out.
 */
#include "core/settings/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kelp {
namespace {

constexpr int kScreenW = 1024, kScreenH = 768;

struct PlacementCase {
  const char* label;
  WindowPlacement stored, placed;
};

// GoogleTest finds this by the argument's namespace and prints the label in place of raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.label; }

// A window past the right or bottom edge is set 10 short of it, measured with the size already
// cut: a width of 2000 becomes 1024, so the left edge is 1024 - 1024 - 10 = -10, which then stays
// negative. Ending exactly at the edge, as 524 + 500 = 1024 does, is no overlap.
const PlacementCase kPlacementCases[] = {
    {"stored place kept", {100, 100, 500, 400}, {100, 100, 500, 400}},
    {"width cut to the screen ends left of it", {50, 100, 2000, 400}, {-10, 100, 1024, 400}},
    {"height cut to the screen ends above it", {100, 50, 500, 2000}, {100, -10, 500, 768}},
    {"negative left edge", {-300, 100, 500, 400}, {10, 100, 500, 400}},
    {"negative top edge", {100, -5, 500, 400}, {100, 10, 500, 400}},
    {"off the right edge", {900, 100, 500, 400}, {1024 - 500 - 10, 100, 500, 400}},
    {"off the bottom edge", {100, 700, 500, 400}, {100, 768 - 400 - 10, 500, 400}},
    {"touching the right edge stays", {524, 368, 500, 400}, {524, 368, 500, 400}},
    {"as large as the screen at the origin", {0, 0, 1024, 768}, {0, 0, 1024, 768}},
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, KeepsTheWindowOnTheScreen) {
  EXPECT_EQ(PlaceMainWindow(GetParam().stored, kScreenW, kScreenH), GetParam().placed);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, testing::ValuesIn(kPlacementCases));

TEST(Placement, RandomPlaceUsesTheWholeRoomLeftByTheWindow) {
  std::vector<int> rooms;
  auto last = [&rooms](int room) {
    rooms.push_back(room);
    return room - 1;
  };
  EXPECT_EQ(PlaceMainWindow({100, 100, 500, 400}, kScreenW, kScreenH, last),
            (WindowPlacement{1024 - 500 - 1, 768 - 400 - 1, 500, 400}));
  // The picker is asked for the width first, then the height, and gets the free room, 1024 - 500 =
  // 524 and 768 - 400 = 368. Its answers run from 0 to one less than that.
  EXPECT_EQ(rooms, (std::vector<int>{524, 368}));
  auto first = [](int) { return 0; };
  EXPECT_EQ(PlaceMainWindow({-50, 900, 500, 400}, kScreenW, kScreenH, first), (WindowPlacement{0, 0, 500, 400}));
}

// With no room left there is no number to choose, so the picker must not be called; its 5 would
// move the window off the origin.
TEST(Placement, RandomPlaceOfAWindowAsLargeAsTheScreenIsTheOrigin) {
  bool asked = false;
  auto pick = [&asked](int) {
    asked = true;
    return 5;
  };
  EXPECT_EQ(PlaceMainWindow({100, 100, 3000, 3000}, kScreenW, kScreenH, pick), (WindowPlacement{0, 0, 1024, 768}));
  EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace kelp
