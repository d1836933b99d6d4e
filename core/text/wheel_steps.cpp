/*
 * Carries a signed remainder from call to call: at 3 steps a notch, four deltas of 30 return 0, 1,
 * 1, 1.
 */
#include "core/text/wheel_steps.h"

namespace kelp {

long long WheelSteps::Add(int delta, unsigned stepsPerNotch) {
  const long long added = static_cast<long long>(delta) * stepsPerNotch;
  if ((added < 0 && gathered_ > 0) || (added > 0 && gathered_ < 0)) gathered_ = 0;
  gathered_ += added;
  const long long steps = gathered_ / kWheelNotch;
  gathered_ -= steps * kWheelNotch;
  return steps;
}

}  // namespace kelp
