/*
 * Checks the bike's side-view geometry against values worked out in the tests by trigonometry or
 * plain sums. Tyre contact points come first, because the ground frame is built from them and
 * distances are then measured along and across it. Further tests build the front end from the
 * front axle and the cockpit from the steering axis, with the results stored in a points
 * collection. The cockpit figures are read back from that same collection, so points must be built
 * before figures are taken. Tests that fill a collection call EnsurePointNames first, since the
 * point indices are registered at run time.
 */
#include "bikemodel/bike_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "bikemodel/tests/bike_test_support.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

namespace {

constexpr double kEps = 1e-9;
using biketests::kDeg;

// A negative index counts as not yet registered. The check makes repeated calls harmless, so a
// test can run alone or in any order.
void EnsurePointNames() {
  if (piRW < 0 || piRST2 < 0) {
    InitPointNameRegistry();
    RegisterStandardPointNames();
  }
}

struct TGroundCase {
  const char* Name;
  double RWx, RWy, FWx, FWy, RearR, FrontR;
};

// The lower common tangent by hand: its normal n = (sin phi, -cos phi) points from both axles to the
// ground, with phi = slope of the axle line + asin((rear - front) / axle distance).
TEST(BikeGeometry, ContactPointsLieOnTheLowerTangentOfBothTyres) {
  const TGroundCase cases[] = {
      {"level, equal tyres", 0, 0, 1200, 0, 360, 360},
      {"mullet: small rear tyre", 0, 0, 1255, 10, 360, 375},
      {"big rear tyre", 0, 0, 1180, -20, 375, 340},
      {"tilted axle line, equal tyres", 100, 50, 1250, 300, 370, 370},
  };
  for (const TGroundCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Mullet case: beta = atan(10 / 1255) = 0.00797 and asin(-15 / 1255.04) = -0.01195, so phi =
    // -0.00398. The ground falls slightly towards the front although the axle line rises.
    const double beta = std::atan2(c.FWy - c.RWy, c.FWx - c.RWx);
    const double d = std::hypot(c.FWx - c.RWx, c.FWy - c.RWy);
    const double phi = beta + std::asin((c.RearR - c.FrontR) / d);
    const double nx = std::sin(phi), ny = -std::cos(phi);

    TQvPoint CR, CF;
    WheelContactPoints(TQvPoint::Create(c.RWx, c.RWy), TQvPoint::Create(c.FWx, c.FWy), c.RearR, c.FrontR,
                       false, CR, CF);
    EXPECT_NEAR(CR.X, c.RWx + c.RearR * nx, 1e-6);
    EXPECT_NEAR(CR.Y, c.RWy + c.RearR * ny, 1e-6);
    EXPECT_NEAR(CF.X, c.FWx + c.FrontR * nx, 1e-6);
    EXPECT_NEAR(CF.Y, c.FWy + c.FrontR * ny, 1e-6);

    // The frame's X runs from CR to CF, so its angle must equal phi. DirY is the opposite of n: it
    // points up, from the ground to the axles.
    const TGroundFrame g = MakeGroundFrame(CR, CF);
    EXPECT_NEAR(g.AngleRad(), phi, 1e-9);
    EXPECT_NEAR(g.DirY[0], -std::sin(phi), 1e-9);
    EXPECT_NEAR(g.DirY[1], std::cos(phi), 1e-9);
    // With equal radii the asin term is zero and the ground is parallel to the axle line.
    if (c.RearR == c.FrontR) {
      EXPECT_NEAR(g.AngleRad(), beta, 1e-12);
    }
  }
}

TEST(BikeGeometry, LevelGroundHasTheAxesAsFrame) {
  TQvPoint CR, CF;
  WheelContactPoints(TQvPoint::Create(0, 0), TQvPoint::Create(1200, 0), 350, 350, false, CR, CF);
  const TGroundFrame g = MakeGroundFrame(CR, CF);
  EXPECT_NEAR(g.DirX[0], 1.0, kEps);
  EXPECT_NEAR(g.DirX[1], 0.0, kEps);
  EXPECT_NEAR(g.DirY[0], 0.0, kEps);
  EXPECT_NEAR(g.DirY[1], 1.0, kEps);
  EXPECT_NEAR(g.AngleRad(), 0.0, kEps);
  double resx = 0, resy = 0;
  // CR lies at (0, -350), so the height of the target is -30 + 350 = 320.
  g.FlatDistance(CR.X, CR.Y, 440, -30, resx, resy);
  EXPECT_NEAR(resx, 440.0, 1e-9);
  EXPECT_NEAR(resy, 320.0, 1e-9);
}

TEST(BikeGeometry, AbsVerticalPutsContactPointsStraightBelowTheAxles) {
  TQvPoint CR, CF;
  // With the flag set, the slope between the axles has no influence: each radius is simply taken
  // off its axle's Y, giving -340 and -295.
  WheelContactPoints(TQvPoint::Create(10, 20), TQvPoint::Create(1200, 80), 360, 375, true, CR, CF);
  EXPECT_DOUBLE_EQ(CR.X, 10.0);
  EXPECT_DOUBLE_EQ(CR.Y, 20.0 - 360.0);
  EXPECT_DOUBLE_EQ(CF.X, 1200.0);
  EXPECT_DOUBLE_EQ(CF.Y, 80.0 - 375.0);
}

TEST(BikeGeometry, FlatDistanceOnASlopedGround) {
  // Ground rising at 30 degrees: a step of (cos 30, sin 30) * 100 is 100 along and 0 across.
  const TGroundFrame g =
      MakeGroundFrame(TQvPoint::Create(0, 0), TQvPoint::Create(std::cos(30 * kDeg), std::sin(30 * kDeg)));
  double resx = 0, resy = 0;
  g.FlatDistance(5, 5, 5 + 100 * std::cos(30 * kDeg), 5 + 100 * std::sin(30 * kDeg), resx, resy);
  EXPECT_NEAR(resx, 100.0, 1e-9);
  EXPECT_NEAR(resy, 0.0, 1e-9);
  // Straight up by 100: sin 30 * 100 along, cos 30 * 100 across.
  g.FlatDistance(0, 0, 0, 100, resx, resy);
  EXPECT_NEAR(resx, 50.0, 1e-9);
  EXPECT_NEAR(resy, 100 * std::cos(30 * kDeg), 1e-9);
}

// The foot of (0, 100) on the line y = x is (50, 50). Two equal ground points define no line:
// GroundFoot then returns false and leaves its output as it was, which the preset 7 shows, and the
// frame gets zero directions instead of a division by zero length.
TEST(BikeGeometry, GroundFootAndDegenerateGround) {
  TQvPoint foot = TQvPoint::Create(7, 7);
  ASSERT_TRUE(GroundFoot(TQvPoint::Create(0, 0), TQvPoint::Create(100, 100), TQvPoint::Create(0, 100), foot));
  EXPECT_NEAR(foot.X, 50.0, 1e-9);
  EXPECT_NEAR(foot.Y, 50.0, 1e-9);
  TQvPoint kept = TQvPoint::Create(7, 7);
  EXPECT_FALSE(GroundFoot(TQvPoint::Create(3, 3), TQvPoint::Create(3, 3), TQvPoint::Create(0, 100), kept));
  EXPECT_DOUBLE_EQ(kept.X, 7.0);
  const TGroundFrame g = MakeGroundFrame(TQvPoint::Create(3, 3), TQvPoint::Create(3, 3));
  EXPECT_EQ(g.DirX, (Vect3{0, 0, 0}));
  EXPECT_EQ(g.DirY, (Vect3{0, 0, 0}));
}

TForkFigures EnduroFork() {
  TForkFigures f;
  f.AxleToCrown = 570;
  f.OffsetAtAxle = 44;
  f.OffsetAtCrown = 20;
  f.HeadTubeLength = 110;
  f.StackDown = 12;
  f.StackUp = 8;
  f.MaxTravel = 160;
  f.RimRadius = 311;
  return f;
}

TEST(BikeGeometry, FrontEndFromTheAxleAtTravelZero) {
  EnsurePointNames();
  const TForkFigures fork = EnduroFork();
  const double ha = 64.0;
  const double ax = -std::cos(ha * kDeg), ay = std::sin(ha * kDeg);  // up and back
  // The turned axis points back and down, so adding it goes from the axle back to the steering
  // axis, and subtracting it goes forward to the crown points.
  const double ox = -ay, oy = ax;                                    // axis turned +90 degrees
  const TQvPoint F = TQvPoint::Create(1250, 15);
  TPointsCollection pc;
  BuildFrontEndFromAxle(F, ha, 0, fork, pc);

  const double hsbtX = F.X + ox * 44 + ax * 570, hsbtY = F.Y + oy * 44 + ay * 570;
  EXPECT_NEAR(pc.Get3(piHSBT).X, hsbtX, 1e-9);
  EXPECT_NEAR(pc.Get3(piHSBT).Y, hsbtY, 1e-9);
  EXPECT_NEAR(pc.Get3(piHTBT).X, hsbtX + ax * 12, 1e-9);
  EXPECT_NEAR(pc.Get3(piHTTP).Y, hsbtY + ay * 110, 1e-9);
  // 118 = head tube length 110 + StackUp 8, counted from HSBT.
  EXPECT_NEAR(pc.Get3(piHSTP).X, hsbtX + ax * 118, 1e-9);
  EXPECT_NEAR(pc.Get3(piCRLO).X, hsbtX - ox * 20, 1e-9);
  EXPECT_NEAR(pc.Get3(piCRHI).Y, hsbtY + ay * 118 - oy * 20, 1e-9);
  EXPECT_TRUE(pc.Get3(piHST2).EqualCoord(pc.Get3(piHSTP)));
  EXPECT_TRUE(pc.Get3(piFW).EqualCoord(F));

  const TQvPoint htbt = pc.Get3(piHTBT), http = pc.Get3(piHTTP);
  // HeadTubeLength counts from HSBT, while HTBT already sits StackDown 12 above it; 98 remain
  // between the two points.
  EXPECT_NEAR(htbt.Distance(http), 110.0 - 12.0, 1e-9);
  // The X difference is taken backwards because the axis leans back; otherwise the result would be
  // 116 degrees, not 64.
  EXPECT_NEAR(std::atan2(http.Y - htbt.Y, htbt.X - http.X) / kDeg, ha, 1e-9);
  EXPECT_NEAR(pc.Get3(piHTLO).X, htbt.X - 100 * ax, 1e-9);
  EXPECT_NEAR(pc.Get3(piHTLO).Y, htbt.Y - 100 * ay, 1e-9);
  EXPECT_NEAR(pc.Get3(piHTLO).Distance(pc.Get3(piHTHI)), 110.0 + 200.0, 1e-9);
  // Lower legs: from the crown down by the axle-to-crown length, up by rim radius - 20.
  const TQvPoint lllo = pc.Get3(piLLLO);
  EXPECT_NEAR(lllo.X, pc.Get3(piCRLO).X - ax * 570, 1e-9);
  EXPECT_NEAR(lllo.Distance(pc.Get3(piLLHI)), 311.0 - 20.0, 1e-9);
}

TEST(BikeGeometry, FrontEndTravelMovesTheAxleAlongTheLegs) {
  EnsurePointNames();
  struct {
    const char* Name;
    double AngleOffset;
    bool UsD;
  } cases[] = {{"straight legs", 0, false}, {"legs turned by 3 degrees", 3, false}, {"upside-down", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TForkFigures fork = EnduroFork();
    fork.AngleOffsetDeg = c.AngleOffset;
    fork.UpsideDown = c.UsD;
    const double ha = 66.0, t = 40.0;
    // For a head angle of 66 the legs point at 114 degrees, or 111 with the 3 degree offset. A
    // travel of 40 then moves the axle by about (-16.3, 36.5) or (-14.3, 37.3).
    const double qa = (180.0 - ha - c.AngleOffset) * kDeg;  // legs: axis turned by -offset
    const TQvPoint F = TQvPoint::Create(1200, 0);
    TPointsCollection still, moved;
    // F is the axle at travel 0 in both calls; the travel is passed separately, so the two sets
    // differ by the compression alone.
    BuildFrontEndFromAxle(F, ha, 0, fork, still);
    BuildFrontEndFromAxle(F, ha, t, fork, moved);
    EXPECT_NEAR(moved.Get3(piFW).X, F.X + t * std::cos(qa), 1e-9);
    EXPECT_NEAR(moved.Get3(piFW).Y, F.Y + t * std::sin(qa), 1e-9);
    // The crown and the head tube stay; the lower legs slide up with the axle.
    EXPECT_TRUE(moved.Get3(piHTTP).EqualCoord(still.Get3(piHTTP)));
    EXPECT_NEAR(moved.Get3(piLLLO).X - still.Get3(piLLLO).X, t * std::cos(qa), 1e-9);
    // An upside-down fork's leg length shrinks with travel: 160 - 40 + 50 = 170. Otherwise it
    // stays 291 at any travel.
    const double upper = c.UsD ? 160.0 - t + 50.0 : 311.0 - 20.0;
    EXPECT_NEAR(moved.Get3(piLLLO).Distance(moved.Get3(piLLHI)), upper, 1e-9);
  }
}

TEST(BikeGeometry, StemAlongTheSteeringAxisBecomesZero) {
  const struct {
    double In, Out;
  } cases[] = {{90, 0}, {-90, 0}, {270, 0}, {89.6, 0}, {30, 30}, {-6, -6}, {0, 0}, {89.4, 89.4}};
  for (const auto& c : cases) EXPECT_EQ(UsableStemAngleDeg(c.In), c.Out) << c.In;
}

TEST(BikeGeometry, CockpitOnAVerticalSteererOverLevelGround) {
  EnsurePointNames();
  // Vertical steering axis: stem straight forward, bar rise straight up, backsweep straight back.
  const TGroundFrame ground = MakeGroundFrame(TQvPoint::Create(0, -350), TQvPoint::Create(1200, -350));
  TSteeringRec ck;
  ck.StemHeight = 40;
  ck.StemSpacerHeight = 10;
  ck.StemLength = 50;
  ck.StemAngleDeg = 0;
  ck.BarRise = 20;
  ck.BarBacksweep = 30;
  TPointsCollection pc;
  pc.Add(piHSBT, 1000, 580);
  pc.Add(piHST2, 1000, 700);
  pc.Add(piBB, 440, -30);
  pc.Add(piSEAT, 200, 750);
  BuildCockpitPoints({0, 1, 0}, pc.Get3(piHST2), pc.Get3(piBB), ground, ck, pc);
  EXPECT_TRUE(pc.Get3(piSTM1).EqualCoord(1000, 730));  // 700 + 40/2 + 10
  EXPECT_TRUE(pc.Get3(piSTM2).EqualCoord(1050, 730));
  EXPECT_TRUE(pc.Get3(piBAR1).EqualCoord(1050, 750));
  // The backsweep goes straight back: 1050 - 30 = 1020. HOF2 takes this X, and RST2 takes the
  // grip's height above the bottom bracket.
  EXPECT_TRUE(pc.Get3(piGRIP).EqualCoord(1020, 750));
  EXPECT_TRUE(pc.Get3(piHOF1).EqualCoord(1000, 825));  // STM1 + 20 + 75
  EXPECT_TRUE(pc.Get3(piHOF2).EqualCoord(1020, 825));
  EXPECT_TRUE(pc.Get3(piRST2).EqualCoord(440, 750));

  TCockpitGeometryRec r;
  ASSERT_TRUE(CockpitFiguresOf(pc, ground.DirX, r));
  EXPECT_NEAR(r.HandlingOffset, 20.0, 1e-9);  // grip 20 ahead of the stem clamp
  // Grip against bottom bracket: 750 + 30 = 780 up and 1020 - 440 = 580 forward. Steach is the
  // straight line between them, about 972.
  EXPECT_NEAR(r.BarStack, 780.0, 1e-9);
  EXPECT_NEAR(r.EffectiveReach, 580.0, 1e-9);
  EXPECT_NEAR(r.Steach, std::hypot(580.0, 780.0), 1e-9);
  EXPECT_NEAR(r.ErgoAngleDeg, std::atan2(780.0, 580.0) / kDeg, 1e-9);
  EXPECT_NEAR(r.CockpitLength, 820.0, 1e-9);

  // A saddle ahead of the grip gives a negative cockpit length; no saddle gives 0.
  pc.Add(piSEAT, 1100, 750);
  ASSERT_TRUE(CockpitFiguresOf(pc, ground.DirX, r));
  EXPECT_NEAR(r.CockpitLength, -80.0, 1e-9);
  pc.Delete(piSEAT);
  ASSERT_TRUE(CockpitFiguresOf(pc, ground.DirX, r));
  // A missing saddle is no failure; only its own figure becomes 0.
  EXPECT_EQ(r.CockpitLength, 0.0);
  pc.Delete(piGRIP);
  // Without a grip the call fails and also clears the record, which still held the Steach of the
  // call before.
  EXPECT_FALSE(CockpitFiguresOf(pc, ground.DirX, r));
  EXPECT_EQ(r.Steach, 0.0);
}

TEST(BikeGeometry, RisingStemAddsItsRiseAlongTheAxis) {
  EnsurePointNames();
  const TGroundFrame ground = MakeGroundFrame(TQvPoint::Create(0, 0), TQvPoint::Create(1, 0));
  TSteeringRec ck;
  ck.StemLength = 60;
  ck.StemAngleDeg = 10;
  TPointsCollection pc;
  BuildCockpitPoints({0, 1, 0}, TQvPoint::Create(0, 0), TQvPoint::Create(-500, -300), ground, ck, pc);
  // StemLength is measured square to the axis, so the clamp lands at X = 60 and the rise, about
  // 10.58, comes on top. HOF1 stays on the axis but is lifted by the same rise, to about 85.58.
  const double rise = std::tan(10 * kDeg) * 60;
  EXPECT_TRUE(pc.Get3(piSTM2).EqualCoord(60, rise));
  EXPECT_TRUE(pc.Get3(piHOF1).EqualCoord(0, rise + 75));
}

}  // namespace
