#include "foundation/qv_point_forces.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/points_collection.h"
#include "foundation/qv_point.h"
#include "foundation/tests/standard_point_names.h"

namespace {

TQvPoint PointWithForces() {
  TQvPoint p = TQvPoint::Create(1, 2);
  p.SetForceDataXY(10, 20, 3, fmSquat);
  p.SetForceDisplayDir(0.5, 3, fmSquat);
  p.SetForceDataXY(-1, -2, 7, fmCurrent);
  return p;
}

// Every slot of every mode, compared field by field.
void ExpectSameForces(const TQvPoint& a, const TQvPoint& b) {
  for (int m = 0; m < kForceModeCount; ++m)
    for (int i = 0; i < kForcesPerMode; ++i) {
      const TQvPointForce& x = a.ForceData[m][i];
      const TQvPointForce& y = b.ForceData[m][i];
      EXPECT_EQ(x.NotNIL, y.NotNIL) << m << " " << i;
      EXPECT_EQ(x.FX, y.FX) << m << " " << i;
      EXPECT_EQ(x.FY, y.FY) << m << " " << i;
      EXPECT_EQ(x.DisplayDir, y.DisplayDir) << m << " " << i;
      EXPECT_EQ(x.Element, y.Element) << m << " " << i;
    }
}

struct TForceWrite {
  const char* Name;
  std::function<void(TQvPoint&)> Apply;
};

const TForceWrite kWrites[] = {
    {"set", [](TQvPoint& p) { p.SetForceDataXY(5, 6, 3, fmSquat); }},
    {"add to a used slot", [](TQvPoint& p) { p.AddForceDataXY(1, 1, 3, fmSquat); }},
    {"add to a new slot", [](TQvPoint& p) { p.AddForceDataXY(1, 1, 9, fmAngled); }},
    {"direction", [](TQvPoint& p) { p.SetForceDataDir(2, 1, 7, fmCurrent); }},
    {"display direction", [](TQvPoint& p) { p.SetForceDisplayDir(1.5, 7, fmCurrent); }},
    {"clear a mode", [](TQvPoint& p) { p.ClearForces(fmSquat); }},
    {"clear all", [](TQvPoint& p) { p.ClearAllForces(); }},
    {"assign without forces", [](TQvPoint& p) { p.Assign(TQvPoint::Create(0, 0), true); }},
};

}  // namespace

// Copies share their force slots until one writes: a write must never show in another copy.
TEST(QvPointForcesTest, CopiesAreIndependentWhicheverSideWrites) {
  for (const TForceWrite& w : kWrites) {
    SCOPED_TRACE(w.Name);
    const TQvPoint pristine = PointWithForces();

    TQvPoint original = PointWithForces();
    TQvPoint copy = original;
    w.Apply(copy);
    ExpectSameForces(original, pristine);

    TQvPoint written = PointWithForces();
    const TQvPoint kept = written;
    TQvPoint assigned;
    assigned.Assign(written, true);
    w.Apply(written);
    ExpectSameForces(kept, pristine);
    ExpectSameForces(assigned, pristine);

    // The same write on a point of its own gives the same slots as on a copy.
    TQvPoint alone = PointWithForces();
    w.Apply(alone);
    ExpectSameForces(alone, copy);
    ExpectSameForces(alone, written);
  }
}

TEST(QvPointForcesTest, PointWithoutForcesReadsClearedSlots) {
  TQvPoint p = TQvPoint::Create(1, 2);
  EXPECT_TRUE(p.ForceData.Empty());
  for (const TQvPointModeForces& mode : p.ForceData)
    for (const TQvPointForce& f : mode) EXPECT_TRUE(f.IsNIL());
  // Clearing or redirecting nothing makes no slots.
  p.ClearForces(fmAngled);
  p.SetForceDisplayDir(1, 3, fmAngled);
  EXPECT_TRUE(p.ForceData.Empty());

  p.SetForceDataXY(1, 2, 3, fmAngled);
  EXPECT_FALSE(p.ForceData.Empty());
  p.Assign(TQvPoint::Create(0, 0), false);  // keeps the forces
  EXPECT_TRUE(p.ForceData[fmAngled][0].NotNIL);
  p.Free();
  EXPECT_TRUE(p.ForceData.Empty());
}

// Tables copied from one another keep their own forces, and a copy from a table with fewer points
// leaves none of the old ones behind.
TEST(QvPointForcesTest, TableCopiesKeepTheirOwnForces) {
  UseStandardPointNames();
  TPointsCollection a;
  a.Add(1, PointWithForces());
  a.Add(5, TQvPoint::Create(5, 5));
  TPointsCollection b;
  b.Add(1, TQvPoint::Create(0, 0));
  b.Add(7, PointWithForces());

  b.Assign(&a);
  EXPECT_FALSE(b.HasPoint(7));
  EXPECT_EQ(b.CountPoints(), 2);
  b.Get2(1)->SetForceDataXY(100, 100, 3, fmSquat);
  b.ClearForceData(fmCurrent);
  ExpectSameForces(*a.Get2(1), PointWithForces());

  std::unique_ptr<TPointsCollection> clone = a.Clone();
  a.Get2(1)->ClearAllForces();
  ExpectSameForces(*clone->Get2(1), PointWithForces());
  EXPECT_EQ(b.Get2(1)->ForceData[fmSquat][0].FX, 100);
}
