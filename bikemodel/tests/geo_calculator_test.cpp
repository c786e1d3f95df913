/*
 * Solves fixture bikes one travel position at a time and judges the result as a mechanism: moving
 * bodies keep their shape, frame points stay put, the axle rises by the travel asked for and no
 * point jumps. SolveAndCheck runs such a pass and returns the travels that did not solve, so a
 * test can demand an empty list or look at where failure begins. The host holds the design and
 * current point sets, and the solver's positions are read from the current one. BeforeCalcAll
 * comes before the first CalcPosition of each pass. Other tests compare two solvers run side by
 * side, or check positions against plain geometry.
 */
#include "bikemodel/geo_calculator.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <numbers>

#include "bikemodel/ic_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "foundation/exceptions.h"
#include "foundation/pt_index.h"
#include "geometry/mechanism_math.h"

namespace {

class GeoCalculatorTest : public ::testing::Test {
 protected:
  // The helpers below look points up by short name, so the names are set up once, before the first
  // test.
  static void SetUpTestSuite() { UseFixturePointNames(); }
};

std::vector<TPointIndex> Indexes(const QString& list) {
  std::vector<TPointIndex> r;
  // Empty parts are skipped, so an empty list gives no points instead of a lookup of an empty
  // name.
  for (const QString& n : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
    r.push_back(TPointsCollection::TranslateShortStringName(n));
  return r;
}

// The points each moving element of the bike must keep at fixed distances, shock eyes and the
// shock-link ends included.
std::vector<std::vector<TPointIndex>> RigidBodies(const TFixtureBike& bike) {
  std::vector<std::vector<TPointIndex>> bodies;
  const int n = ElementCountByMode(bike.LinkMode);
  // Element 0 is the frame; its points must not move at all and are covered by FramePoints.
  for (int e = 1; e < n; ++e) {
    std::vector<TPointIndex> body = Indexes(ElementPointsByMode(bike.LinkMode, e));
    // Attachments are element numbers, so an eye joins the body whose number it carries. With
    // ShockAttach2 == 2, piSHK2 joins the body of element 2 and its distance to each point of that
    // body is checked.
    if (bike.Attach.ShockAttach1 == e) body.push_back(piSHK1);
    if (bike.Attach.ShockAttach2 == e) body.push_back(piSHK2);
    if (bike.Attach.ShockLinkAttach1 == e) body.push_back(piSLP1);
    if (bike.Attach.ShockLinkAttach2 == e) body.push_back(piSLP3);
    if (bike.Attach.FloaterBrake && bike.Attach.FloaterBrakeAttach1 == e) body.push_back(piFBRW);
    if (bike.Attach.FloaterBrake && bike.Attach.FloaterBrakeAttach2 == e) body.push_back(piFBMT);
    bodies.push_back(body);
  }
  // The floater rod and caliper keep their lengths too.
  if (bike.Attach.FloaterBrake) {
    // Rod and caliper are two bodies because the angle between them at piFBPV may change. A single
    // three-point body would also demand a fixed distance from piFBRW to piFBMT.
    bodies.push_back({piFBRW, piFBPV});
    bodies.push_back({piFBMT, piFBPV});
  }
  return bodies;
}

// Everything that must not move: the frame pivots and the frame ends of the shock and shock link.
std::vector<TPointIndex> FramePoints(const TFixtureBike& bike) {
  std::vector<TPointIndex> r = Indexes(FramePivotsByMode(bike.LinkMode));
  // Points listed here are compared for exact equality, so one that may move must stay out. That
  // is why mode 12 leaves out piSHK1 and mode 1 leaves out piBB even when the attachment says 0.
  if (bike.LinkMode != 12 && bike.Attach.ShockAttach1 == 0) r.push_back(piSHK1);
  if (bike.Attach.BBAttach == 0 && bike.LinkMode != 1) r.push_back(piBB);
  if (IsShockLinkMode(bike.LinkMode) && bike.Attach.ShockLinkAttach2 == 0) r.push_back(piSLP3);
  return r;
}

// Solves the bike over its travel as a calculation pass does (0 up, then -1 to -5) and checks every
// position. Returns the travel positions that failed.
std::vector<int> SolveAndCheck(const TFixtureBike& bike, int upTo) {
  TFixtureBikeHost host(bike);
  TGeoCalculatorOmbrel solver(&host, 0);
  solver.VPPSwitchPoints = bike.VPPSwitchPoints;
  solver.BeforeCalcAll();
  TPointsCollection& des = *host.GeoDesignPoints();
  TPointsCollection& cur = *host.GeoCurrentPoints();
  const auto bodies = RigidBodies(bike);
  const auto frame = FramePoints(bike);
  // The chainstay-midbar six-bars close their seatstay by a search to 0.002 mm; everything else is
  // built exactly.
  const double closing = bike.LinkMode == 11 || bike.LinkMode == 13 ? 0.0021 : 1e-6;
  std::vector<int> travels;
  // With upTo = 3 the order is 0, 1, 2, 3, -1, -2, -3, -4, -5. Upward failures therefore come
  // first in the returned list, lowest travel first.
  for (int t = 0; t <= upTo; ++t) travels.push_back(t);
  for (int t = -1; t >= -5; --t) travels.push_back(t);
  std::vector<int> failed;
  // Holds the last position that solved. It has to be a clone, because cur is overwritten by the
  // next solve, and it serves both as the reference for the jump check and as the place to return
  // to after a failure.
  std::unique_ptr<TPointsCollection> previous = cur.Clone();
  for (int t : travels) {
    if (t == -1) {
      // The droop side is a pass of its own, started from the design position.
      solver.BeforeCalcAll();
      // Current and previous go back to the design together. If previous stayed at the top of the
      // travel, the step to -1 would look like a huge jump and break the 8 mm limit.
      host.ResetCurrent();
      previous = des.Clone();
    }
    double real = 0.0;
    if (!solver.CalcPosition(t, real)) {
      failed.push_back(t);
      // Whatever the failed attempt left in cur is replaced by the last good position, so it
      // cannot affect the next travel. previous is not advanced, so a later success is compared
      // with a position more than one step back.
      cur.Assign(previous.get());
      continue;
    }
    SCOPED_TRACE(bike.Name.toStdString() + " at travel " + std::to_string(t));
    EXPECT_NEAR(real, t, 0.002);
    // Measures the axle's rise from the points themselves, so a solver that reports the right
    // travel but places the axle wrongly is still caught.
    EXPECT_NEAR(cur.Get3(piRW).Y - des.Get3(piRW).Y, t, 0.002);
    // Checks every pair in a body, so four points give six distances. Distances alone cannot tell
    // a body from its mirror image; the jump check further down is there for that.
    for (const auto& body : bodies)
      for (size_t i = 0; i < body.size(); ++i)
        for (size_t j = i + 1; j < body.size(); ++j) {
          const double d0 = des.Get3(body[i]).Distance(des.Get3(body[j]));
          const double d = cur.Get3(body[i]).Distance(cur.Get3(body[j]));
          EXPECT_NEAR(d, d0, closing)
              << TPointsCollection::PointIndexToShortName(body[i]).toStdString() << "-"
              << TPointsCollection::PointIndexToShortName(body[j]).toStdString();
        }
    for (TPointIndex p : frame) {
      // Compared exactly, with no tolerance: a fixed point should not pick up even a rounding
      // error.
      EXPECT_EQ(cur.Get3(p).X, des.Get3(p).X);
      EXPECT_EQ(cur.Get3(p).Y, des.Get3(p).Y);
    }
    // One millimetre of travel moves no point far: a jump means a link flipped to its mirror position.
    for (int k = 0; k < cur.CountPoints(); ++k) {
      const int idx = cur.IndexAt(k);
      const TQvPoint p = cur.Get3(idx);
      EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
      // A point that the previous set does not hold has nothing to be compared with.
      if (previous->HasPoint(idx)) {
        EXPECT_LT(p.Distance(previous->Get3(idx)), 8.0)
            << TPointsCollection::PointIndexToShortName(idx).toStdString();
      }
    }
    previous = cur.Clone();
  }
  return failed;
}

TEST_F(GeoCalculatorTest, EveryFixtureBikeSolvesItsWholeTravel) {
  for (const TFixtureBike& bike : FixtureBikes()) {
    SCOPED_TRACE(bike.Name.toStdString());
    // Goes 5 mm beyond the nominal travel; the droop down to -5 is added by SolveAndCheck.
    EXPECT_EQ(SolveAndCheck(bike, bike.Travel + 5), std::vector<int>{});
  }
}

TEST_F(GeoCalculatorTest, SpecialBikesSolveTheirWholeTravel) {
  for (const TFixtureBike* bike : {&SwitchPointSixBar(), &StrutShockOnFrame(), &StrutFreeShock()}) {
    SCOPED_TRACE(bike->Name.toStdString());
    EXPECT_EQ(SolveAndCheck(*bike, bike->Travel + 5), std::vector<int>{});
  }
}

TEST_F(GeoCalculatorTest, FloaterBrakeFollowsTheRearElement) {
  // A copy, so the added points do not reach the shared fixture that other tests use.
  TFixtureBike bike = FixtureBikes()[3];
  bike.Name = "four-bar with floater brake";
  bike.Points.push_back({"FBRW", -420, 60});
  bike.Points.push_back({"FBMT", -150, 120});
  bike.Points.push_back({"FBPV", -350, 150});
  bike.Attach.FloaterBrake = true;
  // Puts piFBRW in the body of element 2. As entered, the rod is sqrt(70² + 90²), about 114.0 mm,
  // and the caliper sqrt(200² + 30²), about 202.2 mm; both must hold over the whole travel.
  bike.Attach.FloaterBrakeAttach1 = 2;
  EXPECT_EQ(SolveAndCheck(bike, bike.Travel + 5), std::vector<int>{});
}

TEST_F(GeoCalculatorTest, SinglePivotAxleRunsOnACircleWithoutIterating) {
  const TFixtureBike& bike = FixtureBikes()[0];
  TFixtureBikeHost host(bike);
  TGeoCalculatorOmbrel solver(&host, 0);
  solver.BeforeCalcAll();
  const TQvPoint pivot = host.GeoDesignPoints()->Get3(piSWFR);
  const TQvPoint rw0 = host.GeoDesignPoints()->Get3(piRW);
  const double radius = pivot.Distance(rw0);
  for (int t = 0; t <= bike.Travel; t += 10) {
    double real = 0.0;
    ASSERT_TRUE(solver.CalcPosition(t, real));
    // Exact equality is possible because the axle height is set directly and no search leaves a
    // remainder.
    EXPECT_EQ(real, t);
    const TQvPoint rw = host.GeoCurrentPoints()->Get3(piRW);
    EXPECT_NEAR(rw.Distance(pivot), radius, 1e-9);
    // Behind the pivot: the left crossing.
    EXPECT_NEAR(rw.X, pivot.X - std::sqrt(radius * radius - std::pow(rw0.Y + t - pivot.Y, 2)), 1e-9);
  }
  EXPECT_EQ(solver.NIter, 0);
  // One path entry per solved position: a travel of 150 in steps of 10 gives 16, counting travel
  // 0.
  EXPECT_EQ(host.AxlePath.size(), static_cast<size_t>(bike.Travel / 10 + 1));
}

TEST_F(GeoCalculatorTest, FourBarCentreIsTheCrossingOfItsLinksAndTheAxleTurnsAboutIt) {
  const TFixtureBike& bike = FixtureBikes()[3];
  TFixtureBikeHost host(bike);
  TGeoCalculatorOmbrel solver(&host, 0);
  solver.BeforeCalcAll();
  TPointsCollection& cur = *host.GeoCurrentPoints();
  std::vector<TQvPoint> axle;
  std::vector<TQvPoint> centres;
  for (int t = 0; t <= bike.Travel; ++t) {
    double real = 0.0;
    ASSERT_TRUE(solver.CalcPosition(t, real));
    // A new table for each position, since AddKnown throws once Calculate has run on a table.
    TICCalculator ic(4);
    const TQvPoint a = cur.Get3(piHOFR), b = cur.Get3(piL1HO), c = cur.Get3(piL1L2), d = cur.Get3(piFRL2);
    ic.AddKnown(0, 1, &a);
    ic.AddKnown(1, 2, &b);
    ic.AddKnown(2, 3, &c);
    ic.AddKnown(0, 3, &d);
    const TQvPoint centre = ic.Calculate(0, 2);
    TQvPoint cross = TQvPoint::Create();
    // The same centre found by plain geometry: the lines of the two links, extended until they
    // cross.
    ASSERT_TRUE(QvPointLinesIntersect(a, b, d, c, cross));
    EXPECT_NEAR(centre.X, cross.X, 1e-6);
    EXPECT_NEAR(centre.Y, cross.Y, 1e-6);
    axle.push_back(cur.Get3(piRW));
    centres.push_back(centre);
  }
  // The axle moves at right angles to the line from the centre.
  for (size_t i = 1; i + 1 < axle.size(); ++i) {
    const double mx = axle[i + 1].X - axle[i - 1].X, my = axle[i + 1].Y - axle[i - 1].Y;
    const double rx = axle[i].X - centres[i].X, ry = axle[i].Y - centres[i].Y;
    const double cosAngle = (mx * rx + my * ry) / std::hypot(mx, my) / std::hypot(rx, ry);
    // A cosine of 0.01 allows about 0.6 degrees away from a right angle.
    EXPECT_LT(std::abs(cosAngle), 0.01) << "at travel " << i;
  }
}

TEST_F(GeoCalculatorTest, LockingFourBarFailsBeyondItsDeadPointWithoutGarbage) {
  const TFixtureBike& bike = LockingFourBar();
  const std::vector<int> failed = SolveAndCheck(bike, bike.Travel);
  ASSERT_FALSE(failed.empty());
  // Upward travels are solved first, so front() is the lowest upward travel that failed. Positions
  // that did solve have already passed the checks inside SolveAndCheck.
  EXPECT_GT(failed.front(), 40);
  EXPECT_LT(failed.front(), bike.Travel);
  // Every travel beyond the dead point fails too; the droop side still solves.
  for (int t = failed.front(); t <= bike.Travel; ++t)
    EXPECT_NE(std::find(failed.begin(), failed.end(), t), failed.end());
  for (int t : failed) EXPECT_GT(t, 0);
}

// A trial turn of the chainstay link past the midbar's dead point finds no midbar position; the
// search must step back from it, not give up the position.
TEST_F(GeoCalculatorTest, MidbarSixBarsSolveCloseToTheMidbarsDeadPoint) {
  for (int mode : {11, 13}) {
    const TFixtureBike& bike = MidbarNearItsDeadPoint(mode);
    SCOPED_TRACE(bike.Name.toStdString());
    EXPECT_EQ(SolveAndCheck(bike, bike.Travel + 5), std::vector<int>{});
    // The fixture does come close: chainstay and midbar fold to within a few degrees of a line.
    TFixtureBikeHost host(bike);
    // SolveAndCheck keeps its positions to itself, so the bike is solved again here to measure the
    // fold.
    TGeoCalculatorOmbrel solver(&host, 0);
    solver.BeforeCalcAll();
    double smallest = 180;
    for (int t = 0; t <= bike.Travel; ++t) {
      double real = 0;
      if (!solver.CalcPosition(t, real)) break;
      const TPointsCollection& c = *host.GeoCurrentPoints();
      const TQvPoint a = c.Get3(piL1CH), m = c.Get3(piCHMB), b = c.Get3(piMBL2);
      // The angle between the directions a to m and m to b, from their cross and dot products: 0
      // when the two links are stretched straight, pi when one folds back over the other.
      const double turn = std::abs(std::atan2((m.X - a.X) * (b.Y - m.Y) - (m.Y - a.Y) * (b.X - m.X),
                                              (m.X - a.X) * (b.X - m.X) + (m.Y - a.Y) * (b.Y - m.Y)));
      // Both ends of the range count as a line, so a turn of 175 degrees is 5 degrees away from
      // one.
      smallest = std::min(smallest, std::min(turn, std::numbers::pi - turn) * 180 / std::numbers::pi);
    }
    EXPECT_LT(smallest, 9.0);
  }
}

TEST_F(GeoCalculatorTest, SixBarWhoseUpperLinkTurnsBackNeedsTheSwitch) {
  TFixtureBike bike = SwitchPointSixBar();
  // Only the flag changes. SpecialBikesSolveTheirWholeTravel runs the same bike with the fixture's
  // own setting and expects no failures.
  bike.VPPSwitchPoints = false;
  const std::vector<int> failed = SolveAndCheck(bike, bike.Travel + 5);
  ASSERT_FALSE(failed.empty());
  EXPECT_GT(failed.front(), 40);
  EXPECT_LT(failed.front(), 120);
}

TEST_F(GeoCalculatorTest, SwitchedDrivingLinkSolvesTheWholeTravel) {
  for (int mode : {4, 6, 8, 9, 10}) {
    // The mode doubles as a position in FixtureBikes(), so the order of that list matters here.
    TFixtureBike bike = FixtureBikes()[static_cast<size_t>(mode)];
    bike.VPPSwitchPoints = true;
    SCOPED_TRACE(bike.Name.toStdString());
    EXPECT_EQ(SolveAndCheck(bike, bike.Travel + 5), std::vector<int>{});
  }
}

TEST_F(GeoCalculatorTest, SwitchedDrivingLinkGivesTheSamePositions) {
  for (int mode : {4, 6, 8, 9, 10}) {
    const TFixtureBike& bike = FixtureBikes()[static_cast<size_t>(mode)];
    TFixtureBikeHost a(bike), b(bike);
    TGeoCalculatorOmbrel sa(&a, 0), sb(&b, 0);
    // The flag is the only difference between the two solvers. Each has its own host, so neither
    // sees the other's points.
    sb.VPPSwitchPoints = true;
    sa.BeforeCalcAll();
    sb.BeforeCalcAll();
    for (int t = 0; t <= bike.Travel; t += 1) {
      double ra = 0.0, rb = 0.0;
      ASSERT_TRUE(sa.CalcPosition(t, ra)) << mode << " " << t;
      ASSERT_TRUE(sb.CalcPosition(t, rb)) << mode << " " << t;
      SCOPED_TRACE(mode);
      for (int k = 0; k < a.GeoCurrentPoints()->CountPoints(); ++k) {
        const int idx = a.GeoCurrentPoints()->IndexAt(k);
        // The two searches drive different links and need not stop at the same number, so
        // positions agree closely, not exactly.
        EXPECT_NEAR(a.GeoCurrentPoints()->Get3(idx).X, b.GeoCurrentPoints()->Get3(idx).X, 0.05);
        EXPECT_NEAR(a.GeoCurrentPoints()->Get3(idx).Y, b.GeoCurrentPoints()->Get3(idx).Y, 0.05);
      }
    }
  }
}

TEST_F(GeoCalculatorTest, FourBarTrialsOnPlainNumbersGiveTheSameSearch) {
  // Every trial lands in the detailed axle path, so the quick trials must give every number of the
  // general ones: up the travel and past a dead point where trials stop solving, then the droop.
  for (const TFixtureBike* bike : {&FixtureBikes()[3], &FixtureBikes()[5], &LockingFourBar()}) {
    SCOPED_TRACE(bike->Name.toStdString());
    TFixtureBikeHost quick(*bike), general(*bike);
    TGeoCalculatorOmbrel sq(&quick, 0), sg(&general, 0);
    sg.FourBarTrials = false;
    const auto solveFrom = [&](int from, int to, int step) {
      for (TFixtureBikeHost* h : {&quick, &general}) h->ResetCurrent();
      for (TGeoCalculatorOmbrel* s : {&sq, &sg}) s->BeforeCalcAll();
      // Comparing with to + step works in both directions: 0 up to Travel + 5, and -1 down to -5,
      // stopping at -6. An ASSERT that fails in here leaves only the lambda, so the droop pass
      // still runs.
      for (int t = from; t != to + step; t += step) {
        double rq = 0.0, rg = 0.0;
        const bool okq = sq.CalcPosition(t, rq), okg = sg.CalcPosition(t, rg);
        ASSERT_EQ(okq, okg) << "at travel " << t;
        // Exact on purpose: the quick trials must reproduce the general ones to the last digit,
        // and a tolerance would hide a different search path.
        EXPECT_EQ(rq, rg) << "at travel " << t;
        EXPECT_EQ(sq.Error, sg.Error) << "at travel " << t;
        const TPointsCollection &cq = *quick.GeoCurrentPoints(), &cg = *general.GeoCurrentPoints();
        ASSERT_EQ(cq.CountPoints(), cg.CountPoints());
        for (int k = 0; k < cq.CountPoints(); ++k) {
          const int idx = cq.IndexAt(k);
          ASSERT_TRUE(cg.HasPoint(idx));
          EXPECT_EQ(cq.Get3(idx).X, cg.Get3(idx).X) << "at travel " << t;
          EXPECT_EQ(cq.Get3(idx).Y, cg.Get3(idx).Y) << "at travel " << t;
        }
        // Results at the failing travel have been compared by now. The pass ends because, unlike
        // SolveAndCheck, nothing here restores a good position to go on from.
        if (!okq) return;
      }
    };
    solveFrom(0, bike->Travel + 5, 1);
    solveFrom(-1, -5, -1);
    EXPECT_EQ(quick.AxlePath, general.AxlePath);
    // More than five entries per millimetre shows that trials are recorded as well as final
    // positions; without them, equal paths would say little about the search.
    EXPECT_GT(quick.AxlePath.size(), static_cast<size_t>(bike->Travel * 5));
  }
}

TEST_F(GeoCalculatorTest, StrutWithFrameInsideTheCircleFails) {
  TFixtureBike bike = FixtureBikes()[12];
  // The frame end of the strut sits right next to the lower pivot of the strut.
  for (TFixturePoint& p : bike.Points)
    if (QString::fromLatin1(p.Name) == "SHK1") p = {"SHK1", -425, 45};
  TFixtureBikeHost host(bike);
  TGeoCalculatorOmbrel solver(&host, 0);
  solver.BeforeCalcAll();
  double real = 0.0;
  EXPECT_FALSE(solver.CalcPosition(10, real));
  // A failed solve still writes to real, so callers must go by the return value. The base solver
  // below reports 0 in the same situation.
  EXPECT_EQ(real, -999999);
}

TEST_F(GeoCalculatorTest, BaseSolverAndNilBike) {
  TFixtureBikeHost host(FixtureBikes()[0]);
  TGeoCalculator base(&host, 0);
  base.BeforeCalcAll();
  // Starts away from 0 to show that the base solver overwrites it even though it returns false.
  double real = 5.0;
  EXPECT_FALSE(base.CalcPosition(10, real));
  EXPECT_EQ(real, 0.0);
  EXPECT_EQ(base.GetAvgIter(), 1.0f);
  EXPECT_THROW(TGeoCalculatorOmbrel(nullptr, 0), EInvalidArgument);
}

TEST_F(GeoCalculatorTest, ZeroTravelGivesTheDesignPosition) {
  for (const TFixtureBike& bike : FixtureBikes()) {
    TFixtureBikeHost host(bike);
    TGeoCalculatorOmbrel solver(&host, 0);
    solver.BeforeCalcAll();
    double real = 1.0;
    // Travel 0 is solved like any other position; an offset here would show up as movement that
    // the bike never made.
    ASSERT_TRUE(solver.CalcPosition(0, real)) << bike.Name.toStdString();
    TPointsCollection& cur = *host.GeoCurrentPoints();
    for (int k = 0; k < cur.CountPoints(); ++k) {
      const int idx = cur.IndexAt(k);
      EXPECT_NEAR(cur.Get3(idx).X, host.GeoDesignPoints()->Get3(idx).X, 1e-3) << bike.Name.toStdString();
      EXPECT_NEAR(cur.Get3(idx).Y, host.GeoDesignPoints()->Get3(idx).Y, 1e-3) << bike.Name.toStdString();
    }
  }
}

}  // namespace
