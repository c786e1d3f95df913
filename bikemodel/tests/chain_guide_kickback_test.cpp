// Chain path and pedal kickback of bikes whose upper chain run goes over a guide wheel for part of
// the travel, and of a bike with a jackshaft. The expected values come from the sprocket centres
// alone: every run is worked out as a common tangent here.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/geo_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/chain_results.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "foundation/pt_index.h"
#include "geometry/vector_geometry.h"

namespace {

double Wrap(double a) {
  return std::remainder(a, 2 * std::numbers::pi);
}

// A straight run between two sprockets, from the rearward one to the forward one.
struct THandRun {
  double Dir = 0;     // direction, radians, counter-clockwise from +x of the drawing
  double Length = 0;  // between the touch points
};

// Side of each sprocket the run touches: +1 the left of the direction from C1 to C2 (above on a
// bike), -1 the right.
THandRun Tangent(TXY C1, double r1, int side1, TXY C2, double r2, int side2) {
  const double d = Len(C1, C2);
  const double a = std::atan2(C2.Y - C1.Y, C2.X - C1.X);
  // With n the left normal of the run, T_i = C_i + side_i * r_i * n and (T2 - T1) . n = 0.
  const double s = (side1 * r1 - side2 * r2) / d;
  THandRun r;
  r.Dir = a - std::asin(s);
  r.Length = std::sqrt(d * d - (side2 * r2 - side1 * r1) * (side2 * r2 - side1 * r1));
  return r;
}

// The upper chain path of a set: the run from the cog, the run into the chainring and, with the
// guide engaged, the wrap on the guide (radians).
struct THandPath {
  bool OnGuide = false;
  THandRun FromCog, IntoRing;
  double Wrap = 0;
  double Length() const { return OnGuide ? FromCog.Length + IntoRing.Length + Wrap * RG : FromCog.Length; }
  double RG = 0;
};

class ChainGuideKickbackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }

  // The single-pivot fixture with a guide wheel on the frame (at Guide) or a jackshaft, solved at
  // every millimetre of its travel, with chain points, contact points and the chain growth curves
  // as the calculation pass leaves them.
  void Load(TChainGuideType Type, TChainGuideRoll Roll, TXY Guide) {
    const TFixtureBike& bike = FixtureBikes()[0];
    fc = std::make_unique<TFrameCalculator>();
    fc->OPoints()->Assign(TFixtureBikeHost(bike).GeoDesignPoints());
    TFrameCalculatorTestAccess::LinkMode(*fc) = bike.LinkMode;
    fc->FCogs = 34;
    fc->RCogs = 21;
    fc->ChainGuideCogs = 14;
    fc->ChainGuideCogs2 = 16;
    fc->CrankLength = 170;
    fc->ChainGuideRoll = Roll;
    fc->SetChainGuideType(Type);
    fc->ChainGuideCogs = 14;
    fc->OPoints()->Add(piCHGU, Guide.X, Guide.Y);
    SolveChainResults(*fc, bike);
  }

  double R(int teeth) const { return fc->GetCogRadius(teeth, false); }
  double RR() const { return R(fc->RCogs); }
  double RF() const { return R(fc->FCogs); }
  double RG() const { return R(fc->ChainGuideCogs); }
  TPointsCollection* Set(int t) const { return fc->ResultPoints()->At(t).get(); }

  // The upper path of a set from RW, CHGU and BB alone.
  THandPath HandPath(const TPointsCollection* P) const {
    const TXY rw = At(P, piRW), bb = At(P, piBB), g = At(P, piCHGU);
    THandPath h;
    h.RG = RG();
    const bool top = fc->ChainGuideRoll == cgrTop;
    const int onG = top ? 1 : -1;
    h.FromCog = Tangent(rw, RR(), 1, g, RG(), onG);
    h.IntoRing = Tangent(g, RG(), onG, bb, RF(), 1);
    // Over the top the chain turns clockwise around the guide, under it counter-clockwise; a
    // bend the other way means the straight run clears the guide.
    h.Wrap = top ? Wrap(h.FromCog.Dir - h.IntoRing.Dir) : Wrap(h.IntoRing.Dir - h.FromCog.Dir);
    h.OnGuide = h.Wrap > 0;
    if (!h.OnGuide) h.FromCog = h.IntoRing = Tangent(rw, RR(), 1, bb, RF(), 1);
    return h;
  }

  // Ground direction of a set, radians.
  static double Ground(const TPointsCollection* P) {
    const TXY cr = At(P, piCR), cf = At(P, piCF);
    return std::atan2(cf.Y - cr.Y, cf.X - cr.X);
  }

  // The turn of a run from one set to another, each direction taken against the ground of the
  // named set, clockwise positive as the kickback counts it.
  static double Turn(double FromDir, double FromGround, double ToDir, double ToGround) {
    return -Wrap((ToDir - ToGround) - (FromDir - FromGround));
  }

  std::unique_ptr<TFrameCalculator> fc;
};

TEST_F(ChainGuideKickbackTest, RunsOverTheGuideAreTangentsAndTheChainGrowsWithoutAJump) {
  struct TCase {
    const char* Name;
    TChainGuideRoll Roll;
    TXY Guide;
  };
  // Over the top: the guide lifts the run at first and the run rises off it. Under it: the run
  // rises onto the guide half way.
  const TCase cases[] = {{"over the guide", cgrTop, {-150, 55}}, {"under the guide", cgrBottom, {-150, 112}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(ctSimple, c.Roll, c.Guide);
    const int travel = FixtureBikes()[0].Travel;
    // The guide engages or lets go once, well inside the travel.
    const int change = c.Roll == cgrTop ? fc->CGChainLeavePos : fc->CGChainContactPos;
    ASSERT_GT(change, 20);
    ASSERT_LT(change, travel - 20);
    EXPECT_EQ(c.Roll == cgrTop ? fc->CGChainContactPos : fc->CGChainLeavePos, 0);
    double lastGrowth = 0;
    const THandPath design = HandPath(fc->OPoints());
    for (int t = 0; t <= travel; ++t) {
      SCOPED_TRACE(t);
      TPointsCollection* P = Set(t);
      const THandPath h = HandPath(P);
      const bool on = fc->ChainIsOnCG(P);
      EXPECT_EQ(on, c.Roll == cgrTop ? t < change : t >= change);
      // Near the hand-over the bend is a fraction of a degree either way.
      if (std::abs(t - change) > 1) {
        EXPECT_EQ(h.OnGuide, on);
      }
      // The touch points: radii at right angles to their runs.
      const TXY g = At(P, piCHGU);
      auto perpendicular = [](TXY t1, TXY c1, TXY t2) {
        const double dx = t2.X - t1.X, dy = t2.Y - t1.Y;
        return ((t1.X - c1.X) * dx + (t1.Y - c1.Y) * dy) / std::hypot(dx, dy);
      };
      if (on) {
        EXPECT_NEAR(Len(At(P, piCHN2), g), RG(), 1e-6);
        EXPECT_NEAR(Len(At(P, piCHN5), g), RG(), 1e-6);
        EXPECT_NEAR(perpendicular(At(P, piCHN1), At(P, piRW), At(P, piCHN2)), 0, 1e-6);
        EXPECT_NEAR(perpendicular(At(P, piCHN2), g, At(P, piCHN1)), 0, 1e-6);
        EXPECT_NEAR(perpendicular(At(P, piCHN5), g, At(P, piCHN6)), 0, 1e-6);
        EXPECT_NEAR(perpendicular(At(P, piCHN6), At(P, piBB), At(P, piCHN5)), 0, 1e-6);
        EXPECT_NEAR(Len(At(P, piCHN1), At(P, piCHN2)), h.FromCog.Length, 1e-6);
        EXPECT_NEAR(Len(At(P, piCHN5), At(P, piCHN6)), h.IntoRing.Length, 1e-6);
      } else {
        EXPECT_EQ(At(P, piCHN5).X, 0.0);
        EXPECT_EQ(At(P, piCHN6).Y, 0.0);
        EXPECT_NEAR(Len(At(P, piCHN1), At(P, piCHN2)), h.FromCog.Length, 1e-6);
      }
      // Upper run with the wrap on the guide, against the design.
      const double growth = fc->Res[ChainGrowth]->At(t);
      EXPECT_NEAR(growth, h.Length() - design.Length(), 1e-6);
      // Lifting the run over a 28 mm guide takes no step: the path length is continuous.
      if (t > 0) {
        EXPECT_LT(std::abs(growth - lastGrowth), 0.6);
      }
      lastGrowth = growth;
    }
  }
}

// Kickback with the chain over or under the guide, against the crank turn that keeps the chain's
// length: with the cog held still, the crank takes up the growth of the path and follows the turns
// of the run that leaves the cog and of the run that reaches the chainring.
TEST_F(ChainGuideKickbackTest, GuideKickbackKeepsTheChainLengthAndHasNoStepWhereTheGuideEngages) {
  for (TChainGuideRoll roll : {cgrTop, cgrBottom}) {
    SCOPED_TRACE(roll == cgrTop ? "over the guide" : "under the guide");
    Load(ctSimple, roll, roll == cgrTop ? TXY{-150, 55} : TXY{-150, 112});
    const int travel = FixtureBikes()[0].Travel;
    const double rR = RR(), rF = RF();
    const TPointsCollection* O = fc->OPoints();
    const THandPath design = HandPath(O);
    double last = 0;
    std::vector<double> steps;
    for (int t = 0; t <= travel; ++t) {
      SCOPED_TRACE(t);
      const TPointsCollection* P = Set(t);
      const THandPath h = HandPath(P);
      // A point of the chain on the still cog and one on the chainring keep the length of chain
      // between them: cog wrap + runs + guide wrap + chainring wrap.
      const double pathGrowth = h.Length() - design.Length();
      const double offCog = Turn(design.FromCog.Dir, Ground(O), h.FromCog.Dir, Ground(P));
      const double ontoRing = Turn(design.IntoRing.Dir, Ground(O), h.IntoRing.Dir, Ground(P));
      const double crank = pathGrowth / rF + rR / rF * offCog - ontoRing;
      const double got = fc->GetPedalKickbackDeg(t, 0, false, true, false);
      EXPECT_NEAR(got, RadToDegree(crank), 1e-5);
      if (t > 0) steps.push_back(got - last);
      last = got;
    }
    EXPECT_EQ(fc->PointsStackDepth(), 0);
    // Where the guide engages or lets go the chain runs straight past it: the curve goes on
    // smoothly.
    const int change = roll == cgrTop ? fc->CGChainLeavePos : fc->CGChainContactPos;
    const double before = steps[static_cast<size_t>(change - 3)];
    for (int t = change - 1; t <= change + 1; ++t)
      EXPECT_NEAR(steps[static_cast<size_t>(t - 1)], before, 0.01) << "step into position " << t;
  }
}

TEST_F(ChainGuideKickbackTest, JackshaftPathAndKickbackThroughItsRatio) {
  Load(ctJackShaft, cgrTop, {-60, 60});
  const double rR = RR(), rF = RF(), rG = RG(), rG2 = R(fc->ChainGuideCogs2);
  const TPointsCollection* O = fc->OPoints();
  const TXY js = At(O, piCHGU), bb = At(O, piBB);
  // The front chain between the frame-mounted jackshaft and the chainring never moves.
  const THandRun front = Tangent(js, rG, 1, bb, rF, 1);
  const THandRun rear0 = Tangent(At(O, piRW), rR, 1, js, rG2, 1);
  for (double ratio : {1.0, 1.6}) {
    fc->GearBoxRatio = ratio;
    for (int t : {0, 40, 90, 130}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << " travel " << t);
      const TPointsCollection* P = Set(t);
      const THandRun rear = Tangent(At(P, piRW), rR, 1, js, rG2, 1);
      EXPECT_NEAR(Len(At(P, piCHN1), At(P, piCHN2)), rear.Length, 1e-6);
      EXPECT_NEAR(Len(At(P, piCHN5), At(P, piCHN6)), front.Length, 1e-6);
      EXPECT_NEAR(Len(At(P, piCHN2), js), rG2, 1e-6);
      EXPECT_NEAR(Len(At(P, piCHN5), js), rG, 1e-6);
      // Only the rear chain grows.
      EXPECT_NEAR(fc->Res[ChainGrowth]->At(t), rear.Length - rear0.Length, 1e-6);
      EXPECT_NEAR(fc->Res[ChainGrowth1]->At(t), rear.Length - rear0.Length, 1e-6);
      // The rear chain turns the jackshaft back; through the ratio its front sprocket turns the
      // crank by rG / rF of that.
      const double turn = Turn(rear0.Dir, Ground(O), rear.Dir, Ground(P));
      const double shaft = ((rR / rG2 - 1) * turn + (rear.Length - rear0.Length) / rG2) / ratio;
      EXPECT_NEAR(fc->GetPedalKickbackDeg(t, 0, false, true, false), RadToDegree(rG * shaft / rF), 1e-6);
    }
  }
  // A bigger jackshaft ratio takes the crank less far back.
  fc->GearBoxRatio = 1.0;
  const double one = fc->GetPedalKickbackDeg(130, 0, false, true, false);
  fc->GearBoxRatio = 2.0;
  EXPECT_NEAR(fc->GetPedalKickbackDeg(130, 0, false, true, false), one / 2, 1e-9);
  EXPECT_GT(std::abs(one), 1.0);
}

}  // namespace
