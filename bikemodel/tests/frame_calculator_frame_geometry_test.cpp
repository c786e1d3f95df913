// Frame figures and construction points of a small hand-made bike.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/hand_made_bike.h"
#include "foundation/pt_index.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

namespace {

class FrameGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    UseStandardBikeModel();
    bike = std::make_unique<TFrameCalculator>();
  }
  std::unique_ptr<TFrameCalculator> bike;
};

// The figures of the hand-made bike worked out from its drawing: the ground is the lower common
// tangent of the two tyres, u along it, v its upward normal.
struct THandFigures {
  double WheelBase, Reach, Stack, TopTube, CGHeight;
};

THandFigures HandFigures(handmade::TXY cg) {
  using namespace handmade;
  using handmade::TXY;
  const double dx = FW.X - RW.X, dy = FW.Y - RW.Y;
  const double g = std::atan2(dy, dx) - std::asin((FrontOuterRadius - RearOuterRadius) / std::hypot(dx, dy));
  const double ux = std::cos(g), uy = std::sin(g), vx = -uy, vy = ux;
  auto along = [&](TXY a, TXY b) { return (b.X - a.X) * ux + (b.Y - a.Y) * uy; };
  auto across = [&](TXY a, TXY b) { return (b.X - a.X) * vx + (b.Y - a.Y) * vy; };
  // Where the level through the head tube top meets the seat tube line.
  const double t = across(STBT, HTTP) / across(STBT, STTP);
  const TXY stvt{STBT.X + t * (STTP.X - STBT.X), STBT.Y + t * (STTP.Y - STBT.Y)};
  const TXY cr{RW.X - RearOuterRadius * vx, RW.Y - RearOuterRadius * vy};
  return {along(RW, FW), along(BB, HTTP), across(BB, HTTP), std::abs(along(stvt, HTTP)), across(cr, cg)};
}

TEST_F(FrameGeometry, HandMadeBikeMatchesHandComputation) {
  const handmade::TXY cg{520, 640};
  const THandFigures expected = HandFigures(cg);
  for (double tilt : {0.0, 4.0, -7.0}) {
    SCOPED_TRACE(tilt);
    handmade::SetUp(*bike, tilt);
    const handmade::TXY cgTurned = handmade::Turned(cg, tilt);
    bike->OPoints()->Add(piCG, cgTurned.X, cgTurned.Y);
    TPointsStackGuard design = bike->UseOPointsScoped();
    EXPECT_NEAR(bike->GetCurrentWheelBase(), expected.WheelBase, 1e-6);
    EXPECT_NEAR(bike->GetTopTubeLength(false), expected.TopTube, 1e-6);
    double reach = -1, stack = -1;
    bike->GetCurrentReachStack(reach, stack);
    EXPECT_NEAR(reach, expected.Reach, 1e-6);
    EXPECT_NEAR(stack, expected.Stack, 1e-6);
    EXPECT_NEAR(bike->GetCurrentReach(), expected.Reach, 1e-6);
    EXPECT_NEAR(bike->GetCurrentStack(), expected.Stack, 1e-6);
    EXPECT_NEAR(bike->GetCurrentCGHeight(0), expected.CGHeight, 1e-6);
    EXPECT_EQ(bike->GetCurrentCGHeight(1), 0.0);  // no CGAR
    EXPECT_EQ(bike->GetCurrentCGHeight(2), 0.0);
  }
}

TEST_F(FrameGeometry, AxesFollowTheGround) {
  handmade::SetUp(*bike, 6.0);
  TPointsStackGuard design = bike->UseOPointsScoped();
  Vect3 h{}, v{};
  bike->GetHVAxle(h, v);
  EXPECT_NEAR(VectDot(h, v), 0.0, 1e-12);
  EXPECT_NEAR(Vect3Length(h), 1.0, 1e-12);
  EXPECT_EQ(bike->GetHAxle(), h);
  EXPECT_EQ(bike->GetVAxle(), v);
  EXPECT_EQ(bike->GetOHAxle(), h);
  EXPECT_EQ(bike->GetOVAxle(), v);
  const Vect3 down = bike->GetVerticalDir(false);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(down[i], -v[i]);
  EXPECT_NEAR(
      std::abs(NormalizeAngleDeg(RadToDegree(bike->GetVerticalAngle(true) - bike->GetVerticalAngle(false)))),
      180.0, 1e-9);
}

TEST_F(FrameGeometry, TopTubeOfTheDesignSetLeavesTheStackAsItWas) {
  handmade::SetUp(*bike);
  const int depth = bike->PointsStackDepth();
  const double topTube = HandFigures({0, 0}).TopTube;
  EXPECT_NEAR(bike->GetTopTubeLength(true), topTube, 1e-6);
  EXPECT_EQ(bike->PointsStackDepth(), depth);
  TPointsStackGuard design = bike->UseOPointsScoped();
  TPointsCollection* current = bike->Points();
  EXPECT_NEAR(bike->GetTopTubeLength(false), topTube, 1e-6);
  EXPECT_EQ(bike->Points(), current);
  EXPECT_EQ(bike->PointsStackDepth(), depth + 1);
}

TEST_F(FrameGeometry, SeatTubeRisesBackwardsFromTheGroundLine) {
  // The ground of the hand-made bike turned by tilt: u along it, v its upward normal.
  const double dx = handmade::FW.X - handmade::RW.X, dy = handmade::FW.Y - handmade::RW.Y;
  const double g0 = std::atan2(dy, dx) -
                    std::asin((handmade::FrontOuterRadius - handmade::RearOuterRadius) / std::hypot(dx, dy));
  const struct {
    double Tilt, Angle, Length, Offset;
    bool Design;  // built in the design set (pushed for the call) or in the current set
  } cases[] = {{0, 73, 400, 0, true}, {4, 75.5, 430, 25, true}, {-7, 71, 380, -12, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Tilt);
    handmade::SetUp(*bike, c.Tilt);
    const double g = g0 + c.Tilt * std::numbers::pi / 180;
    const double ux = std::cos(g), uy = std::sin(g), vx = -uy, vy = ux;
    const handmade::TXY bb = handmade::Turned(handmade::BB, c.Tilt);
    std::optional<TPointsStackGuard> current;
    if (!c.Design) current.emplace(bike->UseOPointsCopyScoped(false));
    const int depth = bike->PointsStackDepth();
    bike->_RefreshSeatTubePoints(c.Angle, c.Length, c.Offset, c.Design);
    EXPECT_EQ(bike->PointsStackDepth(), depth);
    TPointsCollection& built = c.Design ? *bike->OPoints() : *bike->Points();
    const TQvPoint b = built.Get3(piSTBT), t = built.Get3(piSTTP);
    EXPECT_NEAR(b.X, bb.X + c.Offset * ux, 1e-6);
    EXPECT_NEAR(b.Y, bb.Y + c.Offset * uy, 1e-6);
    const double a = c.Angle * std::numbers::pi / 180;
    EXPECT_NEAR(t.X - b.X, c.Length * (-std::cos(a) * ux + std::sin(a) * vx), 1e-6);
    EXPECT_NEAR(t.Y - b.Y, c.Length * (-std::cos(a) * uy + std::sin(a) * vy), 1e-6);
    if (!c.Design) {
      // The design keeps its own seat tube.
      const handmade::TXY top = handmade::Turned(handmade::STTP, c.Tilt);
      EXPECT_NEAR(bike->OPoints()->Get3(piSTTP).X, top.X, 1e-9);
      EXPECT_NEAR(bike->OPoints()->Get3(piSTTP).Y, top.Y, 1e-9);
    }
  }
}

TEST_F(FrameGeometry, MissingHeadTubeGivesNoReachOrStack) {
  handmade::SetUp(*bike);
  bike->OPoints()->Delete(piHTTP);
  bike->OPoints()->Delete(piHTBT);
  TPointsStackGuard design = bike->UseOPointsScoped();
  double reach = -1, stack = -1;
  bike->GetCurrentReachStack(reach, stack);
  EXPECT_EQ(reach, 0.0);
  EXPECT_EQ(stack, 0.0);
}

TEST_F(FrameGeometry, SaddleSitsAnInseamFromTheLowPedal) {
  handmade::SetUp(*bike);
  TPointsStackGuard design = bike->UseOPointsScoped();
  TPointsCollection& pc = *bike->Points();
  bike->RefreshGeometryPoints(true);
  ASSERT_TRUE(pc.HasPoint(piSEAT));
  const TQvPoint seat = pc.Get3(piSEAT);
  const TQvPoint stbt = pc.Get3(piSTBT), sttp = pc.Get3(piSTTP);
  const TQvPoint lowPedal = TQvPoint::Create(handmade::BB.X, handmade::BB.Y - bike->CrankLength);
  EXPECT_NEAR(seat.Distance(lowPedal), bike->Rider.Inseam, 1e-6);
  EXPECT_NEAR(DistToLine2D(seat.X, seat.Y, stbt.X, stbt.Y, sttp.X, sttp.Y), 0.0, 1e-6);
  EXPECT_GT(seat.Y, sttp.Y);
  EXPECT_NEAR(pc.Get3(piPEDL).Distance(pc.Get3(piBB)), bike->CrankLength, 1e-9);

  bike->Rider.Inseam = 100;  // cannot reach the saddle line
  bike->RefreshGeometryPoints(false);
  EXPECT_FALSE(pc.HasPoint(piSEAT));
}

TEST_F(FrameGeometry, DesignWheelBaseLeavesTheCurrentSetAlone) {
  handmade::SetUp(*bike);
  TPointsStackGuard design = bike->UseOPointsCopyScoped(false);
  const auto before = bike->Points()->Clone();
  const int depth = bike->PointsStackDepth();
  const double wb = bike->CalcWB(true);
  EXPECT_GT(wb, 1000.0);
  EXPECT_LT(wb, 1400.0);
  EXPECT_EQ(bike->PointsStackDepth(), depth);
  for (TPointIndex i : {piFW, piHTBT, piHTTP, piRW, piBB})
    EXPECT_EQ(bike->Points()->Get3(i).Coords(), before->Get3(i).Coords()) << i;
}

TEST_F(FrameGeometry, WheelBaseOfAFrameGivenByNumbers) {
  // A longer top tube moves the front wheel forward by the same amount.
  const TQvPoint bb = TQvPoint::Create(430, 330), rw = TQvPoint::Create(0, 360);
  auto wb = [&](double ttl) {
    return TFrameCalculator::CalcWB(&bb, &rw, 74, 0, 65, 120, 560, 44, ttl, false, 27.5, 27.5, 2.4, 2.4);
  };
  const double wb600 = wb(600);
  EXPECT_GT(wb600, 1000.0);
  EXPECT_NEAR(wb(620) - wb600, 20.0, 1e-6);
  // Earlier calls leave nothing behind.
  EXPECT_DOUBLE_EQ(wb(600), wb600);
  EXPECT_EQ(TFrameCalculator::CalcWB(nullptr, &rw, 74, 0, 65, 120, 560, 44, 600, false, 27.5, 27.5, 2.4, 2.4),
            0.0);
}

// The wheelbase worked out by hand: the head tube stands over a front axle at x = 0 on the rear
// axle's height, behind it by the fork offset and up by the fork length, the lower headset stack
// (2 mm) and the head tube; the top tube runs back level from the head tube's top; the seat tube
// falls from its end at the seat-tube angle to the bottom bracket's height, and the front wheel is
// then moved so that this foot lies the seat-tube offset in front of the bottom bracket.
TEST_F(FrameGeometry, WheelBaseOfAFrameGivenByNumbersMatchesAHandWorkedFrame) {
  struct TCase {
    double HTA, HTL, Fork, Offset, TTL, STA, STO;
  };
  const TCase cases[] = {
      {65, 120, 560, 44, 600, 74, 0}, {68, 100, 520, 51, 580, 76, 15}, {63.5, 110, 600, 37, 630, 77.5, -10}};
  const TQvPoint bb = TQvPoint::Create(0, -30), rw = TQvPoint::Create(-440, 0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Fork);
    const double ha = c.HTA * std::numbers::pi / 180, sa = c.STA * std::numbers::pi / 180;
    const double up = c.Fork + 2 + c.HTL;  // axle to the top of the head tube along the steering axis
    const double topX = -c.Offset * std::sin(ha) - up * std::cos(ha);
    const double topY = rw.Y - c.Offset * std::cos(ha) + up * std::sin(ha);
    const double footX = topX - c.TTL + (topY - bb.Y) * std::cos(sa) / std::sin(sa);
    const double expected = bb.X + c.STO - footX - rw.X;
    for (bool absVertical : {false, true})
      EXPECT_NEAR(TFrameCalculator::CalcWB(&bb, &rw, c.STA, c.STO, c.HTA, c.HTL, c.Fork, c.Offset, c.TTL,
                                           absVertical, 27.5, 27.5, 2.4, 2.4),
                  expected, 1e-6)
          << absVertical;
  }
}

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

struct TGrowCase {
  double Tilt;
  bool UseOPoints;
  double D;
};

class GrowFront : public FrameGeometry, public ::testing::WithParamInterface<TGrowCase> {};

// Wheelbase, top tube and reach of the set that the growth works on.
struct TFrontFigures {
  double WheelBase, TopTube, Reach;
};

TEST_P(GrowFront, WheelBaseTopTubeAndReachGrowByD) {
  const TGrowCase c = GetParam();
  handmade::SetUp(*bike, c.Tilt);
  const int depth = bike->PointsStackDepth();
  // The current-set variant works on a copy, the design set must stay as it was.
  std::optional<TPointsStackGuard> copy;
  if (!c.UseOPoints) copy.emplace(bike->UseOPointsCopyScoped(false));
  auto measure = [&] {
    std::optional<TPointsStackGuard> design;
    if (c.UseOPoints) design.emplace(bike->UseOPointsScoped());
    return TFrontFigures{bike->GetCurrentWheelBase(), bike->GetTopTubeLength(false), bike->GetCurrentReach()};
  };
  // No growth levels the ground and fits the drawn fork to its figures, which tilts the ground
  // again; a few rounds settle it, and the figures before are taken from there.
  for (int i = 0; i < 3; ++i) bike->GrowWBTTLReach(0, c.UseOPoints);
  const TFrontFigures before = measure();
  const TQvPoint designHTBT = bike->OPoints()->Get3(piHTBT);
  bike->GrowWBTTLReach(c.D, c.UseOPoints);
  const TFrontFigures after = measure();
  EXPECT_NEAR(after.WheelBase - before.WheelBase, c.D, 1e-6);
  EXPECT_NEAR(after.TopTube - before.TopTube, c.D, 1e-6);
  EXPECT_NEAR(after.Reach - before.Reach, c.D, 1e-6);
  EXPECT_EQ(bike->PointsStackDepth(), depth + (c.UseOPoints ? 0 : 1));
  const TQvPoint nowHTBT = bike->OPoints()->Get3(piHTBT);
  EXPECT_NEAR(nowHTBT.X - designHTBT.X, c.UseOPoints ? c.D : 0.0, 1e-9);
  EXPECT_NEAR(nowHTBT.Y, designHTBT.Y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrowFront,
                         ::testing::Values(TGrowCase{0, true, 20}, TGrowCase{0, false, 20},
                                           TGrowCase{5, true, -15}, TGrowCase{-4, false, 35}));

TEST_F(FrameGeometry, GrowingAnEmptyCurrentSetDoesNothing) {
  handmade::SetUp(*bike);
  const int depth = bike->PointsStackDepth();
  bike->GrowWBTTLReach(10, false);
  EXPECT_EQ(bike->PointsStackDepth(), depth);
  EXPECT_EQ(bike->OPoints()->Get3(piHTBT).X, handmade::HTBT.X);
}

}  // namespace
