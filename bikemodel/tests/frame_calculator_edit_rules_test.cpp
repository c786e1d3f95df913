/*
 * Pins down the geometry behind dragging bike points: which points sit on an element, which
 * element outlines follow a dragged point and what holds them, and where a constrained point ends
 * up. The fixture tests share one attachment record and one point set describing a four-bar bike,
 * and ask the record about that set. The remaining tests call free functions on plain coordinates
 * and need no fixture. GoogleTest builds a new fixture for each test, so a changed attachment
 * never reaches the next test, though it does persist between the cases of one loop.
 */
#include "bikemodel/frame_calculator_edit_rules.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

#include "bikemodel/tests/bike_test_support.h"
#include "testsupport/qt_printers.h"

namespace {

constexpr int kFourBar = 4;  // elements 1 L1FR-L1RT, 2 L1RT-L2RT-RW, 3 L2RT-L2FR

// Element 0 is the frame, next to the moving elements 1 to 3. The cases also use number 108, which
// stands for the shock with its two eyes SHK1 and SHK2.
class EditRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseStandardBikeModel();
    att.LinkMode = kFourBar;
    // Attachments hold element numbers. Here the shock runs from the frame (0) to element 3, so
    // SHK1 counts as a frame point and SHK2 as a point of element 3. Changing these values changes
    // the expected lists in the tables below.
    att.ShockAttach1 = 0;
    att.ShockAttach2 = 3;
    att.BBAttach = 0;
    // These two place FBRW on element 2 and FBMT on the frame, but they count only while
    // FloaterBrake is on, which each test that depends on it sets itself.
    att.FloaterBrakeAttach1 = 2;
    att.FloaterBrakeAttach2 = 0;
    const struct {
      const char* Name;
      double X, Y;
    } points[] = {{"RW", 0, 0},       {"BB", 430, 0},      {"FW", 1200, 0},     {"L1FR", 450, 50},
                  {"L1RT", 400, 20},  {"L2RT", 380, 200},  {"L2FR", 420, 250},  {"SHK1", 500, 100},
                  {"SHK2", 380, 260}, {"HTTP", 1000, 600}, {"HTBT", 1030, 480}, {"STBT", 430, 30},
                  {"STTP", 300, 480}, {"CG", 600, 900},    {"FBRW", 100, 10},   {"FBMT", 300, 40}};
    for (const auto& p : points) pc.Add(Idx(p.Name), p.X, p.Y);
  }

  static int Idx(const QString& name) { return TPointsCollection::TranslateShortStringName(name); }

  // Sorted, so that comparisons don't depend on the index order of the collection.
  static QStringList Names(const TPointsCollection& c) {
    QStringList r;
    for (int i = 0; i < c.CountPoints(); ++i) r << TPointsCollection::PointIndexToShortName(c.IndexAt(i));
    r.sort();
    return r;
  }
  // The names as the registry writes them (first name of each index), sorted.
  static QStringList Canonical(const QStringList& names) {
    QStringList r;
    for (const QString& n : names) r << TPointsCollection::PointIndexToShortName(Idx(n));
    r.sort();
    return r;
  }

  TEditAttachments att;
  TPointsCollection pc;
};

TEST_F(EditRulesTest, PointOnElementFollowsTablesAndAttachments) {
  struct TCase {
    const char* Point;
    int Element;
    bool FloaterBrake;
    bool SLP1InDesign;
    bool Expected;
  } cases[] = {
      {"RW", 2, false, false, true},     {"RW", 1, false, false, false},   {"L1RT", 1, false, false, true},
      {"L1FR", 0, false, false, true},   {"L2FR", 3, false, false, true},  {"SHK2", 3, false, false, true},
      {"SHK2", 0, false, false, false},  {"SHK1", 0, false, false, true},  {"BB", 0, false, false, true},
      {"BB", 2, false, false, false},    {"FBMT", 0, false, false, false}, {"FBMT", 0, true, false, true},
      {"CG", 0, false, false, false},    {"SLP1", 0, false, false, false}, {"SLP1", 0, false, true, true},
      {"SHK1", 108, false, false, true}, {"STTP", 0, false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 on %2").arg(c.Point).arg(c.Element).toStdString());
    // Set in each case because att outlives the loop pass; FBMT is on the frame in one row and off
    // it in another purely through this flag.
    att.FloaterBrake = c.FloaterBrake;
    // A new set per case, so SLP1 from one row can't leak into the next. SLP1 belongs to the frame
    // only if the design set contains it.
    TPointsCollection design;
    if (c.SLP1InDesign) design.Add(Idx("SLP1"), 1, 1);
    EXPECT_EQ(att.PointOnElement(Idx(c.Point), c.Element, &design), c.Expected);
  }
  // An invalid index is on no element, and a null design set counts as one without SLP1.
  EXPECT_FALSE(att.PointOnElement(-1, 0, nullptr));
  EXPECT_FALSE(att.PointOnElement(Idx("SLP1"), 0, nullptr));
}

TEST_F(EditRulesTest, PointsOnElementCollectsPresentPointsAndSkipsDraggedOnes) {
  // Needed for FBRW and FBMT to show up in the expected lists.
  att.FloaterBrake = true;
  struct TCase {
    int Element;
    const char* Skip;
    QStringList Expected;
  } cases[] = {
      {108, nullptr, {"SHK1", "SHK2"}},
      {2, nullptr, {"FBRW", "L1RT", "L2RT", "RW"}},
      {2, "RW", {"FBRW", "L1RT", "L2RT"}},
      {3, "L2RT", {"L2FR", "SHK2"}},
      {0, nullptr, {"BB", "FBMT", "L1FR", "L2FR", "SHK1"}},
      {107, nullptr, {"FBMT"}},  // FBPV is not in the set
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Element);
    // Kept in a named local because its address is passed below. Rows without a skipped point pass
    // null instead, and then nothing is left out.
    const TQvPoint skip = c.Skip ? pc.Get3(Idx(c.Skip)) : TQvPoint();
    auto res = att.PointsOnElement(c.Element, pc, c.Skip ? &skip : nullptr, nullptr);
    EXPECT_EQ(Names(*res), Canonical(c.Expected));
  }
}

TEST_F(EditRulesTest, OutlineFollowsDragOnlyOnItsOwnElement) {
  struct TCase {
    const char* Moved;
    int PType;
    bool Follows;
    QStringList Fix;
  } cases[] = {
      // Pivot of two moving elements drags both, held by their other points.
      {"L1RT", 1, true, {"L1FR"}},
      {"L1RT", 2, true, {"L2RT", "RW", "FBRW"}},
      {"L1RT", 3, false, {"L2FR"}},
      {"L1RT", 0, false, {}},
      // Frame pivot: the frame outline follows, held by the other pivot and the key points.
      {"L1FR", 0, true, {"L2FR", "HTTP", "HTBT", "STBT", "STTP", "SHK1", "BB", "FBMT"}},
      // A key point that is no pivot leaves the frame alone.
      {"STTP", 0, false, {"SHK1", "BB", "FBMT", "L1FR", "L2FR"}},
      // Shock eye carried by element 3.
      {"SHK2", 3, true, {"L2RT", "L2FR"}},
      // Shock eye carried by the frame.
      {"SHK1", 0, true, {"L1FR", "L2FR", "HTTP", "HTBT", "STBT", "STTP", "BB", "FBMT"}},
      // A point on no element.
      {"CG", 0, false, {}},
      {"CG", 2, false, {"L1RT", "L2RT", "RW", "FBRW"}},
  };
  att.FloaterBrake = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.Moved).arg(c.PType).toStdString());
    // Receives the points that hold the outline still during the drag. Dragging L1RT with element
    // 2, which carries L1RT, L2RT, RW and FBRW, leaves L2RT, RW and FBRW here.
    TPointsCollection fix;
    // For the frame the holding points go beyond its attached ones: STTP is not on element 0
    // according to PointOnElement, yet it holds the frame outline when L1FR is dragged.
    EXPECT_EQ(att.OutlineFollowsDrag(c.PType, Idx(c.Moved), pc, fix), c.Follows);
    // The holding points matter only when the outline follows, so the Fix lists of the other rows
    // are not compared.
    if (c.Follows) {
      EXPECT_EQ(Names(fix), Canonical(c.Fix));
    }
  }
}

TEST_F(EditRulesTest, FloaterPointsHoldOutlinesOnlyWithFloaterBrake) {
  TPointsCollection fix;
  att.FloaterBrake = false;
  // RW lies on element 2 with or without the floater brake, so the outline still follows; what
  // changes is that FBRW, although present in pc, no longer holds it.
  EXPECT_TRUE(att.OutlineFollowsDrag(2, Idx("RW"), pc, fix));
  EXPECT_FALSE(fix.HasPoint(Idx("FBRW")));
}

// The result lies on the ray from Anchor to Wanted at the given Length. In the first case (30, 40)
// is 50 away, so a length of 200 scales it by 4 to (120, 160).
TEST(EditRulePoints, PointAtDistanceTowardsKeepsLengthAndDirection) {
  struct TCase {
    TQvPoint Anchor, Wanted, Old;
    double Length;
    TQvPoint Expected;
  } cases[] = {
      {TQvPoint::Create(0, 0), TQvPoint::Create(30, 40), TQvPoint::Create(1, 0), 200,
       TQvPoint::Create(120, 160)},
      {TQvPoint::Create(10, 10), TQvPoint::Create(10, -90), TQvPoint::Create(0, 0), 50,
       TQvPoint::Create(10, -40)},
      // Dragged onto the anchor: the old direction stays.
      {TQvPoint::Create(5, 5), TQvPoint::Create(5, 5), TQvPoint::Create(5, 25), 100,
       TQvPoint::Create(5, 105)},
      // No direction at all: the wanted place as it is.
      {TQvPoint::Create(5, 5), TQvPoint::Create(5, 5), TQvPoint::Create(5, 5), 100, TQvPoint::Create(5, 5)},
  };
  for (const TCase& c : cases) {
    TQvPoint wanted = c.Wanted;
    // Gives the input a force, so the position is checked for a point that carries more than
    // coordinates.
    wanted.SetForceDataXY(10, 0, 1, fmAngled);
    const TQvPoint r = PointAtDistanceTowards(c.Anchor, wanted, c.Old, c.Length);
    EXPECT_NEAR(r.X, c.Expected.X, 1e-9);
    EXPECT_NEAR(r.Y, c.Expected.Y, 1e-9);
    EXPECT_TRUE(r.NotNIL);
  }
  const TQvPoint moved = PointAtDistanceTowards(
      TQvPoint::Create(0, 0),
      [] {
        TQvPoint w = TQvPoint::Create(3, 4);
        w.SetForceDataXY(10, 0, 1, fmAngled);
        return w;
      }(),
      TQvPoint::Create(1, 0), 10);
  EXPECT_FALSE(moved.ForceData[0][0].NotNIL) << "a re-placed point carries no forces";
}

TEST(EditRulePoints, SeatTubeBottomSlidesAlongGroundParallelThroughBB) {
  const TQvPoint bb = TQvPoint::Create(400, 300);
  const TQvPoint sttp = TQvPoint::Create(300, 700);
  // Level ground: the bottom lands at BB's height on the line from STTP through the wanted place.
  TQvPoint r = SeatTubeBottomOnGroundLine(bb, {1, 0, 0}, sttp, TQvPoint::Create(350, 500));
  // From STTP (300, 700) to (350, 500) the line falls 4 for each 1 it goes right. Dropping 400 to
  // BB's height of 300 therefore takes it 100 right, to X = 400.
  EXPECT_NEAR(r.Y, 300, 1e-9);
  EXPECT_NEAR(r.X, 400, 1e-9);
  // Tilted ground (45 degrees): the result lies on both lines.
  const double s = std::sqrt(0.5);
  // The wanted place is straight below STTP, so the seat-tube line is X = 300. The ground line
  // through BB (400, 300) rises at 45 degrees and meets it at (300, 200).
  r = SeatTubeBottomOnGroundLine(bb, {s, s, 0}, sttp, TQvPoint::Create(300, 400));
  EXPECT_NEAR(r.X, 300, 1e-9);
  EXPECT_NEAR(r.Y - bb.Y, r.X - bb.X, 1e-9);
  // Seat tube parallel to the ground: the wanted place stays.
  const TQvPoint wanted = TQvPoint::Create(200, 700);
  r = SeatTubeBottomOnGroundLine(bb, {1, 0, 0}, sttp, wanted);
  EXPECT_TRUE(r.EqualCoord(wanted));
}

TEST(EditRulePoints, TurnAndMoveIsRigidAndInvertible) {
  const TQvPoint pts[] = {TQvPoint::Create(0, 0), TQvPoint::Create(100, 20), TQvPoint::Create(-40, 75)};
  struct TCase {
    double DX, DY, Rot, CX, CY;
  } cases[] = {{10, -5, 0, 0, 0}, {0, 0, 30, 50, 50}, {-20, 7.5, -123.4, -300, 12}, {0, 0, 1e-12, 5, 5}};
  // One call turns about the centre first and then moves, so undoing it takes two calls in the
  // opposite order. The angle of 1e-12 covers a turn that is almost, but not exactly, zero.
  for (const TCase& c : cases) {
    TQvPoint moved[3];
    for (int i = 0; i < 3; ++i) moved[i] = TurnAndMove(pts[i], c.DX, c.DY, c.Rot, c.CX, c.CY);
    // Unchanged distances between all three pairs show that the shape was neither stretched nor
    // sheared.
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 3; ++j) EXPECT_NEAR(moved[i].Distance(moved[j]), pts[i].Distance(pts[j]), 1e-9);
    for (int i = 0; i < 3; ++i) {
      // Inverse: move back, then turn back about the moved centre.
      const TQvPoint back =
          TurnAndMove(TurnAndMove(moved[i], -c.DX, -c.DY, 0, 0, 0), 0, 0, -c.Rot, c.CX, c.CY);
      EXPECT_NEAR(back.X, pts[i].X, 1e-9);
      EXPECT_NEAR(back.Y, pts[i].Y, 1e-9);
    }
  }
  // Fixes the sense of rotation, which the distance and inverse checks would accept either way
  // round: a positive angle takes the X axis towards the Y axis.
  const TQvPoint r = TurnAndMove(TQvPoint::Create(10, 0), 0, 0, 90, 0, 0);
  EXPECT_NEAR(r.X, 0, 1e-9);
  EXPECT_NEAR(r.Y, 10, 1e-9);
}

TEST(EditRulePoints, ToGroundFrameMapsGroundLineOntoXAxis) {
  const double a = 0.3;
  // A unit vector, so lengths along the ground carry over unscaled: 200 along g from the origin o
  // becomes X = 200.
  const Vect3 g = {std::cos(a), std::sin(a), 0};
  const Vect3 o = {100, -50, 0};
  const Vect3 onGround = {o[0] + 200 * g[0], o[1] + 200 * g[1], 0};
  const Vect3 r = ToGroundFrame(onGround, o, g);
  EXPECT_NEAR(r[0], 200, 1e-9);
  EXPECT_NEAR(r[1], 0, 1e-9);
  // (-g[1], g[0]) is g turned by +90 degrees, so this point is 30 off the ground line straight
  // above o. It must map to (0, 30), which also fixes the sign of Y.
  const Vect3 above = {o[0] - 30 * g[1], o[1] + 30 * g[0], 0};
  const Vect3 r2 = ToGroundFrame(above, o, g);
  EXPECT_NEAR(r2[0], 0, 1e-9);
  EXPECT_NEAR(r2[1], 30, 1e-9);
}

}  // namespace
