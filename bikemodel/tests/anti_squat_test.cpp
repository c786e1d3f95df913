#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/geo_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "foundation/exceptions.h"
#include "foundation/pt_index.h"

namespace {

struct TPlaneXY {
  double X = 0, Y = 0;
};

TPlaneXY operator+(TPlaneXY a, TPlaneXY b) {
  return {a.X + b.X, a.Y + b.Y};
}
TPlaneXY operator-(TPlaneXY a, TPlaneXY b) {
  return {a.X - b.X, a.Y - b.Y};
}
TPlaneXY operator*(TPlaneXY a, double f) {
  return {a.X * f, a.Y * f};
}
double Dot(TPlaneXY a, TPlaneXY b) {
  return a.X * b.X + a.Y * b.Y;
}

// Crossing of the lines a1-a2 and b1-b2, by Cramer's rule.
std::optional<TPlaneXY> Cross(TPlaneXY a1, TPlaneXY a2, TPlaneXY b1, TPlaneXY b2) {
  const TPlaneXY d1 = a2 - a1, d2 = b2 - b1;
  const double det = d1.X * d2.Y - d1.Y * d2.X;
  if (std::abs(det) < 1e-12) return std::nullopt;
  const TPlaneXY w = b1 - a1;
  const double t = (w.X * d2.Y - w.Y * d2.X) / det;
  return a1 + d1 * t;
}

TPlaneXY Must(std::optional<TPlaneXY> p) {
  EXPECT_TRUE(p.has_value());
  return p.value_or(TPlaneXY{});
}

TPlaneXY CheckedAt(const TPointsCollection* C, TPointIndex i) {
  EXPECT_TRUE(C->HasPoint(i)) << TPointsCollection::PointIndexToShortName(i).toStdString();
  const TQvPoint p = C->Get3(i);
  return {p.X, p.Y};
}

void ExpectPoint(TPlaneXY expected, TPlaneXY actual, double tol, const char* what) {
  EXPECT_NEAR(actual.X, expected.X, tol) << what;
  EXPECT_NEAR(actual.Y, expected.Y, tol) << what;
}

// Anti-squat by construction: from the rear contact CR through the instant centre to the line
// square to the ground at the front contact CF, against the height of the centre of gravity.
// The ground is the line CR-CF. Also gives the anti-squat point on that square line.
double HandASAR(TPlaneXY CR, TPlaneXY CF, TPlaneXY CG, TPlaneXY IC, TPlaneXY* APoint = nullptr) {
  const TPlaneXY g = CF - CR;
  const double len = std::hypot(g.X, g.Y);
  const TPlaneXY up{-g.Y / len, g.X / len};
  const TPlaneXY A = Must(Cross(CR, IC, CF, CF + up));
  if (APoint) *APoint = A;
  return Dot(A - CF, up) / Dot(CG - CF, up);
}

// Upper chain run as a common tangent of the rear cog and the chainring: its two touch points, from
// the axle, the bottom bracket and the radii only.
void HandChainRun(TPlaneXY RW, TPlaneXY BB, double rR, double rF, TPlaneXY& T1, TPlaneXY& T2) {
  const TPlaneXY d = BB - RW;
  const double l = std::hypot(d.X, d.Y);
  const double dir = std::atan2(d.Y, d.X) + std::asin((rF - rR) / l);
  const TPlaneXY n{-std::sin(dir), std::cos(dir)};
  T1 = RW + n * rR;
  T2 = BB + n * rF;
}

class AntiSquatTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  // The bike on 720 mm tyres front and rear, so that its design ground is level, with a centre of
  // gravity and the design set current as a copy.
  void Load(const TFixtureBike& bike) {
    fc = std::make_unique<TFrameCalculator>();
    bikeDef = &bike;
    host = std::make_unique<TFixtureBikeHost>(bike);
    fc->OPoints()->Assign(host->GeoDesignPoints());
    TFrameCalculatorTestAccess::LinkMode(*fc) = bike.LinkMode;
    fc->RWSize1 = fc->FWSize1 = 720;
    fc->RWSize2 = fc->FWSize2 = 584;
    fc->FCogs = 32;
    fc->RCogs = 16;
    D()->Add(piCG, 250.0, 760.0);
    D()->Add(piCGAR, 150.0, 560.0);
  }

  // The design set, or the solved set of rear travel t, made current; with AddIC the four-bar's
  // instant centre of the rear bar, crossing of the chainstay and the rocker.
  void UsePosition(int t, bool AddIC) {
    std::unique_ptr<TPointsCollection> set;
    if (t == 0) {
      set = TFrameCalculator::_NewPoints(D());
    } else {
      TGeoCalculatorOmbrel solver(host.get(), 0);
      solver.BeforeCalcAll();
      for (int i = 0; i <= t; ++i) {
        double real = 0;
        ASSERT_TRUE(solver.CalcPosition(i, real)) << i;
      }
      set = host->GeoCurrentPoints()->Clone();
    }
    if (AddIC) {
      const TPlaneXY ic = Must(Cross(CheckedAt(set.get(), piL1FR), CheckedAt(set.get(), piSWL1),
                                     CheckedAt(set.get(), piFRL2), CheckedAt(set.get(), piL1L2)));
      set->Add(piIC, ic.X, ic.Y);
    }
    fc->_PushPoints(std::move(set));
    fc->CalcChainPoints(nullptr);
    fc->CalcCurrentWCPs(nullptr);
  }

  TPointsCollection* D() { return fc->OPoints(); }
  TPointsCollection* C() { return fc->Points(); }
  TPlaneXY CG() { return CheckedAt(D(), piCG); }
  void SetIC(TPlaneXY p) { C()->Add(piIC, p.X, p.Y); }
  double RR() const { return fc->GetCogRadius(fc->RCogs, false); }
  double RF() const { return fc->GetCogRadius(fc->FCogs, false); }

  std::unique_ptr<TFrameCalculator> fc;
  std::unique_ptr<TFixtureBikeHost> host;
  const TFixtureBike* bikeDef = nullptr;
};

const TFixtureBike& FourBarBike() {
  return FixtureBikes()[3];
}
const TFixtureBike& SinglePivot() {
  return FixtureBikes()[0];
}

// The four-bar's anti-squat through its travel: the chain force line crosses the line from the rear
// axle through the instant centre, and that crossing seen from the rear contact gives the value.
TEST_F(AntiSquatTest, FourBarWithChainFollowsTheConstructionThroughTheChainLine) {
  for (int t : {0, 60, 120}) {
    SCOPED_TRACE(t);
    Load(FourBarBike());
    UsePosition(t, true);
    TPlaneXY T1, T2;
    HandChainRun(CheckedAt(C(), piRW), CheckedAt(C(), piBB), RR(), RF(), T1, T2);
    const TPlaneXY asic = Must(Cross(CheckedAt(C(), piRW), CheckedAt(C(), piIC), T1, T2));
    TPlaneXY A;
    const double expected = HandASAR(CheckedAt(C(), piCR), CheckedAt(C(), piCF), CG(), asic, &A);
    ASSERT_GT(std::abs(expected), 0.2);

    EXPECT_NEAR(fc->GetCurrentAntiSquatNP(true, 0, false), expected, 1e-6);
    EXPECT_FALSE(fc->ASQParallel);
    ExpectPoint(asic, CheckedAt(C(), piIFC), 1e-6, "anti-squat instant centre");
    EXPECT_FALSE(C()->HasPoint(piASQ3));

    EXPECT_NEAR(fc->GetCurrentAntiSquat(true, 0, false), expected, 1e-6);
    ExpectPoint(asic, CheckedAt(C(), piASQ4), 1e-6, "instant centre shown");
    ExpectPoint(A, CheckedAt(C(), piASQ3), 1e-6, "anti-squat level on the front vertical");
    ExpectPoint(CheckedAt(C(), piCF), CheckedAt(C(), piASQ1), 1e-9, "0 % mark");
    const TPlaneXY cf = CheckedAt(C(), piCF);
    const TPlaneXY g = cf - CheckedAt(C(), piCR);
    const double gl = std::hypot(g.X, g.Y);
    const TPlaneXY up{-g.Y / gl, g.X / gl};
    ExpectPoint(cf + up * Dot(CG() - cf, up), CheckedAt(C(), piASQ2), 1e-6, "100 % mark");
  }
}

TEST_F(AntiSquatTest, WithoutChainTheLineRunsThroughTheInstantCentre) {
  Load(FourBarBike());
  UsePosition(80, true);
  const double expected = HandASAR(CheckedAt(C(), piCR), CheckedAt(C(), piCF), CG(), CheckedAt(C(), piIC));
  EXPECT_NEAR(fc->GetCurrentAntiSquatNP(false, 0, false), expected, 1e-6);
  EXPECT_FALSE(C()->HasPoint(piIFC));
  // The second centre of gravity has a value of its own.
  const double ar =
      HandASAR(CheckedAt(C(), piCR), CheckedAt(C(), piCF), CheckedAt(D(), piCGAR), CheckedAt(C(), piIC));
  EXPECT_NEAR(fc->GetCurrentAntiSquatNP(false, 1, false), ar, 1e-6);
  EXPECT_EQ(fc->GetCurrentAntiSquatNP(false, 2, false), 0.0);
}

// Every travel position uses the design centre of gravity, not one left in the current set.
TEST_F(AntiSquatTest, CentreOfGravityComesFromTheDesign) {
  Load(FourBarBike());
  UsePosition(40, true);
  C()->Add(piCG, 0.0, 2000.0);
  const double expected = HandASAR(CheckedAt(C(), piCR), CheckedAt(C(), piCF), CG(), CheckedAt(C(), piIC));
  EXPECT_NEAR(fc->GetCurrentAntiSquatNP(false, 0, false), expected, 1e-6);
  ExpectPoint(CG(), CheckedAt(C(), piCG), 0, "copied centre of gravity");
}

TEST_F(AntiSquatTest, InstantCentreOfTheLinkMode) {
  struct {
    const char* Name;
    const TFixtureBike* Bike;
    bool WithIC;
    TPointIndex* Expected;  // nil: none
  } cases[] = {
      {"four-bar with IC", &FourBarBike(), true, &piIC},
      {"four-bar without IC: main pivot", &FourBarBike(), false, &piL1FR},
      {"single pivot ignores an IC point", &SinglePivot(), true, &piL1FR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(*c.Bike);
    UsePosition(0, false);
    if (c.WithIC) SetIC({-300, 150});
    const TQvPoint* ic = fc->GetASIC(false);
    ASSERT_NE(ic, nullptr);
    ExpectPoint(CheckedAt(C(), *c.Expected), {ic->X, ic->Y}, 0, "instant centre");
  }
  Load(SinglePivot());
  UsePosition(0, false);
  C()->Delete(piL1FR);
  EXPECT_EQ(fc->GetASIC(false), nullptr);
  EXPECT_EQ(fc->GetCurrentAntiSquatNP(false, 0, false), 0.0);
  EXPECT_EQ(fc->GetCurrentAntiSquatNP(true, 0, false), 0.0);
}

// Edge cases of the line from the rear contact: the instant centre is placed relative to CR.
TEST_F(AntiSquatTest, LineFromTheRearContact) {
  struct {
    const char* Name;
    TPlaneXY ICFromCR;
    double Expected;  // NAN: by construction
    bool Parallel;
  } cases[] = {
      {"ordinary centre", {500, 300}, NAN, false},
      {"meets the vertical under the ground", {500, -50}, NAN, false},
      {"at contact height", {600, 0}, 0.0, false},
      {"straight above the contact", {0, 400}, 0.0, true},
      {"very far above", {0.01, 1e5}, 1000.0, false},
      {"very far below", {0.01, -1e5}, -1000.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(FourBarBike());
    UsePosition(0, false);
    const TPlaneXY cr = CheckedAt(C(), piCR);
    SetIC(cr + c.ICFromCR);
    fc->ASQParallel = !c.Parallel;
    const double expected =
        std::isnan(c.Expected) ? HandASAR(cr, CheckedAt(C(), piCF), CG(), cr + c.ICFromCR) : c.Expected;
    EXPECT_NEAR(fc->GetCurrentAntiSquatNP(false, 0, false), expected, 1e-6);
    EXPECT_EQ(fc->ASQParallel, c.Parallel);
    if (c.ICFromCR.Y < 0) {
      EXPECT_LT(expected, 0.0);
    }
  }
}

// A centre of gravity at ground height leaves nothing to divide by: the value goes to the limit on
// the side of the line.
TEST_F(AntiSquatTest, CentreOfGravityOnTheGround) {
  for (double icDY : {300.0, -30.0}) {
    Load(FourBarBike());
    UsePosition(0, false);
    const TPlaneXY cf = CheckedAt(C(), piCF);
    D()->Add(piCG, 250.0, cf.Y);
    SetIC(CheckedAt(C(), piCR) + TPlaneXY{500, icDY});
    EXPECT_EQ(fc->GetCurrentAntiSquatNP(false, 0, false), icDY > 0 ? 1000.0 : -1000.0) << icDY;
  }
}

TEST_F(AntiSquatTest, ChainParallelToTheAxleLine) {
  Load(FourBarBike());
  UsePosition(0, false);
  const TPlaneXY rw = CheckedAt(C(), piRW);
  SetIC(rw + (CheckedAt(C(), piCHN2) - CheckedAt(C(), piCHN1)) * 0.7);
  EXPECT_EQ(fc->GetCurrentAntiSquatNP(true, 0, false), 0.0);
  EXPECT_TRUE(fc->ASQParallel);
  EXPECT_FALSE(C()->HasPoint(piIFC));

  SetIC(rw + TPlaneXY{400, 200});
  EXPECT_NE(fc->GetCurrentAntiSquatNP(true, 0, false), 0.0);
  EXPECT_FALSE(fc->ASQParallel);
}

// With the bottom bracket on the swingarm the chain pulls inside the moving part: only the value
// without chain exists.
TEST_F(AntiSquatTest, BottomBracketOnAMovingElement) {
  Load(SinglePivot());
  fc->BBAttach = 1;
  UsePosition(0, false);
  EXPECT_TRUE(fc->CanCalcAntiSquat(false));
  EXPECT_FALSE(fc->CanCalcAntiSquat(true));
  EXPECT_FALSE(fc->CanCalcAntiSquatIC());
  const double expected = HandASAR(CheckedAt(C(), piCR), CheckedAt(C(), piCF), CG(), CheckedAt(C(), piL1FR));
  ASSERT_GT(std::abs(expected), 0.1);
  EXPECT_NEAR(fc->GetCurrentAntiSquatNP(false, 0, false), expected, 1e-6);
  EXPECT_EQ(fc->GetCurrentAntiSquatNP(true, 0, false), 0.0);
  EXPECT_FALSE(C()->HasPoint(piIFC));
}

// Measured against the absolute vertical the 0 % mark sits below the front contact at the height
// of the rear one; the sagged bike's ground line no longer counts.
TEST_F(AntiSquatTest, AbsoluteVertical) {
  Load(FourBarBike());
  UsePosition(100, true);
  fc->AbsVertical = true;
  const double v = fc->GetCurrentAntiSquat(false, 0, false);
  const TPlaneXY cr = CheckedAt(C(), piCR), cf = CheckedAt(C(), piCF), rw = CheckedAt(C(), piRW);
  ExpectPoint({rw.X, rw.Y - 360}, cr, 1e-9, "rear contact under the axle");
  ASSERT_GT(cr.Y - cf.Y, 20.0);
  const TPlaneXY base{cf.X, cr.Y};
  const TPlaneXY A = Must(Cross(cr, CheckedAt(C(), piIC), cf, cf + TPlaneXY{0, 1}));
  EXPECT_NEAR(v, (A.Y - base.Y) / (CG().Y - base.Y), 1e-6);
  ExpectPoint(base, CheckedAt(C(), piASQ1), 1e-9, "0 % mark");
  ExpectPoint({cf.X, CG().Y}, CheckedAt(C(), piASQ2), 1e-6, "100 % mark");
  ExpectPoint(A, CheckedAt(C(), piASQ3), 1e-6, "anti-squat level");

  fc->AbsVertical = false;
  const double onGround = fc->GetCurrentAntiSquatNP(false, 0, false);
  EXPECT_NEAR(onGround, HandASAR(CheckedAt(C(), piCR), CheckedAt(C(), piCF), CG(), CheckedAt(C(), piIC)),
              1e-6);
  EXPECT_GT(std::abs(onGround - v), 0.01);
}

// Without a floating brake the brake torque goes into the element that carries the wheel: anti-rise
// is the anti-squat without chain.
TEST_F(AntiSquatTest, AntiRiseWithoutFloatingBrake) {
  Load(FourBarBike());
  UsePosition(60, true);
  const TPlaneXY cr = CheckedAt(C(), piCR), cf = CheckedAt(C(), piCF);
  const double expected = HandASAR(cr, cf, CG(), CheckedAt(C(), piIC));
  EXPECT_NEAR(fc->GetCurrentAntiRiseNP(), expected, 1e-6);
  EXPECT_FALSE(C()->HasPoint(piARIC));

  C()->Add(piARI1, 1.0, 1.0);
  EXPECT_NEAR(fc->GetCurrentAntiRise(), fc->GetCurrentAntiSquatNP(false, 0, false), 1e-12);
  ExpectPoint(CheckedAt(C(), piIC), CheckedAt(C(), piARIC), 0, "anti-rise centre");
  ExpectPoint(CheckedAt(C(), piIC), CheckedAt(C(), piARI2), 0, "anti-rise centre shown");
  TPlaneXY A;
  HandASAR(cr, cf, CG(), CheckedAt(C(), piIC), &A);
  ExpectPoint(A, CheckedAt(C(), piARI1), 1e-6, "anti-rise level");
  EXPECT_TRUE(C()->HasPoint(piARI3));
  EXPECT_TRUE(C()->HasPoint(piASQ3));
  EXPECT_FALSE(C()->HasPoint(piFBIC));

  C()->Delete(piIC);
  C()->Delete(piL1FR);
  EXPECT_EQ(fc->GetCurrentAntiRise(), 0.0);
  EXPECT_FALSE(C()->HasPoint(piARIC));
  EXPECT_FALSE(C()->HasPoint(piARI1));
}

// The caliper floats on the rear axle and a rod holds it: its centre against the frame comes from
// the three-centres rule over the four-bar and the two brake parts.
TEST_F(AntiSquatTest, FloatingBrakeCentreByConstruction) {
  struct {
    const char* Name;
    int RodElement;
  } cases[] = {{"rod to the main frame", 0}, {"rod to the chainstay", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(FourBarBike());
    fc->FloaterBrake = true;
    fc->FloaterBrakeAttach1 = 2;
    fc->FloaterBrakeAttach2 = c.RodElement;
    D()->Add(piFBRW, -435.0, 20.0);
    D()->Add(piFBPV, -380.0, 110.0);
    D()->Add(piFBMT, -120.0, 70.0);
    UsePosition(0, true);
    const TPlaneXY hofr = CheckedAt(C(), piL1FR), hol1 = CheckedAt(C(), piSWL1),
                   fbrw = CheckedAt(C(), piFBRW), fbpv = CheckedAt(C(), piFBPV),
                   fbmt = CheckedAt(C(), piFBMT), ic02 = CheckedAt(C(), piIC);
    TPlaneXY fbic;
    if (c.RodElement == 0) {
      fbic = Must(Cross(ic02, fbrw, fbmt, fbpv));
    } else {
      // Rod (4) against rear bar (2), then rod against frame, then caliper (5) against frame.
      const TPlaneXY ic24 = Must(Cross(hol1, fbmt, fbrw, fbpv));
      const TPlaneXY ic04 = Must(Cross(hofr, fbmt, ic02, ic24));
      fbic = Must(Cross(ic02, fbrw, ic04, fbpv));
    }
    const TQvPoint* aric = fc->GetARIC();
    ASSERT_NE(aric, nullptr);
    ExpectPoint(fbic, {aric->X, aric->Y}, 1e-6, "brake centre");
    ASSERT_EQ(fc->ICs.size(), 6u);
    ExpectPoint(fbic, {fc->ICs[0][5].X, fc->ICs[0][5].Y}, 1e-6, "table entry");

    const double expected = HandASAR(CheckedAt(C(), piCR), CheckedAt(C(), piCF), CG(), fbic);
    EXPECT_NEAR(fc->GetCurrentAntiRiseNP(), expected, 1e-6);
    ExpectPoint(fbic, CheckedAt(C(), piFBIC), 1e-6, "FBIC without the construction points");
    EXPECT_FALSE(C()->HasPoint(piARIC));
    EXPECT_NEAR(fc->GetCurrentAntiRise(), expected, 1e-6);
    ExpectPoint(fbic, CheckedAt(C(), piFBIC), 1e-6, "FBIC");
    ExpectPoint(fbic, CheckedAt(C(), piARIC), 1e-6, "ARIC");
    EXPECT_FALSE(C()->HasPoint(piASQ3));
  }
}

TEST_F(AntiSquatTest, FloatingBrakeWithoutItsPointsGivesNothing) {
  Load(FourBarBike());
  fc->FloaterBrake = true;
  fc->FloaterBrakeAttach1 = 2;
  UsePosition(0, true);
  EXPECT_EQ(fc->GetARIC(), nullptr);
  EXPECT_EQ(fc->GetCurrentAntiRise(), 0.0);
  // With its points but fixed to an element the link mode does not have.
  C()->Add(piFBRW, -435.0, 20.0);
  C()->Add(piFBPV, -380.0, 110.0);
  C()->Add(piFBMT, -120.0, 70.0);
  ASSERT_NE(fc->GetARIC(), nullptr);
  fc->GetCurrentAntiRiseNP();
  ASSERT_TRUE(C()->HasPoint(piFBIC));
  fc->FloaterBrakeAttach1 = 9;
  EXPECT_EQ(fc->GetARIC(), nullptr);
  EXPECT_EQ(fc->GetCurrentAntiRiseNP(), 0.0);
  EXPECT_FALSE(C()->HasPoint(piFBIC)) << "no centre is left from the last solve";
}

// An idler or a jackshaft on the swingarm: the chain runs become links of their own and the centre
// comes from the three-centres rule. Elements: 0 frame, 1 swingarm, 2 wheel, 3 first run, 4 roller,
// 5 second run.
TEST_F(AntiSquatTest, ChainDeviceOnTheSwingarmByThreeCentres) {
  struct {
    const char* Name;
    TChainGuideType Type;
  } cases[] = {{"idler", ctSimple}, {"jackshaft", ctJackShaft}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(SinglePivot());
    TFrameCalculatorTestAccess::ChainGuideType(*fc) = c.Type;
    fc->ChainGuideAttach = 1;
    fc->ChainGuideCogs = 14;
    fc->ChainGuideCogs2 = 18;
    D()->Add(piCHGU, -200.0, 70.0);
    UsePosition(0, false);
    ASSERT_TRUE(fc->ChainIsOnCG(nullptr));
    EXPECT_TRUE(fc->CanCalcAntiSquat(true));
    const TPlaneXY swfr = CheckedAt(C(), piL1FR), rw = CheckedAt(C(), piRW), gu = CheckedAt(C(), piCHGU),
                   c1 = CheckedAt(C(), piCHN1), c2 = CheckedAt(C(), piCHN2), c5 = CheckedAt(C(), piCHN5),
                   c6 = CheckedAt(C(), piCHN6);
    // Cog and roller both sit on the swingarm: against it the first run only slides along its
    // line, so their centre lies at infinity square to the run, and the run's centre against the
    // frame lies on the line through the main pivot in that direction.
    const TPlaneXY ic04 = Must(Cross(swfr, gu, c6, c5));
    const TPlaneXY ic03 = Must(Cross(ic04, c2, swfr, swfr + (c1 - rw)));
    const TPlaneXY ic02 = Must(Cross(swfr, rw, ic03, c1));

    const double expected = HandASAR(CheckedAt(C(), piCR), CheckedAt(C(), piCF), CG(), ic02);
    EXPECT_NEAR(fc->GetCurrentAntiSquatNP(true, 0, false), expected, 1e-6);
    ExpectPoint(ic02, CheckedAt(C(), piIFC), 1e-6, "centre with chain");
    ASSERT_EQ(fc->ICs.size(), 6u);
    ExpectPoint(ic03, {fc->ICs[0][3].X, fc->ICs[0][3].Y}, 1e-6, "first run against the frame");
  }
}

// A high idler on the rocker of a four-bar, the chain over it. Elements: 0 frame, 1 chainstay,
// 2 rear bar, 3 rocker, 4 wheel, 5 first run, 6 roller, 7 second run.
TEST_F(AntiSquatTest, IdlerOnTheRockerOfAFourBarByThreeCentres) {
  for (int t : {0, 90}) {
    SCOPED_TRACE(t);
    Load(FourBarBike());
    TFrameCalculatorTestAccess::ChainGuideType(*fc) = ctSimple;
    fc->ChainGuideAttach = 3;
    fc->ChainGuideCogs = 16;
    D()->Add(piCHGU, -40.0, 150.0);
    UsePosition(t, true);
    ASSERT_TRUE(fc->ChainIsOnCG(nullptr));
    const TPlaneXY rw = CheckedAt(C(), piRW), gu = CheckedAt(C(), piCHGU), l1l2 = CheckedAt(C(), piL1L2),
                   l2fr = CheckedAt(C(), piFRL2), ic02 = CheckedAt(C(), piIC), c1 = CheckedAt(C(), piCHN1),
                   c2 = CheckedAt(C(), piCHN2), c5 = CheckedAt(C(), piCHN5), c6 = CheckedAt(C(), piCHN6);
    const TPlaneXY ic06 = Must(Cross(l2fr, gu, c6, c5));
    const TPlaneXY ic26 = Must(Cross(l1l2, gu, ic02, ic06));
    const TPlaneXY ic25 = Must(Cross(rw, c1, ic26, c2));
    const TPlaneXY ic05 = Must(Cross(ic06, c2, ic02, ic25));
    const TPlaneXY ic04 = Must(Cross(ic02, rw, ic05, c1));

    const double expected = HandASAR(CheckedAt(C(), piCR), CheckedAt(C(), piCF), CG(), ic04);
    EXPECT_NEAR(fc->GetCurrentAntiSquat(true, 0, false), expected, 1e-6);
    ExpectPoint(ic04, CheckedAt(C(), piIFC), 1e-6, "centre with chain");
    ExpectPoint(ic04, CheckedAt(C(), piASQ4), 1e-6, "centre shown");
    ASSERT_EQ(fc->ICs.size(), 8u);
    ExpectPoint(ic06, {fc->ICs[0][6].X, fc->ICs[0][6].Y}, 1e-6, "roller against the frame");
  }
}

// An idler that the chain does not touch leaves the plain chain line.
TEST_F(AntiSquatTest, IdlerClearOfTheChain) {
  Load(SinglePivot());
  TFrameCalculatorTestAccess::ChainGuideType(*fc) = ctSimple;
  fc->ChainGuideAttach = 1;
  fc->ChainGuideCogs = 14;
  D()->Add(piCHGU, -200.0, -40.0);
  UsePosition(0, false);
  ASSERT_FALSE(fc->ChainIsOnCG(nullptr));
  fc->ICs.clear();
  TPlaneXY T1, T2;
  HandChainRun(CheckedAt(C(), piRW), CheckedAt(C(), piBB), RR(), RF(), T1, T2);
  const TPlaneXY asic = Must(Cross(CheckedAt(C(), piRW), CheckedAt(C(), piL1FR), T1, T2));
  const double expected = HandASAR(CheckedAt(C(), piCR), CheckedAt(C(), piCF), CG(), asic);
  EXPECT_NEAR(fc->GetCurrentAntiSquatNP(true, 0, false), expected, 1e-6);
  EXPECT_TRUE(fc->ICs.empty());
}

// A gearbox on the frame: the chain force line runs from the rear cog to the gearbox sprocket.
TEST_F(AntiSquatTest, GearBoxOnTheFrame) {
  Load(FourBarBike());
  TFrameCalculatorTestAccess::ChainGuideType(*fc) = ctGearBox;
  D()->Add(piCHGU, -60.0, 90.0);
  UsePosition(50, true);
  TPlaneXY T1, T2;
  HandChainRun(CheckedAt(C(), piRW), CheckedAt(C(), piCHGU), RR(), RF(), T1, T2);
  const TPlaneXY asic = Must(Cross(CheckedAt(C(), piRW), CheckedAt(C(), piIC), T1, T2));
  const double expected = HandASAR(CheckedAt(C(), piCR), CheckedAt(C(), piCF), CG(), asic);
  EXPECT_NEAR(fc->GetCurrentAntiSquatNP(true, 0, false), expected, 1e-6);
}

TEST_F(AntiSquatTest, UnknownChainGuideTypeRaises) {
  Load(SinglePivot());
  TFrameCalculatorTestAccess::ChainGuideType(*fc) = static_cast<TChainGuideType>(ctGearBox + 1);
  fc->ChainGuideAttach = 1;
  UsePosition(0, false);
  EXPECT_THROW(fc->GetASICWithChain(), EInvalidOperation);
}

TEST_F(AntiSquatTest, DrawingPointsWithoutInstantCentre) {
  Load(FourBarBike());
  UsePosition(0, false);
  fc->CreateASDrawingPoints(0.5, nullptr, 0, piASQ4, piASQ3, false, piASQ1, piASQ2);
  const TPlaneXY cf = CheckedAt(C(), piCF);
  ExpectPoint({cf.X, cf.Y + 0.5 * (CG().Y - cf.Y)}, CheckedAt(C(), piASQ3), 1e-6, "level");
  ExpectPoint(CheckedAt(C(), piASQ3), CheckedAt(C(), piASQ4), 0, "level stands for the centre");
  EXPECT_FALSE(C()->HasPoint(piASQ1));
  EXPECT_FALSE(C()->HasPoint(piASQ2));
}

}  // namespace
