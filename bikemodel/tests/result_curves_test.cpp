#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/geo_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "bikemodel/tests/force_test_bike.h"
#include "foundation/pt_index.h"
#include "geometry/display_units.h"
#include "geometry/shocks.h"

namespace {

double Dist(const TQvPoint& a, const TQvPoint& b) {
  return std::hypot(b.X - a.X, b.Y - a.Y);
}

// Restores the force unit a test switched.
struct TForceUnitScope {
  std::uint8_t Kept = GetForceUnit();
  ~TForceUnitScope() { SetForceUnit(Kept); }
};

// The fixtures' four-bar calculated over Travel with a centre of gravity and two rings and three
// cogs, the rings listed in falling order; the middle gear selected.
void CalcSixGearFourBar(TFrameCalculator& B, int Travel) {
  LoadFixtureProject(B, FixtureBikes()[3], Travel);
  B.OPoints()->Add(piCG, 150, 1000);
  B.FCogDef = QStringLiteral("34 28");
  B.RCogDef = QStringLiteral("13 21 32");
  B.FCogs = 28;
  B.RCogs = 21;
  B.CalcAll(0);
}

class ResultCurvesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  void SetUp() override { fc = std::make_unique<TFrameCalculator>(); }

  // A fixture bike solved at every millimetre of its travel (Travel positions when given), stored
  // as result sets with chain and contact points, and the shock compression by its definition:
  // design eye-to-eye length minus the current one. Nothing of the calculation driver is used.
  void Load(const TFixtureBike& bike, int Travel = -1) {
    fc = std::make_unique<TFrameCalculator>();
    TFixtureBikeHost host(bike);
    fc->OPoints()->Assign(host.GeoDesignPoints());
    SetUpForceProject(*fc, bike);
    // One gear: the gear extremes cost a chain pass per gear.
    fc->FCogDef = QStringLiteral("34");
    fc->RCogDef = QStringLiteral("21");
    fc->FCogs = 34;
    fc->RCogs = 21;
    fc->CrankLength = 170;
    fc->Shock.ShockType = stCoil;
    fc->Shock.SpringData.Rate = 50;  // N/mm
    fc->Shock.SpringData.Exponent = 1;
    fc->Shock.Preload = 0;
    fc->CalcChainPoints(fc->OPoints());
    fc->CalcCurrentWCPs(fc->OPoints());
    const int travel = Travel >= 0 ? Travel : bike.Travel;
    TGeoCalculatorOmbrel solver(&host, 0);
    solver.VPPSwitchPoints = bike.VPPSwitchPoints;
    solver.BeforeCalcAll();
    auto& results = TFrameCalculatorTestAccess::ResultPoints(*fc);
    results = std::make_unique<TPointsCollectionCollection>(200, 5, true);
    fc->Res[ShockCompression] = std::make_unique<TRealCollection>(200);
    const TQvPoint e1 = fc->OPoints()->Get3(piSHK1), e2 = fc->OPoints()->Get3(piSHK2);
    const double length0 = Dist(e1, e2);
    for (int t = 0; t <= travel; ++t) {
      double real = 0;
      ASSERT_TRUE(solver.CalcPosition(t, real)) << t;
      std::unique_ptr<TPointsCollection> set = host.GeoCurrentPoints()->Clone();
      fc->CalcChainPoints(set.get());
      fc->CalcCurrentWCPs(set.get());
      fc->Res[ShockCompression]->Add(t, length0 - Dist(set->Get3(piSHK1), set->Get3(piSHK2)));
      results->Add(std::move(set));
    }
    fc->MaxRTravel = travel;
    fc->CalcRTravel = travel;
  }

  const TPointsCollection& Result(int p) const { return *fc->ResultPoints()->At(p); }
  const TRealCollection& Curve(TCalcResult c) const { return *fc->Res[c]; }

  std::unique_ptr<TFrameCalculator> fc;
};

// ---- shock force

TEST_F(ResultCurvesTest, ShockForceFollowsTheSpringAndStaysWithinItsLimits) {
  TShockDataRecord coil;
  coil.ShockType = stCoil;
  coil.SpringData.Rate = 80;
  coil.SpringData.Exponent = 1;
  TShockDataRecord preloaded = coil;
  preloaded.Preload = 3;
  TShockDataRecord air;
  air.ShockType = stDualAir;
  air.AirPos.DOuter = 45;
  air.AirPos.P0 = 10;
  air.AirPos.L0 = 100;
  air.AirNeg = air.AirPos;
  air.AirNeg.L0 = 10;  // a compression beyond the positive chamber's length gives no number

  const struct {
    const char* What;
    TShockDataRecord Shock;
    double D;
    bool WithPreload;
    double Expected;
  } cases[] = {
      {"coil k*x", coil, 12.5, false, 80 * 12.5},
      {"negative compression", coil, -5, false, 0},
      {"negative compression with preload", preloaded, -5, true, 80 * 3},
      {"preload added", preloaded, 10, true, 80 * 13},
      {"preload left out", preloaded, 10, false, 80 * 10},
      {"above 50000 N", coil, 1000, false, 50000},
      {"no number from the air spring", air, 150, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fc->Shock = c.Shock;
    EXPECT_NEAR(fc->GetShockForce(c.D, c.WithPreload), c.Expected, 1e-9);
  }
  fc->Shock = coil;
  EXPECT_EQ(fc->GetShockForce(std::numeric_limits<double>::quiet_NaN(), false), 0.0);
}

TEST_F(ResultCurvesTest, CoilShockCurveIsRateTimesCompressionAndShownInTheForceUnit) {
  TForceUnitScope unit;
  SetForceUnit(1);  // lbf
  fc->Shock.ShockType = stCoil;
  fc->Shock.SpringData.Rate = 65;
  fc->Shock.SpringData.Exponent = 1;
  fc->Shock.Preload = 0;
  fc->FixShockStroke = true;
  fc->Shock.MaxStroke = 57.4;  // 57 whole millimetres
  fc->UpdateShockCurve();
  ASSERT_EQ(fc->ShockCurve.Count(), 58);
  for (int x = 0; x <= 57; ++x) {
    EXPECT_NEAR(fc->ShockCurve.At(x), 65.0 * x, 1e-9) << x;
    EXPECT_NEAR(fc->ShockCurveGrad.At(x), 65.0, 1e-9) << x;
    EXPECT_NEAR(fc->ShockCurvePreloaded.At(x), 65.0 * x / 4.4497411497, 1e-9) << x;
    EXPECT_NEAR(fc->ShockCurveGradPreloaded.At(x), 65.0 / 4.4497411497, 1e-9) << x;
  }
}

TEST_F(ResultCurvesTest, PreloadedCurveCountsThePreloadOnce) {
  TForceUnitScope unit;
  SetForceUnit(0);
  fc->FixShockStroke = true;
  fc->Shock.MaxStroke = 60;
  fc->Shock.Preload = 4;
  fc->Shock.SpringData.Rate = 40;
  fc->Shock.SpringData.Exponent = 1;
  fc->Shock.AirPos.SimpleVolume = false;
  fc->Shock.AirPos.DOuter = 30;
  fc->Shock.AirPos.DInner = 0;
  fc->Shock.AirPos.P0 = 5;
  fc->Shock.AirPos.L0 = 120;

  // Coil plus air: coil and positive chamber at the compression plus the preload.
  fc->Shock.ShockType = stCoilAir;
  fc->UpdateShockCurve();
  for (int x : {0, 10, 35, 60}) {
    const double d = x + 4.0;
    const double expected = 40 * d + std::numbers::pi * 15 * 15 * 5 * 120 / (120 - d) * 0.1;
    EXPECT_NEAR(fc->ShockCurvePreloaded.At(x), expected, 1e-6) << x;
  }

  // A user's curve stays as drawn; the shown curve moves it by the preload.
  fc->Shock.ShockType = stCustom;
  fc->ShockCurve.FreeAll();
  for (int x = 0; x <= 80; x += 10) fc->ShockCurve.Add(x, 30.0 * x);
  fc->UpdateShockCurve();
  EXPECT_EQ(fc->ShockCurve.Count(), 9);
  EXPECT_NEAR(fc->ShockCurve.At(20), 600, 1e-9);
  EXPECT_NEAR(fc->ShockCurvePreloaded.At(20), 30.0 * 24, 1e-9);
  EXPECT_NEAR(fc->ShockCurveGrad.At(30), 30, 1e-9);
  EXPECT_NEAR(fc->GetShockForce(20, true), 30.0 * 24, 1e-9);
}

// ---- axle forces of anti-squat and anti-rise

TEST_F(ResultCurvesTest, AxleForcesFollowTheLoadTransferOverTheWheelbase) {
  auto set = TFrameCalculator::_NewPoints(nullptr);
  set->Add(piCR, 0, 0);
  set->Add(piCF, 1200, 0);
  set->Add(piCG, 450, 1000);
  set->Add(piCGAR, 300, 900);
  const auto guard = fc->PushPointsScoped(set.get());
  fc->Rider.Mass = 80;
  fc->Rider.StrengthPct = 1.5;
  fc->Rider.BrakingStrength = 10;  // limited to 4 g

  // Weight shifted to the rear wheel: m g (h / L) times the rider's factor, half of it for pedalling.
  EXPECT_NEAR(fc->GetCurrentAS_AX(1.0, 0), 80 * 9.81 * 1.5 / 2 * 1000 / 1200, 1e-9);
  EXPECT_NEAR(fc->GetCurrentAS_AX(0.8, 1), 0.8 * 80 * 9.81 * 1.5 / 2 * 900 / 1200, 1e-9);
  EXPECT_NEAR(fc->GetCurrentAR_AX(0.5, 0), 0.5 * 80 * 4 * 9.81 * 1000 / 1200, 1e-9);
  EXPECT_EQ(fc->Rider.BrakingStrength, 4);
  fc->Rider.BrakingStrength = 0;
  fc->GetCurrentAR_AX(1, 0);
  EXPECT_EQ(fc->Rider.BrakingStrength, 0.01);

  set->Delete(piCGAR);
  EXPECT_EQ(fc->GetCurrentAS_AX(1.0, 1), 0.0);
  set->Add(piCF, 0, 0);  // no wheelbase
  EXPECT_EQ(fc->GetCurrentAS_AX(1.0, 0), 0.0);
  EXPECT_EQ(fc->GetCurrentAR_AX(1.0, 0), 0.0);
}

// ---- gear selection

TEST_F(ResultCurvesTest, SetCogsPicksTheNearestDefinedCog) {
  const struct {
    const char* RDef;
    int RC;
    TChainGuideType Guide;
    int ExpectedR;
    const char* ExpectedRDef;
  } cases[] = {
      {"11 13 15 17 19 21 24 28 32 36", 20, ctNone, 19, "11 13 15 17 19 21 24 28 32 36"},
      {"11 13 15 17 19 21 24 28 32 36", 34, ctNone, 32, "11 13 15 17 19 21 24 28 32 36"},
      {"11 13 15 17 19 21 24 28 32 36", 24, ctSimple, 24, "11 13 15 17 19 21 24 28 32 36"},
      {"36 32 28", 30, ctNone, 32, "36 32 28"},
      {"11 13 15 17 19 21 24 28 32 36", 5, ctNone, 11, "11 13 15 17 19 21 24 28 32 36"},
      {"16", 18, ctNone, 18, "18"},
      {"", 18, ctNone, 18, "18"},
      {"11 13 15", 13, ctJackShaft, 15, "11 13 15"},
      {"11 13 15", 13, ctGearBox, 15, "11 13 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.RDef << " / " << c.RC);
    fc->RCogDef = QString::fromLatin1(c.RDef);
    fc->RCogs = 15;
    fc->FCogDef = QStringLiteral("44 32 22");
    fc->FCogs = 32;
    TFrameCalculatorTestAccess::ChainGuideType(*fc) = c.Guide;
    EXPECT_EQ(fc->SetCogs(c.RC, 32), c.ExpectedR != 15);
    EXPECT_EQ(fc->RCogs, c.ExpectedR);
    EXPECT_EQ(fc->RCogDef, QString::fromLatin1(c.ExpectedRDef));
    EXPECT_EQ(fc->FCogs, 32);
  }
  TFrameCalculatorTestAccess::ChainGuideType(*fc) = ctNone;
  EXPECT_TRUE(fc->SetCogs(15, 40));
  EXPECT_EQ(fc->FCogs, 44);
  fc->FCogDef = QStringLiteral("34");
  EXPECT_TRUE(fc->SetCogs(15, 30));
  EXPECT_EQ(fc->FCogs, 30);
  EXPECT_EQ(fc->FCogDef, QStringLiteral("30"));
}

// ---- curves over the travel

TEST_F(ResultCurvesTest, LeverageAndNaturalFrequencyFollowTheShockCompression) {
  for (int bike : {0, 3, 8}) {
    SCOPED_TRACE(bike);
    Load(FixtureBikes()[static_cast<size_t>(bike)]);
    fc->DoCalcGraphs();
    const int n = fc->CalcRTravel;
    const TRealCollection& s = Curve(ShockCompression);
    const TRealCollection& lev = Curve(LevRatio);
    // Wheel travel over shock travel: the central difference of the compression. The curve smooths
    // the gradient over a millimetre, which differs from it only by the curvature's change.
    auto handLev = [&](int p) { return 2.0 / (s.At(p + 1) - s.At(p - 1)); };
    const double k = 50;  // N/mm
    const double m = fc->Rider.Mass + fc->SprungMass;
    for (int p = 1; p < n; p += 7) {
      EXPECT_NEAR(lev.At(p), handLev(p), 1e-4 * handLev(p)) << p;
      // The wheel sees the spring rate divided by the leverage squared.
      const double wheelRate = k * 1000 / (handLev(p) * handLev(p));
      const double hand = std::sqrt(wheelRate / m) / (2 * std::numbers::pi);
      EXPECT_NEAR(Curve(NatFreq).At(p), hand, 1e-4 * hand) << p;
      EXPECT_NEAR(fc->GetShockForceForTravel(p, true), k * s.At(p), 1e-9) << p;
    }
    // The ends continue the neighbouring steps.
    EXPECT_NEAR(lev.At(0), 1.0 / (s.At(1) - s.At(0)), 0.02 * lev.At(0));
    EXPECT_NEAR(lev.At(n), 1.0 / (s.At(n) - s.At(n - 1)), 0.02 * lev.At(n));
    EXPECT_NEAR(Curve(LevRatioAP).At(n / 2),
                Dist(Result(n / 2).Get3(piRW), Result(n / 2 - 1).Get3(piRW)) * lev.At(n / 2), 1e-9);
  }
}

TEST_F(ResultCurvesTest, FlatShockCompressionGivesNoLeverage) {
  Load(FixtureBikes()[0], 20);
  TRealCollection& s = *fc->Res[ShockCompression];
  s.FreeAll();
  for (int p = 0; p <= 20; ++p) s.Add(p, p <= 10 ? 0.4 * p : 4.0);
  fc->DoCalcGraphs();
  EXPECT_NEAR(Curve(LevRatio).At(5), 2.5, 1e-9);
  EXPECT_EQ(Curve(LevRatio).At(15), 0.0);
  EXPECT_EQ(Curve(LevRatioAP).At(15), 0.0);
}

TEST_F(ResultCurvesTest, SinglePivotAxlePathIsACircleAroundThePivot) {
  Load(FixtureBikes()[0]);
  fc->DoCalcGraphs();
  const int n = fc->CalcRTravel;
  const TQvPoint pivot = fc->OPoints()->Get3(piSWFR);
  const TQvPoint rw0 = fc->OPoints()->Get3(piRW);
  const TQvPoint bb = fc->OPoints()->Get3(piBB);
  const double R = Dist(pivot, rw0);
  const double chord = Dist(rw0, bb);
  auto radius = [&](int p) {
    const TQvPoint rw = Result(p).Get3(piRW);
    return std::pair{rw.X - pivot.X, rw.Y - pivot.Y};
  };
  const auto [r0x, r0y] = radius(0);
  for (int p = 1; p <= n; p += 9) {
    SCOPED_TRACE(p);
    const TQvPoint rw = Result(p).Get3(piRW);
    const auto [rx, ry] = radius(p);
    // Path length: the arc swept about the pivot (the chords of 1 mm steps differ by far less).
    const double swept = std::abs(std::atan2(r0x * ry - r0y * rx, r0x * rx + r0y * ry));
    EXPECT_NEAR(Curve(APTravel).At(p), R * swept, 1e-3);
    EXPECT_NEAR(Curve(APRadius).At(p), R, 1e-6);
    // A step is a chord: square to the sum of its two radii, turning clockwise (upwards here).
    const auto [qx, qy] = radius(p - 1);
    double dir = std::atan2(ry + qy, rx + qx) * 180 / std::numbers::pi - 90;
    if (dir < 0) dir += 360;
    EXPECT_NEAR(Curve(APAng).At(p), dir, 1e-6);
    EXPECT_NEAR(Curve(APR).At(p), rw.X - rw0.X, 1e-9);
    EXPECT_NEAR(Curve(BBRW).At(p), Dist(rw, bb) - chord, 1e-9);
    EXPECT_NEAR(Curve(ShockCompressionAP).At(Curve(APTravel).At(p)), Curve(ShockCompression).At(p), 1e-9);
  }
  EXPECT_EQ(Curve(APTravel).At(0), 0.0);
  EXPECT_EQ(fc->PointsStackDepth(), 0);
}

TEST_F(ResultCurvesTest, FrontAxlePathRunsUpTheSteeringAxis) {
  Load(FixtureBikes()[3], 60);
  fc->MaxFTravel = 150;
  fc->ForkAngleOffset = 0;
  fc->HeadAngleOffset = 0;
  fc->DoCalcGraphs();
  const TRealCollection& apf = Curve(APF);
  ASSERT_EQ(apf.Count(), 151);
  const TQvPoint top = fc->OPoints()->Get3(piHTTP), bottom = fc->OPoints()->Get3(piHTBT);
  const double ha = std::atan2(top.Y - bottom.Y, -(top.X - bottom.X));
  for (int t = 0; t <= 150; t += 10) {
    const TCollDblItem& i = apf.Items()[static_cast<size_t>(t)];
    EXPECT_NEAR(i.x, t * std::sin(ha), 1e-6) << t;
    EXPECT_NEAR(i.y, -t * std::cos(ha), 1e-6) << t;
  }
  // Stretched over the rear travel.
  EXPECT_NEAR(Curve(APFStretch).XMax() - Curve(APFStretch).XMin(), 60, 1e-9);
}

// The upper chain run of a bike without guide, as the outer tangent over both sprockets above
// their centres: its length and the signed distance of a point above it.
struct TUpperRun {
  double Length = 0;
  double Above = 0;
  double Direction = 0;           // of the run from the cog to the chainring, radians
  double TouchX = 0, TouchY = 0;  // where it leaves the chainring
};

TUpperRun HandRun(const TQvPoint& rw, const TQvPoint& bb, double rR, double rF, const TQvPoint& p) {
  const double dx = bb.X - rw.X, dy = bb.Y - rw.Y;
  const double d = std::hypot(dx, dy);
  // Unit normal n (upwards) with n . BB - rF = n . RW - rR.
  const double alpha = std::atan2(dy, dx) + std::acos((rR - rF) / d);
  const double nx = std::cos(alpha), ny = std::sin(alpha);
  const double k = nx * bb.X + ny * bb.Y + rF;
  return {std::sqrt(d * d - (rF - rR) * (rF - rR)), nx * p.X + ny * p.Y - k, alpha - std::numbers::pi / 2,
          bb.X + nx * rF, bb.Y + ny * rF};
}

TEST_F(ResultCurvesTest, ChainGrowthAndChainLineOffsetMatchTheTangentWorkedOutByHand) {
  for (int bike : {0, 3}) {
    SCOPED_TRACE(bike);
    Load(FixtureBikes()[static_cast<size_t>(bike)]);
    fc->AbsVertical = true;  // kickback against the fixed x axis
    fc->DoCalcGraphs();
    const double rR = fc->GetCogRadius(21, false), rF = fc->GetCogRadius(34, false);
    const TPointsCollection& O = *fc->OPoints();
    const TUpperRun design = HandRun(O.Get3(piRW), O.Get3(piBB), rR, rF, O.Get3(piBB));
    const double length0 = design.Length;
    for (int p = 0; p <= fc->CalcRTravel; p += 11) {
      const TPointsCollection& r = Result(p);
      const TPointIndex centre = r.HasPoint(piIC) ? piIC : piL1FR;
      const TUpperRun run = HandRun(r.Get3(piRW), r.Get3(piBB), rR, rF, r.Get3(centre));
      EXPECT_NEAR(Curve(ChainGrowth).At(p), run.Length - length0, 1e-6) << p;
      EXPECT_NEAR(Curve(CHICO).At(p), run.Above, 1e-6) << p;
      // The crank turns back by the growth over the chainring radius, and the run's turn makes
      // the two sprockets roll against each other (clockwise counts positive).
      const double turn = -(run.Direction - design.Direction);
      const double kickback = (run.Length - length0) / rF + (rR / rF - 1) * turn;
      EXPECT_NEAR(Curve(PedalKBNoRWRot).At(p), kickback * 180 / std::numbers::pi, 1e-6) << p;
    }
    EXPECT_EQ(fc->CGChainContactPos, -1);
    EXPECT_EQ(fc->CGChainLeavePos, -1);
  }
}

// Without a guide the whole chain is a belt over both sprockets: two runs along their outer
// tangents and the arcs between them, the larger sprocket wrapped by more than half a turn.
double HandBelt(const TQvPoint& rw, const TQvPoint& bb, double rR, double rF) {
  const double d = Dist(rw, bb);
  const double beta = std::asin((rF - rR) / d);
  return 2 * std::sqrt(d * d - (rF - rR) * (rF - rR)) + rF * (std::numbers::pi + 2 * beta) +
         rR * (std::numbers::pi - 2 * beta);
}

TEST_F(ResultCurvesTest, TotalChainLengthIsTheBeltOverBothSprockets) {
  const struct { int Bike, Ring, Cog; } cases[] = {{0, 34, 21}, {3, 34, 21}, {3, 22, 36}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "bike " << c.Bike << ", " << c.Ring << "/" << c.Cog);
    Load(FixtureBikes()[static_cast<size_t>(c.Bike)], 60);
    fc->FCogDef = QString::number(c.Ring);
    fc->RCogDef = QString::number(c.Cog);
    fc->FCogs = c.Ring;
    fc->RCogs = c.Cog;
    fc->UpdateChainResults(0, false);
    // A sprocket's circumference is its teeth times the 12.7 mm pitch.
    const double rR = 12.7 * c.Cog / (2 * std::numbers::pi), rF = 12.7 * c.Ring / (2 * std::numbers::pi);
    const TPointsCollection& O = *fc->OPoints();
    const double design = HandBelt(O.Get3(piRW), O.Get3(piBB), rR, rF);
    ASSERT_EQ(Curve(TotalMinChainLength).Count(), 61);
    ASSERT_EQ(Curve(TotalChainGrowth).Count(), 61);
    for (int p = 0; p <= 60; p += 6) {
      const double belt = HandBelt(Result(p).Get3(piRW), Result(p).Get3(piBB), rR, rF);
      EXPECT_NEAR(Curve(TotalMinChainLength).At(p), belt, 1e-6) << p;
      EXPECT_NEAR(Curve(TotalChainGrowth).At(p), belt - design, 1e-6) << p;
    }
    // The bike's travel does lengthen the chain: the curve is no copy of the design.
    EXPECT_GT(std::abs(Curve(TotalChainGrowth).At(60)), 1.0);
  }
}

// The fork's axle runs straight up the steering axis; stretched so that the whole fork travel
// spans the rear travel N, its rearward shift at rear travel p is p * MaxFTravel * cos(ha) / N,
// and the stretched difference is the rear axle's forward shift plus that.
TEST_F(ResultCurvesTest, StretchedAxlePathDifferenceSpreadsTheForkOverTheRearTravel) {
  const struct { int Travel, ForkTravel; } cases[] = {{60, 150}, {40, 100}, {60, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Travel << " mm rear, " << c.ForkTravel << " mm front");
    Load(FixtureBikes()[3], c.Travel);
    fc->MaxFTravel = c.ForkTravel;
    fc->ForkAngleOffset = 0;
    fc->HeadAngleOffset = 0;
    fc->DoCalcGraphs();
    const TQvPoint top = fc->OPoints()->Get3(piHTTP), bottom = fc->OPoints()->Get3(piHTBT);
    const double ha = std::atan2(top.Y - bottom.Y, -(top.X - bottom.X));
    const TRealCollection& diff = Curve(APDiffStretch);
    ASSERT_EQ(diff.Count(), c.Travel + 1);
    const double rw0 = Result(0).Get3(piRW).X;
    for (int p = 0; p <= c.Travel; p += 5) {
      const double rear = Result(p).Get3(piRW).X - rw0;
      EXPECT_NEAR(diff.At(p), rear + p * c.ForkTravel * std::cos(ha) / c.Travel, 1e-6) << p;
    }
  }
}

// The wheel force plus the axle force of the anti-squat, and their gradients over the range both
// gradient curves share: its ends, and the whole numbers between, where a start more than a
// tenth past a whole number begins at the next one.
TEST_F(ResultCurvesTest, WheelAndAxleForcesAddOverTheCommonRange) {
  const struct {
    double From, To;
    std::vector<double> Xs;  // the whole numbers between the ends are added by the test
    int FirstWhole, LastWhole;
  } cases[] = {
      {2.3, 30.7, {2.3, 30.7}, 3, 30}, {2.05, 30.0, {2.05, 30}, 2, 30}, {-3.5, 12.25, {0.5, 12.25}, 1, 12},
      {5.0, 99.0, {5, 39.5}, 5, 39},   {7.15, 7.9, {7.15, 7.9}, 8, 7},  {-1.0, 20.0, {0.5, 20}, 1, 20},
  };
  // The single pivot's centre is its pivot: its anti-squat needs nothing but the solved sets.
  TFixtureBike bike = FixtureBikes()[0];
  bike.Points.push_back({"CG", 150, 1000});
  Load(bike, 40);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "force gradient over " << c.From << ".." << c.To);
    // A wheel force rising by 2.5 per millimetre from 100, and a gradient of it over its own range.
    auto& force = fc->ResForce.F[fmAngled];
    auto& grad = fc->ResForce.Grad[fmAngled];
    force = std::make_unique<TRealCollection>(100);
    grad = std::make_unique<TRealCollection>(100);
    for (int x = 0; x <= 40; ++x) force->Add(x, 100 + 2.5 * x);
    for (double x = c.From; x < c.To; x += 0.5) grad->Add(x, 2.5);
    grad->Add(c.To, 2.5);
    fc->UpdateChainResults(0, false);
    const TRealCollection& axle = Curve(AS_AXF);
    const TRealCollection& axleGrad = Curve(AS_AXG);
    ASSERT_EQ(axle.Count(), 41);
    // The axle force's gradient lies between the whole millimetres it was taken at.
    ASSERT_EQ(axleGrad.XMin(), 0.5);
    ASSERT_EQ(axleGrad.XMax(), 39.5);
    EXPECT_GT(std::abs(axle.At(20)), 1.0);
    for (int p = 0; p <= 40; p += 4) EXPECT_NEAR(Curve(AS_TXF).At(p), 100 + 2.5 * p + axle.At(p), 1e-9) << p;

    std::vector<double> xs = c.Xs;
    for (int x = c.FirstWhole; x <= c.LastWhole; ++x) xs.push_back(x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    const TRealCollection& sum = Curve(AS_TXG);
    ASSERT_EQ(sum.Count(), static_cast<int>(xs.size()));
    for (size_t i = 0; i < xs.size(); ++i) {
      EXPECT_NEAR(sum.Items()[i].x, xs[i], 1e-12) << i;
      EXPECT_NEAR(sum.Items()[i].y, 2.5 + axleGrad.At(xs[i]), 1e-9) << xs[i];
    }
  }
}

TEST_F(ResultCurvesTest, OneGearGivesItsOwnCurvesAsExtremes) {
  Load(FixtureBikes()[0], 40);
  fc->DoCalcGraphs();
  EXPECT_EQ(fc->FCogs, 34);
  EXPECT_EQ(fc->RCogs, 21);
  for (TCalcResult c : {AntiSquatMin, AntiSquatMax}) {
    ASSERT_EQ(Curve(c).Count(), Curve(AntiSquat).Count());
    for (int p = 0; p <= 40; p += 5) EXPECT_EQ(Curve(c).At(p), Curve(AntiSquat).At(p));
  }
  for (TCalcResult c : {PedalKBMin, PedalKBMax}) {
    ASSERT_EQ(Curve(c).Count(), 41);
    for (int p = 0; p <= 40; p += 5) EXPECT_EQ(Curve(c).At(p), Curve(PedalKB).At(p));
  }
}

TEST_F(ResultCurvesTest, GearExtremesTakeEveryGearWithItsOwnChainGrowth) {
  const TFixtureBike& bike = FixtureBikes()[3];
  Load(bike, 60);
  // Each gear alone, as a single-speed bike.
  const int fronts[] = {34, 28}, rears[] = {13, 21, 32};
  std::vector<double> mn(61, 1e9), mx(61, -1e9);
  for (int f : fronts) {
    for (int r : rears) {
      fc->FCogDef = QString::number(f);
      fc->RCogDef = QString::number(r);
      fc->FCogs = f;
      fc->RCogs = r;
      fc->UpdateChainResults(0, false);
      for (int p = 0; p <= 60; ++p) {
        mn[p] = std::min(mn[p], Curve(PedalKB).At(p));
        mx[p] = std::max(mx[p], Curve(PedalKB).At(p));
      }
    }
  }
  fc->FCogDef = QStringLiteral("34 28");
  fc->RCogDef = QStringLiteral("13 21 32");
  fc->FCogs = 28;
  fc->RCogs = 21;
  fc->UpdateChainResults(0, false);
  const TRealCollection kbMin = Curve(PedalKBMin), kbMax = Curve(PedalKBMax);
  const TRealCollection selected = Curve(PedalKB);
  const TRealCollection growth = Curve(ChainGrowth);
  fc->FCogDef = QStringLiteral("28");
  fc->RCogDef = QStringLiteral("21");
  fc->UpdateChainResults(0, false);
  for (int p = 0; p <= 60; p += 3) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(kbMin.At(p), mn[p], 1e-9);
    EXPECT_NEAR(kbMax.At(p), mx[p], 1e-9);
    // The selected gear's curves are those of the gear alone.
    EXPECT_NEAR(selected.At(p), Curve(PedalKB).At(p), 1e-12);
    EXPECT_NEAR(growth.At(p), Curve(ChainGrowth).At(p), 1e-12);
  }
  EXPECT_GT(mx[60] - mn[60], 1.0);
  EXPECT_EQ(fc->FCogs, 28);
  EXPECT_EQ(fc->RCogs, 21);
  EXPECT_EQ(fc->PointsStackDepth(), 0);
}

// A plain drivetrain takes each gear's kickback and anti-squat from a few figures of the position;
// a cog list the kickback has to tidy first (a double blank) places every gear's chain in the set
// and measures it there. Both must give the same extremes, against the ground and the vertical.
TEST_F(ResultCurvesTest, GearExtremesAgreeWhetherOrNotEachGearIsPlacedInTheSet) {
  TFrameCalculator& b = *fc;
  CalcSixGearFourBar(b, 60);
  ASSERT_FALSE(b.Error());
  b.FCogDef = QStringLiteral("28 34");
  const QString defs[2] = {QStringLiteral("13 21 32"), QStringLiteral("13  21 32")};
  for (const bool absVertical : {false, true}) {
    SCOPED_TRACE(absVertical);
    b.AbsVertical = absVertical;
    std::vector<TRealCollection> byDef[2];
    for (int i = 0; i < 2; ++i) {
      b.RCogDef = defs[i];
      b.UpdateChainResults(0, false);
      for (TCalcResult c : {AntiSquatMin, AntiSquatMax, PedalKBMin, PedalKBMax})
        byDef[i].push_back(*b.Res[c]);
    }
    EXPECT_EQ(b.RCogDef, defs[0]);
    for (size_t c = 0; c < byDef[0].size(); ++c) {
      ASSERT_EQ(byDef[0][c].Count(), 61);
      ASSERT_EQ(byDef[1][c].Count(), 61);
      for (int p = 0; p <= 60; ++p) {
        const double x = byDef[0][c].At(p), y = byDef[1][c].At(p);
        EXPECT_NEAR(x, y, 1e-12 * std::max(1.0, std::abs(x))) << c << " at " << p;
      }
    }
    EXPECT_GT(byDef[0][3].At(60) - byDef[0][2].At(60), 1.0);
    EXPECT_GT(byDef[0][1].At(40) - byDef[0][0].At(40), 0.01);
  }
}

TEST_F(ResultCurvesTest, NothingBeforeACalculationReachedAPosition) {
  fc->CalcRTravel = 0;
  fc->DoCalcGraphs();
  for (const auto& c : fc->Res) EXPECT_EQ(c, nullptr);
}

TEST_F(ResultCurvesTest, FailedKickbackLeavesThePointSetsAndGearAsTheyWere) {
  Load(FixtureBikes()[0], 10);
  TFrameCalculatorTestAccess::ChainGuideType(*fc) = ctGearBox;
  fc->GearBoxRatio = 0;
  fc->FCogs = 32;
  fc->RCogs = 15;
  EXPECT_ANY_THROW(fc->UpdateChainResults(0, false));
  EXPECT_EQ(fc->PointsStackDepth(), 0);
  EXPECT_EQ(fc->FCogs, 32);
  EXPECT_EQ(fc->RCogs, 15);
}

// The pass keeps the set it made current from one measure of a position to the next; every
// anti-squat it records must still be the one of the position alone: also where the kickback has
// to correct the selected cog first, a guide wheel on the frame bends the run from the cog, or the
// head tube is turned, against the ground and against the vertical (which sets the fork to zero).
TEST_F(ResultCurvesTest, PassAntiSquatIsThatOfThePositionAlone) {
  struct TCase {
    const char* Name;
    int RCogs;
    bool Guide;
    double HeadAngleOffset;
  };
  const TCase cases[] = {{"plain", 21, false, 0.0},
                         {"cog corrected", 120, false, 0.0},
                         {"guide on the frame", 21, true, 0.0},
                         {"head tube turned", 21, false, 2.0}};
  for (const TCase& c : cases) {
    for (const bool absVertical : {false, true}) {
      SCOPED_TRACE(c.Name);
      SCOPED_TRACE(absVertical);
      fc = std::make_unique<TFrameCalculator>();
      LoadFixtureProject(*fc, FixtureBikes()[0], 40);
      fc->OPoints()->Add(piCG, 150, 1000);
      fc->FCogDef = QStringLiteral("34");
      fc->RCogDef = QStringLiteral("21");
      fc->FCogs = 34;
      fc->RCogs = 21;
      fc->AbsVertical = absVertical;
      fc->HeadAngleOffset = c.HeadAngleOffset;
      if (c.Guide) {
        // Over the top: the guide lifts the run at first.
        fc->ChainGuideRoll = cgrTop;
        fc->OPoints()->Add(piCHGU, -150, 55);
        fc->SetChainGuideType(ctSimple);
        fc->ChainGuideCogs = 14;
      }
      fc->CalcAll(0);
      ASSERT_FALSE(fc->Error());
      fc->RCogs = c.RCogs;
      fc->UpdateChainResults(0, false);
      for (int p : {0, 20, 40}) {
        SCOPED_TRACE(p);
        const auto at = fc->UseResultScoped(p, 0, false);
        const double alone = fc->GetCurrentAntiSquatNP(true, 0, false);
        EXPECT_NEAR(Curve(AntiSquat).At(p), alone, 1e-12 * std::max(1.0, std::abs(alone)));
      }
      EXPECT_EQ(fc->RCogs, std::min(c.RCogs, 99));
    }
  }
}

// ---- golden curves of the whole calculation

// The curves a golden file keeps, each checked against its definition before it is compared or
// written: ShockCompression (design eye-to-eye length minus the stored set's), LevRatio (central
// difference of the compression), APTravel (summed axle steps of the stored sets), APR (axle X
// against position 0), ChainGrowth and PedalKBNoRWRot (the upper run as the outer tangent of both
// sprockets, worked out from the axle and bottom bracket alone), AntiSquat and AntiRise (the lines
// from the rear contact point through the chain force centre and the instant centre, drawn by hand
// to the front contact vertical).
struct TGoldenCurve {
  TCalcResult Curve;
  const char* Name;
};
constexpr TGoldenCurve kGoldenCurves[] = {{ShockCompression, "ShockCompression"},
                                          {LevRatio, "LevRatio"},
                                          {APTravel, "APTravel"},
                                          {APR, "APR"},
                                          {ChainGrowth, "ChainGrowth"},
                                          {PedalKBNoRWRot, "PedalKBNoRWRot"},
                                          {AntiSquat, "AntiSquat"},
                                          {AntiRise, "AntiRise"}};

// One calculated fixture bike per link mode: coil shock of 50 N/mm, a 34/21 single speed.
std::unique_ptr<TFrameCalculator> CalculatedBike(const TFixtureBike& bike) {
  auto fc = std::make_unique<TFrameCalculator>();
  LoadFixtureProject(*fc, bike, bike.Travel);
  fc->OPoints()->Add(piCG, 150, 1000);
  fc->FCogDef = QStringLiteral("34");
  fc->RCogDef = QStringLiteral("21");
  fc->FCogs = 34;
  fc->RCogs = 21;
  fc->Shock.ShockType = stCoil;
  fc->Shock.SpringData.Rate = 50;
  fc->Shock.SpringData.Exponent = 1;
  fc->Shock.Preload = 0;
  fc->CalcAll(0);
  return fc;
}

// Every definition check of the golden curves on a calculated bike.
void CheckCurveDefinitions(TFrameCalculator& fc) {
  const int n = fc.CalcRTravel;
  const TPointsCollection& O = *fc.OPoints();
  auto result = [&fc](int p) -> const TPointsCollection& { return *fc.ResultPoints()->At(p); };
  auto curve = [&fc](TCalcResult c) -> const TRealCollection& { return *fc.Res[c]; };
  const double rR = fc.GetCogRadius(21, false), rF = fc.GetCogRadius(34, false);
  const TUpperRun design = HandRun(O.Get3(piRW), O.Get3(piBB), rR, rF, O.Get3(piBB));
  const TRealCollection& s = curve(ShockCompression);
  double path = 0;
  for (int p = 0; p <= n; ++p) {
    SCOPED_TRACE(p);
    const TPointsCollection& r = result(p);
    EXPECT_NEAR(s.At(p), fc.Shock.Length - Dist(r.Get3(piSHK1), r.Get3(piSHK2)), 1e-9);
    if (p > 1 && p < n - 1) {
      // The central difference; smoothing the gradient over a millimetre moves it by at most a
      // sixteenth of the third difference.
      const double g = (s.At(p + 1) - s.At(p - 1)) / 2;
      const double third = std::abs(s.At(p + 2) - 2 * s.At(p + 1) + 2 * s.At(p - 1) - s.At(p - 2));
      EXPECT_NEAR(curve(LevRatio).At(p), 1 / g, (third / 16 + 1e-12) / (g * g) * 1.01);
    }
    if (p > 0) path += Dist(result(p - 1).Get3(piRW), r.Get3(piRW));
    EXPECT_NEAR(curve(APTravel).At(p), path, 1e-9);
    EXPECT_NEAR(curve(APR).At(p), r.Get3(piRW).X - result(0).Get3(piRW).X, 1e-9);
    const TUpperRun run = HandRun(r.Get3(piRW), r.Get3(piBB), rR, rF, r.Get3(piBB));
    EXPECT_NEAR(curve(ChainGrowth).At(p), run.Length - design.Length, 1e-6);
    // The calculation measures against the fixed x axis.
    const double turn = -(run.Direction - design.Direction);
    const double kickback = (run.Length - design.Length) / rF + (rR / rF - 1) * turn;
    EXPECT_NEAR(curve(PedalKBNoRWRot).At(p), kickback * 180 / std::numbers::pi, 1e-6);
  }
}

// Crossing of the line through a along da with the line through b along db.
TQvPoint Crossing(double ax, double ay, double dax, double day, double bx, double by, double dbx,
                  double dby) {
  const double t = ((bx - ax) * dby - (by - ay) * dbx) / (dax * dby - day * dbx);
  TQvPoint r;
  r.NotNIL = true;
  r.X = ax + t * dax;
  r.Y = ay + t * day;
  return r;
}

// Anti-squat by its construction against the fixed x axis: the line from the rear contact point
// through Centre meets the vertical through the front contact point; the height of that meeting
// over the centre of gravity's, both above the rear contact point.
double HandAntiSquat(const TQvPoint& cr, const TQvPoint& cf, const TQvPoint& centre, const TQvPoint& cg) {
  const double a = cr.Y + (centre.Y - cr.Y) / (centre.X - cr.X) * (cf.X - cr.X);
  return (a - cr.Y) / (cg.Y - cr.Y);
}

struct THandAntiSquat {
  TQvPoint CR, CF, CG, IC, Force;
  double WithChain = 0, WithoutChain = 0;
};

// The anti-squat of position p of a calculated bike in the gear FC/RC: with the chain force
// centre (the swing line of the axle crossing the upper run) and without it (through the instant
// centre, as the anti-rise).
THandAntiSquat HandAntiSquatAt(TFrameCalculator& fc, int p, int FC, int RC) {
  THandAntiSquat a;
  const TPointsCollection& O = *fc.OPoints();
  a.CG = O.Get3(piCG);
  a.CF = O.Get3(piFW);
  a.CF.Y -= fc.GetFWheelOuterRadius();
  const TPointsCollection& r = *fc.ResultPoints()->At(p);
  const TQvPoint rw = r.Get3(piRW);
  a.CR = rw;
  a.CR.Y -= fc.GetRWheelOuterRadius();
  a.IC = r.Get3(r.HasPoint(piIC) ? piIC : piL1FR);
  const TUpperRun run =
      HandRun(rw, r.Get3(piBB), fc.GetCogRadius(RC, false), fc.GetCogRadius(FC, false), a.IC);
  a.Force = Crossing(rw.X, rw.Y, a.IC.X - rw.X, a.IC.Y - rw.Y, run.TouchX, run.TouchY,
                     std::cos(run.Direction), std::sin(run.Direction));
  a.WithChain = HandAntiSquat(a.CR, a.CF, a.Force, a.CG);
  a.WithoutChain = HandAntiSquat(a.CR, a.CF, a.IC, a.CG);
  return a;
}

// The anti-squat and anti-rise curves, the chain force centres and the axle forces of every
// position in the 34/21 gear.
void CheckAntiSquatDefinitions(TFrameCalculator& fc) {
  for (int p = 0; p <= fc.CalcRTravel; ++p) {
    SCOPED_TRACE(p);
    const TPointsCollection& r = *fc.ResultPoints()->At(p);
    const THandAntiSquat hand = HandAntiSquatAt(fc, p, 34, 21);
    const TQvPoint &cr = hand.CR, &cf = hand.CF, &cg = hand.CG, &force = hand.Force;
    EXPECT_NEAR(fc.Res[AntiSquat]->At(p), hand.WithChain, 1e-6);
    EXPECT_NEAR(fc.Res[AntiSquatNC]->At(p), hand.WithoutChain, 1e-6);
    EXPECT_NEAR(fc.Res[AntiRise]->At(p), hand.WithoutChain, 1e-6);
    // The chain force centre is kept with the position. Where the swing line and the run are
    // nearly parallel it lies kilometres away, and rounding moves it by a part in 1e12.
    ASSERT_TRUE(r.HasPoint(piIFC));
    EXPECT_NEAR(r.Get3(piIFC).X, force.X, std::max(1e-6, 1e-9 * std::abs(force.X)));
    EXPECT_NEAR(r.Get3(piIFC).Y, force.Y, std::max(1e-6, 1e-9 * std::abs(force.Y)));
    // Axle force: the weight moved onto the rear wheel, m g h / L, times the rider's factor, half of
    // it for pedalling.
    const double L = Dist(cr, cf);
    const double h = std::abs((cf.X - cr.X) * (cg.Y - cr.Y) - (cf.Y - cr.Y) * (cg.X - cr.X)) / L;
    const double weight = fc.Rider.Mass * 9.81 * h / L;
    EXPECT_NEAR(fc.Res[AS_AXF]->At(p), fc.Res[AntiSquat]->At(p) * weight * fc.Rider.StrengthPct / 2, 1e-6);
    EXPECT_NEAR(fc.Res[AR_AXF]->At(p), fc.Res[AntiRise]->At(p) * weight * fc.Rider.BrakingStrength, 1e-6);
  }
}

TEST_F(ResultCurvesTest, AntiSquatExtremesRunOverEveryGear) {
  auto calc = std::make_unique<TFrameCalculator>();
  TFrameCalculator& b = *calc;
  CalcSixGearFourBar(b, 80);
  ASSERT_FALSE(b.Error());
  EXPECT_EQ(b.FCogs, 28);
  EXPECT_EQ(b.RCogs, 21);
  for (int p = 0; p <= 80; p += 8) {
    SCOPED_TRACE(p);
    double mn = 1e9, mx = -1e9;
    for (int f : {34, 28}) {
      for (int r : {13, 21, 32}) {
        const double as = HandAntiSquatAt(b, p, f, r).WithChain;
        mn = std::min(mn, as);
        mx = std::max(mx, as);
      }
    }
    EXPECT_NEAR(b.Res[AntiSquatMin]->At(p), mn, 1e-6);
    EXPECT_NEAR(b.Res[AntiSquatMax]->At(p), mx, 1e-6);
    EXPECT_NEAR(b.Res[AntiSquat]->At(p), HandAntiSquatAt(b, p, 28, 21).WithChain, 1e-6);
  }
  EXPECT_GT(b.Res[AntiSquatMax]->At(40) - b.Res[AntiSquatMin]->At(40), 0.05);
}

QString GoldenFile(int LinkMode) {
  return QStringLiteral(QUIVERT_TESTDATA_DIR "/golden/result_curves_mode_%1.txt")
      .arg(LinkMode, 2, 10, QLatin1Char('0'));
}

// Near both ends, a quarter, half and three quarters of the travel: where the leverage check
// reaches (its central differences need two positions on either side).
std::vector<int> GoldenPositions(int Travel) {
  return {2, Travel / 4, Travel / 2, 3 * Travel / 4, Travel - 2};
}

// Set QUIVERT_WRITE_GOLDEN=1 to rewrite the files; they are written only when every definition
// check of that bike passed.
TEST_F(ResultCurvesTest, EveryLinkModeKeepsItsGoldenCurves) {
  const bool write = qEnvironmentVariableIntValue("QUIVERT_WRITE_GOLDEN") == 1;
  for (const TFixtureBike& bike : FixtureBikes()) {
    SCOPED_TRACE(bike.Name.toStdString());
    std::unique_ptr<TFrameCalculator> calc = CalculatedBike(bike);
    ASSERT_FALSE(calc->Error()) << "error at " << calc->ErrorPos;
    ASSERT_EQ(calc->CalcRTravel, bike.Travel);
    const bool failedBefore = HasFailure();
    CheckCurveDefinitions(*calc);
    CheckAntiSquatDefinitions(*calc);
    QFile file(GoldenFile(bike.LinkMode));
    if (write) {
      ASSERT_EQ(HasFailure(), failedBefore) << "not written: a definition check failed";
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
      QTextStream out(&file);
      out << "# " << bike.Name << " (link mode " << bike.LinkMode << "), travel " << bike.Travel
          << " mm: curve, travel, value\n";
      for (const TGoldenCurve& g : kGoldenCurves)
        for (int p : GoldenPositions(bike.Travel))
          out << g.Name << ' ' << p << ' ' << QString::number(calc->Res[g.Curve]->At(p), 'g', 12) << '\n';
      continue;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << file.fileName().toStdString();
    int compared = 0;
    while (!file.atEnd()) {
      const QString line = QString::fromUtf8(file.readLine()).trimmed();
      if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
      const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      ASSERT_EQ(f.size(), 3) << line.toStdString();
      const auto g = std::find_if(std::begin(kGoldenCurves), std::end(kGoldenCurves),
                                  [&f](const TGoldenCurve& c) { return f[0] == QLatin1String(c.Name); });
      ASSERT_NE(g, std::end(kGoldenCurves)) << line.toStdString();
      const double expected = f[2].toDouble();
      EXPECT_NEAR(calc->Res[g->Curve]->At(f[1].toDouble()), expected, 1e-6 + 1e-6 * std::abs(expected))
          << line.toStdString();
      ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(std::size(kGoldenCurves) * GoldenPositions(bike.Travel).size()));
  }
}

}  // namespace
