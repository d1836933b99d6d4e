/*
 * Checks how tool buttons are arranged in a grid for a given height, and in what order they are
 * then placed. The first step picks rows and columns, and the second turns that grid into a list
 * that runs row by row, marking where each row ends. Buttons are numbered down the columns, so the
 * list jumps between numbers. The last test feeds the first step's grids into the second over many
 * sizes.
 */
#include "core/view/tool_bar_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kelp {
namespace {

struct GridCase {
  int buttons, buttonHeight, height;
  ToolBarGrid grid;
};

class ArrangeToolButtonsTest : public testing::TestWithParam<GridCase> {};

TEST_P(ArrangeToolButtonsTest, FillsColumnsAsTheHeightAllows) {
  const GridCase& c = GetParam();
  EXPECT_EQ(ArrangeToolButtons(c.buttons, c.buttonHeight, c.height), c.grid)
      << c.buttons << " buttons of " << c.buttonHeight << " in " << c.height;
}

// Each grid is rows, then columns. Rows are the whole buttons that fit, and columns are rounded
// up: 160 / 23 gives 6 rows, and 13 buttons then need 3 columns. A height below one button still
// gives one row, and a button height of 0 puts all buttons in one column.
INSTANTIATE_TEST_SUITE_P(
    Heights, ArrangeToolButtonsTest,
    testing::Values(GridCase{13, 23, 299, {13, 1}},   // exactly one column
                    GridCase{13, 23, 1000, {13, 1}},  // room to spare
                    GridCase{13, 23, 298, {12, 2}},   // one pixel short
                    GridCase{13, 23, 230, {10, 2}},   // a window 300 high
                    GridCase{13, 23, 161, {7, 2}},    // the smallest window, thin frames
                    GridCase{13, 23, 160, {6, 3}},    // the smallest window, thick frames
                    GridCase{13, 23, 22, {1, 13}},    // not even one row: still every button
                    GridCase{13, 23, 0, {1, 13}},
                    GridCase{13, 23, -5, {1, 13}},
                    GridCase{13, 0, 100, {13, 1}},
                    GridCase{0, 23, 100, {0, 1}},
                    GridCase{1, 23, 5, {1, 1}}));

std::vector<ToolButtonPlace> Places(std::initializer_list<std::pair<int, bool>> list) {
  std::vector<ToolButtonPlace> places;
  for (auto [button, endsRow] : list) places.push_back({button, endsRow});
  return places;
}

TEST(RowByRowPlaces, OneColumnBreaksAfterEveryButton) {
  EXPECT_EQ(RowByRowPlaces(3, {3, 1}), Places({{0, true}, {1, true}, {2, true}}));
}

// A button's number is its row plus its column times the rows. With 5 buttons in 3 rows, the last
// row would go on with button 5, which does not exist, so it ends at button 2.
TEST(RowByRowPlaces, ButtonsReadDownEachColumn) {
  // 0 3
  // 1 4
  // 2
  EXPECT_EQ(RowByRowPlaces(5, {3, 2}), Places({{0, false}, {3, true}, {1, false}, {4, true}, {2, true}}));
  // 0 2 4
  // 1 3
  EXPECT_EQ(RowByRowPlaces(5, {2, 3}), Places({{0, false}, {2, false}, {4, true}, {1, false}, {3, true}}));
}

TEST(RowByRowPlaces, EveryButtonOnceInEveryGridTheArrangementGives) {
  for (int count = 0; count <= 14; ++count) {
    for (int height = 0; height <= 400; height += 7) {
      const ToolBarGrid grid = ArrangeToolButtons(count, 23, height);
      const auto places = RowByRowPlaces(count, grid);
      ASSERT_EQ(static_cast<int>(places.size()), count) << count << " in " << height;
      std::set<int> seen;
      int rowsEnded = 0;
      for (const ToolButtonPlace& place : places) {
        seen.insert(place.button);
        rowsEnded += place.endsRow ? 1 : 0;
      }
      // As many different numbers as places means that no button comes twice.
      EXPECT_EQ(static_cast<int>(seen.size()), count);
      EXPECT_EQ(rowsEnded, count == 0 ? 0 : grid.rows) << count << " in " << height;
      // The first column keeps the buttons that fit, in table order.
      int row = 0;
      for (std::size_t i = 0; i < places.size(); ++i) {
        // A row starts at the first place and after each row end, so these places make up the
        // first column and must count 0, 1, 2 and on.
        if (i == 0 || places[i - 1].endsRow) {
          EXPECT_EQ(places[i].button, row++);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelp
