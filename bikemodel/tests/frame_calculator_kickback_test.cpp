#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/geo_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/chain_results.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "foundation/exceptions.h"
#include "foundation/pt_index.h"
#include "geometry/vector_geometry.h"

namespace {

double AngleOf(const TPointsCollection* P, TPointIndex a, TPointIndex b) {
  const TQvPoint pa = P->Get3(a), pb = P->Get3(b);
  return std::atan2(pb.Y - pa.Y, pb.X - pa.X);
}

double Dist(const TPointsCollection* P, TPointIndex a, TPointIndex b) {
  const TQvPoint pa = P->Get3(a), pb = P->Get3(b);
  return std::hypot(pb.X - pa.X, pb.Y - pa.Y);
}

class KickbackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  // A fixture bike solved at every millimetre of its travel, with chain points, contact points
  // and the chain growth curve, as the calculation pass leaves them.
  void Load(const TFixtureBike& bike) {
    fc = std::make_unique<TFrameCalculator>();
    TFixtureBikeHost host(bike);
    fc->OPoints()->Assign(host.GeoDesignPoints());
    TFrameCalculatorTestAccess::LinkMode(*fc) = bike.LinkMode;
    fc->FCogs = 34;
    fc->RCogs = 21;
    fc->CrankLength = 170;
    SolveChainResults(*fc, bike);
  }

  double RF() const { return fc->GetCogRadius(fc->FCogs, false); }
  double RR() const { return fc->GetCogRadius(fc->RCogs, false); }

  // Upper chain run as a tangent over both sprockets: its length and its direction, from the
  // axle and bottom bracket only.
  void HandRun(const TPointsCollection* P, double& length, double& dir) const {
    const double d = Dist(P, piRW, piBB);
    length = std::sqrt(d * d - (RF() - RR()) * (RF() - RR()));
    dir = AngleOf(P, piRW, piBB) + std::asin((RF() - RR()) / d);
  }

  // Crank turn from the design position to result position t by hand, radians.
  double HandKickback(int t, bool absVertical) const {
    const TPointsCollection* O = fc->OPoints();
    const TPointsCollection* P = fc->ResultPoints()->At(t).get();
    const TPointsCollection* P0 = fc->ResultPoints()->At(0).get();
    double len, dir, len0, dir0, lenO, dirO;
    HandRun(P, len, dir);
    HandRun(P0, len0, dir0);
    HandRun(O, lenO, dirO);
    const double ground = absVertical ? 0 : AngleOf(P, piCR, piCF);
    const double groundO = absVertical ? 0 : AngleOf(O, piCR, piCF);
    // Directions are measured against the ground with its normal pointing down: clockwise positive.
    const double turn = -((dir - ground) - (dirO - groundO));
    return (len - len0) / RF() + (RR() / RF() - 1) * turn;
  }

  std::unique_ptr<TFrameCalculator> fc;
};

struct KickbackCase {
  int Bike;
  int Travel;
};

TEST_F(KickbackTest, FollowsTheChainGrowthAndRunTurnWorkedOutByHand) {
  const KickbackCase cases[] = {{0, 0}, {0, 25}, {0, 70}, {0, 120}, {3, 10}, {3, 60}, {3, 110}};
  int loaded = -1;
  for (const KickbackCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "bike " << c.Bike << " travel " << c.Travel);
    if (loaded != c.Bike) {
      Load(FixtureBikes()[static_cast<size_t>(c.Bike)]);
      loaded = c.Bike;
    }
    for (bool absVertical : {false, true}) {
      fc->AbsVertical = absVertical;
      const double hand = HandKickback(c.Travel, absVertical);
      EXPECT_NEAR(fc->GetPedalKickbackDeg(c.Travel, 0, false, true, false), RadToDegree(hand), 1e-6);

      // The rolling wheel feeds its turn times the cog radius through the chain.
      double roll = 0;
      {
        const auto guard = fc->UseResultScoped(c.Travel, 0, false);
        roll = DegreeToRad(fc->GetCurrentRWRotationDeg());
      }
      EXPECT_NEAR(fc->GetPedalKickbackDeg(c.Travel, 0, false, false, false),
                  RadToDegree(hand + RR() * roll / RF()), 1e-6);
      EXPECT_EQ(fc->PointsStackDepth(), 0);
    }
  }
}

TEST_F(KickbackTest, GrowsOverTheTravelOfABikeWithoutGuide) {
  Load(FixtureBikes()[0]);
  EXPECT_NEAR(fc->GetPedalKickbackDeg(0, 0, false, true, false), 0.0, 1e-9);
  EXPECT_GT(fc->GetPedalKickbackDeg(120, 0, false, true, false), 1.0);
}

TEST_F(KickbackTest, GearBoxDividesBySprocketRatio) {
  Load(FixtureBikes()[0]);
  const double plain = fc->GetPedalKickbackDeg(90, 0, false, true, false);
  TFrameCalculatorTestAccess::ChainGuideType(*fc) = ctGearBox;
  fc->GearBoxRatio = 2.5;
  EXPECT_NEAR(fc->GetPedalKickbackDeg(90, 0, false, true, false), plain / 2.5, 1e-9);
  fc->GearBoxRatio = 0;
  EXPECT_THROW(fc->GetPedalKickbackDeg(90, 0, false, true, false), EZeroDivide);
  EXPECT_EQ(fc->PointsStackDepth(), 0);
}

TEST_F(KickbackTest, RelativeToFrameSubtractsTheFrameRotation) {
  Load(FixtureBikes()[0]);
  const auto guard = fc->UseResultScoped(100, 0, false);
  const double ground = fc->GetCurrentPedalKickbackDeg(false, false, false);
  const double frame = fc->GetCurrentFrameRotationDeg();
  EXPECT_NEAR(fc->GetCurrentPedalKickbackDeg(true, false, false), ground - frame, 1e-9);
  fc->AbsVertical = true;
  EXPECT_NEAR(fc->GetCurrentPedalKickbackDeg(true, false, false),
              fc->GetCurrentPedalKickbackDeg(false, false, false), 1e-9);
}

TEST_F(KickbackTest, FrameRotationMeasuresTheHeadTubeToPivotLine) {
  Load(FixtureBikes()[0]);
  const auto guard = fc->UseResultScoped(100, 0, false);
  // The ground queries add the head tube points the fixture lacks.
  fc->GetCurrentFrameRotationDeg();
  // HTBT relative to L1FR in the design and current set; the line turn expected.
  const struct {
    double DX, DY, CX, CY, Turn;
  } cases[] = {
      {10, 0.5, 10, 1.0, RadToDegree(std::atan2(-1.0, -10) - std::atan2(-0.5, -10))},
      {10, 0.5, 10, -0.5, -RadToDegree(2 * std::atan2(0.5, 10))},  // across the 180 degree seam
      {10, -0.5, 10, 0.5, RadToDegree(2 * std::atan2(0.5, 10))},
  };
  for (const auto& c : cases) {
    const TQvPoint o = fc->OPoints()->Get3(piL1FR), p = fc->Points()->Get3(piL1FR);
    fc->OPoints()->Modify(piHTBT, o.X + c.DX, o.Y + c.DY);
    fc->Points()->Modify(piHTBT, p.X + c.CX, p.Y + c.CY);
    const double ground = fc->GetFlatGroundAngleDeg() - fc->GetOFlatGroundAngleDeg();
    EXPECT_NEAR(fc->GetCurrentFrameRotationDeg(), c.Turn + ground, 1e-9) << c.Turn;
  }
}

TEST_F(KickbackTest, PedalFollowsTheCrank) {
  Load(FixtureBikes()[0]);
  const struct { int Travel; } cases[] = {{0}, {80}};
  for (const auto& c : cases) {
    const auto guard = fc->UseResultScoped(c.Travel, 0, false);
    const double kb = DegreeToRad(fc->GetCurrentPedalKickbackDeg(false, true, true));
    const TQvPoint bb = fc->Points()->Get3(piBB), pedal = fc->Points()->Get3(piPEDL);
    EXPECT_NEAR(pedal.X, bb.X + 170 * std::cos(kb), 1e-9) << c.Travel;
    EXPECT_NEAR(pedal.Y, bb.Y + 170 * std::sin(kb), 1e-9) << c.Travel;
    if (c.Travel == 0) {
      EXPECT_NEAR(pedal.X - bb.X, 170, 1e-9);
    }
  }
}

TEST_F(KickbackTest, ChainClearOfASimpleGuideTurnsTheCrankAsWithoutGuide) {
  Load(FixtureBikes()[0]);
  const double plain = fc->GetPedalKickbackDeg(60, 0, false, true, false);
  TFrameCalculatorTestAccess::ChainGuideType(*fc) = ctSimple;
  // Left over from a pass over another guide: they must not shift the value.
  fc->CGChainLeaveDA = 0.1;
  fc->CGChainContactPos = 61;
  fc->CGChainContactdA = 0.2;
  for (TChainGuideRoll roll : {cgrTop, cgrBottom}) {
    fc->ChainGuideRoll = roll;
    EXPECT_NEAR(fc->GetPedalKickbackDeg(60, 0, false, true, false), plain, 1e-9);
  }
}

// Ground angle under two tyres of the given radii: the lower common tangent, radians.
double HandGround(const TQvPoint& rw, double rr, const TQvPoint& fw, double rf) {
  const double d = std::hypot(fw.X - rw.X, fw.Y - rw.Y);
  return std::atan2(fw.Y - rw.Y, fw.X - rw.X) + std::asin((rr - rf) / d);
}

TEST_F(KickbackTest, FrontTravelTurnsTheGroundUnderTheChain) {
  Load(FixtureBikes()[0]);
  const int rear = 100;
  const double rr = fc->GetRWheelOuterRadius(), rf = fc->GetFWheelOuterRadius();
  const double kb0 = fc->GetPedalKickbackDeg(rear, 0, false, true, false);
  const double rel0 = fc->GetPedalKickbackDeg(rear, 0, true, true, false);
  TQvPoint fw0, rw;
  {
    const auto shown = fc->UseResultScoped(rear, 0, false);
    fw0 = fc->Points()->Get3(piFW);
    rw = fc->Points()->Get3(piRW);
  }
  for (int front : {30, 80}) {
    SCOPED_TRACE(front);
    {
      const auto shown = fc->UseResultScoped(rear, front, false);
      const TPointsCollection* P = fc->Points();
      EXPECT_EQ(fc->LastFrontPos, front);
      EXPECT_EQ(fc->LastRearPos, rear);
      // The axle went up the steering axis by the travel; the frame stayed.
      const TQvPoint fw = P->Get3(piFW), top = P->Get3(piHTTP), bottom = P->Get3(piHTBT);
      const double ax = top.X - bottom.X, ay = top.Y - bottom.Y, al = std::hypot(ax, ay);
      EXPECT_NEAR(fw.Distance(fw0), front, 1e-6);
      EXPECT_NEAR(((fw.X - fw0.X) * ax + (fw.Y - fw0.Y) * ay) / al, front, 1e-6);
      EXPECT_NEAR(P->Get3(piRW).Distance(rw), 0.0, 1e-9);
      EXPECT_NEAR(P->Get3(piBB).Distance(fc->OPoints()->Get3(piBB)), 0.0, 1e-9);
      // The contact points follow the lowered front.
      const TQvPoint cr = P->Get3(piCR), cf = P->Get3(piCF);
      EXPECT_NEAR(std::atan2(cf.Y - cr.Y, cf.X - cr.X), HandGround(rw, rr, fw, rf), 1e-9);
    }
    EXPECT_EQ(fc->PointsStackDepth(), 0);
    // The chain runs keep their place on the frame; only the ground they are measured against
    // turns, by delta, and turns the crank by (rR / rF - 1) of it, the frame by all of it.
    TQvPoint fw;
    {
      const auto shown = fc->UseResultScoped(rear, front, false);
      fw = fc->Points()->Get3(piFW);
    }
    const double delta = HandGround(rw, rr, fw, rf) - HandGround(rw, rr, fw0, rf);
    EXPECT_GT(delta, 0.01);  // the front axle rose towards the frame
    EXPECT_NEAR(fc->GetPedalKickbackDeg(rear, front, false, true, false),
                kb0 + RadToDegree((RR() / RF() - 1) * delta), 1e-6);
    EXPECT_NEAR(fc->GetPedalKickbackDeg(rear, front, true, true, false),
                rel0 + RadToDegree((RR() / RF() - 2) * delta), 1e-6);
  }
}

TEST_F(KickbackTest, NeedsTheChainGrowthCurve) {
  Load(FixtureBikes()[0]);
  fc->Res[ChainGrowth].reset();
  EXPECT_THROW(fc->GetPedalKickbackDeg(50, 0, false, true, false), EInvalidOperation);
  EXPECT_EQ(fc->PointsStackDepth(), 0);
}

}  // namespace
