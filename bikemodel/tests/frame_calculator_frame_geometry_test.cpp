// Frame figures and construction points of a small hand-made bike.

#include <gtest/gtest.h>

#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "foundation/pt_index.h"

namespace {

class FrameGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    UseStandardPointRegistry();
    bike = std::make_unique<TFrameCalculator>();
  }
  std::unique_ptr<TFrameCalculator> bike;
};

TEST_F(FrameGeometry, DefaultForkLengthFollowsTheTravelInStepsOfFive) {
  struct TCase {
    int Travel;
    double Stored;
  };
  // 150 -> 531 -> 530; 160 -> 541.4 -> 540; 100 -> 479 -> 480; 0 -> 375.
  const TCase cases[] = {{150, 530}, {160, 540}, {100, 480}, {0, 375}, {120, 500}};
  for (const auto& c : cases) {
    bike->MaxFTravel = c.Travel;
    bike->SetDefaultA2C();
    EXPECT_DOUBLE_EQ(bike->ForkAxleToCrown, c.Stored) << c.Travel;
  }
}

TEST_F(FrameGeometry, AutoSetCGKeepsAPlausiblePointOnly) {
  TPointsCollection& o = *bike->OPoints();
  o.Modify(piRW, 100, 340);
  o.Modify(piFW, 1300, 340);
  o.Modify(piBB, 520, 300);
  const double placedX = 0.35 * (1300 - 100);
  struct TCase {
    bool Present;
    double X, Y;
    bool Kept;
  };
  const TCase cases[] = {{true, 100, 950, true},  {true, 0, 0, false},      {true, 1600, 950, false},
                         {true, -1499, 10, true}, {true, 200, 1e-6, false}, {false, 0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << (c.Present ? "" : " missing"));
    if (c.Present)
      o.Modify(piCG, c.X, c.Y);
    else
      o.Delete(piCG);
    o.Modify(piCGAR, 1, 2);
    bike->AutoSetCG(true);
    ASSERT_TRUE(o.HasPoint(piCG));
    EXPECT_FALSE(o.HasPoint(piCGAR));
    const TQvPoint cg = o.Get3(piCG);
    EXPECT_DOUBLE_EQ(cg.X, c.Kept ? c.X : placedX);
    EXPECT_DOUBLE_EQ(cg.Y, c.Kept ? c.Y : 900.0);
  }
  // Without the check a good point is replaced too.
  o.Modify(piCG, 100, 950);
  bike->AutoSetCG(false);
  EXPECT_DOUBLE_EQ(o.Get3(piCG).X, placedX);
  EXPECT_DOUBLE_EQ(o.Get3(piCG).Y, 900.0);
}

}  // namespace
