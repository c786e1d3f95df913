/*
 * Drives a TMotionAnimation tick by tick, with no window or timer. Start takes the travels, and
 * Tick returns a rear and a front position; the tests check the fade-in, how the front follows the
 * rear, and the speed steps.
 */
#include "projectwindow/motion_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(MotionAnimation, FadesInOverAHundredTicksCountingThePreRoll) {
  TMotionAnimation m;
  m.Start(140, 160, 140);
  EXPECT_NEAR(m.MoveAmp, 0.15, 1e-9);
  // The fade starts at 0.15 and gains 0.01 a tick, so 84 ticks reach 0.99 and the 85th reaches 1.
  for (int i = 0; i < 84; ++i) m.Tick();
  EXPECT_LT(m.MoveAmp, 1.0);
  m.Tick();
  EXPECT_DOUBLE_EQ(m.MoveAmp, 1.0);
  for (int i = 0; i < 500; ++i) {
    const TMotionTravel t = m.Tick();
    ASSERT_GE(t.Rear, 0);
    ASSERT_LE(t.Rear, 140);
    ASSERT_LE(t.Front, 160);
  }
}

TEST(MotionAnimation, TheFrontFollowsTheRearInProportionOrLater) {
  TMotionAnimation same;
  same.SameMove = true;
  same.Start(140, 160, 140);
  for (int i = 0; i < 40; ++i) {
    const TMotionTravel t = same.Tick();
    // A rear position of 70 asks for 80 in front: 70 * 160 / 140.
    EXPECT_EQ(t.Front, static_cast<int>(std::lround(t.Rear * 160.0 / 140.0)));
  }
  // Otherwise the front repeats the rear 14 ticks later.
  TMotionAnimation later;
  later.Start(100, 100, 100);
  std::vector<int> rear;
  for (int i = 0; i < 60; ++i) {
    const TMotionTravel t = later.Tick();
    rear.push_back(t.Rear);
    if (i >= 14) {
      EXPECT_NEAR(t.Front, rear[static_cast<size_t>(i - 14)], 1) << i;
    }
  }
}

TEST(MotionAnimation, SpeedButtonsScaleThePhaseStep) {
  TMotionAnimation m;
  m.Faster();
  EXPECT_DOUBLE_EQ(m.DPhase, 1.2);
  // Slower does not simply undo Faster: dividing 1.2 by 1.2 would give 1.0.
  m.Slower();
  EXPECT_DOUBLE_EQ(m.DPhase, 0.8);
  double front = 0, rear = 0;
  GetMoveRates(0, 10, front, rear);
  EXPECT_EQ(front, 0.0);
  EXPECT_EQ(rear, 1.0);
  GetMoveRates(10, 10, front, rear);
  EXPECT_EQ(front, 1.0);
  EXPECT_EQ(rear, 0.0);
}

}  // namespace
