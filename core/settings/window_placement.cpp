#include "core/settings/window_placement.h"

#include <algorithm>

namespace kelp {

WindowPlacement PlaceMainWindow(WindowPlacement stored, int screenWidth, int screenHeight,
                                const std::function<int(int room)>& pick) {
  WindowPlacement p = stored;
  p.width = std::min(p.width, screenWidth);
  p.height = std::min(p.height, screenHeight);
  if (pick) {
    auto random = [&pick](int room) { return room > 0 ? pick(room) : 0; };
    p.x = random(screenWidth - p.width);
    p.y = random(screenHeight - p.height);
  }
  // In this order: a window as wide as the screen, its left edge inside it, ends 10 pixels left of it.
  if (p.x < 0) p.x = 10;
  if (p.x + p.width > screenWidth) p.x = screenWidth - p.width - 10;
  if (p.y < 0) p.y = 10;
  if (p.y + p.height > screenHeight) p.y = screenHeight - p.height - 10;
  return p;
}

}  // namespace kelp
