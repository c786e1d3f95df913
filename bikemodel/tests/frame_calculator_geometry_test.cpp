/*
 * Checks the frame calculator's lengths, angles, trail and front-end construction against figures
 * worked out independently from the coordinates of the hand-made bike. The expected values come
 * from a small hand calculation that measures along and across the ground line touching both
 * tyres, so most tests also turn the drawing and expect the same figures. Each calculator is
 * filled with the hand-made points or a few custom ones, and a scope guard then makes the design
 * set or a copy of it the current set before anything is read or set. The later tests change one
 * frame figure at a time and check which points move, which stay, and what is returned when points
 * are missing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/hand_made_bike.h"
#include "foundation/elem_poly.h"
#include "foundation/logger.h"

namespace {

using biketests::kDeg;
using THandXY = handmade::TXY;

// The hand-made bike's ground by hand: the lower tangent of both tyres leans by
// phi = slope of the axle line + asin((rear radius - front radius) / axle distance).
struct THand {
  // Lean of the ground in radians, positive when it rises towards the front. With level axles 1200
  // apart and radii of 370 behind and 350 in front it is asin(20 / 1200), about 0.95 degrees: the
  // bigger rear tyre reaches lower, so the line under both climbs forwards.
  double phi;
  double dxX, dxY, dyX, dyY;  // ground directions
  // Contact points of the rear and front tyre: each axle moved one outer radius against the
  // ground's upward normal (dyX, dyY).
  THandXY CR, CF;

  // Works on the untilted drawing only. Turning the bike turns points and ground together, so the
  // same object serves every tilt.
  THand() {
    const double ax = handmade::FW.X - handmade::RW.X, ay = handmade::FW.Y - handmade::RW.Y;
    phi = std::atan2(ay, ax) +
          std::asin((handmade::RearOuterRadius - handmade::FrontOuterRadius) / std::hypot(ax, ay));
    dxX = std::cos(phi);
    dxY = std::sin(phi);
    dyX = -std::sin(phi);
    dyY = std::cos(phi);
    CR = {handmade::RW.X + handmade::RearOuterRadius * std::sin(phi),
          handmade::RW.Y - handmade::RearOuterRadius * std::cos(phi)};
    CF = {handmade::FW.X + handmade::FrontOuterRadius * std::sin(phi),
          handmade::FW.Y - handmade::FrontOuterRadius * std::cos(phi)};
  }
  // Signed distances from a to b in ground axes: Along is positive forwards, Across is positive
  // upwards. The order of the arguments therefore matters; swapping them flips the sign.
  double Along(THandXY a, THandXY b) const { return (b.X - a.X) * dxX + (b.Y - a.Y) * dxY; }
  double Across(THandXY a, THandXY b) const { return (b.X - a.X) * dyX + (b.Y - a.Y) * dyY; }
  // Angle to the backward horizontal of the drawing, degrees, plus the ground's lean.
  double AngleToGround(THandXY lower, THandXY upper) const {
    // lower.X - upper.X makes a tube that leans back give an angle below 90 degrees. The lean is
    // added because backwards along a rising ground points downwards, which opens the angle by
    // phi: 64 degrees in the drawing over a ground leaning 1 degree gives 65.
    return std::atan2(upper.Y - lower.Y, lower.X - upper.X) / kDeg + phi / kDeg;
  }
  // Trail: where the steering axis (HSBT -> HST2) meets the ground, measured from CF.
  double Trail() const {
    const double ux = handmade::HST2.X - handmade::HSBT.X, uy = handmade::HST2.Y - handmade::HSBT.Y;
    // Solves for the step s along the axis at which the height above the ground becomes 0: the
    // height of HSBT divided by the height gained per unit step, negated. The axis must not be
    // parallel to the ground, or the divisor is 0.
    const double s = -Across(CF, handmade::HSBT) / (ux * dyX + uy * dyY);
    const THandXY x{handmade::HSBT.X + s * ux, handmade::HSBT.Y + s * uy};
    return std::hypot(x.X - CF.X, x.Y - CF.Y);
  }
};

// The parameter is the tilt in degrees by which the whole drawing is turned.
class FrameCalculatorGeometryTest : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override { UseStandardBikeModel(); }
};

// One figure: how to read it from the calculator, how to work it out by hand, and how far the two
// may differ. The name is more than a label, because the test picks out "ground angle" by it.
struct TMeasure {
  const char* Name;
  std::function<double(TFrameCalculator&)> Measured;
  std::function<double(const THand&)> Expected;
  double Tolerance;
};

// The bike drawn level or turned about its rear axle: every figure is measured against the ground.
TEST_P(FrameCalculatorGeometryTest, HandMadeBikeMatchesHandComputation) {
  const double tilt = GetParam();
  using FC = TFrameCalculator&;
  using H = const THand&;
  const TMeasure cases[] = {
      {"bottom-bracket height", [](FC f) { return f.GetCurrentBBHeight(); },
       [](H h) { return h.Across(h.CR, handmade::BB); }, 1e-6},
      {"bottom-bracket drop", [](FC f) { return f.GetCurrentBBDrop(); },
       [](H h) { return h.Across(handmade::BB, handmade::RW); }, 1e-6},
      {"design bottom-bracket height", [](FC f) { return f.GetBBHeightO(); },
       [](H h) { return h.Across(h.CR, handmade::BB); }, 1e-6},
      {"chainstay", [](FC f) { return f.GetCurrentChainStayLength(); },
       [](H h) { return std::abs(h.Along(handmade::RW, handmade::BB)); }, 1e-6},
      {"head angle", [](FC f) { return f.GetCurrentHeadAngleDeg(false, false); },
       [](H h) { return h.AngleToGround(handmade::HTBT, handmade::HTTP); }, 1e-9},
      {"seat-tube angle", [](FC f) { return f.GetCurrentSeatTubeAngleDeg(); },
       [](H h) { return h.AngleToGround(handmade::STBT, handmade::STTP); }, 1e-9},
      {"effective seat-tube angle", [](FC f) { return f.GetCurrentEffectiveSeatTubeAngleDeg(); },
       [](H h) { return h.AngleToGround(handmade::BB, handmade::SEAT); }, 1e-9},
      {"seat-tube length", [](FC f) { return f.SeatTubeLength(false); },
       [](H) { return std::hypot(120.0, 420.0); }, 1e-9},
      {"seat-tube offset", [](FC f) { return f.SeatTubeOffset(false); },
       [](H h) { return h.Along(handmade::BB, handmade::STBT); }, 1e-9},
      {"ground angle", [](FC f) { return f.GetFlatGroundAngleDeg(); }, [](H h) { return h.phi / kDeg; },
       1e-9},
      {"axle to crown", [](FC f) { return f.GetCurrentAxleToCrown(); },
       [](H) {
         // A unit vector pointing up and back, since 58.5² + 120² = 133.5². Projecting the line
         // from axle to head tube bottom onto it counts only the part along that direction, so
         // whatever the axle is offset across it drops out.
         const double ux = -58.5 / 133.5, uy = 120 / 133.5;
         return (handmade::HTBT.X - handmade::FW.X) * ux + (handmade::HTBT.Y - handmade::FW.Y) * uy;
       },
       1e-9},
      {"trail",
       [](FC f) {
         // CalcTrailValues returns its results through three out-parameters: the trail, the normal
         // trail and a third value that is not checked here.
         double t = 0, n = 0, r = 0;
         f.CalcTrailValues(t, n, r);
         return t;
       },
       [](H h) { return h.Trail(); }, 1e-6},
      {"normal trail",
       [](FC f) {
         // The normal trail is the distance from the contact point square to the steering axis, so
         // by hand it is the trail times the sine of the head angle: 125 at 65 degrees gives about
         // 113.3.
         double t = 0, n = 0, r = 0;
         f.CalcTrailValues(t, n, r);
         return n;
       },
       [](H h) { return h.Trail() * std::sin(h.AngleToGround(handmade::HTBT, handmade::HTTP) * kDeg); },
       1e-6},
      {"rear axle turn about the frame", [](FC f) { return f.GetRearToFrameAngle(); }, [](H) { return 0.0; },
       1e-12},
  };
  const THand hand;
  // Sanity of the fixture: a realistic bike.
  ASSERT_NEAR(hand.Across(hand.CR, handmade::BB), 335, 10);
  ASSERT_NEAR(hand.Trail(), 125, 15);
  for (const TMeasure& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new calculator for each figure, so that nothing one reading stores in the points can reach
    // the next.
    TFrameCalculator fc;
    handmade::SetUp(fc, tilt);
    // The GetCurrent... figures read the set on top of the points stack. The guard has to stay
    // alive until the measurement is done, because the design set is the current one only during
    // its lifetime.
    const TPointsStackGuard design = fc.UseOPointsScoped();
    // The ground angle is the one figure taken against the drawing's horizontal, so it grows by
    // the tilt: a lean of 1 degree turned by 7.5 reads 8.5. The others are relative to the ground
    // or are plain lengths and stay the same.
    const double expected = c.Expected(hand) + (std::string(c.Name) == "ground angle" ? tilt : 0.0);
    EXPECT_NEAR(c.Measured(fc), expected, c.Tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(LevelAndTurned, FrameCalculatorGeometryTest, ::testing::Values(0.0, 7.5, -4.0));

// The point names must exist before the project is made.
struct TBikeModelReady {
  TBikeModelReady() { UseStandardBikeModel(); }
};

// The base class matters for its timing: bases are constructed before members, so the point names
// exist by the time fc is constructed. Preparing the model in SetUp would come too late, as fc is
// already built then.
class FrameCalculatorFrontTest : public ::testing::Test, private TBikeModelReady {
 protected:
  // Turned by 6 degrees so that a figure wrongly taken against the drawing's horizontal instead of
  // the ground would show.
  void SetUp() override { handmade::SetUp(fc, 6.0); }
  TFrameCalculator fc;
};

// Equal wheels with their axles level stand on a level ground; a head tube lying level too never
// meets it, and every trail figure is the marker for "no trail". A head tube that rises at all
// meets the ground, however far away.
TEST(TrailValues, SteeringAxisParallelToTheGroundHasNoTrail) {
  // A plain TEST has no fixture to prepare the model, so this must come before the first
  // calculator is made.
  UseStandardBikeModel();
  struct TCase {
    const char* Name;
    double LowX, LowY, HighX, HighY;  // HSBT and HST2
    double Trail;                     // by hand; 0 for the marker
  };
  const double radius = 400;  // both tyres
  const TCase cases[] = {
      {"level, pointing back", 1010, 500, 870, 500, 0},
      {"level, pointing forward", 870, 500, 1010, 500, 0},
      {"level, on the axle line", 1010, 0, 870, 0, 0},
      // Rising 1 mm over 140 mm: meets the ground 140 * (500 + 400) mm ahead of HSBT.
      {"rising a millimetre", 1010, 500, 870, 501, 1010 + 140.0 * 900 - 1200},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFrameCalculator fc;
    // The first size is the outer diameter. Equal diameters and axles at height 0 put the ground
    // level at -400.
    fc.RWSize1 = fc.FWSize1 = 2 * radius;
    fc.RWSize2 = fc.FWSize2 = 622;
    TPointsCollection& pc = *fc.OPoints();
    // Starts from an empty set, so the result rests on the points added below. The head tube and
    // the steering axis get the same two ends and thus lie on one line.
    pc.FreeAll();
    pc.Add(piRW, 0, 0);
    pc.Add(piFW, 1200, 0);
    pc.Add(piBB, 440, -30);
    pc.Add(piHTBT, c.LowX, c.LowY);
    pc.Add(piHTTP, c.HighX, c.HighY);
    pc.Add(piHSBT, c.LowX, c.LowY);
    pc.Add(piHST2, c.HighX, c.HighY);
    const TPointsStackGuard design = fc.UseOPointsScoped();
    double trail = 0, normal = 0, toRear = 0;
    fc.CalcTrailValues(trail, normal, toRear);
    if (c.Trail == 0) {
      // The marker is compared exactly, and in all three outputs. They start at 0, so this also
      // shows that each one was written.
      EXPECT_EQ(trail, 123456789.12);
      EXPECT_EQ(normal, 123456789.12);
      EXPECT_EQ(toRear, 123456789.12);
    } else {
      // By hand: the axis falls 1 mm for every 140 mm forwards, so the 900 mm down to the ground
      // take 126000 mm. It lands at 127010, which is 125810 ahead of the front contact at 1200.
      // The tolerance is relative, here about 0.13 mm, to suit so long a distance.
      EXPECT_NEAR(trail, c.Trail, 1e-6 * c.Trail);
    }
  }
}

// CalcCurrentWCPs writes the contact points and the foot of the bottom bracket into the current
// set. pc is a reference to that set, so the checks after the second call see the new positions.
TEST_F(FrameCalculatorFrontTest, ContactPointsAndFootOfTheBottomBracket) {
  const TPointsStackGuard design = fc.UseOPointsScoped();
  fc.CalcCurrentWCPs(nullptr);
  const TPointsCollection& pc = *fc.Points();
  // Both contact points lie one tyre radius from their axle, and the ground touches both tyres.
  EXPECT_NEAR(pc.Get3(piCR).Distance(pc.Get3(piRW)), handmade::RearOuterRadius, 1e-6);
  EXPECT_NEAR(pc.Get3(piCF).Distance(pc.Get3(piFW)), handmade::FrontOuterRadius, 1e-6);
  const Vect3 g = pc.Get3(piCR).DiffVectTo(pc.Get3(piCF), true);
  // A zero dot product means that the radius to the rear contact is square to the ground line, so
  // the line touches the tyre there and does not cut it.
  EXPECT_NEAR(pc.Get3(piRW).DiffVectTo(pc.Get3(piCR), false)[0] * g[0] +
                  pc.Get3(piRW).DiffVectTo(pc.Get3(piCR), false)[1] * g[1],
              0.0, 1e-6);
  // BBGR: on the ground, straight below BB.
  const Vect3 down = pc.Get3(piBB).DiffVectTo(pc.Get3(piBBGR), false);
  EXPECT_NEAR(down[0] * g[0] + down[1] * g[1], 0.0, 1e-6);
  EXPECT_NEAR(std::hypot(down[0], down[1]), fc.GetCurrentBBHeight(), 1e-6);

  // With AbsVertical the contact lies straight below the axle in the drawing, although the bike is
  // turned by 6 degrees, and BBGR takes the height of the rear contact.
  fc.AbsVertical = true;
  fc.CalcCurrentWCPs(nullptr);
  EXPECT_NEAR(pc.Get3(piCR).X, pc.Get3(piRW).X, 1e-12);
  EXPECT_NEAR(pc.Get3(piCR).Y, pc.Get3(piRW).Y - handmade::RearOuterRadius, 1e-12);
  EXPECT_NEAR(pc.Get3(piBBGR).Y, pc.Get3(piCR).Y, 1e-12);
}

TEST_F(FrameCalculatorFrontTest, BuildingFromTheHeadTubeKeepsItAndCarriesTheFork) {
  const TPointsStackGuard design = fc.UseOPointsScoped();
  TPointsCollection& pc = *fc.Points();
  // Copies, not references: the call below rewrites these points and the old positions are needed
  // for comparison.
  const TQvPoint b0 = pc.Get3(piHTBT), t0 = pc.Get3(piHTTP);
  fc.CalcFrontShockPoints(0, false, false, nullptr);
  EXPECT_TRUE(pc.Get3(piHTBT).EqualCoord(b0));
  const Vect3 dir = b0.DiffVectTo(pc.Get3(piHTTP), true), dir0 = b0.DiffVectTo(t0, true);
  EXPECT_NEAR(dir[0], dir0[0], 1e-12);
  EXPECT_NEAR(dir[1], dir0[1], 1e-12);
  EXPECT_NEAR(pc.Get3(piHTTP).Distance(b0), fc.HeadTubeLength - fc.HSStackHeightDown, 1e-9);
  // The axle sits axle-to-crown below and fork offset ahead of the bottom of the lower headset.
  const Vect3 up = b0.DiffVectTo(t0, true);
  const Vect3 toAxle = pc.Get3(piHSBT).DiffVectTo(pc.Get3(piFW), false);
  // Splits the way to the axle into parts along and across the steering axis. With an upright axis
  // (0, 1) and an axle at (40, -560) from HSBT, the dot product is -560, hence the minus sign, and
  // the cross product below gives +40 for an axle in front.
  EXPECT_NEAR(-(toAxle[0] * up[0] + toAxle[1] * up[1]), fc.ForkAxleToCrown, 1e-9);
  EXPECT_NEAR(toAxle[0] * up[1] - toAxle[1] * up[0], fc.ForkOffsetAtAxle, 1e-9);  // ahead of the axis
  EXPECT_EQ(fc.LastFrontPos, 0.0);

  // Travel t moves the axle t up the legs relative to the head tube, whatever it was before.
  const TQvPoint fw0 = pc.Get3(piFW);
  // Puts the axle somewhere absurd first. The build starts from the head tube, so the result must
  // not depend on where the axle was.
  pc.Modify(piFW, 1500, 200);
  fc.CalcFrontShockPoints(60, false, false, nullptr);
  EXPECT_NEAR(pc.Get3(piFW).X, fw0.X + 60 * up[0], 1e-6);
  EXPECT_NEAR(pc.Get3(piFW).Y, fw0.Y + 60 * up[1], 1e-6);
  EXPECT_EQ(fc.LastFrontPos, 60.0);
}

TEST_F(FrameCalculatorFrontTest, HeadAngleSetters) {
  const struct {
    const char* Name;
    bool FixedFW;
  } cases[] = {{"head tube turned about its bottom", false}, {"front axle kept", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFrameCalculator f;
    handmade::SetUp(f, 6.0);
    const TPointsStackGuard design = f.UseOPointsScoped();
    const TQvPoint fw0 = f.Points()->Get3(piFW), b0 = f.Points()->Get3(piHTBT);
    f.SetHeadAngle(65, c.FixedFW, false);
    // The angle measured from the points is allowed a hundredth of a degree, whereas the stored
    // nominal angle must be exactly the one asked for.
    EXPECT_NEAR(f.GetCurrentHeadAngleDeg(false, false), 65.0, 0.01);
    EXPECT_EQ(f.NominalHeadAngle(false), 65.0);
    if (c.FixedFW) {
      EXPECT_TRUE(f.Points()->Get3(piFW).EqualCoord(fw0));
    } else {
      EXPECT_TRUE(f.Points()->Get3(piHTBT).EqualCoord(b0));
    }
  }
}

TEST_F(FrameCalculatorFrontTest, ForcedAnglesAreLimited) {
  const TPointsStackGuard design = fc.UseOPointsScoped();
  // A forced angle is held between 30 and 150 degrees: 20 becomes 30, 170 becomes 150, and 72
  // passes unchanged.
  const struct { double Forced, Result; } cases[] = {{20, 30}, {170, 150}, {72, 72}};
  for (const auto& c : cases) {
    fc._CalcFrontShockPoints(true, 0, false, false, nullptr, c.Forced);
    EXPECT_NEAR(fc.GetCurrentHeadAngleDeg(false, false), c.Result, 1e-9) << c.Forced;
  }
  // -1 forces nothing: built from the axle at the present head angle.
  fc._CalcFrontShockPoints(true, 0, false, false, nullptr, -1);
  // The 72 is left over from the last case of the loop, so that case has to stay last or this
  // figure must change with it.
  EXPECT_NEAR(fc.GetCurrentHeadAngleDeg(false, false), 72.0, 1e-9);
}

TEST_F(FrameCalculatorFrontTest, AngleOffsetTurnsOnlyTheSteeringParts) {
  const TPointsStackGuard design = fc.UseOPointsScoped();
  TPointsCollection& pc = *fc.Points();
  fc.CalcFrontShockPoints(0, false, false, nullptr);
  const TQvPoint fwPlain = pc.Get3(piFW);
  fc.CalcFrontShockPoints(0, true, false, nullptr);
  EXPECT_TRUE(pc.Get3(piFW).EqualCoord(fwPlain));  // offset 0: the same
  const TQvPoint htbt = pc.Get3(piHTBT), hsbt = pc.Get3(piHSBT);
  fc.HeadAngleOffset = 2;
  fc.CalcFrontShockPoints(0, true, false, nullptr);
  EXPECT_TRUE(pc.Get3(piHTBT).EqualCoord(htbt));
  EXPECT_TRUE(pc.Get3(piHSBT).EqualCoord(hsbt));
  // The steering parts turn about the midpoint between the head tube bottom and HSBT, so the axle
  // keeps its distance from there.
  TQvPoint mid = hsbt;
  mid.SetBetween(htbt, 0.5);
  EXPECT_NEAR(pc.Get3(piFW).Distance(mid), fwPlain.Distance(mid), 1e-9);
  // Turned by -2 degrees: clockwise, so the axle comes forward and the head angle steepens.
  const double turn = std::atan2(pc.Get3(piFW).Y - mid.Y, pc.Get3(piFW).X - mid.X) -
                      std::atan2(fwPlain.Y - mid.Y, fwPlain.X - mid.X);
  // Both directions point forwards and down from the midpoint, well away from the jump of atan2 at
  // 180 degrees, so their plain difference is the turn.
  EXPECT_NEAR(turn / kDeg, -2.0, 1e-9);
  // The first argument adds the angle offset to the reading. The drawn head tube has not moved, so
  // the two readings differ by exactly the 2 degrees.
  EXPECT_NEAR(fc.GetCurrentHeadAngleDeg(true, false) - fc.GetCurrentHeadAngleDeg(false, false), 2.0, 1e-12);
}

// The setters run one after another on the same points, so each check builds on the step before:
// 480 must survive the change of angle, and both 480 and 76 the change of offset.
TEST_F(FrameCalculatorFrontTest, SeatTubeSettersKeepTheOtherFigures) {
  const TPointsStackGuard design = fc.UseOPointsScoped();
  const double angle = fc.GetCurrentSeatTubeAngleDeg(), offset = fc.SeatTubeOffset(false);
  fc.SetSeatTubeLength(480, false);
  EXPECT_NEAR(fc.SeatTubeLength(false), 480, 1e-9);
  EXPECT_NEAR(fc.GetCurrentSeatTubeAngleDeg(), angle, 1e-9);
  EXPECT_NEAR(fc.SeatTubeOffset(false), offset, 1e-9);
  fc.SetSeatTubeAngle(76, false);
  EXPECT_NEAR(fc.GetCurrentSeatTubeAngleDeg(), 76, 1e-9);
  EXPECT_NEAR(fc.SeatTubeLength(false), 480, 1e-9);
  EXPECT_NEAR(fc.SeatTubeOffset(false), offset, 1e-9);
  // A negative offset puts the foot of the seat tube behind the bottom bracket, measured along the
  // ground.
  fc.SetSeatTubeOffset(-25, false);
  EXPECT_NEAR(fc.SeatTubeOffset(false), -25, 1e-9);
  EXPECT_NEAR(fc.GetCurrentSeatTubeAngleDeg(), 76, 1e-9);
  EXPECT_NEAR(fc.SeatTubeLength(false), 480, 1e-9);
}

TEST_F(FrameCalculatorFrontTest, FrameOutlineFollowsTheSeatTubeNearItOnly) {
  const struct {
    const char* Name;
    std::function<void(TFrameCalculator&)> Set;
    // Loading and Distort are the calculator's flags for the case; Moves says whether the outline
    // point on the seat tube should follow it. It follows only with distortion on and loading off.
    bool Loading, Distort, Moves;
  } cases[] = {
      {"angle", [](TFrameCalculator& f) { f.SetSeatTubeAngle(77, false); }, false, true, true},
      {"length", [](TFrameCalculator& f) { f.SetSeatTubeLength(470, false); }, false, true, true},
      {"offset", [](TFrameCalculator& f) { f.SetSeatTubeOffset(-20, false); }, false, true, true},
      {"no distortion", [](TFrameCalculator& f) { f.SetSeatTubeAngle(77, false); }, false, false, false},
      {"loading", [](TFrameCalculator& f) { f.SetSeatTubeAngle(77, false); }, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFrameCalculator f;
    handmade::SetUp(f, 6.0);
    const TPointsStackGuard design = f.UseOPointsScoped();
    const TQvPoint top = f.Points()->Get3(piSTTP), fw = f.Points()->Get3(piFW);
    auto poly = std::make_shared<TElemPoly>(0, 0);
    poly->Add(top.X, top.Y);    // on the seat tube
    poly->Add(fw.X, fw.Y - 1);  // over a metre away
    // The pointer is taken before the polygon is moved into CurrentPolys, because poly is empty
    // afterwards. The list then keeps the polygon alive for the reads below.
    TElemPoly* outline = poly.get();
    f.CurrentPolys->Add(std::move(poly));
    // Both flags must be set before the setter runs, since the outline is adjusted, or left alone,
    // during that call.
    f.DistortPolysOnEdit = c.Distort;
    f.Loading = c.Loading;
    c.Set(f);
    const TQvPoint newTop = f.Points()->Get3(piSTTP);
    // The seat tube top has to move in every case, even where the outline stays. Without a clear
    // gap between old and new top, the checks below could not tell a following outline from a
    // fixed one.
    ASSERT_GT(newTop.Distance(top), 1.0);
    const TQvPoint near = outline->GetQvPoint(0), far = outline->GetQvPoint(1);
    const TQvPoint& expected = c.Moves ? newTop : top;
    EXPECT_NEAR(near.X, expected.X, 1e-3);
    EXPECT_NEAR(near.Y, expected.Y, 1e-3);
    EXPECT_NEAR(far.X, fw.X, 1e-3);
    EXPECT_NEAR(far.Y, fw.Y - 1, 1e-3);
  }
}

TEST_F(FrameCalculatorFrontTest, FrameOutlineFollowsTheHeadTubeTop) {
  for (bool distort : {true, false}) {
    SCOPED_TRACE(distort);
    TFrameCalculator f;
    handmade::SetUp(f, 6.0);
    const TPointsStackGuard design = f.UseOPointsScoped();
    const TQvPoint top = f.Points()->Get3(piHTTP), rw = f.Points()->Get3(piRW);
    auto poly = std::make_shared<TElemPoly>(0, 0);
    poly->Add(top.X, top.Y);
    poly->Add(rw.X, rw.Y + 1);  // far behind
    TElemPoly* outline = poly.get();
    f.CurrentPolys->Add(std::move(poly));
    f.DistortPolysOnEdit = distort;
    f.SetHeadTubeLength(160, false);
    const TQvPoint newTop = f.Points()->Get3(piHTTP);
    ASSERT_NEAR(newTop.Distance(f.Points()->Get3(piHTBT)), 160, 1e-9);
    // The fixed head tube bottom nearby holds the outline back a little.
    const TQvPoint near = outline->GetQvPoint(0);
    // Following is judged loosely: if the top moves by 30 mm, the outline point must end less than
    // 15 mm from the new top.
    if (distort) {
      EXPECT_LT(near.Distance(newTop), 0.5 * top.Distance(newTop));
    } else {
      EXPECT_NEAR(near.Distance(top), 0.0, 1e-3);
    }
    EXPECT_NEAR(outline->GetQvPoint(1).X, rw.X, 1e-3);
    EXPECT_NEAR(outline->GetQvPoint(1).Y, rw.Y + 1, 1e-3);
  }
}

TEST_F(FrameCalculatorFrontTest, HeadTubeLengthKeepsBottomAndDirection) {
  const TPointsStackGuard design = fc.UseOPointsScoped();
  TPointsCollection& pc = *fc.Points();
  const TQvPoint b0 = pc.Get3(piHTBT);
  const Vect3 dir0 = b0.DiffVectTo(pc.Get3(piHTTP), true);
  fc.SetHeadTubeLength(150, false);
  EXPECT_EQ(fc.HeadTubeLength, 150.0);
  EXPECT_FALSE(fc.HEADTUBE_LENGTH_MODIFY);
  EXPECT_TRUE(pc.Get3(piHTBT).EqualCoord(b0));
  // The top lies the full 150 from the unmoved bottom, along the direction the tube had before the
  // call.
  EXPECT_NEAR(pc.Get3(piHTTP).X, b0.X + 150 * dir0[0], 1e-9);
  EXPECT_NEAR(pc.Get3(piHTTP).Y, b0.Y + 150 * dir0[1], 1e-9);
}

TEST_F(FrameCalculatorFrontTest, RearWheelRollsWithTheChainstayLength) {
  // Set up again without tilt, replacing the fixture's 6 degrees, because the hand figures below
  // use the untilted coordinates.
  handmade::SetUp(fc, 0.0);
  EXPECT_EQ(fc.GetCurrentRWRotationDeg(), 0.0);  // no results yet
  auto& results = TFrameCalculatorTestAccess::ResultPoints(fc);
  results = std::make_unique<TPointsCollectionCollection>(50, 5, true);
  results->Add(TFrameCalculator::_NewPoints(fc.OPoints()));
  // The axles are moved in a copy, so the design set keeps its points and still supplies the
  // chainstay to compare with.
  const TPointsStackGuard copy = fc.UseOPointsCopyScoped(false);
  // The design chainstay is taken along the axle line; then both axles move 8 mm back along the
  // ground, so the horizontal chainstay grows by 8.
  const THand hand;
  const double ux = handmade::FW.X - handmade::RW.X, uy = handmade::FW.Y - handmade::RW.Y;
  const double L0 =
      ((handmade::BB.X - handmade::RW.X) * ux + (handmade::BB.Y - handmade::RW.Y) * uy) / std::hypot(ux, uy);
  TPointsCollection& pc = *fc.Points();
  // Both axles move by the same vector, so the ground keeps its direction and only the distance to
  // the bottom bracket changes.
  pc.Modify(piRW, handmade::RW.X - 8 * hand.dxX, handmade::RW.Y - 8 * hand.dxY);
  pc.Modify(piFW, handmade::FW.X - 8 * hand.dxX, handmade::FW.Y - 8 * hand.dxY);
  const double L = hand.Along(handmade::RW, handmade::BB) + 8;
  // Rolling without slip: the change in chainstay length is an arc on the tyre, so dividing by the
  // radius gives radians. For a radius of 370, 8 mm alone make about 1.24 degrees.
  EXPECT_NEAR(fc.GetCurrentRWRotationDeg(), (L - L0) / handmade::RearOuterRadius / kDeg, 1e-9);
  EXPECT_GT(fc.GetCurrentRWRotationDeg(), 1.0);
}

TEST_F(FrameCalculatorFrontTest, MissingSeatTubeAndSaddle) {
  const TPointsStackGuard design = fc.UseOPointsScoped();
  TPointsCollection& pc = *fc.Points();
  pc.Delete(piSTTP);
  pc.Delete(piSEAT);
  // Default seat tube: 73 degrees, 400 long, from the bottom bracket.
  EXPECT_NEAR(fc.GetCurrentSeatTubeAngleDeg(), 73.0, 1e-9);
  EXPECT_NEAR(fc.SeatTubeLength(false), 400.0, 1e-9);
  EXPECT_TRUE(pc.Get3(piSTBT).EqualCoord(pc.Get3(piBB)));
  // Without a saddle there is no line to measure, and only the ground's own lean is left in the
  // angle.
  EXPECT_NEAR(fc.GetCurrentEffectiveSeatTubeAngleDeg(), fc.GetFlatGroundAngleDeg(), 1e-12);
}

TEST_F(FrameCalculatorFrontTest, MissingPointsGiveZero) {
  const TPointsStackGuard design = fc.UseOPointsScoped();
  fc.Points()->Delete(piBB);
  fc.Points()->Delete(piHTTP);
  EXPECT_EQ(fc.GetCurrentBBHeight(), 0.0);
  EXPECT_EQ(fc.GetCurrentBBDrop(), 0.0);
  EXPECT_EQ(fc.GetCurrentChainStayLength(), 0.0);
  EXPECT_EQ(fc.GetRearToFrameAngle(), 0.0);
  EXPECT_FALSE(fc.Points()->HasPoint(piBB));  // reading adds nothing

  // The calls with a null point run while the logger writes to this list. The logger is given the
  // list's address, so it must be detached before lines goes out of scope.
  QStringList lines;
  GetLogger()->AttachToStrings(&lines);
  const TQvPoint p = TQvPoint::Create(1, 2);
  EXPECT_EQ(fc.GetFlatDistance(&p, nullptr, false), 0.0);
  EXPECT_EQ(fc.GetOFlatDistance(nullptr, &p, true), 0.0);
  GetLogger()->DetachStrings();
}

// The rear axle turned about the frame pivot (the bottom bracket where the link mode has an instant
// centre, else the first link's frame pivot): clockwise is positive, and only the turn about the
// pivot counts, not where the whole set was moved.
TEST_F(FrameCalculatorFrontTest, RearToFrameAngleIsTheAxlesTurnAboutThePivot) {
  struct TCase {
    const char* what;
    int mode;
    TPointIndex turnedAbout;
    double turnDeg;
    double dx, dy;  // the whole current set moved afterwards
    double expectedDeg;
  };
  const TCase cases[] = {
      {"single pivot, compressed", 0, piL1FR, 12, 0, 0, 12},
      {"single pivot, extended", 0, piL1FR, -25, 0, 0, -25},
      {"single pivot, turned and moved", 0, piL1FR, 7, 40, -30, 7},
      {"only moved", 0, piL1FR, 0, 40, -30, 0},
      {"four-bar, about the bottom bracket", 3, piBB, 9, 0, 0, 9},
      {"four-bar, turned and moved", 3, piBB, -4, -15, 60, -4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TFrameCalculatorTestAccess::LinkMode(fc) = c.mode;
    // A new copy for each case: the guard drops it at the end of the pass, so turns and shifts do
    // not add up and the design stays as the reference.
    const TPointsStackGuard current = fc.UseOPointsCopyScoped(false);
    TPointsCollection& pc = *fc.Points();
    const TQvPoint pivot = pc.Get3(c.turnedAbout), rw = pc.Get3(piRW);
    // The rotation formula below turns counterclockwise for a positive angle, so the clockwise
    // turn is negated.
    const double a = -c.turnDeg * kDeg;  // clockwise
    const double x = rw.X - pivot.X, y = rw.Y - pivot.Y;
    pc.Modify(piRW, pivot.X + x * std::cos(a) - y * std::sin(a), pivot.Y + x * std::sin(a) + y * std::cos(a));
    // Runs after the turn and shifts axle and pivot alike. The line between them keeps its
    // direction, which is why 7 degrees with a shift of (40, -30) still reads 7.
    for (TPointIndex i : {piRW, piBB, piL1FR, piFW}) {
      const TQvPoint p = pc.Get3(i);
      pc.Modify(i, p.X + c.dx, p.Y + c.dy);
    }
    EXPECT_NEAR(fc.GetRearToFrameAngle(), c.expectedDeg * kDeg, 1e-12);
  }
  TFrameCalculatorTestAccess::LinkMode(fc) = 0;
}

// The head angle falls evenly by 0.05 degrees per millimetre: 74 - 0.05 * 160 = 66. The seat angle
// falls in half-degree steps, and the pairs 72/73 and 97/98 sit on either side of two of them.
TEST(FrameCalculatorDefaults, DefaultAnglesForTravel) {
  const struct {
    int Travel;
    double Seat, Head;
  } cases[] = {{0, 73, 74},    {60, 73, 71},  {72, 73, 70.4},    {73, 72.5, 70.35}, {97, 72.5, 69.15},
               {98, 72, 69.1}, {100, 72, 69}, {130, 71.5, 67.5}, {160, 71, 66}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TFrameCalculator::DefaultSeatTubeAngleForTravel(c.Travel), c.Seat) << c.Travel;
    EXPECT_NEAR(TFrameCalculator::DefaultHeadAngleForTravel(c.Travel), c.Head, 1e-12) << c.Travel;
  }
}

TEST_F(FrameCalculatorFrontTest, CockpitOfTheHandMadeBike) {
  const TPointsStackGuard design = fc.UseOPointsScoped();
  // The front end is built first so that the cockpit is worked out from a head tube and fork that
  // match the stored figures.
  fc.CalcFrontShockPoints(0, false, false, nullptr);
  fc.Steering = TSteeringRec{40, 10, 50, 90, 20, 30};
  TCockpitGeometryRec r;
  fc.GetCockpitGeometry(r);
  // Not a pure read: the call also writes the stem angle back into Steering.
  EXPECT_EQ(fc.Steering.StemAngleDeg, 0.0);  // a stem along the steerer is stored as 0
  const TPointsCollection& pc = *fc.Points();
  const Vect3 g = fc.GetFlatGround();
  const Vect3 bbToGrip = pc.Get3(piBB).DiffVectTo(pc.Get3(piGRIP), false);
  // The cross product with the ground direction gives the grip's height over the bottom bracket,
  // the dot product its distance forwards. Steach is the straight line between the two, so 600 up
  // and 450 forwards give 750.
  EXPECT_NEAR(r.BarStack, std::abs(bbToGrip[1] * g[0] - bbToGrip[0] * g[1]), 1e-6);
  EXPECT_NEAR(r.EffectiveReach, bbToGrip[0] * g[0] + bbToGrip[1] * g[1], 1e-6);
  EXPECT_NEAR(r.Steach, std::hypot(bbToGrip[0], bbToGrip[1]), 1e-9);
  EXPECT_GT(r.CockpitLength, 500.0);
}

}  // namespace
