// Extents of the bike over the calculated travel, for zooming and drawing.

#include <gtest/gtest.h>

#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_project.h"
#include "foundation/elem_poly.h"
#include "foundation/pt_index.h"

namespace {

using Access = TFrameCalculatorTestAccess;

class BikeBounds : public ::testing::Test {
 protected:
  void ExpectPoint(TPointIndex i, double x, double y) {
    SCOPED_TRACE(TPointsCollection::PointIndexToShortName(i).toStdString());
    ASSERT_TRUE(bike.Bounds->HasPoint(i));
    EXPECT_DOUBLE_EQ(bike.Bounds->Get3(i).X, x);
    EXPECT_DOUBLE_EQ(bike.Bounds->Get3(i).Y, y);
  }

  // A design set with suspension points, a fork point (FW), a centre of gravity and an instant
  // centre far away, and result sets 0..3 and -1 with the rear axle moving up.
  void SetUpBike() {
    TPointsCollection& d = *bike.OPoints();
    d.FreeAll();
    d.Add(piRW, 0, 0);
    d.Add(piBB, 440, 0);
    d.Add(piSWFR, 400, 50);
    d.Add(piFW, 1100, 0);
    d.Add(piCG, 300, 900);
    d.Add(piIC, 5000000, 0);
    auto& results = Access::ResultPoints(bike);
    results = std::make_unique<TPointsCollectionCollection>(50, 5, true);
    const struct {
      int Pos;
      double X, Y;
    } rw[] = {{0, 0, 0}, {1, -5, 40}, {2, -10, 80}, {3, -20, 9000}, {-1, 3, -30}};
    for (const auto& r : rw) {
      auto set = bike.OPoints()->Clone();
      set->Add(piRW, r.X, r.Y);
      set->Add(piIC, 8000, -7000);
      results->AtPut(r.Pos, std::shared_ptr<TPointsCollection>(std::move(set)), true);
    }
    bike.CalcRTravel = 3;
    auto poly = std::make_unique<TElemPoly>(1, 0);
    poly->Add(-50, -100);
    poly->Add(1500, 200);
    bike.AddElemPoly(std::move(poly));
    bike.AddElemPoly(std::make_unique<TElemPoly>(0, 0));  // no points: no extent
  }

  // The bike needs the point names when it is made.
  const bool modelReady = (UseStandardBikeModel(), true);
  TFrameCalculator bike;
};

TEST_F(BikeBounds, SuspensionAndWholeExtents) {
  SetUpBike();
  bike.CalcBounds();
  // Only the suspension points of the design and of the calculated positions 0..2.
  ExpectPoint(piMIN1, -10, 0);
  ExpectPoint(piMAX1, 440, 80);
  // Every point but IC, every stored set and the outlines, held within 5000.
  ExpectPoint(piMIN2, -50, -100);
  ExpectPoint(piMAX2, 1500, 5000);
  ExpectPoint(piMIN3, -50, -100);
  ExpectPoint(piMAX3, 1500, 5000);

  const TPtBoundsRec& rw = bike.PtBounds[static_cast<size_t>(piRW)];
  EXPECT_DOUBLE_EQ(rw.mn.X, -10);
  EXPECT_DOUBLE_EQ(rw.mn.Y, 0);
  EXPECT_DOUBLE_EQ(rw.mx.X, 0);
  EXPECT_DOUBLE_EQ(rw.mx.Y, 80);
  const TPtBoundsRec& ic = bike.PtBounds[static_cast<size_t>(piIC)];
  EXPECT_DOUBLE_EQ(ic.mx.X, 5000);
  EXPECT_DOUBLE_EQ(ic.mn.Y, -5000);
  EXPECT_TRUE(bike.PtBounds[static_cast<size_t>(piSTTP)].mn.IsNIL());
}

TEST_F(BikeBounds, RecalculationStartsOver) {
  SetUpBike();
  bike.CalcBounds();
  Access::ResultPoints(bike).reset();
  bike.ElemPolys->FreeAll();
  bike.CalcRTravel = 0;
  bike.CalcBounds();
  ExpectPoint(piMIN1, 0, 0);
  ExpectPoint(piMAX1, 440, 50);
  ExpectPoint(piMIN2, 0, 0);
  ExpectPoint(piMAX2, 1100, 900);
  EXPECT_TRUE(bike.PtBounds[static_cast<size_t>(piRW)].mx.IsNIL());
}

TEST_F(BikeBounds, GetBoundsChoosesTheExtentsAndFitsTheWheels) {
  double a = 1, b = 1, c = 1, d = 1;
  bike.GetBounds(a, b, c, d, false, false);  // no bounds yet
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(d, 0.0);

  SetUpBike();
  bike.CalcBounds();
  const double rr = bike.GetRWheelOuterRadius();
  const double fr = bike.GetFWheelOuterRadius();
  ASSERT_GT(rr, 100);
  struct TCase {
    bool FitWheels, OnlySuspension;
    double XMin, YMin, XMax, YMax;
  };
  const TCase cases[] = {
      {false, true, -10, 0, 440, 80},
      {false, false, -50, -100, 1500, 5000},
      {true, true, -rr, 0, 440, 80},
      {true, false, -rr, -100, 1500, 5000},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.FitWheels << k.OnlySuspension);
    bike.GetBounds(a, b, c, d, k.FitWheels, k.OnlySuspension);
    EXPECT_DOUBLE_EQ(a, k.XMin);
    EXPECT_DOUBLE_EQ(b, k.YMin);
    EXPECT_DOUBLE_EQ(c, k.XMax);
    EXPECT_DOUBLE_EQ(d, k.YMax);
  }
  // The front wheel reaches beyond the outlines once they are gone.
  bike.ElemPolys->FreeAll();
  bike.CalcBounds();
  bike.GetBounds(a, b, c, d, true, false);
  EXPECT_DOUBLE_EQ(c, 1100 + fr);
}

TEST_F(BikeBounds, CalculatedBikeStaysWithinItsSuspensionBounds) {
  TFrameCalculator fc;
  LoadFixtureProject(fc, FixtureBikes()[3], 120);
  fc.CalcAll(0);
  ASSERT_FALSE(fc.Error());
  ASSERT_GT(fc.CalcRTravel, 100);
  const TQvPoint mn = fc.Bounds->Get3(piMIN1);
  const TQvPoint mx = fc.Bounds->Get3(piMAX1);
  const TPtBoundsRec& path = fc.PtBounds[static_cast<size_t>(piRW)];
  for (int n = 0; n < fc.CalcRTravel; ++n) {
    const TQvPoint rw = fc.GetResultPoints(n)->Get3(piRW);
    EXPECT_TRUE(mn.X <= rw.X && rw.X <= mx.X && mn.Y <= rw.Y && rw.Y <= mx.Y) << n;
    EXPECT_TRUE(path.mn.X <= rw.X && rw.X <= path.mx.X && path.mn.Y <= rw.Y && rw.Y <= path.mx.Y) << n;
  }
  EXPECT_LE(fc.Bounds->Get3(piMIN2).X, mn.X);
  EXPECT_GE(fc.Bounds->Get3(piMAX2).Y, mx.Y);
}

}  // namespace
