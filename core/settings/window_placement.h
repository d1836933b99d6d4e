// Where the main window goes at its first show: the stored place and size, kept
// on the primary screen, or a random place.
#pragma once

#include <functional>

namespace kelp {

struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;  // the outer window, in screen pixels

  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The size is cut to the screen; an edge off the screen is brought back 10
// pixels inside it. `pick`, when given, chooses a random place: it returns a
// number from 0 to room - 1, and is asked for the left edge, then the top edge.
WindowPlacement PlaceMainWindow(WindowPlacement stored, int screenWidth, int screenHeight,
                                const std::function<int(int room)>& pick = nullptr);

}  // namespace kelp
