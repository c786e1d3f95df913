// The point rows of the edit grid: which design points get a row, and the frame their coordinates
// are shown in, along the bike's ground line from the reference point.

#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <functional>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "projectwindow/edit_field_table.h"
#include "projectwindow/edit_grid.h"

namespace {

using TBike = TFrameCalculator;

// The grid of a bike on its own, built and filled as the window does.
struct TGridOf {
  explicit TGridOf(TBike& B) : grid([&B] { return &B; }, &parent) {
    grid.UpdateEditGrid();
    grid.Model().FillGrid();
  }
  bool HasRow(TPointIndex P) { return grid.Model().IndexOfID(kPointFieldBase + P) >= 0; }
  QWidget parent;
  TEditGrid grid;
};

TEST(EditGridPointRowsTest, RowsSkipHiddenAndFixedPointsAndTheSecondCentreOfGravity) {
  projectwindowtests::InitBikeModel();
  struct TCase {
    const char* What;
    TPointIndex Point;
    std::function<void(TBike&)> Set;
    bool Row;
  };
  const auto put = [](TPointIndex P) { return [P](TBike& b) { b.OPoints()->Add(P, 300, 700); }; };
  const TCase cases[] = {
      {"a pivot", piSHK1, [](TBike&) {}, true},
      {"the centre of gravity", piCG, put(piCG), true},
      {"the second centre of gravity", piCGAR, put(piCGAR), false},
      {"a point registered after the second centre of gravity", piFBRW, put(piFBRW), true},
      {"a hidden point", piCRLO, put(piCRLO), false},
      {"a point the bike computes (virtual seat tube top)", piSTVT, put(piSTVT), false},
      {"a computed point the user may move (seat tube bottom)", piSTBT, put(piSTBT), true},
      {"the instant centre", piIC, put(piIC), false},
      {"a chain guide point without a chain guide", piCHGU,
       [](TBike& b) {
         b.SetChainGuideType(ctNone);
         b.OPoints()->Add(piCHGU, 300, 700);
       },
       false},
      {"a chain guide", piCHGU, [](TBike& b) { b.SetChainGuideType(ctSimple); }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto bike = projectwindowtests::CalculatedSample(projectwindowtests::kFourBar);
    ASSERT_NE(bike, nullptr);
    c.Set(*bike);
    ASSERT_TRUE(bike->OPoints()->HasPoint(c.Point));
    TGridOf g(*bike);
    EXPECT_EQ(g.HasRow(c.Point), c.Row);
    if (c.Point != piCHGU || !c.Row) continue;
    // The chain guide comes after every other point row.
    const TAdvGridModel& m = g.grid.Model();
    const int chgu = m.IndexOfID(kPointFieldBase + piCHGU);
    const TPointsCollection& pts = *bike->OPoints();
    for (int slot = 0; slot < pts.CountPoints(); ++slot)
      if (const int n = pts.IndexAt(slot); n != piCHGU && g.HasRow(n)) {
        EXPECT_LT(m.IndexOfID(kPointFieldBase + n), chgu)
            << TPointsCollection::PointIndexToShortName(n).toStdString();
      }
  }
}

// A bike whose front wheel is larger than its rear one stands on a sloped ground line: the point
// rows measure along that line and across it, from the rear axle (the grid's reference point).
TEST(EditGridPointRowsTest, PointRowsMeasureAlongTheSlopedGroundFromTheReferencePoint) {
  projectwindowtests::InitBikeModel();
  struct TCase {
    const char* What;
    bool AbsVertical;  // else the ground touches both tyres
    double RearScale;  // of the rear wheel's size
  };
  const TCase cases[] = {
      {"ground under both tyres, small rear wheel", false, 0.8},
      {"ground under both tyres, the same wheels", false, 1.0},
      {"contact points under the axles, small rear wheel", true, 0.8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    auto bike = projectwindowtests::CalculatedSample(projectwindowtests::kFourBar);
    ASSERT_NE(bike, nullptr);
    bike->AbsVertical = c.AbsVertical;
    bike->RWSize1 *= c.RearScale;
    const double rR = bike->GetRWheelOuterRadius(), rF = bike->GetFWheelOuterRadius();
    if (c.RearScale != 1.0) {
      ASSERT_GT(rF - rR, 20);
    }
    TGridOf g(*bike);
    const TQvPoint rw = bike->OPoints()->Get3(piRW), fw = bike->OPoints()->Get3(piFW);
    const double dx = fw.X - rw.X, dy = fw.Y - rw.Y;
    // Where the front axle lies seen from the rear axle, along the ground and above it.
    double u = 0, v = 0;
    if (c.AbsVertical) {
      // The ground joins the points straight under the axles.
      const double gx = dx, gy = (fw.Y - rF) - (rw.Y - rR), length = std::hypot(gx, gy);
      u = (dx * gx + dy * gy) / length;
      v = (-dx * gy + dy * gx) / length;
    } else {
      // Each axle stands its tyre's radius above the ground.
      v = rF - rR;
      u = std::sqrt(dx * dx + dy * dy - v * v);
    }
    // The screen axes would give other numbers.
    if (c.RearScale != 1.0) {
      ASSERT_GT(std::abs(dy - v), 5);
    }
    const TFieldValue rear = g.grid.GridFieldValue(kPointFieldBase + piRW);
    EXPECT_NEAR(rear.Value, 0, 1e-6);
    EXPECT_NEAR(rear.Value2, 0, 1e-6);
    const TFieldValue front = g.grid.GridFieldValue(kPointFieldBase + piFW);
    EXPECT_NEAR(front.Value, u, 0.01);
    EXPECT_NEAR(front.Value2, v, 0.01);
    // What the row shows is taken back to the same place.
    const TQvPoint shk1 = bike->OPoints()->Get3(piSHK1);
    const TFieldValue shock = g.grid.GridFieldValue(kPointFieldBase + piSHK1);
    g.grid.SetPointFromGridCoords(piSHK1, shock.Value, shock.Value2);
    EXPECT_NEAR(bike->OPoints()->Get3(piSHK1).X, shk1.X, 1e-6);
    EXPECT_NEAR(bike->OPoints()->Get3(piSHK1).Y, shk1.Y, 1e-6);
  }
}

}  // namespace
