#include "foundation/elem_poly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/points_collection.h"
#include "foundation/tests/point_at.h"
#include "foundation/tests/standard_point_names.h"

namespace {

using Pts = std::vector<std::pair<double, double>>;

TElemPoly Poly(int type, const Pts& pts, bool openEnd = false) {
  TElemPoly p(type, 0);
  for (const auto& [x, y] : pts) p.Add(x, y);
  p.SetOpenEnd(openEnd);
  return p;
}

Pts PointsOf(const TArrayOfDrawCoordPoint& a) {
  Pts r;
  for (const TDrawCoordPoint& p : a) r.emplace_back(p.x, p.y);
  return r;
}

void ExpectPoints(const TArrayOfDrawCoordPoint& a, const Pts& expected, const std::string& what = "") {
  ASSERT_EQ(a.size(), expected.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].x, expected[i].first, 1e-4) << what << " point " << i;
    EXPECT_NEAR(a[i].y, expected[i].second, 1e-4) << what << " point " << i;
  }
}

using foundationtests::P;

const Pts kSquare = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};  // clockwise with y up

double TurnDeg(const TDrawCoordPoint& a, const TDrawCoordPoint& b, const TDrawCoordPoint& c) {
  const double abx = b.x - a.x, aby = b.y - a.y, bcx = c.x - b.x, bcy = c.y - b.y;
  const double cosTurn = (abx * bcx + aby * bcy) / (std::hypot(abx, aby) * std::hypot(bcx, bcy));
  return std::acos(std::clamp(cosTurn, -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

}  // namespace

TEST(ElemPolyTest, TagsCountUpFromTheLargestGiven) {
  // The counter is the program's: start above whatever earlier tests took.
  const int given = TElemPoly::NewElemPolyTag() + 400000;
  TElemPoly p(2, given);
  EXPECT_EQ(p.Tag, given);
  EXPECT_EQ(TElemPoly::NewElemPolyTag(), given + 1);
  EXPECT_EQ(TElemPoly::NewElemPolyTag(), given + 2);
  TElemPoly lower(0, 5);  // a lower tag leaves the counter
  EXPECT_EQ(TElemPoly::NewElemPolyTag(), given + 3);
  EXPECT_TRUE(p.Smooth);
  EXPECT_TRUE(p.AutoClockwise);
  EXPECT_FALSE(p.OpenEnd());
  EXPECT_EQ(p.GetType(), 2);
}

TEST(ElemPolyTest, TextForm) {
  TElemPoly p = Poly(1, {{1, 2}, {3.456, -4}});
  EXPECT_EQ(p.ToString(), "1/2:(1.00,2.00)(3.46,-4.00) 0 0 1");
  p.DrawGroup = 7;
  p.SetOpenEnd(true);
  p.Smooth = false;
  EXPECT_EQ(p.ToString(), "1/2:(1.00,2.00)(3.46,-4.00) 7 1 0");
  EXPECT_EQ(TElemPoly(4, 0).ToString(), "4/0: 0 0 1");
}

TEST(ElemPolyTest, ClockwiseOutlinesRoundTrip) {
  const char* lines[] = {
      "3/4:(0.00,0.00)(0.00,100.00)(120.50,80.25)(100.00,-3.00) 2 0 1",
      "0/3:(-10.00,0.00)(0.00,50.00)(40.00,0.00) 0 1 0",
      "101/0: 5 0 0",
  };
  for (const char* line : lines) {
    TElemPoly p(0, 0);
    p.LoadFromString(line);
    EXPECT_EQ(p.ToString(), line);
    const std::unique_ptr<TElemPoly> q = TElemPoly::CreateFromString(p.ToString(), 3);
    EXPECT_TRUE(q->Equals(p)) << line;
    EXPECT_EQ(q->Tag, 3);
  }
}

TEST(ElemPolyTest, ReadingNeverTrustsTheTextBeyondWhatItHolds) {
  const struct {
    const char* line;
    int type;
    Pts points;
    int group;
    bool openEnd, smooth;
  } cases[] = {
      {"5/0: 2 1 0", 5, {}, 2, true, false},
      {"3/3:(0,0)(0,100)(100,0)", 3, {{0, 0}, {0, 100}, {100, 0}}, 0, false, true},
      // A count far beyond the groups: the points there are, and the tail stays the tail.
      {"2/2000000000:(0,0)(0,100)(100,0) 4 1 1", 2, {{0, 0}, {0, 100}, {100, 0}}, 4, true, true},
      {"2/2000000000:", 2, {}, 0, false, true},
      {"1/-5:(1,2) 3", 1, {}, 0, true, true},  // the unread group is the first field of the tail
      // Unreadable and missing numbers read as 0; a last group without ")" still counts.
      {"x/3:(a,b)(0,100)(100,0", 0, {{0, 0}, {0, 100}, {100, 0}}, 0, false, true},
      {"1/3:(0)(0,100)(100,)", 1, {{0, 0}, {0, 100}, {100, 0}}, 0, false, true},
      {"1/3:(0,0))(0,100)))(100,0) 1", 1, {{0, 0}, {0, 100}, {100, 0}}, 1, false, true},
      {"1/3:(0,0)(0,100)(100,1000000000000000000000000000000000000000000000000000000000000)",
       1,
       {{0, 0}, {0, 100}, {100, 0}},
       0,
       false,
       true},
      {"7/1 (5,5) x y z", 7, {}, 0, false, true},  // no ":" ends the count at the end
  };
  for (const auto& c : cases) {
    TElemPoly p(9, 0);
    p.AutoClockwise = false;
    p.LoadFromString(c.line);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(p.GetType(), c.type);
    EXPECT_EQ(p.DrawGroup, c.group);
    EXPECT_EQ(p.OpenEnd(), c.openEnd);
    EXPECT_EQ(p.Smooth, c.smooth);
    ExpectPoints(p.Points(), c.points);
  }

  TElemPoly unchanged = Poly(4, kSquare);
  unchanged.LoadFromString("");
  EXPECT_EQ(unchanged.Count(), 4);
  EXPECT_EQ(unchanged.GetType(), 4);
}

TEST(ElemPolyTest, ReadingDropsStraightPointsAndTurnsClockwise) {
  TElemPoly p(0, 0);
  // Counter-clockwise, with a point on the straight edge (1 mm off) and a 30 degree corner.
  p.LoadFromString("0/5:(0.00,0.00)(50.00,1.00)(100.00,0.00)(200.00,57.74)(0.00,100.00)");
  ExpectPoints(p.Points(), {{0, 100}, {200, 57.74}, {100, 0}, {0, 0}});
  EXPECT_TRUE(p.IsClockwise());

  // A two-point line keeps both points.
  p.LoadFromString("0/2:(0.00,0.00)(10.00,0.00) 0 1 1");
  EXPECT_EQ(p.Count(), 2);
}

TEST(ElemPolyTest, StraightSectionFilter) {
  const struct {
    const char* name;
    Pts in;
    double minAngDeg, maxDist;
    Pts out;
  } cases[] = {
      {"point on an edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}}, 10, 2, {{0, 0}, {10, 0}, {10, 10}}},
      {"too far off the line",
       {{0, 0}, {50, 3}, {100, 0}, {50, 50}},
       10,
       2,
       {{0, 0}, {50, 3}, {100, 0}, {50, 50}}},
      {"a spike back is straight", {{0, 0}, {10, 0}, {10, 10}, {10, 5}}, 10, 2, {{0, 0}, {10, 0}, {10, 5}}},
      {"a repeated point stays",
       {{0, 0}, {10, 0}, {10, 0}, {10, 10}},
       10,
       2,
       {{0, 0}, {10, 0}, {10, 0}, {10, 10}}},
      {"last point against the first",
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}},
       10,
       2,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
  };
  for (const auto& c : cases) {
    TElemPoly p = Poly(1, c.in);
    p.FilterStraightSections(c.minAngDeg * std::numbers::pi / 180, c.maxDist);
    ExpectPoints(p.Points(), c.out, c.name);
  }
}

TEST(ElemPolyTest, OrientationAndContainment) {
  TElemPoly sq = Poly(0, kSquare);
  EXPECT_TRUE(sq.IsClockwise());
  sq.ReversePoints();
  EXPECT_FALSE(sq.IsClockwise());
  sq.SetClockwise(true);
  EXPECT_TRUE(sq.IsClockwise());

  const struct {
    double x, y, eps;
    bool edges, inside;
  } cases[] = {
      {5, 5, 0.01, false, true},  {5, 0, 0.01, true, true},  {10, 10, 0.01, true, true},
      {20, 5, 0.01, true, false}, {10.5, 5, 1, true, false}, {-0.001, 5, 0.01, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sq.DotInPoly(c.x, c.y, c.eps, c.edges), c.inside) << c.x << "," << c.y;

  TElemPoly concave = Poly(0, {{0, 0}, {0, 10}, {5, 2}, {10, 10}, {10, 0}});
  EXPECT_FALSE(concave.DotInPoly(5, 8, 0.01, false));
  EXPECT_TRUE(concave.DotInPoly(5, 1, 0.01, false));
  EXPECT_FALSE(Poly(0, {{0, 0}, {10, 10}}).DotInPoly(5, 5, 1, true));
}

TEST(ElemPolyTest, PointEditingAndPositions) {
  TElemPoly p = Poly(0, {{1, 1}, {2, 2}});
  p.AddFront(0, 0);
  p.AddAt(3, 3, 3);
  ExpectPoints(p.Points(), {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  p.ModifyAt(1, P(5, 6));
  p.ModifyAt(2, Vect3{7, 8, 9});
  p.ModifyAt(4, 100, 100);
  p.ModifyAt(-1, 100, 100);
  p.Delete(4);
  p.Delete(0);
  ExpectPoints(p.Points(), {{5, 6}, {7, 8}, {3, 3}});
  EXPECT_EQ(p.IndexOf(7.05, 7.95, 0.1), 1);
  EXPECT_EQ(p.IndexOf(7.2, 8, 0.1), -1);
  EXPECT_EQ(p.GetQvPoint(2).X, 3);
  EXPECT_TRUE(p.GetQvPoint(2).NotNIL);

  EXPECT_THROW(p.AddAt(4, 0, 0), ERangeError);
  EXPECT_THROW(p.X(3), ERangeError);
  EXPECT_THROW(p.Y(-1), ERangeError);
  EXPECT_THROW(p.GetQvPoint(3), ERangeError);
  EXPECT_THROW(p.GetSmoothPoint(1000), ERangeError);
  EXPECT_EQ(p.Count(), 3);
}

TEST(ElemPolyTest, Transforms) {
  const struct {
    const char* name;
    std::function<void(TElemPoly&)> op;
    double x, y;
  } cases[] = {
      {"Transform",
       [](TElemPoly& p) {
         const TQvPoint o = P(10, 10);
         p.Transform(&o, 2);
       },
       10, 20},
      {"Scale", [](TElemPoly& p) { p.Scale(-2); }, -30, -40},
      {"MoveBy", [](TElemPoly& p) { p.MoveBy(1, -1); }, 16, 19},
      {"Translate",
       [](TElemPoly& p) {
         const TQvPoint d = P(-5, 5);
         p.Translate(&d);
       },
       10, 25},
      {"Translate nil", [](TElemPoly& p) { p.Translate(nullptr); }, 15, 20},
      {"RotateDeg",
       [](TElemPoly& p) {
         const TQvPoint o = P(15, 10);
         p.RotateDeg(90, &o);
       },
       5, 10},
      {"RotateDeg about NIL",
       [](TElemPoly& p) {
         const TQvPoint o;
         p.RotateDeg(180, &o);
       },
       -15, -20},
      {"Mirror", [](TElemPoly& p) { p.Mirror(P(10, 0), P(0, 1)); }, 5, 20},
      {"Mirror diagonal",
       [](TElemPoly& p) { p.Mirror(P(0, 0), P((std::numbers::sqrt2 / 2), (std::numbers::sqrt2 / 2))); }, 20,
       15},
      // The segment (0,0)-(100,0) turned a quarter about (0,0): the point follows rigidly.
      {"TransformBy",
       [](TElemPoly& p) {
         p.TransformBy({0, 0, 0}, {100, 0, 0}, {0, 0, 0}, {0, 100, 0});
       },
       -20, 15},
      // The same segment moved and stretched: the point is anchored at the nearer end and not scaled.
      {"TransformBy near end",
       [](TElemPoly& p) {
         p.TransformBy({0, 0, 0}, {20, 0, 0}, {0, 0, 0}, {0, 40, 0});
       },
       -20, 35},
  };
  for (const auto& c : cases) {
    TElemPoly p = Poly(0, {{15, 20}});
    c.op(p);
    EXPECT_NEAR(p.X(0), c.x, 1e-4) << c.name;
    EXPECT_NEAR(p.Y(0), c.y, 1e-4) << c.name;
  }
}

TEST(ElemPolyTest, MoveWithCarriesThePointsAndTheSmoothedOutline) {
  // The old segment is half as long as the new one: the outline doubles in size.
  TElemPoly p = Poly(0, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
  const Pts smoothedBefore = PointsOf(*p.GetSmoothPoints(false));
  p.CalcBounds(*TempPQvPoint(P(0, 0)), *TempPQvPoint(P(0, 0)));
  ASSERT_TRUE(p.HaveBounds());
  ASSERT_TRUE(p.Smoothed());

  const TQvPoint o1 = P(0, 0), o2 = P(10, 0), n1 = P(5, 5), n2 = P(5, 25);
  p.MoveWith(&o1, &o2, &n1, &n2);
  ExpectPoints(p.Points(), {{5, 5}, {-195, 5}, {-195, 205}, {5, 205}});
  EXPECT_TRUE(p.Smoothed());
  EXPECT_FALSE(p.HaveBounds());
  Pts moved;
  for (const auto& [x, y] : smoothedBefore) moved.emplace_back(5 - 2 * y, 5 + 2 * x);
  ExpectPoints(*p.GetSmoothPoints(false), moved);

  // A mapping that cannot be made leaves the points where they are.
  const TQvPoint same = P(1, 1);
  p.MoveWith(&same, &same, &n1, &n2);
  EXPECT_EQ(p.X(1), -195);
  p.MoveWith(nullptr, &o2, &n1, &n2);
  EXPECT_EQ(p.X(1), -195);
}

TEST(ElemPolyTest, SmoothingCutsModerateCornersUntilTheyAreFlat) {
  // A right angle stays sharp.
  TElemPoly sq = Poly(0, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
  ExpectPoints(*sq.GetSmoothPoints(false), {{0, 0}, {0, 100}, {100, 100}, {100, 0}});

  // A 45 degree corner with edges of 100 is cut, and cut again, until every corner is flat or short.
  const double c45 = 100 * (std::numbers::sqrt2 / 2);
  TElemPoly line = Poly(0, {{0, 0}, {100, 0}, {100 + c45, c45}}, true);
  line.AutoClockwise = false;
  const TArrayOfDrawCoordPoint& s = *line.GetSmoothPoints(false);
  ASSERT_GT(s.size(), 3u);
  EXPECT_EQ(s.front(), (TDrawCoordPoint{0, 0}));
  EXPECT_NEAR(s.back().x, 100 + c45, 1e-4);
  EXPECT_EQ(s[1].y, 0.0f);  // the cuts of the first corner lie on the first edge
  EXPECT_LT(s[1].x, 75.0f);
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    const double turn = TurnDeg(s[i - 1], s[i], s[i + 1]);
    const bool shortEdge = std::hypot(s[i].x - s[i - 1].x, s[i].y - s[i - 1].y) <= 7.0 ||
                           std::hypot(s[i + 1].x - s[i].x, s[i + 1].y - s[i].y) <= 7.0;
    EXPECT_TRUE(turn <= 8.0 || turn > 60.0 || shortEdge) << "corner " << i << " turns " << turn;
  }

  // Closed: the first point is a corner as well, and the outline is turned clockwise first.
  Pts octagon;
  for (int i = 0; i < 8; ++i)
    octagon.emplace_back(100 * std::cos(i * std::numbers::pi / 4), 100 * std::sin(i * std::numbers::pi / 4));
  TElemPoly oct = Poly(0, octagon);
  const TArrayOfDrawCoordPoint& t = *oct.GetSmoothPoints(false);
  EXPECT_TRUE(oct.IsClockwise());
  ASSERT_GT(t.size(), 32u);  // each corner cut in two, and the new corners again
  EXPECT_EQ(oct.SmoothCount(), static_cast<int>(t.size()));
  const size_t n = t.size();
  for (size_t i = 0; i < n; ++i) {
    const TDrawCoordPoint &a = t[(i + n - 1) % n], &b = t[i], &c = t[(i + 1) % n];
    const bool shortEdge = std::hypot(b.x - a.x, b.y - a.y) <= 7.0 || std::hypot(c.x - b.x, c.y - b.y) <= 7.0;
    EXPECT_TRUE(TurnDeg(a, b, c) <= 8.0 || shortEdge) << "corner " << i;
  }
  oct.Smooth = false;
  EXPECT_EQ(oct.SmoothCount(), 8);
  EXPECT_EQ(oct.GetSmoothPoints(false), &oct.Points());

  TElemPoly empty(0, 0);
  EXPECT_TRUE(empty.GetSmoothPoints(true)->empty());
  EXPECT_FALSE(empty.Smoothed());
}

TEST(ElemPolyTest, CopyCompareAndBounds) {
  TElemPoly a = Poly(3, {{0, 0}, {0, 100}, {100, 50}});
  a.Tag = 12;
  a.DrawGroup = 2;
  a.AutoClockwise = false;
  a.Smoothe();
  TElemPoly b(0, 0);
  b.Assign(a);
  EXPECT_TRUE(b.AutoClockwise);
  EXPECT_EQ(b.Tag, 12);
  EXPECT_EQ(b.DrawGroup, 2);
  EXPECT_TRUE(b.Smoothed());
  EXPECT_EQ(PointsOf(*b.GetSmoothPoints(false)), PointsOf(*a.GetSmoothPoints(false)));
  EXPECT_TRUE(b.Equals(a));

  b.ModifyAt(1, 0.0005, 100.0005);
  EXPECT_TRUE(b.Equals(a));
  b.ModifyAt(1, 0.002, 100);
  EXPECT_FALSE(b.Equals(a));
  b.ModifyAt(1, 0, 100);
  b.SetType(4);
  EXPECT_FALSE(b.Equals(a));

  TQvPoint lo, hi;
  a.CalcBounds(lo, hi);
  EXPECT_EQ(lo.X, 0);
  EXPECT_EQ(hi.X, 100);
  EXPECT_EQ(hi.Y, 100);
  EXPECT_TRUE(lo.NotNIL);
  EXPECT_EQ(a.Size().X, 100);
  TElemPoly none(0, 0);
  none.CalcBounds(lo, hi);
  EXPECT_EQ(lo.X, 0);
  EXPECT_EQ(hi.Y, 0);
  EXPECT_TRUE(hi.NotNIL);
}

class ElemPolyDistortTest : public ::testing::Test {
 protected:
  void SetUp() override { UseStandardPointNames(); }
};

TEST_F(ElemPolyDistortTest, DragOfOnePoint) {
  // Type 1 keeps the full range of 100; MinRange 20.
  TPointsCollection fix;
  fix.Add(piBB, P(0, 60));
  const TQvPoint* noRef = nullptr;
  const struct {
    const char* name;
    double x, y;
    bool withFix;
    double ex, ey;
  } cases[] = {
      {"centre, no fixed points", 0, 0, false, 10, 0},
      {"outer ring, no fixed points", 50, 0, false, 60, 0},
      {"beyond the range", 120, 0, false, 120, 0},
      {"inner ring, fixed point beyond MinRange", 0, 10, true, 10, 10},
      {"outer ring held by a fixed point", 0, 60.5, true, 0, 60.5},
  };
  for (const auto& c : cases) {
    TElemPoly p = Poly(1, {{c.x, c.y}});
    p.DistortBy(Vect3{0, 0, 0}, Vect3{10, 0, 0}, c.withFix ? &fix : nullptr, 100, 20, noRef, false);
    EXPECT_NEAR(p.X(0), c.ex, 1e-4) << c.name;
    EXPECT_NEAR(p.Y(0), c.ey, 1e-4) << c.name;
  }

  // Weights: an inner point 10 from a fixed point follows by 10 / 20; one within 5 not at all; an
  // outer point follows by r^-1.5 / (r^-1.5 + d^-1.5).
  TPointsCollection near;
  near.Add(piBB, P(0, 20));
  TElemPoly q = Poly(1, {{0, 10}, {0, 16}, {0, 40}});
  q.DistortBy(Vect3{0, 0, 0}, Vect3{10, 0, 0}, &near, 100, 20, noRef, false);
  EXPECT_NEAR(q.X(0), 5, 1e-4);
  EXPECT_NEAR(q.X(1), 0, 1e-4);
  const double w0 = std::pow(40, -1.5), wf = std::pow(20, -1.5);
  EXPECT_NEAR(q.X(2), 10 * w0 / (w0 + wf), 1e-4);

  // Type 0 has the narrower outer range (100 / 1.5), and a reference point moves the centre.
  TElemPoly t0 = Poly(0, {{70, 0}});
  t0.DistortBy(Vect3{0, 0, 0}, Vect3{10, 0, 0}, nullptr, 100, 20, noRef, false);
  EXPECT_EQ(t0.X(0), 70);
  const TQvPoint ref = P(70, 0);
  t0.DistortBy(Vect3{0, 0, 0}, Vect3{10, 0, 0}, nullptr, 100, 20, &ref, false);
  EXPECT_NEAR(t0.X(0), 80, 1e-4);
}

TEST_F(ElemPolyDistortTest, RotationAboutTheReferencePoint) {
  // Dragging (100, 0) to (0, 100) sweeps a quarter turn about the origin.
  const TQvPoint ref = P(0, 0);
  TElemPoly p = Poly(1, {{100, 5}, {100, 300}});
  p.DistortBy(Vect3{100, 0, 0}, Vect3{0, 100, 0}, nullptr, 100, 20, &ref, true);
  EXPECT_NEAR(p.X(0), -5, 1e-3);
  EXPECT_NEAR(p.Y(0), 100, 1e-3);
  EXPECT_EQ(p.X(1), 100);  // beyond the range

  // Without a sweep to measure (the drag starts on the reference point) the plain drag applies.
  TElemPoly q = Poly(1, {{0, 5}});
  q.DistortBy(Vect3{0, 0, 0}, Vect3{10, 0, 0}, nullptr, 100, 20, &ref, true);
  EXPECT_NEAR(q.X(0), 10, 1e-4);
}

TEST_F(ElemPolyDistortTest, DragOfASegment) {
  // The segment (0,0)-(100,0) moves up by 10: points near it follow fully, far ones not at all.
  TElemPoly p = Poly(1, {{50, 5}, {50, 500}});
  p.DistortBy(Vect3{0, 0, 0}, Vect3{100, 0, 0}, Vect3{0, 10, 0}, Vect3{100, 10, 0}, nullptr, 100, 20);
  EXPECT_NEAR(p.X(0), 50, 1e-4);
  EXPECT_NEAR(p.Y(0), 15, 1e-4);
  EXPECT_EQ(p.Y(1), 500);

  // A fixed point within MinRange weights the inner ring; one within 1.0 holds an outer point.
  TPointsCollection fix;
  fix.Add(piBB, P(50, 0));
  fix.Add(piRW, P(50, 50));
  TElemPoly q = Poly(1, {{50, 10}, {50, 50.5}});
  q.DistortBy(Vect3{0, 0, 0}, Vect3{100, 0, 0}, Vect3{0, 10, 0}, Vect3{100, 10, 0}, &fix, 100, 20);
  EXPECT_NEAR(q.Y(0), 15, 1e-4);
  EXPECT_EQ(q.Y(1), 50.5f);

  // A short segment is taken as a point drag.
  TElemPoly r = Poly(1, {{0, 5}});
  r.DistortBy(Vect3{0, 0, 0}, Vect3{0.5, 0, 0}, Vect3{10, 0, 0}, Vect3{10.5, 0, 0}, nullptr, 100, 20);
  EXPECT_NEAR(r.X(0), 10, 1e-4);
}
