#include "bikemodel/force_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/geo_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/force_test_bike.h"
#include "foundation/exceptions.h"
#include "foundation/pt_index.h"

namespace {

constexpr double kSpring = 2000.0;

// A fixture bike solved at one travel and the two positions next to it, with a project that
// carries its link mode and shock attachments.
struct TSolvedBike {
  std::unique_ptr<TPointsCollection> Below, At, Above;
  std::unique_ptr<TFrameCalculator> FC = std::make_unique<TFrameCalculator>();
};

constexpr int kStep = 2;

TSolvedBike SolveAt(const TFixtureBike& bike, int travel) {
  TSolvedBike r;
  SetUpForceProject(*r.FC, bike);
  TFixtureBikeHost host(bike);
  TGeoCalculatorOmbrel solver(&host, 0);
  solver.VPPSwitchPoints = bike.VPPSwitchPoints;
  solver.BeforeCalcAll();
  for (int t = 0; t <= travel + kStep; ++t) {
    double real = 0.0;
    EXPECT_TRUE(solver.CalcPosition(t, real)) << bike.Name.toStdString() << " at " << t;
    if (t == travel - kStep) r.Below = host.GeoCurrentPoints()->Clone();
    if (t == travel) r.At = host.GeoCurrentPoints()->Clone();
  }
  r.Above = host.GeoCurrentPoints()->Clone();
  return r;
}

double ShockLength(const TPointsCollection& P) {
  return P.Get3(piSHK1).Distance(P.Get3(piSHK2));
}

struct TElementSums {
  double X = 0, Y = 0, M = 0;
  int Forces = 0;
};

TElementSums SumsOf(TPointsCollection& P, int element, TForceMode mode) {
  TElementSums s;
  for (int i = 0; i < P.Limit(); ++i) {
    if (!P.HasPoint(i)) continue;
    const TQvPoint& p = *P.Get2(i);
    for (const TQvPointForce& f : p.ForceData[mode]) {
      if (f.IsNIL() || f.Element != element) continue;
      s.X += f.FX;
      s.Y += f.FY;
      s.M += p.Y * f.FX - p.X * f.FY;
      ++s.Forces;
    }
  }
  return s;
}

// Every slot of a layer, in point and slot order.
std::vector<TQvPointForce> LayerOf(TPointsCollection& P, TForceMode mode) {
  std::vector<TQvPointForce> r;
  for (int i = 0; i < P.Limit(); ++i)
    if (P.HasPoint(i))
      for (const TQvPointForce& f : P.Get2(i)->ForceData[mode])
        if (!f.IsNIL()) r.push_back(f);
  return r;
}

// The fixture bikes, plus the struts with the shock on the frame and free, and a four-bar whose
// shock link has both outer ends on the frame.
std::vector<TFixtureBike> PhysicsBikes() {
  std::vector<TFixtureBike> r = FixtureBikes();
  r.push_back(StrutShockOnFrame());
  r.push_back(StrutFreeShock());
  for (int mode : {5, 6, 7}) {
    TFixtureBike b = FixtureBikes()[mode];
    b.Name += " (shock link on the frame)";
    b.Attach.ShockAttach1 = 1;
    b.Attach.ShockLinkAttach1 = 0;
    b.Attach.ShockLinkAttach2 = 0;
    r.push_back(b);
  }
  return r;
}

class ForceCalculatorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }
};

// Every solved position of the bike's travel, from 0 to Travel.
std::vector<std::unique_ptr<TPointsCollection>> SolveWholeTravel(const TFixtureBike& bike) {
  TFixtureBikeHost host(bike);
  TGeoCalculatorOmbrel solver(&host, 0);
  solver.VPPSwitchPoints = bike.VPPSwitchPoints;
  solver.BeforeCalcAll();
  std::vector<std::unique_ptr<TPointsCollection>> positions;
  for (int t = 0; t <= bike.Travel; ++t) {
    double real = 0.0;
    EXPECT_TRUE(solver.CalcPosition(t, real)) << bike.Name.toStdString() << " at " << t;
    positions.push_back(host.GeoCurrentPoints()->Clone());
  }
  return positions;
}

TEST_F(ForceCalculatorTest, EveryLinkModeIsInEquilibriumAndAgreesWithVirtualWorkOverItsTravel) {
  for (const TFixtureBike& bike : PhysicsBikes()) {
    TFrameCalculator fc;
    SetUpForceProject(fc, bike);
    auto positions = SolveWholeTravel(bike);
    for (int travel = kStep; travel + kStep <= bike.Travel; ++travel) {
      SCOPED_TRACE(bike.Name.toStdString() + " at travel " + std::to_string(travel));
      TPointsCollection& at = *positions[static_cast<size_t>(travel)];
      const TPointsCollection& below = *positions[static_cast<size_t>(travel - kStep)];
      const TPointsCollection& above = *positions[static_cast<size_t>(travel + kStep)];
      TForceCalculator calc;
      calc.Init();
      double R = -1.0;
      ASSERT_TRUE(calc.ForceSolveWithShock(&at, &fc, kSpring, 0.0, 1.0, R, fmSquat));
      EXPECT_EQ(calc.FP.Res[0], R);

      for (int e = 1; e <= 5; ++e) {
        const TElementSums sum = SumsOf(at, e, fmSquat);
        ASSERT_NEAR(sum.X, 0.0, 1e-6 * kSpring) << "element " << e;
        ASSERT_NEAR(sum.Y, 0.0, 1e-6 * kSpring) << "element " << e;
        ASSERT_NEAR(sum.M, 0.0, 1e-3 * kSpring) << "element " << e;
      }
      // The wheel force is stored on the rear axle for the wheel element.
      ASSERT_GT(SumsOf(at, fc.GetRWAttach(), fmSquat).Forces, 1);

      // Power balance: R times the axle's vertical speed plus the spring force times the shock's
      // lengthening speed is zero.
      const double dL = ShockLength(above) - ShockLength(below);
      const double dy = above.Get3(piRW).Y - below.Get3(piRW).Y;
      const double expected = -kSpring * dL / dy;
      // Where the shock nearly stands still the difference quotient's own error (about 1e-5 of the
      // spring force over 2 mm) outweighs one per cent of the tiny wheel force.
      ASSERT_NEAR(R, expected, 0.01 * std::abs(expected) + 1e-4 * kSpring);
    }
  }
}

TEST_F(ForceCalculatorTest, SinglePivotForcesMatchAHandSolution) {
  const TFixtureBike& bike = FixtureBikes()[0];
  TFrameCalculator fc;
  SetUpForceProject(fc, bike);
  TFixtureBikeHost host(bike);
  TPointsCollection& P = *host.GeoCurrentPoints();
  TForceCalculator calc;
  double R = 0.0;
  ASSERT_TRUE(calc.ForceSolveWithShock(&P, &fc, kSpring, 0.0, 1.0, R, fmAngled));
  // Moments about the pivot: R·(RW.x - PV.x)·... for a vertical R: R·(PV.x - RW.x) = moment of F.
  const TQvPoint pv = P.Get3(piL1FR), rw = P.Get3(piRW), s1 = P.Get3(piSHK1), s2 = P.Get3(piSHK2);
  const double len = s1.Distance(s2);
  const double fx = kSpring * (s2.X - s1.X) / len, fy = kSpring * (s2.Y - s1.Y) / len;
  const double mF = (s2.X - pv.X) * fy - (s2.Y - pv.Y) * fx;
  EXPECT_NEAR(R, -mF / (rw.X - pv.X), 1e-9 * kSpring);
  const TQvPointForce& piv = P.Get2(piL1FR)->ForceData[fmAngled][0];
  EXPECT_EQ(piv.Element, 1);
  EXPECT_NEAR(piv.FX, -fx, 1e-9 * kSpring);
  EXPECT_NEAR(piv.FY, -fy - R, 1e-9 * kSpring);
  // The frame eye shows the reaction for the frame.
  const TQvPointForce& eye = P.Get2(piSHK1)->ForceData[fmAngled][0];
  EXPECT_EQ(eye.Element, 0);
  EXPECT_NEAR(eye.FX, -fx, 1e-9);
}

TEST_F(ForceCalculatorTest, PullShockReversesEveryForce) {
  for (const TFixtureBike& bike : PhysicsBikes()) {
    SCOPED_TRACE(bike.Name.toStdString());
    TSolvedBike s = SolveAt(bike, bike.Travel / 2);
    TForceCalculator calc;
    double push = 0.0, pull = 0.0;
    ASSERT_TRUE(calc.ForceSolveWithShock(s.At.get(), s.FC.get(), kSpring, 0.3, 1.0, push, fmAngled));
    const auto pushed = LayerOf(*s.At, fmAngled);
    s.FC->Shock.PullShock = true;
    ASSERT_TRUE(calc.ForceSolveWithShock(s.At.get(), s.FC.get(), kSpring, 0.3, 1.0, pull, fmAngled));
    const auto pulled = LayerOf(*s.At, fmAngled);
    EXPECT_NEAR(pull, -push, 1e-9 * kSpring);
    ASSERT_EQ(pulled.size(), pushed.size());
    for (size_t i = 0; i < pushed.size(); ++i) {
      EXPECT_EQ(pulled[i].Element, pushed[i].Element);
      EXPECT_NEAR(pulled[i].FX, -pushed[i].FX, 1e-6 * kSpring);
      EXPECT_NEAR(pulled[i].FY, -pushed[i].FY, 1e-6 * kSpring);
    }
  }
}

TEST_F(ForceCalculatorTest, NoSpringForceGivesNoForces) {
  for (const TFixtureBike& bike : FixtureBikes()) {
    SCOPED_TRACE(bike.Name.toStdString());
    TSolvedBike s = SolveAt(bike, 20);
    TForceCalculator calc;
    double R = 5.0;
    ASSERT_TRUE(calc.ForceSolveWithShock(s.At.get(), s.FC.get(), 0.0, 0.0, 1.0, R, fmCurrent));
    EXPECT_NEAR(R, 0.0, 1e-9);
    for (const TQvPointForce& f : LayerOf(*s.At, fmCurrent)) {
      EXPECT_NEAR(f.FX, 0.0, 1e-9);
      EXPECT_NEAR(f.FY, 0.0, 1e-9);
    }
  }
}

TEST_F(ForceCalculatorTest, DirectionIsNormalisedAndOnlyItsLayerIsRewritten) {
  const TFixtureBike& bike = FixtureBikes()[3];
  TSolvedBike s = SolveAt(bike, 40);
  TForceCalculator calc;
  double unit = 0.0, scaled = 0.0;
  ASSERT_TRUE(calc.ForceSolveWithShock(s.At.get(), s.FC.get(), kSpring, 0.0, 1.0, unit, fmAngled));
  const auto angled = LayerOf(*s.At, fmAngled);
  // A stray force in the layer must go; another layer must stay.
  s.At->Get2(piBB)->SetForceDataXY(1, 2, 3, fmSquat);
  s.At->Get2(piBB)->SetForceDataXY(7, 8, 3, fmAPTangent);
  ASSERT_TRUE(calc.ForceSolveWithShock(s.At.get(), s.FC.get(), kSpring, 0.0, 25.0, scaled, fmSquat));
  EXPECT_NEAR(scaled, unit, 1e-9 * kSpring);
  EXPECT_DOUBLE_EQ(calc.FP.ResForceDirY, 1.0);
  EXPECT_EQ(LayerOf(*s.At, fmSquat).size(), angled.size());
  EXPECT_EQ(LayerOf(*s.At, fmAngled).size(), angled.size());
  ASSERT_EQ(LayerOf(*s.At, fmAPTangent).size(), 1u);
  EXPECT_EQ(LayerOf(*s.At, fmAPTangent)[0].FX, 7);
}

TEST_F(ForceCalculatorTest, JointsBetweenLinksCarryActionAndReaction) {
  struct TCase {
    int Mode;
    const char* Joint;
    int A, B;
  };
  const TCase cases[] = {{3, "HOL1", 1, 2},  {4, "L1RT", 1, 2}, {4, "L2RT", 2, 3}, {11, "CHMB", 2, 5},
                         {10, "L3CH", 2, 5}, {5, "SLP2", 4, 5}, {16, "L1RT", 1, 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Joint) + " of mode " + std::to_string(c.Mode));
    TSolvedBike s = SolveAt(FixtureBikes()[c.Mode], 60);
    TForceCalculator calc;
    double R = 0.0;
    ASSERT_TRUE(calc.ForceSolveWithShock(s.At.get(), s.FC.get(), kSpring, 0.0, 1.0, R, fmAngled));
    const TQvPoint& p = *s.At->GetByShortName(QString::fromLatin1(c.Joint), true, false);
    const TQvPointForce* onA = nullptr;
    const TQvPointForce* onB = nullptr;
    for (const TQvPointForce& f : p.ForceData[fmAngled]) {
      if (f.NotNIL && f.Element == c.A) onA = &f;
      if (f.NotNIL && f.Element == c.B) onB = &f;
    }
    ASSERT_TRUE(onA && onB);
    EXPECT_NEAR(onA->FX, -onB->FX, 1e-9 * kSpring);
    EXPECT_NEAR(onA->FY, -onB->FY, 1e-9 * kSpring);
    EXPECT_GT(std::hypot(onA->FX, onA->FY), 1.0);
  }
}

TEST_F(ForceCalculatorTest, ShockEyesOnOneElementFail) {
  for (int mode : {0, 3, 5, 8, 10, 16, 17}) {
    TFixtureBike bike = FixtureBikes()[mode];
    SCOPED_TRACE(bike.Name.toStdString());
    TFixtureBikeHost host(bike);
    TFrameCalculator fc;
    SetUpForceProject(fc, bike);
    fc.ShockAttach1 = fc.ShockAttach2 = 0;
    TForceCalculator calc;
    double R = 42.0;
    EXPECT_FALSE(calc.ForceSolveWithShock(host.GeoCurrentPoints(), &fc, kSpring, 0.0, 1.0, R, fmAngled));
    EXPECT_EQ(R, 42.0);
    EXPECT_FALSE(host.GeoCurrentPoints()->Get3(piRW).ForceData[fmAngled][0].NotNIL);
  }
}

struct TStored {
  double X, Y;
};

// The force stored on a point for an element, if any.
std::optional<TStored> StoredForce(TPointsCollection& P, TPointIndex point, int element, TForceMode mode) {
  for (const TQvPointForce& f : P.Get2(point)->ForceData[mode])
    if (f.NotNIL && f.Element == element) return TStored{f.FX, f.FY};
  return std::nullopt;
}

// A wheel force whose line runs through the single pivot has no lever about it and cannot hold the
// spring: the solve fails, R keeps what it held, and neither the wheel nor the pivot gets a force.
TEST_F(ForceCalculatorTest, WheelForceThroughTheSinglePivotFails) {
  struct TCase {
    const char* Name;
    double PivotX, PivotY;  // the rear axle is at (-435, 20)
    double DirX, DirY;
  };
  const TCase cases[] = {{"level pivot, level force", 40, 20, 1, 0},
                         {"level pivot, force backwards", 40, 20, -3, 0},
                         {"pivot above the axle, upward force", -435, 300, 0, 1},
                         {"pivot below the axle, downward force", -435, -200, 0, -2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureBike bike = FixtureBikes()[0];
    for (TFixturePoint& p : bike.Points)
      if (std::string(p.Name) == "SWFR") p = {"SWFR", c.PivotX, c.PivotY};
    TFixtureBikeHost host(bike);
    TFrameCalculator fc;
    SetUpForceProject(fc, bike);
    TPointsCollection& P = *host.GeoCurrentPoints();
    TForceCalculator calc;
    // A direction clear of the pivot solves, so the layout itself is sound.
    double R = 0.0;
    ASSERT_TRUE(calc.ForceSolveWithShock(&P, &fc, kSpring, -c.DirY, c.DirX, R, fmAngled));
    R = 42.0;
    EXPECT_FALSE(calc.ForceSolveWithShock(&P, &fc, kSpring, c.DirX, c.DirY, R, fmAngled));
    EXPECT_EQ(R, 42.0);
    EXPECT_FALSE(StoredForce(P, piRW, 1, fmAngled).has_value());
    EXPECT_FALSE(StoredForce(P, piL1FR, 1, fmAngled).has_value());
  }
}

TEST_F(ForceCalculatorTest, StrutWithShockLinkButNoLinkEndsActsAsStrutWithShock) {
  TFixtureBike linked = FixtureBikes()[15];
  linked.Attach.ShockLinkAttach1 = linked.Attach.ShockLinkAttach2 = 0;
  TFixtureBikeHost host(linked);
  TFrameCalculator fc15, fc14;
  SetUpForceProject(fc15, linked);
  TFixtureBike plain = linked;
  plain.LinkMode = 14;
  SetUpForceProject(fc14, plain);
  auto copy = host.GeoCurrentPoints()->Clone();
  TForceCalculator calc;
  double r15 = 0.0, r14 = 0.0;
  ASSERT_TRUE(calc.ForceSolveWithShock(host.GeoCurrentPoints(), &fc15, kSpring, 0.0, 1.0, r15, fmAngled));
  ASSERT_TRUE(calc.ForceSolveWithShock(copy.get(), &fc14, kSpring, 0.0, 1.0, r14, fmAngled));
  EXPECT_EQ(r15, r14);
  const auto a = LayerOf(*host.GeoCurrentPoints(), fmAngled);
  const auto b = LayerOf(*copy, fmAngled);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].FX, b[i].FX);
    EXPECT_EQ(a[i].FY, b[i].FY);
  }
}

// The strut that is itself the shock: the spring pushes the wheel carrier (element 2) at its contact
// point (stored there with the strut's normal force) and the frame takes the reaction at the upper
// eye; a strut fixed to the frame also carries the spring in its body (element 108) and takes the
// carrier's push at the lower eye. Nothing is stored where no body takes it.
TEST_F(ForceCalculatorTest, StrutShockStoresTheSpringOnTheFrameTheCarrierAndTheShockBody) {
  enum TExpect { kNone, kPlus, kMinus, kOppositeOfCarrier };
  struct TRow {
    bool fixed;
    const char* point;
    int element;
    TExpect expect;
  };
  const TRow rows[] = {
      {false, "SHK1", 0, kMinus},  {false, "SHK2", 0, kNone},   {false, "SHK2", 2, kNone},
      {false, "SHK1", 108, kNone}, {false, "SHK2", 108, kNone}, {true, "SHK1", 0, kMinus},
      {true, "SHK2", 0, kNone},    {true, "SHK1", 108, kPlus},  {true, "SHK2", 108, kOppositeOfCarrier},
      {true, "SHK1", 2, kNone},
  };
  for (bool fixed : {false, true}) {
    TSolvedBike s = SolveAt(FixtureBikes()[12], 60);
    s.FC->MacPhersonShockFixedToFrame = fixed;
    TForceCalculator calc;
    double R = 0.0;
    ASSERT_TRUE(calc.ForceSolveWithShock(s.At.get(), s.FC.get(), kSpring, 0.0, 1.0, R, fmAngled));
    const TQvPoint s1 = s.At->Get3(piSHK1), s2 = s.At->Get3(piSHK2);
    const double len = s1.Distance(s2);
    const TStored fs{kSpring * (s2.X - s1.X) / len, kSpring * (s2.Y - s1.Y) / len};
    for (const TRow& r : rows) {
      if (r.fixed != fixed) continue;
      SCOPED_TRACE(std::string(fixed ? "fixed, " : "free, ") + r.point + " for " + std::to_string(r.element));
      const TPointIndex p = TPointsCollection::TranslateShortStringName(QString::fromLatin1(r.point));
      const std::optional<TStored> f = StoredForce(*s.At, p, r.element, fmAngled);
      if (r.expect == kNone) {
        EXPECT_FALSE(f.has_value());
        continue;
      }
      ASSERT_TRUE(f.has_value());
      TStored expected = r.expect == kPlus ? fs : TStored{-fs.X, -fs.Y};
      if (r.expect == kOppositeOfCarrier) {
        const std::optional<TStored> carrier = StoredForce(*s.At, p, 2, fmAngled);
        ASSERT_TRUE(carrier.has_value());
        expected = {-carrier->X, -carrier->Y};
      }
      EXPECT_NEAR(f->X, expected.X, 1e-9 * kSpring);
      EXPECT_NEAR(f->Y, expected.Y, 1e-9 * kSpring);
    }
  }
}

TEST_F(ForceCalculatorTest, MissingPointAndUnknownModeRaise) {
  const TFixtureBike& bike = FixtureBikes()[2];
  TFixtureBikeHost host(bike);
  TFrameCalculator fc;
  SetUpForceProject(fc, bike);
  TForceCalculator calc;
  double R = 0.0;
  host.GeoCurrentPoints()->Delete(piL1L2);
  EXPECT_ANY_THROW(calc.ForceSolveWithShock(host.GeoCurrentPoints(), &fc, kSpring, 0.0, 1.0, R, fmAngled));
  TFrameCalculatorTestAccess::LinkMode(fc) = 18;
  try {
    calc.ForceSolveWithShock(host.GeoDesignPoints(), &fc, kSpring, 0.0, 1.0, R, fmAngled);
    FAIL() << "no error";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Unhandled linkmode @ForceSolveWithShock");
  }
}

}  // namespace
