// Where the buttons of a vertical tool bar go when the window is too low for
// one column: down the first column as far as the height allows, then on in
// the next, so that every button stays on screen and the first ones keep
// their places.
#pragma once

#include <vector>

namespace kelp {

struct ToolBarGrid {
  int rows = 0;
  int columns = 0;

  friend bool operator==(const ToolBarGrid&, const ToolBarGrid&) = default;
};

// At least one row, however low the bar; one column when all buttons fit.
ToolBarGrid ArrangeToolButtons(int buttonCount, int buttonHeight, int availableHeight) noexcept;

// A tool bar control lays its buttons out row by row, breaking a row after a
// marked button. This is the order (button indices in table order) and the
// breaks that make them read down each column of the grid instead.
struct ToolButtonPlace {
  int button = 0;
  bool endsRow = false;

  friend bool operator==(const ToolButtonPlace&, const ToolButtonPlace&) = default;
};

std::vector<ToolButtonPlace> RowByRowPlaces(int buttonCount, ToolBarGrid grid);

}  // namespace kelp
