// Clean-up filters, slicing and concavity of polygons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/exceptions.h"
#include "geometry/simple3d_poly.h"
#include "geometry/tests/poly_fixtures.h"

using polytest::Dots;
using polytest::ExpectVect;
using polytest::MakePoly;
using polytest::Rect;
using polytest::Square10;

namespace {

Vect3 Polar(const Vect3& from, double len, double deg) {
  return {from[0] + len * std::cos(deg * std::numbers::pi / 180),
          from[1] + len * std::sin(deg * std::numbers::pi / 180), 0};
}

bool HasDotNear(const TSimple3DPoly& p, const Vect3& v) {
  return p.IndexOf(v, 0.01, 0) != -1;
}

}  // namespace

TEST(Simple3DPolyFiltersTest, SameDots) {
  struct Case {
    const char* name;
    std::vector<Vect3> dots;
    bool onlyNeighbours;
    std::vector<Vect3> result;
  };
  const Vect3 o{0, 0, 0}, a{5, 0, 0}, b{5, 5, 0}, o2{0, 0, 0.005};
  const Case cases[] = {
      {"neighbour", {o, o2, a, b}, true, {o, a, b}},
      {"wrapsAround", {o, a, b, o2}, true, {a, b, o2}},
      {"threeInARow", {o, o2, o, a}, true, {o, o, a}},
      {"single", {o}, true, {o}},
      {"anywhere", {o, a, o2, b, a}, false, {o, a, b}},
      {"anywhereKeepsLast", {o, a, b, o2}, false, {o, a, b}},
      {"notNeighbours", {o, a, o2, b}, true, {o, a, o2, b}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSimple3DPoly p;
    for (const Vect3& d : c.dots) p.AddDot(d, true);
    p.FilterSameDots(0.01, c.onlyNeighbours);
    EXPECT_EQ(Dots(p), c.result);
  }
  auto withHole = Square10();
  withHole->AddHole(MakePoly({{2, 2, 0}, {2, 2, 0}, {4, 2, 0}, {3, 4, 0}}), false);
  withHole->FilterSameDots(0.01, true);
  EXPECT_EQ(withHole->GetHole(0)->Count(), 3);
}

TEST(Simple3DPolyFiltersTest, StraightSections) {
  auto p = MakePoly({{0, 0, 0}, {5, 0.001, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 5, 0}});
  p->AddHole(MakePoly({{2, 2, 0}, {3, 2, 0}, {4, 2, 0}, {3, 4, 0}}), false);
  p->FilterStraightSections(0.01);
  EXPECT_EQ(Dots(*p), Dots(*Square10()));
  EXPECT_EQ(p->GetHole(0)->Count(), 3);

  // A fold back along the same line does not lie between its neighbours and stays.
  auto fold = MakePoly({{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 5, 0}});
  fold->FilterStraightSections(0.01);
  EXPECT_EQ(fold->Count(), 4);
}

TEST(Simple3DPolyFiltersTest, StraightSectionsByAngle) {
  struct Case {
    const char* name;
    double edge, bendDeg;
    bool removed;
  };
  const Case cases[] = {
      {"short bent edges", 2, 3, true},
      {"long bent edges", 20, 3, false},
      {"nearly straight", 20, 0.3, true},
      {"sharp short edges", 2, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vect3 a{0, 0, 0}, b{c.edge, 0, 0};
    const Vect3 cc = Polar(b, c.edge, c.bendDeg);
    auto p = MakePoly({a, b, cc, {cc[0], 40, 0}, {0, 40, 0}});
    p->FilterStraightSectionsAng(0.01, 5, 10);
    EXPECT_EQ(HasDotNear(*p, b), !c.removed);
    EXPECT_EQ(p->Count(), c.removed ? 4 : 5);
  }
}

TEST(Simple3DPolyFiltersTest, SnapTakesTheSuccessorsCoordinate) {
  auto p = MakePoly({{0, 0, 0}, {10, 0.3, 0}, {10, 10, 0}, {0, 10, 0}});
  p->FilterSnap(0.5, 0.001, 1, 2);
  EXPECT_EQ(Dots(*p), (std::vector<Vect3>{{0, 0.3, 0}, {10, 0.3, 0}, {10, 10, 0}, {0, 10, 0}}));

  // A run of nearly aligned dots converges over several passes; tiny differences stay.
  auto run = MakePoly({{0, 0.2, 0}, {10, 0.1, 0}, {20, 0, 0}, {20, 10, 0.0005}, {0, 10, 0}});
  run->FilterSnap(0.5, 0.001, 2, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(run->GetDot(i)[1], 0) << i;
  EXPECT_EQ(run->GetDot(3)[2], 0.0005);
}

TEST(Simple3DPolyFiltersTest, ThinSpikesAreCut) {
  auto spiked = [] {
    return MakePoly(
        {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {50.1, 100, 0}, {50.05, 120, 0}, {50, 100, 0}, {0, 100, 0}});
  };
  auto p = spiked();
  p->FilterThinLoops(1);
  EXPECT_EQ(p->Count(), 6);
  for (const Vect3& d : Dots(*p)) EXPECT_LE(d[1], 100 + 1e-9);
  EXPECT_TRUE(HasDotNear(*p, {50, 100, 0}));

  auto shortArms = spiked();
  shortArms->FilterThinLoops(30);
  EXPECT_EQ(shortArms->Count(), 7);

  auto square = Square10();
  square->FilterThinLoops(1);
  EXPECT_EQ(square->Count(), 4);
}

TEST(Simple3DPolyFiltersTest, ASpikeIsCutAtItsShorterArm) {
  // A 20 mm spike on a 0.1 mm base between (50.1, 100) and (50, 100); where its tip leans decides
  // which arm is shorter. The base dots lie within the 1 mm by which the cut finds its dots, so the
  // first of them goes; the crossing point goes in before the dot after the spike's far arm.
  struct Case {
    const char* name;
    std::vector<Vect3> dots;
    std::vector<Vect3> result;
  };
  const Vect3 a{0, 0, 0}, b{100, 0, 0}, c{100, 100, 0}, right{50.1, 100, 0}, left{50, 100, 0}, d{0, 100, 0};
  const Case cases[] = {
      {"arm after the tip shorter", {a, b, c, right, {50.02, 120, 0}, left, d}, {a, b, c, left, right, d}},
      {"arm before the tip shorter", {a, b, c, right, {50.08, 120, 0}, left, d}, {a, b, c, left, left, d}},
      // The edge after the spike runs parallel to its longer arm: no crossing, the spike stays.
      {"no crossing",
       {a, b, c, right, {50.02, 120, 0}, left, {50.08, 80, 0}, d},
       {a, b, c, right, {50.02, 120, 0}, left, {50.08, 80, 0}, d}},
  };
  for (const Case& k : cases) {
    auto p = std::make_unique<TSimple3DPoly>(10, 10);
    for (const Vect3& v : k.dots) p->AddDot(v, true);
    p->FilterThinLoops(1);
    const std::vector<Vect3> got = Dots(*p);
    ASSERT_EQ(got.size(), k.result.size()) << k.name;
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(std::string(k.name) + ", dot " + std::to_string(i));
      ExpectVect(got[i], k.result[i], 1e-6);
    }
  }
}

TEST(Simple3DPolyFiltersTest, LoopsKeepTheLargestLobe) {
  // Edges 0 and 2 cross at (7.5, 7.5): a left lobe of 45 and a right lobe of 125.
  auto p = MakePoly({{0, 0, 0}, {20, 20, 0}, {20, 0, 0}, {0, 12, 0}});
  p->Data[2] = 7;
  EXPECT_TRUE(p->HasLoop(0.01));
  p->FilterLoops(0.01);
  EXPECT_FALSE(p->HasLoop(0.01));
  EXPECT_EQ(p->Count(), 3);
  for (const Vect3& v : std::vector<Vect3>{{7.5, 7.5, 0}, {20, 20, 0}, {20, 0, 0}})
    EXPECT_TRUE(HasDotNear(*p, v));
  EXPECT_NEAR(p->GetArea(false), 125, 1e-6);
  EXPECT_EQ(p->Data[2], 7);

  auto plain = MakePoly({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  plain->FilterLoops(0.01);
  EXPECT_EQ(Dots(*plain), Dots(*Square10()));
}

TEST(Simple3DPolyFiltersTest, LoopTest) {
  EXPECT_FALSE(Square10()->HasLoop(0.01));
  EXPECT_FALSE(MakePoly({{0, 0, 0}, {10, 0, 0}})->HasLoop(0.01));
  EXPECT_TRUE(MakePoly({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}})->HasLoop(0.01));
  EXPECT_TRUE(
      MakePoly({{0, 0, 0}, {10, 10, 0}, {15, 10, 0}, {15, 0, 0}, {10, 0, 0}, {0, 10, 0}})->HasLoop(0.01));
  EXPECT_TRUE(
      MakePoly({{0, 10, 0}, {0, 0, 0}, {10, 10, 0}, {15, 10, 0}, {15, 0, 0}, {10, 0, 0}})->HasLoop(0.01));
  // Two triangles touching at a shared dot: no crossing away from the dots.
  EXPECT_FALSE(
      MakePoly({{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {10, 10, 0}, {0, 10, 0}, {5, 5, 0}})->HasLoop(0.01));
}

TEST(Simple3DPolyFiltersTest, Slices) {
  auto p = Square10();
  p->AddHole(Rect(4, 4, 6, 6), false);
  p->Data[0] = 3;
  auto s = p->Slice(Vect3{1, 0, 0}, 2, 5);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Dots(*s), (std::vector<Vect3>{{2, 0, 0}, {5, 0, 0}, {5, 10, 0}, {2, 10, 0}}));
  EXPECT_EQ(s->HolesCount(), 0);
  EXPECT_EQ(s->Data[0], 3);

  // The slab may hold dots of the polygon; one that misses it gives an empty polygon.
  EXPECT_EQ(Dots(*p->Slice(Vect3{0, 1, 0}, -1, 5)),
            (std::vector<Vect3>{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}}));
  auto miss = p->Slice(Vect3{1, 0, 0}, 20, 30);
  ASSERT_NE(miss, nullptr);
  EXPECT_EQ(miss->Count(), 0);
  EXPECT_EQ(TSimple3DPoly().Slice(Vect3{1, 0, 0}, 0, 1), nullptr);

  TSimple3DPolyList pieces;
  Rect(0, 0, 10, 4)->Slice(Vect3{1, 0, 0}, 2, pieces);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(pieces[0]->GetArea(false), 20, 1e-9);
  EXPECT_NEAR(pieces[1]->GetArea(false), 20, 1e-9);
  Square10()->Slice(Vect3{1, 0, 0}, 0, pieces);
  EXPECT_EQ(pieces.size(), 2u);
}

TEST(Simple3DPolyFiltersTest, Concavity) {
  auto l = MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0}, {5, 10, 0}, {0, 10, 0}});
  EXPECT_FALSE(Square10()->IsConcave());
  EXPECT_TRUE(l->IsConcave());
  // The reflex corner comes first: the second pass still finds it.
  auto lStart = MakePoly({{5, 5, 0}, {5, 10, 0}, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
  EXPECT_TRUE(lStart->IsConcave());
  // A notch with edges of 0.5 is not seen.
  auto notch =
      MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5.5, 10, 0}, {5.25, 9.5, 0}, {5, 10, 0}, {0, 10, 0}});
  EXPECT_FALSE(notch->IsConcave());

  // Edge 2-3 of the L has its reflex corner at its end (dot 3).
  EXPECT_FALSE(l->IsConcaveSide(2, 3, true, false));
  EXPECT_TRUE(l->IsConcaveSide(2, 3, false, true));
  EXPECT_TRUE(l->IsConcaveSide(3, 2, true, true));
  EXPECT_TRUE(l->IsConcaveSide(3, 4, true, false));
  EXPECT_FALSE(l->IsConcaveSide(0, 1, true, true));

  auto square = Square10();
  try {
    square->IsConcaveSide(2, 0, true, false);
    ADD_FAILURE();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Not an edge @TSimple3DPoly.IsConcaveSide");
  }
  try {
    square->IsConcaveSide(0, 1, false, false);
    ADD_FAILURE();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "No check specified @TSimple3DPoly.IsConcaveSide");
  }
}
