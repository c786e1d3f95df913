/*
 * Checks SearchShockLength, which drives a geometry solver until a bike's two shock eyes stand a
 * wanted distance apart. LengthAt gets a reachable target by stepping one solver to a known
 * travel; the search then runs on a host and solver of its own and must find that length and
 * travel again. The other tests ask for a length that already fits and one the linkage cannot
 * reach. BeforeCalcAll comes before any solving on each solver.
 */
#include "bikemodel/shock_length_search.h"

#include <gtest/gtest.h>

#include "bikemodel/tests/fixture_bikes.h"
#include "foundation/pt_index.h"

namespace {

class ShockLengthSearchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }
};

double Eyes(TPointsCollection* p) {
  return p->Get3(piSHK1).Distance(p->Get3(piSHK2));
}

// The eye distance of a bike at a travel, from a pass of its own.
double LengthAt(const TFixtureBike& bike, int travel) {
  TFixtureBikeHost host(bike);
  TGeoCalculatorOmbrel solver(&host, 0);
  solver.BeforeCalcAll();
  double real = 0.0;
  // Multiplying both sides by dir lets one loop count either way from 0: for travel -4 it solves
  // 0, -1, -2, -3, -4, as 0 to 4 stay within 4.
  const int dir = travel < 0 ? -1 : 1;
  for (int t = 0; t * dir <= travel * dir; t += dir) EXPECT_TRUE(solver.CalcPosition(t, real));
  return Eyes(host.GeoCurrentPoints());
}

// Mode is an index into FixtureBikes(); a negative Travel asks for a shock longer than at design.
struct SearchCase {
  int Mode;
  int Travel;
};

class ShockLengthReachTest : public ShockLengthSearchTest,
                             public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ShockLengthReachTest, ReachesTheLengthOfAKnownTravel) {
  const TFixtureBike& bike = FixtureBikes()[static_cast<size_t>(GetParam().Mode)];
  const double want = LengthAt(bike, GetParam().Travel);
  TFixtureBikeHost host(bike);
  TGeoCalculatorOmbrel solver(&host, 0);
  solver.BeforeCalcAll();
  const double design = Eyes(host.GeoDesignPoints());
  const TShockLengthSearch r = SearchShockLength(solver, design, want);
  EXPECT_TRUE(r.Reached);
  EXPECT_NEAR(r.Length, want, 0.001);
  EXPECT_NEAR(Eyes(host.GeoCurrentPoints()), want, 0.001);
  // A shock that shortens as it compresses has one position per length.
  EXPECT_NEAR(r.Travel, GetParam().Travel, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Bikes, ShockLengthReachTest,
                         ::testing::Values(SearchCase{0, 60}, SearchCase{3, 100}, SearchCase{4, 30},
                                           SearchCase{8, 120}, SearchCase{12, 80}, SearchCase{3, -4}));

TEST_F(ShockLengthSearchTest, EqualLengthMovesNothing) {
  TFixtureBikeHost host(FixtureBikes()[3]);
  TGeoCalculatorOmbrel solver(&host, 0);
  solver.BeforeCalcAll();
  const double design = Eyes(host.GeoDesignPoints());
  // A gap of 0.0005 counts as already reached, so the result holds the design length itself, not
  // the wanted one.
  const TShockLengthSearch r = SearchShockLength(solver, design, design + 0.0005);
  EXPECT_TRUE(r.Reached);
  EXPECT_FALSE(r.Moved);
  EXPECT_EQ(r.Length, design);
  EXPECT_EQ(solver.NIter, 0);
}

TEST_F(ShockLengthSearchTest, UnreachableLengthStopsAtTheLastSolvedPosition) {
  // The locking four-bar cannot compress its shock by 150 mm: the solver fails first.
  const TFixtureBike& bike = LockingFourBar();
  TFixtureBikeHost host(bike);
  TGeoCalculatorOmbrel solver(&host, 0);
  solver.BeforeCalcAll();
  const double design = Eyes(host.GeoDesignPoints());
  const TShockLengthSearch r = SearchShockLength(solver, design, 5.0);
  EXPECT_FALSE(r.Reached);
  EXPECT_TRUE(r.Moved);
  EXPECT_GT(r.Travel, 40);
  // The current set is the consistent last solved position, not a half-built one.
  TPointsCollection* cur = host.GeoCurrentPoints();
  EXPECT_NEAR(Eyes(cur), r.Length, 1e-9);
  // Travel is the rise of piRW above its design height.
  EXPECT_NEAR(cur->Get3(piRW).Y - host.GeoDesignPoints()->Get3(piRW).Y, r.Travel, 1e-9);
  // The distance between these two points must keep its design value, which a half-solved set
  // would break.
  const double seatstay0 =
      host.GeoDesignPoints()->Get3(piL1HO).Distance(host.GeoDesignPoints()->Get3(piL1L2));
  EXPECT_NEAR(cur->Get3(piL1HO).Distance(cur->Get3(piL1L2)), seatstay0, 1e-6);
}

}  // namespace
