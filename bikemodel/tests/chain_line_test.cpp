/*
 * Checks the chain geometry of TFrameCalculator: cog radii and lists, the touch points of the
 * chain runs, chain lengths, the derailleur search and the figures at sag. Most tests share a
 * fixture with rear axle, bottom bracket and front axle placed by hand. They set cogs and guides,
 * let CalcChainPoints write touch points into a point set, then read lengths back through
 * GetChainRes. Expected values come from independent formulas for tangents, arcs and belts. Order
 * matters: a guide's type is set before its point is placed, and chain points are calculated
 * before lengths or contact are asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/geo_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/chain_results.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/torvex.h"
#include "foundation/exceptions.h"
#include "foundation/pt_index.h"
#include "foundation/tests/log_capture.h"

namespace {

// Counter-clockwise arc from a to b around m.
double CcwArc(TXY a, TXY b, TXY m, double r) {
  // atan2 yields angles from -pi to pi, so b can come out numerically below a although it lies
  // further round. Raising a2 by full turns fixes that: from 170 to -170 degrees, a2 becomes 190
  // and the arc spans 20 degrees.
  double a1 = std::atan2(a.Y - m.Y, a.X - m.X);
  double a2 = std::atan2(b.Y - m.Y, b.X - m.X);
  while (a2 < a1) a2 += 2 * std::numbers::pi;
  // Coinciding points must count as no arc. Rounding could otherwise put a2 a hair below a1, and
  // the loop above would turn a zero wrap into almost a full circle.
  if (Len(a, b) < 1e-5) return 0;
  return r * (a2 - a1);
}

// A run T1-T2 is a common tangent: each touch point lies on its circle and the radius there is
// perpendicular to the run.
void ExpectTangentRun(TXY T1, TXY C1, double r1, TXY T2, TXY C2, double r2, const std::string& what) {
  // Names the run in every failure reported below. The check holds for outer and crossing tangents
  // alike and does not depend on which end comes first, so it also serves the runs to the upper
  // pulley, where the chain bends the other way.
  SCOPED_TRACE(what);
  EXPECT_NEAR(Len(T1, C1), r1, 1e-6);
  EXPECT_NEAR(Len(T2, C2), r2, 1e-6);
  const TXY d{T2.X - T1.X, T2.Y - T1.Y};
  const double l = std::hypot(d.X, d.Y);
  // Guards the divisions below against a run of no length. ASSERT leaves only this helper; the
  // calling test carries on with its next run.
  ASSERT_GT(l, 1.0);
  // Dot product of radius and run divided by both lengths, which is the cosine of the angle
  // between them: 0 at a right angle, whatever the size of the sprocket.
  EXPECT_NEAR(((T1.X - C1.X) * d.X + (T1.Y - C1.Y) * d.Y) / (r1 * l), 0.0, 1e-6);
  EXPECT_NEAR(((T2.X - C2.X) * d.X + (T2.Y - C2.Y) * d.Y) / (r2 * l), 0.0, 1e-6);
}

// Holds one calculator with a rigid layout: rear axle at the origin, bottom bracket 430 ahead and
// 30 below. Tests that loop over cases call SetUp() again to get a fresh calculator, so nothing a
// setter left behind reaches the next case.
class ChainLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseStandardBikeModel();
    fc = std::make_unique<TFrameCalculator>();
    D()->Add(piRW, 0.0, 0.0);
    D()->Add(piBB, 430.0, -30.0);
    D()->Add(piFW, 1150.0, 0.0);
    fc->FCogs = 32;
    fc->RCogs = 15;
    fc->ChainGuideCogs = 14;
    // The teeth of the jackshaft's sprocket for the rear chain; ChainGuideCogs is the one on the
    // same centre that drives the front chain.
    fc->ChainGuideCogs2 = 18;
    fc->LowerChainGuideCogs = 12;
  }
  TPointsCollection* D() { return fc->OPoints(); }
  // The full radius, without the 0.1 reduction that the second argument asks for.
  double R(int n) { return fc->GetCogRadius(n, false); }
  std::unique_ptr<TFrameCalculator> fc;
};

// The radius is teeth times pitch over two pi, so 32 teeth on a 12.7 pitch give 64.68. Counts
// below 4 are treated as 4, hence the same radius for 0, 3 and 4 teeth.
TEST_F(ChainLineTest, CogRadiusAndItsInverse) {
  struct {
    int cogs;
    bool slight;
    double r;
  } cases[] = {
      {0, false, 12.7 * 4 / std::numbers::pi / 2},   {3, false, 12.7 * 4 / std::numbers::pi / 2},
      {4, false, 12.7 * 4 / std::numbers::pi / 2},   {5, false, 12.7 * 5 / std::numbers::pi / 2},
      {32, false, 12.7 * 32 / std::numbers::pi / 2}, {32, true, 12.7 * 32 / std::numbers::pi / 2 - 0.1}};
  for (const auto& c : cases) EXPECT_NEAR(fc->GetCogRadius(c.cogs, c.slight), c.r, 1e-12) << c.cogs;
  fc->ChainEyeLength = 12.0;
  EXPECT_NEAR(fc->GetCogRadius(20, false), 12.0 * 20 / std::numbers::pi / 2, 1e-12);
  // The inverse stays on a 12.7 mm pitch, rounds halves to even and may clamp.
  struct {
    double r;
    bool adjust;
    int n;
  } inv[] = {{2.0213 * 32, false, 32}, {2.0213 * 4.5, false, 4}, {2.0213 * 5.5, false, 6},
             {2.0213 * 2, false, 2},   {2.0213 * 2, true, 4},    {2.0213 * 150, true, 99}};
  // With a quotient of 4.5 the result is 4 and with 5.5 it is 6. Only the adjusting calls clamp: 2
  // rises to 4 and 150 falls to 99, while 2 without adjustment stays 2.
  for (const auto& c : inv) EXPECT_EQ(TFrameCalculator::GetCogNumber(c.r, c.adjust), c.n) << c.r;
}

// Sorting also trims the stray blanks, and the gear selectors rely on the ascending order: they
// pick the first, last or middle entry of each list.
TEST_F(ChainLineTest, CogListsSortCountAndSelectGears) {
  fc->FCogDef = QStringLiteral(" 44 22 32 ");
  fc->RCogDef = QStringLiteral("36 11 28 x 13");
  fc->SortCogs();
  EXPECT_EQ(fc->FCogDef, QStringLiteral("22 32 44"));
  EXPECT_EQ(fc->RCogDef, QStringLiteral("x 11 13 28 36"));  // a non-number sorts as 0
  EXPECT_EQ(fc->GetRearCogsInt(), (std::vector<int>{0, 11, 13, 28, 36}));
  EXPECT_EQ(fc->GetGearingString(), QStringLiteral("3 x 5"));
  EXPECT_FALSE(fc->IsSingleSpeedCogs());

  fc->RCogDef = QStringLiteral("11 13 28 32 36");
  // Each row pairs a selector with the chainring and cog it must leave in FCogs and RCogs. The
  // middle is the entry at half the count, rounded down: index 1 of three chainrings is 32, index
  // 2 of five cogs is 28.
  struct {
    void (TFrameCalculator::*select)();
    int f, r;
  } cases[] = {{&TFrameCalculator::SelectBiggestGear, 44, 36},
               {&TFrameCalculator::SelectFastestGear, 44, 11},
               {&TFrameCalculator::SelectMiddleGear, 32, 28},
               {&TFrameCalculator::SelectSlowestGear, 22, 36},
               {&TFrameCalculator::SelectSmallestGear, 22, 11}};
  for (const auto& c : cases) {
    (fc.get()->*c.select)();
    EXPECT_EQ(fc->FCogs, c.f);
    EXPECT_EQ(fc->RCogs, c.r);
  }
  EXPECT_EQ(fc->GetMinRearCog(), 11);
  EXPECT_EQ(fc->GetMaxRearCog(), 36);
  EXPECT_EQ(TFrameCalculator::GetGearingString(QStringLiteral("34"), QStringLiteral("10 12 14")),
            QStringLiteral("1 x 3"));

  // Out of range in both directions: SafeCogNumbers brings tooth counts into 4 to 99, the lower
  // guide's included.
  fc->FCogs = 2;
  fc->RCogs = 120;
  fc->LowerChainGuideCogs = -3;
  fc->SafeCogNumbers();
  EXPECT_EQ(fc->FCogs, 4);
  EXPECT_EQ(fc->RCogs, 99);
  EXPECT_EQ(fc->LowerChainGuideCogs, 4);
}

// One straight piece of chain: touch point, sprocket centre and teeth at either end. It holds the
// addresses of the point indexes, so each index is read when the run is checked, not when the
// table is built.
struct TRun {
  TPointIndex *t1, *c1;
  int cogs1;
  TPointIndex *t2, *c2;
  int cogs2;
};

// One chain layout and the straight runs it must produce. The guide position is ignored for
// ctNone, and lowerGuide is ignored unless lower is set.
struct TGuideCase {
  const char* name;
  TChainGuideType type;
  TChainGuideRoll roll;
  TXY guide;
  bool lower;
  TXY lowerGuide;
  std::vector<TRun> runs;
};

// Solves each layout and checks its runs one by one. A guide splits the upper run in two, a lower
// guide splits the return run, a jackshaft gives two separate chains with four runs, and a gearbox
// takes the place of the chainring, with the ring's 32 teeth around the guide point.
TEST_F(ChainLineTest, EveryRunIsACommonTangentOfItsSprockets) {
  // Teeth: ring 32, cog 15, guide 14, jackshaft rear sprocket 18, lower guide 12.
  const std::vector<TGuideCase> cases = {
      {"no guide",
       ctNone,
       cgrTop,
       {},
       false,
       {},
       {{&piCHN1, &piRW, 15, &piCHN2, &piBB, 32}, {&piCHN3, &piRW, 15, &piCHN4, &piBB, 32}}},
      {"guide, chain over it",
       ctSimple,
       cgrTop,
       {300, 60},
       false,
       {},
       {{&piCHN1, &piRW, 15, &piCHN2, &piCHGU, 14},
        {&piCHN5, &piCHGU, 14, &piCHN6, &piBB, 32},
        {&piCHN3, &piRW, 15, &piCHN4, &piBB, 32}}},
      {"guide, chain under it",
       ctSimple,
       cgrBottom,
       {330, 0},
       false,
       {},
       {{&piCHN1, &piRW, 15, &piCHN2, &piCHGU, 14},
        {&piCHN5, &piCHGU, 14, &piCHN6, &piBB, 32},
        {&piCHN3, &piRW, 15, &piCHN4, &piBB, 32}}},
      {"jackshaft",
       ctJackShaft,
       cgrTop,
       {380, 60},
       false,
       {},
       {{&piCHN1, &piRW, 15, &piCHN2, &piCHGU, 18},
        {&piCHN3, &piRW, 15, &piCHN4, &piCHGU, 18},
        {&piCHN5, &piCHGU, 14, &piCHN6, &piBB, 32},
        {&piCHN7, &piCHGU, 14, &piCHN8, &piBB, 32}}},
      {"gearbox",
       ctGearBox,
       cgrTop,
       {400, 20},
       false,
       {},
       {{&piCHN1, &piRW, 15, &piCHN2, &piCHGU, 32}, {&piCHN3, &piRW, 15, &piCHN4, &piCHGU, 32}}},
      {"lower guide",
       ctNone,
       cgrTop,
       {},
       true,
       {250, -50},
       {{&piCHN1, &piRW, 15, &piCHN2, &piBB, 32},
        {&piCHN3, &piRW, 15, &piCHN9, &piCHG2, 12},
        {&piCHNX, &piCHG2, 12, &piCHN4, &piBB, 32}}},
  };
  for (const auto& c : cases) {
    // A fresh calculator per case, since guide points and touch points of the previous layout
    // would otherwise still be in the set.
    SetUp();
    fc->ChainGuideRoll = c.roll;
    // Must come before the point is added: setting the type can place a default guide point, which
    // the position from the table then has to replace.
    fc->SetChainGuideType(c.type);
    fc->ChainGuideCogs = 14;
    if (c.type != ctNone) D()->Add(piCHGU, c.guide.X, c.guide.Y);
    fc->SetLowerChainGuide(c.lower);
    if (c.lower) D()->Add(piCHG2, c.lowerGuide.X, c.lowerGuide.Y);
    fc->CalcChainPoints(D());
    for (const auto& r : c.runs)
      ExpectTangentRun(At(D(), *r.t1), At(D(), *r.c1), R(r.cogs1), At(D(), *r.t2), At(D(), *r.c2), R(r.cogs2),
                       std::string(c.name) + " " + fc->GetPointShortName(*r.t1).toStdString());
    // Upper runs lie above the centres, lower runs below.
    EXPECT_GT(At(D(), piCHN1).Y, 0.0) << c.name;
    // Together with the check above, this tells the two runs apart. Tangency alone would also
    // accept upper and lower touch points that were swapped.
    EXPECT_LT(At(D(), piCHN3).Y, 0.0) << c.name;
    EXPECT_TRUE(fc->ChainIsOnCG(D())) << c.name;
  }
}

// The guide's top is near y = -20 + 28.3 = 8.3, while the upper run passes x = 250 at about 33, so
// the chain clears it. The run then goes straight from cog to chainring and the guide's own second
// run stays at zero.
TEST_F(ChainLineTest, GuideBelowTheRunIsNotTouched) {
  fc->SetChainGuideType(ctSimple);
  D()->Add(piCHGU, 250, -20);
  fc->CalcChainPoints(D());
  EXPECT_FALSE(fc->ChainIsOnCG(D()));
  EXPECT_EQ(At(D(), piCHN5).X, 0.0);
  EXPECT_EQ(At(D(), piCHN6).Y, 0.0);
  ExpectTangentRun(At(D(), piCHN1), {0, 0}, R(15), At(D(), piCHN2), {430, -30}, R(32), "plain run");
  double res = 0, res1 = 0, resT = 0;
  fc->GetChainRes(D(), res, res1, resT);
  EXPECT_NEAR(res, Len(At(D(), piCHN1), At(D(), piCHN2)), 1e-9);
  // Without contact there is no wrap on the guide, so both lengths describe the same plain run.
  EXPECT_DOUBLE_EQ(res, res1);
}

TEST_F(ChainLineTest, EqualGuideAndCogUseASlightlySmallerGuide) {
  fc->SetChainGuideType(ctSimple);
  fc->ChainGuideCogs = fc->RCogs;
  D()->Add(piCHGU, 300, 60);
  fc->CalcChainPoints(D());
  // Both have 15 teeth, a radius of 30.32, but the chain touches the guide at 30.22 from its
  // centre. Code that compares against the guide's radius must allow for this 0.1.
  EXPECT_NEAR(Len(At(D(), piCHN2), At(D(), piCHGU)), R(15) - 0.1, 1e-9);
}

// Compares the closed chain with the open belt formula, then moves a guide in small steps to catch
// jumps in the wrap angle.
TEST_F(ChainLineTest, WholeChainLengthAddsRunsAndWraps) {
  double res = 0, res1 = 0, resT = 0;
  fc->CalcChainPoints(D());
  fc->GetChainRes(D(), res, res1, resT);
  const double d = Len({0, 0}, {430, -30});
  // The straight part is one leg of a right triangle whose hypotenuse is the centre distance and
  // whose other leg is the difference of the radii. Here d is 431.05 and the difference 34.36, so
  // the run is 429.67.
  const double run = std::sqrt(d * d - std::pow(R(32) - R(15), 2));
  // Open belt: each wrap angle is pi plus or minus twice the tilt of the runs against the centre line.
  const double tilt = std::asin((R(32) - R(15)) / d);
  EXPECT_NEAR(res, run, 1e-9);
  // The small cog is wrapped by less than half a turn and the large ring by more. With a tilt of
  // 0.0798 the sum is 859.35 + 90.41 + 213.53, about 1163.3.
  EXPECT_NEAR(resT, 2 * run + R(15) * (std::numbers::pi - 2 * tilt) + R(32) * (std::numbers::pi + 2 * tilt),
              1e-6);

  // A guide wrap stays continuous while the guide's touch point passes the 180 degree direction.
  fc->SetChainGuideType(ctSimple);
  // Marks that there is no earlier length yet, so the first position is only recorded.
  double last = -1;
  for (double y = 40; y <= 80; y += 2) {
    D()->Add(piCHGU, 150, y);
    fc->CalcChainPoints(D());
    fc->GetChainRes(D(), res, res1, resT);
    if (last > 0) {
      // A step of 2 in height changes the length by little, whereas a wrap that slipped by a full
      // turn on the 14-tooth guide would change it by 14 * 12.7 = 177.8.
      EXPECT_LT(std::abs(res - last), 3.0) << y;
    }
    last = res;
  }
  // This test fills no result sets, so position 5 has none. The call zeroes res but leaves the
  // total untouched, which is why a caller must not take the third value as set; 7 is a marker to
  // show it.
  double outOfRange = 7;
  fc->GetChainRes(5, res, res1, outOfRange);
  EXPECT_EQ(res, 0.0);
  EXPECT_EQ(outOfRange, 7.0);
}

// Length of a closed chain around two sprockets.
double Belt(double d, double r1, double r2) {
  // The tilt carries the sign of r2 - r1, so the formula holds whichever sprocket is larger. The
  // centres must be further apart than the difference of the radii, or asin and the root have no
  // value.
  const double t = std::asin((r2 - r1) / d);
  return 2 * std::sqrt(d * d - (r2 - r1) * (r2 - r1)) + r1 * (std::numbers::pi - 2 * t) +
         r2 * (std::numbers::pi + 2 * t);
}

// The total covers the loop between the rear cog and the sprocket at the guide point: 18 teeth for
// the jackshaft, 32 for the gearbox. The jackshaft's second chain to the chainring is not part of
// it.
TEST_F(ChainLineTest, JackshaftAndGearboxCountTheRearChainOnly) {
  struct {
    TChainGuideType type;
    int frontTeeth;
  } cases[] = {{ctJackShaft, 18}, {ctGearBox, 32}};
  for (const auto& c : cases) {
    SetUp();
    fc->SetChainGuideType(c.type);
    D()->Add(piCHGU, 380, 60);
    fc->CalcChainPoints(D());
    double res = 0, res1 = 0, resT = 0;
    fc->GetChainRes(D(), res, res1, resT);
    EXPECT_NEAR(resT, Belt(Len({0, 0}, {380, 60}), R(15), R(c.frontTeeth)), 1e-6) << c.type;
  }
}

TEST_F(ChainLineTest, LowerGuideWhoseRunsCrossIsIgnored) {
  fc->SetLowerChainGuide(true);
  D()->Add(piCHG2, 300, -125);  // below the return run: nothing pushes the chain onto it
  fc->CalcChainPoints(D());
  // The 12-tooth roller reaches up to about -125 + 24.3 = -100.7, while the return run passes x =
  // 300 at about -76. With no contact the roller's touch points are absent and the run stays in
  // one piece.
  EXPECT_FALSE(D()->HasPoint(piCHN9));
  EXPECT_FALSE(D()->HasPoint(piCHNX));
  ExpectTangentRun(At(D(), piCHN3), {0, 0}, R(15), At(D(), piCHN4), {430, -30}, R(32), "plain return run");
}

// Moves the axle with the real solver and compares the growth of the upper run with the tangent
// length worked out from the axle to bottom bracket distance. Only differences from position 0 are
// compared, as chain growth is defined.
TEST_F(ChainLineTest, ChainGrowthFollowsTheSolvedAxlePath) {
  UseFixturePointNames();
  const TFixtureBike& bike = FixtureBikes()[0];
  TFixtureBikeHost host(bike);
  TGeoCalculatorOmbrel solver(&host, 0);
  // Has to run once before the first CalcPosition, which then moves the points that cur refers to.
  solver.BeforeCalcAll();
  TPointsCollection& cur = *host.GeoCurrentPoints();
  fc->FCogs = 34;
  fc->RCogs = 21;
  double res0 = 0, hand0 = 0;
  for (int t = 0; t <= bike.Travel; t += 10) {
    double real = 0;
    ASSERT_TRUE(solver.CalcPosition(t, real)) << t;
    // Chain points go into a copy, so the solver's working set stays free of them when it moves on
    // to the next position.
    std::unique_ptr<TPointsCollection> set = cur.Clone();
    fc->CalcChainPoints(set.get());
    double res = 0, res1 = 0, resT = 0;
    fc->GetChainRes(set.get(), res, res1, resT);
    const double d = Len(At(set.get(), piRW), At(set.get(), piBB));
    const double hand = std::sqrt(d * d - std::pow(R(34) - R(21), 2));
    if (t == 0) {
      res0 = res;
      hand0 = hand;
    }
    EXPECT_NEAR(res - res0, hand - hand0, 1e-6) << t;
  }
}

// The lower run through the derailleur measured from the returned points.
double LowerRunLength(TFrameCalculator& fc, const TQvPoint& up, const TQvPoint& dn,
                      const TFrameCalculator::ARDPoints& p, TPointIndex front) {
  // Adds up the whole closed loop, upper run included, so the sum can be compared with links times
  // pitch. Call it after RunRD: the pulley points in p and the touch points piCHN1 and piCHN2 must
  // belong to the same solution. The front argument names the centre of the front sprocket, bottom
  // bracket or gearbox.
  const TPointsCollection* C = fc.OPoints();
  double res = 0, res1 = 0, resT = 0;
  fc.GetChainRes(fc.OPoints(), res, res1, resT);
  const double rc = fc.GetRCogRadius(), rf = fc.GetFCogRadius();
  const double ru = fc.GetCogRadius(fc.RDCogsUp, false), rd = fc.GetCogRadius(fc.RDCogsDown, false);
  // Follows the chain from the top of the cog round its back, down through both pulleys and round
  // the front sprocket. The upper pulley turns the chain the opposite way, so its arc is measured
  // from p[2] back to p[1]; the other order would give the rest of the circle.
  return CcwArc(At(C, piCHN1), At(p[0]), At(C, piRW), rc) + res + Len(At(p[0]), At(p[1])) +
         CcwArc(At(p[2]), At(p[1]), At(up), ru) + Len(At(p[2]), At(p[3])) +
         CcwArc(At(p[3]), At(p[4]), At(dn), rd) + Len(At(p[4]), At(p[5])) +
         CcwArc(At(p[5]), At(C, piCHN2), At(C, front), rf);
}

// Collects the outputs of GetRDPoints: the two pulley centres up and dn, the cage pivot o, the
// touch points p and the flags. The flags are separate from ok, which stays true for a chain that
// is too long or too short.
struct TRDResult {
  bool ok = false, shortC = false, longC = false, err = false, guideErr = false;
  TQvPoint up, dn, o;
  TFrameCalculator::ARDPoints p;
};

// Runs the search on the design points themselves, so the rear has not turned in these results.
TRDResult RunRD(TFrameCalculator& fc) {
  TRDResult r;
  r.ok = fc.GetRDPoints(fc.OPoints(), r.up, r.dn, r.o, r.p, r.shortC, r.longC, r.err, r.guideErr);
  return r;
}

// Three chain lengths the cage can take up. For 100 links the loop must measure 1270 within 1 mm,
// the cage must keep its length, and the chain must run tangentially from cog to pulleys to
// chainring.
TEST_F(ChainLineTest, DerailleurCageClosesTheLowerRun) {
  for (int eyes : {96, 100, 104}) {
    SCOPED_TRACE(eyes);
    fc->ChainEyes = eyes;
    const TRDResult r = RunRD(*fc);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.shortC || r.longC || r.err || r.guideErr);
    EXPECT_NEAR(LowerRunLength(*fc, r.up, r.dn, r.p, piBB), eyes * 12.7, 1.0);
    EXPECT_NEAR(Len(At(r.o), At(r.dn)), fc->RDCageLen, 1e-9);
    const double rc = fc->GetRCogRadius(), ru = fc->GetCogRadius(fc->RDCogsUp, false);
    const double rd = fc->GetCogRadius(fc->RDCogsDown, false);
    ExpectTangentRun(At(r.p[1]), At(r.up), ru, At(r.p[0]), {0, 0}, rc, "cog to upper pulley");
    ExpectTangentRun(At(r.p[2]), At(r.up), ru, At(r.p[3]), At(r.dn), rd, "between the pulleys");
    ExpectTangentRun(At(r.p[4]), At(r.dn), rd, At(r.p[5]), {430, -30}, fc->GetFCogRadius(),
                     "to the chainring");
  }
}

// The chain now ends on the sprocket at the guide point, so both the loop and the last run are
// measured against that centre and not against the bottom bracket.
TEST_F(ChainLineTest, DerailleurWrapsTheGearboxSprocket) {
  fc->SetChainGuideType(ctGearBox);
  D()->Add(piCHGU, 400, 20);
  fc->ChainEyes = 100;
  const TRDResult r = RunRD(*fc);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.shortC || r.longC || r.err);
  EXPECT_NEAR(LowerRunLength(*fc, r.up, r.dn, r.p, piCHGU), 100 * 12.7, 1.0);
  ExpectTangentRun(At(r.p[4]), At(r.dn), fc->GetCogRadius(fc->RDCogsDown, false), At(r.p[5]), {400, 20},
                   fc->GetFCogRadius(), "to the gearbox sprocket");
}

TEST_F(ChainLineTest, DerailleurLimitsAndGuideErrors) {
  // Far too many links: the search still returns true and reports the problem through longC.
  fc->ChainEyes = 200;
  TRDResult r = RunRD(*fc);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.longC);

  fc->ChainEyes = 40;
  r = RunRD(*fc);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.shortC);
  // When the chain is too short the cage is left at -179 degrees, pointing almost straight back
  // from the pivot. A cage of 90 would put the lower pulley 89.99 behind and 1.57 below it.
  const double u = -std::numbers::pi + std::numbers::pi / 180;  // the design set: the rear has not turned
  EXPECT_NEAR(r.dn.X, r.o.X + fc->RDCageLen * std::cos(u), 1e-9);
  EXPECT_NEAR(r.dn.Y, r.o.Y + fc->RDCageLen * std::sin(u), 1e-9);

  fc->ChainEyes = 100;
  fc->SetLowerChainGuide(true);
  D()->Add(piCHG2, 435, -30);  // inside the chainring
  r = RunRD(*fc);
  EXPECT_TRUE(r.err);
  // With the roller only 5 from the chainring's centre no tangent exists, and the guide's points
  // p[6] and p[7] are checked against the roller's own centre.
  EXPECT_EQ(r.p[6].X, 435.0);
  EXPECT_EQ(r.p[7].Y, -30.0);

  TPointsCollection empty;
  EXPECT_FALSE(fc->GetRDPoints(&empty, r.up, r.dn, r.o, r.p, r.shortC, r.longC, r.err, r.guideErr));
  // The call before left err set, so this also shows that a refused set clears the flags and keeps
  // nothing from an earlier search.
  EXPECT_FALSE(r.shortC || r.longC || r.err || r.guideErr);
}

// The cage pivot sits below and behind the rear axle and turns with the rear (by the angle the
// rear has turned about the frame pivot, and the slope of the derailleur's travel); a lower guide
// that makes the chain cross itself is told; a path that folds onto itself (here a cage of no
// length in a gearbox sprocket, so that the lower run has no straight part) is too short at once,
// however long the chain.
TEST_F(ChainLineTest, DerailleurCagePivotGuideCrossingAndFold) {
  // One cage position: how far the rear has turned about piL1FR, the slope of the derailleur's
  // travel, optional lower guide or fold, the chain length and the flags expected.
  struct TCase {
    const char* what;
    double turnDeg, slopeDeg;
    bool lowerGuide, fold;
    int eyes;
    bool shortC, longC, guideErr;
  };
  const TCase cases[] = {
      {"design position", 0, 0, false, false, 100, false, false, false},
      {"rear turned up", 10, 0, false, false, 100, false, false, false},
      {"rear turned down, sloped travel", -12, 6, false, false, 100, false, false, false},
      {"sloped travel only", 0, 6, false, false, 100, false, false, false},
      {"guide below the chainring", 0, 0, true, false, 100, true, false, true},
      {"folded path", 0, 0, false, true, 200, true, false, false},
  };
  // The slope is static and shared by all calculators, so it is saved here and put back after the
  // loop for the tests that follow.
  const double slope0 = TFrameCalculator::DefaultRDChainSlope;
  D()->Add(piL1FR, 380, 40);  // the single pivot the rear turns about
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TFrameCalculator::DefaultRDChainSlope = c.slopeDeg;
    fc->ChainEyes = c.eyes;
    // The calculator is kept from case to case here, so cage length, guide type and lower guide
    // are set anew each time; the folded case changes two of them.
    fc->RDCageLen = 90;
    fc->SetChainGuideType(ctNone);
    fc->SetLowerChainGuide(c.lowerGuide);
    if (c.lowerGuide) D()->Add(piCHG2, 100, -200);
    // Only the copy is turned. The search gets the rear's angle from the difference between this
    // set and the design points, which must therefore stay as they are.
    std::unique_ptr<TPointsCollection> pc = D()->Clone();
    const double m = c.turnDeg * std::numbers::pi / 180;  // clockwise about L1FR
    const TXY rw0 = At(pc.get(), piRW), pv = At(pc.get(), piL1FR);
    // Clockwise lifts an axle that lies behind the pivot: 10 degrees about (380, 40) take it from
    // (0, 0) to about (-1.2, 66.6).
    pc->Modify(piRW, pv.X + (rw0.X - pv.X) * std::cos(m) + (rw0.Y - pv.Y) * std::sin(m),
               pv.Y - (rw0.X - pv.X) * std::sin(m) + (rw0.Y - pv.Y) * std::cos(m));
    TRDResult r;
    r.ok = fc->GetRDPoints(pc.get(), r.up, r.dn, r.o, r.p, r.shortC, r.longC, r.err, r.guideErr);
    if (c.fold) {
      // No cage, and the gearbox sprocket around its pivot.
      fc->RDCageLen = 0;
      fc->SetChainGuideType(ctGearBox);
      // The first search is needed for the pivot r.o alone: it tells where to put the sprocket, 5
      // away, before the second search runs with the path folded.
      D()->Modify(piCHGU, r.o.X + 5, r.o.Y);  // the gearbox sits on the frame
      r.ok = fc->GetRDPoints(pc.get(), r.up, r.dn, r.o, r.p, r.shortC, r.longC, r.err, r.guideErr);
    }
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.shortC, c.shortC);
    EXPECT_EQ(r.longC, c.longC);
    EXPECT_EQ(r.guideErr, c.guideErr);
    EXPECT_FALSE(r.err);

    // The pivot worked out by hand from the pulleys and cogs the search set up.
    const double rc = R(fc->RCogs), r10 = R(10), ru = R(fc->RDCogsUp);
    // With 15 teeth the first term is (30.32 - 20.21) / (0.61 + 2.5), about 3.25, and it grows
    // with the cog. The two offsets are added to it, and the sum is then tilted by the turn, plus
    // the travel slope for the height.
    const double x1 = (rc - r10) / (rc / 50 + 2.5) + fc->RDCogsXOffs + fc->RDUpOffsetX;
    const TXY rw = At(pc.get(), piRW);
    EXPECT_NEAR(r.o.X, rw.X + std::cos(m) * x1, 1e-9);
    EXPECT_NEAR(
        r.o.Y,
        rw.Y + std::cos(m) * (-r10 - rc / 2 - ru) - std::sin(m + c.slopeDeg * std::numbers::pi / 180) * x1,
        1e-9);
    if (c.guideErr) {
      // The run to the guide roller and the run from it to the chainring cross.
      const auto side = [](TXY a, TXY b, TXY p) {
        // The sign tells on which side of the line a-b the point p lies. Two segments cross only
        // if the ends of each lie on opposite sides of the other, so both products below must be
        // negative.
        return (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
      };
      const TXY a = At(r.p[4]), b = At(r.p[5]), e = At(r.p[6]), f = At(r.p[7]);
      EXPECT_LT(side(a, b, e) * side(a, b, f), 0);
      EXPECT_LT(side(e, f, a) * side(e, f, b), 0);
    }
  }
  TFrameCalculator::DefaultRDChainSlope = slope0;
  fc->SetLowerChainGuide(false);
  fc->SetChainGuideType(ctNone);
}

TEST_F(ChainLineTest, DerailleurLogsAFailureInsteadOfRaisingIt) {
  // A chain guide type the search cannot read fails within the search: logged, not raised, and
  // the search had already begun.
  fc->ChainEyes = 100;
  // A value outside the named guide types, used to make the search fail midway. The result stays
  // true with no flag set, so the log is the only trace of the failure.
  fc->SetChainGuideType(static_cast<TChainGuideType>(7));
  TRDResult r;
  const QStringList log = LoggedWhile([&] { r = RunRD(*fc); });
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.shortC || r.longC || r.err || r.guideErr);
  EXPECT_TRUE(log.contains(QStringLiteral("Except GetRDPoints EInvalidOperation")))
      << log.join('\n').toStdString();
  fc->SetChainGuideType(ctNone);
}

// Choosing a gearbox removes the derailleur, attaches the guide to 0 and places its point, here
// 100 behind and 100 above the bottom bracket. Going back to ctNone deletes the point.
TEST_F(ChainLineTest, ChainGuideSetters) {
  fc->SetChainGuideType(ctGearBox);
  EXPECT_EQ(fc->RDType, rdNone);
  EXPECT_EQ(fc->ChainGuideAttach, 0);
  EXPECT_EQ(At(D(), piCHGU).X, 330.0);
  EXPECT_EQ(At(D(), piCHGU).Y, 70.0);
  fc->SetChainGuideType(ctNone);
  EXPECT_FALSE(D()->HasPoint(piCHGU));

  fc->SetLowerChainGuide(true);
  D()->Add(piCHG2, 1.0, 2.0);
  // Switching on a lower guide that is already on must not move it back to a default place.
  fc->SetLowerChainGuide(true);
  EXPECT_EQ(At(D(), piCHG2).X, 1.0);
  EXPECT_TRUE(fc->LowerChainGuide());
}

// Blank lists are replaced by a default 3 x 10 set, and a requested gear of 0 picks the middle
// one: 32 and, at index 5 of ten cogs, 21.
TEST_F(ChainLineTest, SetupDriveTrainForSingleAndMultiSpeed) {
  fc->FCogDef.clear();
  fc->RCogDef.clear();
  fc->SetupDriveTrain(QString(" "), QString(), 0, 0);
  EXPECT_EQ(fc->FCogDef, QStringLiteral("22 32 44"));
  EXPECT_EQ(fc->RCogDef, QStringLiteral("11 13 15 17 19 21 24 28 32 36"));
  EXPECT_EQ(fc->GetGearingString(), QStringLiteral("3 x 10"));
  EXPECT_EQ(fc->RDType, rdRD);
  EXPECT_EQ(fc->RDCogsUp, 12);
  EXPECT_EQ(fc->RDCogsDown, 12);
  EXPECT_EQ(fc->RDCogsXOffs, TFrameCalculator::DefaultRDCogsXOffs);
  EXPECT_EQ(fc->FCogs, 32);
  EXPECT_EQ(fc->RCogs, 21);
  const int eyes = fc->ChainEyes;
  EXPECT_EQ(fc->PointsStackDepth(), 0);
  // The chain is ten links longer than the shortest that fits the middle gear.
  fc->ChainEyes = eyes - 10;
  EXPECT_FALSE(RunRD(*fc).shortC);
  fc->ChainEyes = eyes - 11;
  EXPECT_TRUE(RunRD(*fc).shortC);

  // The front request of 44 is in the list and is kept. A rear cog of 99 is not, so the middle cog
  // 21 is taken instead.
  fc->SetupDriveTrain(QStringLiteral("32 44"), QStringLiteral("10 12 14 16 18 21 24 28 33 40 46"), 44, 99);
  EXPECT_EQ(fc->RDCogsUp, 12);
  EXPECT_EQ(fc->RDCogsDown, 13);
  EXPECT_EQ(fc->RDUpOffsetX, -20);
  EXPECT_EQ(fc->RDCogsXOffs, TFrameCalculator::DefaultRDCogsXOffs + 25);
  EXPECT_EQ(fc->FCogs, 44);
  EXPECT_EQ(fc->RCogs, 21);

  fc->ChainEyes = 100;
  fc->SetupDriveTrain(QStringLiteral("32"), QStringLiteral("16"), 0, 0);
  EXPECT_TRUE(fc->IsSingleSpeedCogs());
  EXPECT_EQ(fc->GetGearingString(), QStringLiteral("1 x 1"));
  EXPECT_EQ(fc->RDType, rdNone);
  // Ten more than the 100 links set before the call; no derailleur is fitted to take up slack.
  EXPECT_EQ(fc->ChainEyes, 110);
  EXPECT_EQ(fc->FCogs, 32);
  EXPECT_EQ(fc->RCogs, 16);
}

TEST_F(ChainLineTest, CogListsBeyondADrivetrainAreRefused) {
  const QString four = QStringLiteral("22 28 34 40"), five = four + QStringLiteral(" 46");
  QStringList cogs;
  // Counts 10, 12 and so on up to 38, which makes exactly fifteen cogs, the largest number
  // accepted.
  for (int t = 10; t < 40; t += 2) cogs << QString::number(t);
  const QString fifteen = cogs.join(QLatin1Char(' ')), sixteen = fifteen + QStringLiteral(" 42");
  const struct {
    QString F, R;
    bool Ok;
  } cases[] = {
      {four, fifteen, true}, {five, fifteen, false}, {four, sixteen, false}, {QString(), QString(), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.F.toStdString() + " / " + c.R.toStdString());
    EXPECT_EQ(TFrameCalculator::CogListsProblem(c.F, c.R).isEmpty(), c.Ok);
  }
  EXPECT_EQ(TFrameCalculator::CogListsProblem(five, fifteen),
            QStringLiteral("5 chainrings are more than a drivetrain can have (at most 4)."));

  // The editors' way in refuses them before anything changes.
  fc->SetupDriveTrain(QStringLiteral("32"), QStringLiteral("16"), 0, 0);
  // The sixteenth cog makes the call throw. Lists and points stack must be as before, so an editor
  // can report the message and carry on with the old drivetrain.
  EXPECT_THROW(fc->SetupDriveTrain(four, sixteen, 0, 0), EInvalidArgument);
  EXPECT_EQ(fc->FCogDef, QStringLiteral("32"));
  EXPECT_EQ(fc->RCogDef, QStringLiteral("16"));
  EXPECT_EQ(fc->PointsStackDepth(), 0);
}

// The basic answer needs a guide, a moving element it is attached to and a bottom bracket attached
// to 0. The checked form also needs the chain to lie on the guide, so it can be false where the
// basic one is true.
TEST_F(ChainLineTest, IdlerOnAMovingElement) {
  struct {
    TChainGuideType type;
    int attach, bbAttach;
    TXY guide;
    bool base, checked;
  } cases[] = {{ctNone, 1, 0, {}, false, false},          {ctSimple, 0, 0, {300, 60}, false, false},
               {ctSimple, 1, 2, {300, 60}, false, false}, {ctSimple, 1, 0, {300, 60}, true, true},
               {ctSimple, 1, 0, {250, -20}, true, false},  // the chain runs clear of it
               {ctGearBox, 1, 0, {400, 20}, true, true}};
  for (const auto& c : cases) {
    SetUp();
    fc->SetChainGuideType(c.type);
    if (c.type != ctNone) D()->Add(piCHGU, c.guide.X, c.guide.Y);
    fc->ChainGuideAttach = c.attach;
    fc->BBAttach = c.bbAttach;
    // Makes the design points current, so that the call with nullptr below works on them. The
    // guard lives in the loop body and thus ends before SetUp() replaces the calculator it came
    // from.
    TPointsStackGuard design = fc->UseOPointsScoped();
    fc->CalcChainPoints(nullptr);
    EXPECT_EQ(IsTorvexIdler(*fc, false), c.base) << c.type << " " << c.attach;
    EXPECT_EQ(IsTorvexIdler(*fc, true), c.checked) << c.type << " " << c.attach;
  }
}

// The single-pivot fixture with its swing arm turned by Turn degrees about SWFR as the result set
// of the sag position.
TEST(DerailleurSagFigures, AngleAndChainstayAtSagOfASinglePivot) {
  UseFixturePointNames();
  const TFixtureBike& bike = FixtureBikes()[0];
  TFixtureBikeHost host(bike);
  TFrameCalculator fc;
  fc.OPoints()->Assign(host.GeoDesignPoints());
  TFrameCalculatorTestAccess::LinkMode(fc) = 0;
  // Before any calculation the sag position shows the design: nothing has turned.
  EXPECT_EQ(fc.GetDerailleurAngleDegSRAM(), 0.0);
  EXPECT_NEAR(fc.GetChainstayLengthSRAM(), std::hypot(435.0, 20.0), 1e-9);

  const TXY pivot{40, 90}, rw0{-435, 20};
  for (double turn : {-12.0, 5.0, 20.0}) {
    SCOPED_TRACE(turn);
    const double a = turn * std::numbers::pi / 180;
    // Counter-clockwise about the pivot, unlike the cage test above. At 5 degrees the axle moves
    // from (-435, 20) to about (-427.1, -21.1).
    const TXY rw{pivot.X + (rw0.X - pivot.X) * std::cos(a) - (rw0.Y - pivot.Y) * std::sin(a),
                 pivot.Y + (rw0.X - pivot.X) * std::sin(a) + (rw0.Y - pivot.Y) * std::cos(a)};
    auto& results = TFrameCalculatorTestAccess::ResultPoints(fc);
    results = std::make_unique<TPointsCollectionCollection>(10, 0, true);
    for (int t = 0; t < 3; ++t) {
      auto set = fc.OPoints()->Clone();
      // Only position 2, marked below as the sag position, gets the moved axle. The other two stay
      // at the design, so reading a wrong position would yield an angle of 0.
      if (t == 2) set->Modify(piRW, rw.X, rw.Y);
      results->Add(std::move(set));
    }
    TFrameCalculatorTestAccess::RZeroPosition(fc) = 2;
    // The swing arm turns by the angle; the chainstay line from the moved axle to BB turns by the
    // change of its own direction. The hanger turns by the difference.
    const double csTurn = std::atan2(-rw.Y, -rw.X) - std::atan2(-rw0.Y, -rw0.X);
    // At 5 degrees the chainstay line turns by about 5.46, so the hanger angle is 0.46 and the
    // chainstay 427.6.
    EXPECT_NEAR(fc.GetDerailleurAngleDegSRAM(), (csTurn - a) * 180 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(fc.GetChainstayLengthSRAM(), std::hypot(rw.X, rw.Y), 1e-9);
  }
  // Without the bottom bracket there is nothing to measure.
  TFrameCalculatorTestAccess::ResultPoints(fc)->At(2)->Delete(piBB);
  EXPECT_EQ(fc.GetDerailleurAngleDegSRAM(), 0.0);
  EXPECT_EQ(fc.GetChainstayLengthSRAM(), 0.0);
}

}  // namespace
