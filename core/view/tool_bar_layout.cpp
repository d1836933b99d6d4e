#include "core/view/tool_bar_layout.h"

#include <algorithm>

namespace kelp {

ToolBarGrid ArrangeToolButtons(int buttonCount, int buttonHeight, int availableHeight) noexcept {
  if (buttonCount <= 0) return {0, 1};
  const int fitting = buttonHeight > 0 ? availableHeight / buttonHeight : buttonCount;
  const int rows = std::clamp(fitting, 1, buttonCount);
  return {rows, (buttonCount + rows - 1) / rows};
}

std::vector<ToolButtonPlace> RowByRowPlaces(int buttonCount, ToolBarGrid grid) {
  std::vector<ToolButtonPlace> places;
  places.reserve(static_cast<std::size_t>(std::max(buttonCount, 0)));
  // Only the last column can be short, so a row's missing buttons are all at
  // its right end and the buttons left in it keep their columns.
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      const int button = column * grid.rows + row;
      if (button >= buttonCount) break;
      places.push_back({button, false});
    }
    if (!places.empty()) places.back().endsRow = true;
  }
  return places;
}

}  // namespace kelp
