/*
 * Exercises the point type and its per-mode force slots: construction and NIL state, copying,
 * geometry, rotation, and the rule that writing to one point never shows in another.
 * PointWithForces builds the same two-force point for many of the checks, and UsedSlots and
 * ExpectSameForces read slots back. The kWrites table lists ways to change forces; one test
 * applies each to a copy, to the source of a copy and to an unshared point, then compares all of
 * them. The last test repeats the independence check through whole point tables.
 */
#include "foundation/qv_point.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "foundation/exceptions.h"
#include "foundation/points_collection.h"
#include "foundation/tests/standard_point_names.h"

namespace {

TQvPoint PointWithForces() {
  TQvPoint p = TQvPoint::Create(1, 2);
  p.SetForceDataXY(10, 20, 3, fmSquat);
  // Has to follow the write for element 3: a display direction set for an element without a force
  // creates no slot.
  p.SetForceDisplayDir(0.5, 3, fmSquat);
  p.SetForceDataXY(-1, -2, 7, fmCurrent);
  return p;
}

// Sums over all modes, so a full mode of four plus one force in another mode counts as 5.
int UsedSlots(const TQvPoint& p) {
  int n = 0;
  for (const auto& mode : p.ForceData)
    for (const TQvPointForce& f : mode) n += f.NotNIL ? 1 : 0;
  return n;
}

// Every slot of every mode, compared field by field.
void ExpectSameForces(const TQvPoint& a, const TQvPoint& b) {
  // Unused slots are compared too, so a value left behind in a cleared slot counts as a
  // difference. Exact equality is fair because both sides come from the same calls.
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

// One way of changing forces. Name labels a failure, and Apply takes the point by reference, so
// the same write can be run on a copy, on its source or on an unshared point.
struct TForceWrite {
  const char* Name;
  std::function<void(TQvPoint&)> Apply;
};

// The entries depend on what PointWithForces holds: element 3 in fmSquat and element 7 in
// fmCurrent are used slots, while element 9 in fmAngled needs a new one. The last entry assigns
// from a point without forces with the force flag on, which empties the target's slots.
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

TEST(QvPointTest, ConstructionAndNilState) {
  const TQvPoint nil;
  EXPECT_TRUE(nil.IsNIL());

  // Creating from a null pointer gives a real point at zero, whereas assigning from a null pointer
  // further down turns the target NIL and empties its slots.
  const TQvPoint fromNil = TQvPoint::Create(static_cast<const TQvPoint*>(nullptr));
  EXPECT_TRUE(fromNil.NotNIL);
  EXPECT_EQ(fromNil.X, 0);

  const TQvPoint source = PointWithForces();
  const TQvPoint copy = TQvPoint::Create(&source);
  EXPECT_EQ(copy.ForceData[fmSquat][0].FY, 20);

  // 1.5 and -2.5 have exact float forms, so widening to double loses nothing and the equality can
  // be exact.
  EXPECT_EQ(TQvPoint::Create(Vect3S{1.5f, -2.5f, 9.0f}).Y, -2.5);
  const TQvPoint fromDraw = TQvPoint::Create(TDrawCoordPoint::Create(3, 4));
  EXPECT_TRUE(fromDraw.NotNIL);
  EXPECT_EQ(fromDraw.X, 3);

  TQvPoint p = PointWithForces();
  p.Assign(static_cast<const TQvPoint*>(nullptr), true);
  EXPECT_TRUE(p.IsNIL());
  EXPECT_EQ(UsedSlots(p), 0);
  p.SetZero();
  EXPECT_TRUE(p.NotNIL);

  // Arithmetic on a NIL point keeps it NIL.
  TQvPoint q;
  q.Add(5, 5);
  EXPECT_TRUE(q.IsNIL());
  EXPECT_EQ(q.X, 5);
}

TEST(QvPointTest, ForceSlots) {
  TQvPoint p = TQvPoint::Create(0, 0);
  p.AddForceDataXY(1, 2, 5, fmAngled);
  // The same element in the same mode is summed into its slot: 1 + 10 = 11 and 2 + 20 = 22, with
  // slot 1 left unused.
  p.AddForceDataXY(10, 20, 5, fmAngled);
  EXPECT_EQ(p.ForceData[fmAngled][0].FX, 11);
  EXPECT_EQ(p.ForceData[fmAngled][0].FY, 22);
  EXPECT_FALSE(p.ForceData[fmAngled][1].NotNIL);

  // Elements 6, 7 and 8 take slots 1 to 3 behind element 5, which fills the mode. The slot indexes
  // used below follow from this order.
  for (int element : {6, 7, 8}) p.AddForceDataXY(element, 0, element, fmAngled);
  const TQvPoint full = p;
  try {
    p.AddForceDataXY(1, 1, 9, fmAngled);
    FAIL() << "a fifth force was accepted";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Too many forces for a point!");
  }
  EXPECT_THROW(p.SetForceDataXY(1, 1, 9, fmAngled), EInvalidOperation);
  // Neither refused call may leave a partly written slot, so the count is still 4.
  EXPECT_EQ(UsedSlots(p), UsedSlots(full));
  p.AddForceDataXY(1, 1, 9, fmSquat);  // other modes have their own four slots

  // Replacing keeps the slot's position and drops its display direction.
  p.SetForceDisplayDir(1.0, 7, fmAngled);
  EXPECT_EQ(p.ForceData[fmAngled][2].DisplayDir, 1.0);
  p.SetForceDataXY(3, 4, 7, fmAngled);
  EXPECT_EQ(p.ForceData[fmAngled][2].FX, 3);
  EXPECT_EQ(p.ForceData[fmAngled][2].DisplayDir, 0);

  // Length comes first, then the angle: 2 * cos(pi/2) is about 1.2e-16 in doubles, not 0, hence
  // the tolerance on FX.
  p.SetForceDataDir(2, std::numbers::pi / 2, 8, fmAngled);
  EXPECT_NEAR(p.ForceData[fmAngled][3].FX, 0, 1e-15);
  EXPECT_DOUBLE_EQ(p.ForceData[fmAngled][3].FY, 2);

  p.ClearForces(fmAngled);
  // The one slot left is element 9 in fmSquat, since ClearForces empties a single mode.
  EXPECT_EQ(UsedSlots(p), 1);
  p.ClearAllForces();
  EXPECT_EQ(UsedSlots(p), 0);
}

TEST(QvPointTest, DisplayDirectionZeroIsStoredAsFullTurn) {
  // A slot whose direction was dropped holds 0, so angles within 1e-5 of zero are stored as a full
  // turn, which points the same way. 2e-5 is already outside that band, and -0.5 is kept without
  // being wrapped into 0 to 2 pi.
  const double cases[][2] = {{0, 2 * std::numbers::pi},
                             {1e-5, 2 * std::numbers::pi},
                             {-1e-5, 2 * std::numbers::pi},
                             {-0.5, -0.5},
                             {2e-5, 2e-5}};
  for (const auto& c : cases) {
    TQvPointForce f = TQvPointForce::Create(1, 0, 0);
    f.SetDisplayDir(c[0]);
    EXPECT_EQ(f.DisplayDir, c[1]) << c[0];
  }
}

TEST(QvPointTest, CopyingWithAndWithoutForces) {
  const TQvPoint src = PointWithForces();
  EXPECT_EQ(UsedSlots(src.Clone(false)), 0);
  const TQvPoint withForces = src.Clone(true);
  EXPECT_EQ(withForces.ForceData[fmSquat][0].DisplayDir, 0.5);
  EXPECT_EQ(withForces.ForceData[fmCurrent][0].Element, 7);

  // Assign with forces empties the target's own slots first.
  TQvPoint target = TQvPoint::Create(9, 9);
  target.SetForceDataXY(1, 1, 1, fmAngled);
  target.Assign(src, true);
  EXPECT_FALSE(target.ForceData[fmAngled][0].NotNIL);
  EXPECT_EQ(target.ForceData[fmSquat][0].DisplayDir, 0.5);
  EXPECT_EQ(target.X, 1);
  // Without forces the target keeps its own.
  TQvPoint other = TQvPoint::Create(9, 9);
  other.SetForceDataXY(1, 1, 1, fmAngled);
  other.Assign(src, false);
  EXPECT_TRUE(other.ForceData[fmAngled][0].NotNIL);

  TaQvPoint arr = {src, TQvPoint{}, TQvPoint::Create(5, 6)};
  arr[1].X = 42;  // a NIL point's leftovers do not travel
  TaQvPoint dst = {TQvPoint::Create(1, 1)};
  // The destination is resized from one item to three, and coordinates are copied without the
  // forces.
  CopyQvPointArray(arr, dst);
  ASSERT_EQ(dst.size(), 3u);
  EXPECT_EQ(UsedSlots(dst[0]), 0);
  EXPECT_EQ(dst[0].Y, 2);
  EXPECT_TRUE(dst[1].IsNIL());
  EXPECT_EQ(dst[1].X, 0);

  // The empty second row checks that a row without points keeps its place in the copy.
  TaaQvPoint rows = {arr, {}};
  TaaQvPoint rowsCopy;
  CopyQvPointArray2D(rows, rowsCopy);
  ASSERT_EQ(rowsCopy.size(), 2u);
  EXPECT_EQ(rowsCopy[0][2].X, 5);
  EXPECT_TRUE(rowsCopy[1].empty());
}

TEST(QvPointTest, EqualCoord) {
  const TQvPoint p = TQvPoint::Create(10, 20);
  // The cases bracket a tolerance of about 0.001 on each axis: 0.0009 off is still equal, 0.0011
  // off is not. All three overloads must agree.
  const struct {
    double x, y;
    bool equal;
  } cases[] = {{10.0009, 20, true}, {10.0011, 20, false}, {10, 19.9991, true}, {10, 20.0011, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(p.EqualCoord(c.x, c.y), c.equal) << c.x << "," << c.y;
    const TQvPoint q = TQvPoint::Create(c.x, c.y);
    EXPECT_EQ(p.EqualCoord(q), c.equal);
    EXPECT_EQ(p.EqualCoord(&q), c.equal);
  }
  EXPECT_FALSE(p.EqualCoord(static_cast<const TQvPoint*>(nullptr)));
}

TEST(QvPointTest, SetBetweenDst) {
  const TQvPoint target = TQvPoint::Create(10, 0);
  // The distance is signed and not limited to the gap between the points: with the target at 10,
  // -2 lands behind the start and 15 lands beyond the target.
  const struct {
    double dst;
    double x;
  } cases[] = {{3, 3}, {-2, -2}, {15, 15}, {10, 10}};
  for (const auto& c : cases) {
    TQvPoint p = TQvPoint::Create(0, 0);
    EXPECT_DOUBLE_EQ(p.SetBetweenDst(target, c.dst, false).X, c.x);
    EXPECT_DOUBLE_EQ(p.X, c.x);
    // With the last argument true the result is only returned and the point stays at 0; with false
    // the point itself moves as well.
    TQvPoint kept = TQvPoint::Create(0, 0);
    EXPECT_DOUBLE_EQ(kept.SetBetweenDst(target, c.dst, true).X, c.x);
    EXPECT_EQ(kept.X, 0);
  }

  // Two points in the same place give no direction, so the distance of 10 is not applied. The
  // start point keeps its position and does not pick up the other's forces.
  TQvPoint same = TQvPoint::Create(4, 4);
  TQvPoint other = TQvPoint::Create(4, 4);
  other.SetForceDataXY(1, 1, 1, fmAngled);
  const TQvPoint r = same.SetBetweenDst(other, 10, false);
  EXPECT_TRUE(r.ForceData[fmAngled][0].NotNIL);  // the result is P2 itself
  EXPECT_EQ(same.X, 4);
  EXPECT_EQ(UsedSlots(same), 0);

  // A gap of 5e-10 is also too short to give a direction. Moving 10 along it would end near 14,
  // but the result is exactly 4, the start's own X.
  TQvPoint close = TQvPoint::Create(4, 4);
  EXPECT_EQ(close.SetBetweenDst(TQvPoint::Create(4 + 5e-10, 4), 10, false).X, 4);
}

TEST(QvPointTest, ArithmeticAndMeasures) {
  TQvPoint p = TQvPoint::Create(0, 0);
  p.Normalize();
  EXPECT_EQ(p.X, 0);
  // A length of 1e-10 is too short to scale to 1, so the vector is left as it is, like the zero
  // vector above.
  p.Modify(1e-10, 0).Normalize();
  p.Normalize();
  EXPECT_EQ(p.X, 1e-10);
  p.Modify(3, 4);
  EXPECT_DOUBLE_EQ(p.Normalize().Y, 0.8);

  TQvPoint q = TQvPoint::Create(7, -9);
  // The sign of the limit is ignored and that of each coordinate is kept: 7 becomes 5 and -9
  // becomes -5.
  EXPECT_EQ(q.LimitToAbs(-5).Y, -5);
  EXPECT_EQ(q.X, 5);

  // A NIL point takes over the first point given; a minimum against its zeros would stay at 0.
  // After that each axis is handled alone, so (3, 8) and (5, 2) give (3, 2), which is neither of
  // them.
  TQvPoint box;
  box.AdjustToMin(TQvPoint::Create(3, 8));
  EXPECT_TRUE(box.NotNIL);
  box.AdjustToMin(TQvPoint::Create(5, 2));
  EXPECT_EQ(box.X, 3);
  EXPECT_EQ(box.Y, 2);
  TQvPoint top = TQvPoint::Create(1, 1);
  top.AdjustToMax(TQvPoint::Create(5, -2));
  EXPECT_EQ(top.X, 5);
  EXPECT_EQ(top.Y, 1);

  const TQvPoint a = TQvPoint::Create(3, 4);
  // Only the heading of the direction counts, not its length of 10: (3, 4) minus (1, 1) is (2, 3),
  // whose part along (0, -1) is -3.
  EXPECT_DOUBLE_EQ(a.DistanceInDirection(TQvPoint::Create(1, 1), {0, -10, 0}), -3);
  // Here a null pointer stands for the origin, while Distance below throws on one.
  EXPECT_EQ(a.DiffVectTo(static_cast<const TQvPoint*>(nullptr), false), (Vect3{-3, -4, 0}));
  EXPECT_EQ(a.DiffVectTo(TQvPoint::Create(6, 8), true), (Vect3{0.6, 0.8, 0}));
  EXPECT_THROW(a.Distance(static_cast<const TQvPoint*>(nullptr)), EInvalidArgument);
  // Z is left out; with it the distance would be over 99 instead of 5.
  EXPECT_DOUBLE_EQ(a.DistanceV({0, 0, 99}), 5);

  TQvPoint m = TQvPoint::Create(1, 1);
  // Adding null changes nothing. The next steps give (1, 1) + 3 * (1, 2) = (4, 7), then minus (3,
  // 4) = (1, 3).
  EXPECT_EQ(m.Add(static_cast<const TQvPoint*>(nullptr)), &m);
  m.Add({1, 2, 0}, 3);
  EXPECT_EQ(m.Y, 7);
  m.Subtract(&a);
  EXPECT_EQ(m.X, 1);

  TQvPoint k = TQvPoint::Create(3, -4);
  EXPECT_DOUBLE_EQ(k.VectLength(), 5);
  EXPECT_DOUBLE_EQ(k.DotProduct(TQvPoint::Create(2, 0.5)), 4);
  // Multiply changes the point itself and also returns the new value.
  const TQvPoint scaled = k.Multiply(-2);
  EXPECT_EQ(k.X, -6);
  EXPECT_EQ(k.Y, 8);
  EXPECT_EQ(scaled.Y, 8);
}

TEST(QvPointTest, RotateKeepsStateAndForces) {
  TQvPoint p = PointWithForces();
  p.Modify(10, 0);
  const TQvPoint centre = TQvPoint::Create(5, 0);
  // The offset from the centre, (5, 0), turns counterclockwise to (0, 5), which puts the point at
  // (5, 5). The forces are left in their slots.
  p.RotateDeg(90, &centre);
  EXPECT_NEAR(p.X, 5, 1e-12);
  EXPECT_NEAR(p.Y, 5, 1e-12);
  EXPECT_EQ(UsedSlots(p), 2);

  TQvPoint nilCentre = centre;
  // Only the flag is cleared and the coordinates stay at (5, 0). Using them in spite of the flag
  // would end at (5, 5) rather than (0, 10).
  nilCentre.NotNIL = false;
  TQvPoint q = TQvPoint::Create(10, 0);
  q.RotateDeg(90, &nilCentre);  // about the origin
  EXPECT_NEAR(q.X, 0, 1e-12);
  EXPECT_NEAR(q.Y, 10, 1e-12);
}

TEST(QvPointTest, TemporaryRingReusesSlotsAfter256Calls) {
  TQvPoint* first = TempPQvPoint(TQvPoint::Create(1, 1));
  EXPECT_EQ(first->X, 1);
  // The first call and these 255 take 256 different slots, so the next call comes round to the
  // first slot and overwrites it. A pointer from TempPQvPoint must not be kept beyond 255 further
  // calls.
  for (int i = 0; i < 255; ++i) EXPECT_NE(TempPQvPoint(TQvPoint::Create(i, 0)), first);
  TQvPoint* again = TempPQvPoint(TQvPoint::Create(2, 2));
  EXPECT_EQ(again, first);
  EXPECT_EQ(first->X, 2);
  EXPECT_EQ(TempPQvPointOrNil(nullptr), nullptr);
}

// Copies share their force slots until one writes: a write must never show in another copy.
TEST(QvPointForcesTest, CopiesAreIndependentWhicheverSideWrites) {
  for (const TForceWrite& w : kWrites) {
    SCOPED_TRACE(w.Name);
    // Built afresh instead of copied, so it shares no slots with the points under test and a
    // leaking write cannot change the reference too.
    const TQvPoint pristine = PointWithForces();

    TQvPoint original = PointWithForces();
    TQvPoint copy = original;
    w.Apply(copy);
    ExpectSameForces(original, pristine);

    TQvPoint written = PointWithForces();
    const TQvPoint kept = written;
    TQvPoint assigned;
    // Covers sharing set up by Assign, next to the copy construction above; both must survive a
    // write to their source.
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
  // An empty ForceData can still be read and iterated in full, so readers need no check for it
  // first.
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

  // Point 1 is replaced, point 5 arrives and point 7 goes, which leaves two.
  b.Assign(&a);
  EXPECT_FALSE(b.HasPoint(7));
  EXPECT_EQ(b.CountPoints(), 2);
  // Get2 gives access to the stored point, so this write lands in table b itself and must not
  // reach table a.
  b.Get2(1)->SetForceDataXY(100, 100, 3, fmSquat);
  b.ClearForceData(fmCurrent);
  ExpectSameForces(*a.Get2(1), PointWithForces());

  // Taken before the source is cleared, so the clone has to hold on to the forces by itself.
  std::unique_ptr<TPointsCollection> clone = a.Clone();
  a.Get2(1)->ClearAllForces();
  ExpectSameForces(*clone->Get2(1), PointWithForces());
  EXPECT_EQ(b.Get2(1)->ForceData[fmSquat][0].FX, 100);
}
