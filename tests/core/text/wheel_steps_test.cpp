/*
 * Feeds a list of wheel deltas to one WheelSteps and compares the steps returned by every Add
 * call; the object lives through the whole list, because what one delta leaves over counts towards
 * the next.
 */
#include "core/text/wheel_steps.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelp {
namespace {

struct WheelCase {
  const char* name;
  std::vector<int> deltas;
  unsigned stepsPerNotch;
  std::vector<long long> steps;  // after each delta
};

class WheelStepsTest : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelStepsTest, GathersPartsOfANotch) {
  const WheelCase& c = GetParam();
  WheelSteps wheel;
  std::vector<long long> steps;
  for (const int delta : c.deltas) steps.push_back(wheel.Add(delta, c.stepsPerNotch));
  EXPECT_EQ(steps, c.steps);
}

// A full notch is 120. Four deltas of 30 at 3 steps a notch add up to 0.75, 1.5, 2.25 and 3 steps,
// so the calls return 0, 1, 1, 1.
INSTANTIATE_TEST_SUITE_P(
    Deltas, WheelStepsTest,
    testing::Values(WheelCase{"WholeNotches", {120, -240}, 3, {3, -6}},
                    WheelCase{"TouchpadForties", {-40, -40, -40}, 3, {-1, -1, -1}},
                    WheelCase{"TouchpadThirties", {30, 30, 30, 30}, 3, {0, 1, 1, 1}},
                    WheelCase{"OneLineANotch", {40, 40, 40, 40}, 1, {0, 0, 1, 0}},
                    WheelCase{"APageANotch", {60, 60, -120}, 1, {0, 1, -1}},
                    WheelCase{"TurningBackDropsTheGatheredPart", {100, -30, -90}, 1, {0, 0, -1}},
                    WheelCase{"NoLines", {120, 120}, 0, {0, 0}},
                    WheelCase{"ManyLines", {-1}, 240, {-2}}),
    [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelp
