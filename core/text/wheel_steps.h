// Turns a mouse wheel's deltas into whole scroll steps. A notch is 120; a
// touchpad sends a notch in parts of 30 or 40, and each part must count, so
// what does not yet make a step is kept for the next delta.
#pragma once

namespace kelp {

inline constexpr int kWheelNotch = 120;

class WheelSteps {
 public:
  // The steps the delta completes at `stepsPerNotch` (lines, or 1 for a page):
  // positive for a turn away from the user, which scrolls towards the start.
  // A turn the other way drops what the last direction had gathered.
  long long Add(int delta, unsigned stepsPerNotch);
  void Reset() { gathered_ = 0; }

 private:
  long long gathered_ = 0;  // in steps times a notch, so no part of a step is lost
};

}  // namespace kelp
