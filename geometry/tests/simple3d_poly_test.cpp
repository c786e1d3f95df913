// The polygon's data model: dots, holes, copies, attributes and searches.

#include "geometry/simple3d_poly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "foundation/exceptions.h"
#include "geometry/tests/poly_fixtures.h"

using polytest::Dots;
using polytest::ExpectVect;
using polytest::MakePoly;
using polytest::Square10;

namespace {

// An object whose destruction is observable, for the caller data slots.
class TTracked : public TBaseObject {
 public:
  // The counter is only borrowed and must outlive the object, so the tests declare it before any
  // polygon or pointer that may hold one.
  explicit TTracked(int* alive) : fAlive(alive) { ++*fAlive; }
  ~TTracked() override { --*fAlive; }

 private:
  int* fAlive;
};

}  // namespace

TEST(Simple3DPolyTest, BufferGrowsInStepsAndKeepsCapacity) {
  // The second argument is the growth step: the first dot raises the limit from 0 to 50, and the
  // 51st raises it to 100.
  TSimple3DPoly p(0, 50);
  EXPECT_EQ(p.Limit(), 0);
  p.AddDot(Vect3{1, 2, 3}, true);
  EXPECT_EQ(p.Count(), 1);
  EXPECT_EQ(p.Limit(), 50);
  for (int i = 0; i < 50; ++i) p.AddDot(Vect3{double(i), 0, 0}, true);
  EXPECT_EQ(p.Limit(), 100);

  // Clearing drops the dots but not the buffer, so refilling needs no new memory.
  p.Clear(false);
  EXPECT_EQ(p.Count(), 0);
  EXPECT_EQ(p.Limit(), 100);
  p.CompactMemory();  // empty: nothing to trim
  EXPECT_EQ(p.Limit(), 100);
  p.AddDot(Vect3{1, 1, 1}, true);
  // With one dot in use the buffer shrinks to exactly one place.
  p.CompactMemory();
  EXPECT_EQ(p.Limit(), 1);
  ExpectVect(p.GetDot(0), {1, 1, 1});
}

TEST(Simple3DPolyTest, ZeroGrowthStepStillTakesADot) {
  // A step of 0 must not leave the buffer at its old size when it is full; both ways of adding
  // have to find room for their dot.
  TSimple3DPoly p(0, 0);
  EXPECT_TRUE(p.AddDot(Vect3{1, 0, 0}, true));
  p.AddDotFront(Vect3{2, 0, 0});
  EXPECT_EQ(p.Count(), 2);
  ExpectVect(p.GetDot(0), {2, 0, 0});
}

// One row: a dot offered to a polygon that holds only (0.5, -0.5, 0.9), and the count expected
// afterwards.
struct AddDotCase {
  const char* name;
  Vect3 dot;
  bool allowSame;
  int countAfter;
};

class AddDotSameTest : public ::testing::TestWithParam<AddDotCase> {};

TEST_P(AddDotSameTest, SameDotIsOneMillimetrePerCoordinate) {
  const AddDotCase& c = GetParam();
  auto p = MakePoly({{0.5, -0.5, 0.9}});
  // The result is true even when the dot was recognised as present and not added; only the count
  // tells the two apart.
  EXPECT_TRUE(p->AddDot(c.dot, c.allowSame));
  EXPECT_EQ(p->Count(), c.countAfter);
}

// The last argument turns each row's name into the test name, so names must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, AddDotSameTest,
                         ::testing::Values(AddDotCase{"within", {0, 0, 0}, false, 1},
                                           AddDotCase{"xDiffersByOne", {1.5, 0, 0}, false, 2},
                                           AddDotCase{"zDiffersByMore", {0.5, -0.5, 2.0}, false, 2},
                                           AddDotCase{"allowSame", {0.5, -0.5, 0.9}, true, 2}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(Simple3DPolyTest, AddDotNReturnsTheExistingIndex) {
  auto p = Square10();
  // Dot 2 at (10, 10, 0) differs by 0.2 and 0.1, within 1.0, so its index comes back. With a
  // tolerance of 0.1 the difference of 0.2 is too large and the dot is appended as 4.
  EXPECT_EQ(p->AddDotN(Vect3{10.2, 9.9, 0}, false, 1.0), 2);
  EXPECT_EQ(p->Count(), 4);
  EXPECT_EQ(p->AddDotN(Vect3{10.2, 9.9, 0}, false, 0.1), 4);
  // Allowing equal dots bypasses the comparison: dots 2 and 4 would both match, yet a new one is
  // appended.
  EXPECT_EQ(p->AddDotN(Vect3{10.2, 9.9, 0}, true, 1.0), 5);
}

TEST(Simple3DPolyTest, AddDotWithAttributesWritesTheLastDotWhenNothingIsAdded) {
  auto p = MakePoly({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  const Vect3S n{0, 0, 1};
  // The position matches dot 0, so nothing is added, but the normal and texture coordinates go to
  // the last dot, 2. Dot 0 keeps its zero normal.
  EXPECT_TRUE(p->AddDot(Vect3{0.2, 0, 0}, n, 0.25, 0.75, false));
  EXPECT_EQ(p->Count(), 3);
  EXPECT_EQ(p->GetDotNormal(2), n);
  EXPECT_FLOAT_EQ(p->TexU(2), 0.25f);
  EXPECT_FLOAT_EQ(p->TexV(2), 0.75f);
  EXPECT_EQ(p->GetDotNormal(0), (Vect3S{0, 0, 0}));
}

TEST(Simple3DPolyTest, DotsWrapAroundTheRing) {
  auto p = Square10();
  // Index 6 wraps to 2 and -1 to 3, so callers can step past either end without a check of their
  // own.
  ExpectVect(p->GetDot(p->Count() + 2), {10, 10, 0});
  ExpectVect(p->GetDot(-1), {0, 10, 0});
  ExpectVect(p->GetNextDot(p->Count() - 1), {0, 0, 0});
  ExpectVect(p->GetPrevDot(0), {0, 10, 0});
  EXPECT_EQ(p->NextIndex(3), 0);
  EXPECT_EQ(p->PrevIndex(0), 3);
  EXPECT_EQ(p->GetNextVect(3).X, 0);
  EXPECT_EQ(p->GetPrevVect(0).Y, 10);
  EXPECT_EQ(p->GetVect(1).A, 1.0);

  TSimple3DPoly empty;
  // With no ring to walk around, the neighbour queries return an unset vector or index 0 and do
  // not throw, unlike GetDot on an empty polygon.
  EXPECT_TRUE(IsUnsetVect(empty.GetNextDot(0)));
  EXPECT_TRUE(IsUnsetVect(empty.GetPrevDot(3)));
  EXPECT_EQ(empty.NextIndex(5), 0);
  EXPECT_EQ(empty.PrevIndex(5), 0);
  EXPECT_FALSE(empty.GetLineVisible(0));
}

TEST(Simple3DPolyTest, IndexErrorsNameTheOperationAndChangeNothing) {
  struct Case {
    const char* message;
    std::function<void(TSimple3DPoly&)> call;
  };
  // The square has dots 0 to 3, so 4 is the first index past the end. These methods do not wrap as
  // GetDot does, and SetTexCoord also rejects stage 2, as only 0 and 1 exist.
  const Case cases[] = {
      {"Invalid index @ TSimple3DPoly.DeleteDot", [](TSimple3DPoly& p) { p.DeleteDot(4); }},
      {"Invalid index @ TSimple3DPoly.DeleteDot", [](TSimple3DPoly& p) { p.DeleteDot(-1); }},
      {"Invalid index @ TSimple3DPoly.SetDot",
       [](TSimple3DPoly& p) {
         // Throws only while growing by index is off, as it is by default; once switched on,
         // SetDot extends the polygon instead.
         p.SetDot(4, Vect3{1, 1, 1});
       }},
      {"Invalid index @ TSimple3DPoly.SetTexCoord", [](TSimple3DPoly& p) { p.SetTexCoord(-1, 1, 1, 0); }},
      {"Invalid index @ TSimple3DPoly.SetTexCoord", [](TSimple3DPoly& p) { p.SetTexCoord(0, 1, 1, 2); }},
      {"Invalid index @ TSimple3DPoly.GetVect", [](TSimple3DPoly& p) { p.GetVect(4); }},
      {"Invalid index @ TSimple3DPoly.GetTexU", [](TSimple3DPoly& p) { p.TexU(4); }},
      {"Invalid index @ TSimple3DPoly.GetTexV", [](TSimple3DPoly& p) { p.TexV(-1); }},
      {"Invalid index @ TSimple3DPoly.GetDotNormal", [](TSimple3DPoly& p) { p.GetDotNormal(4); }},
      {"Invalid index @ TSimple3DPoly.SetDotNormal", [](TSimple3DPoly& p) { p.SetDotNormal(4, Vect3S{}); }},
      {"Invalid index @ TSimple3DPoly.GetLineVisible", [](TSimple3DPoly& p) { p.GetLineVisible(-1); }},
      {"Invalid index @ TSimple3DPoly.SetLineVisible", [](TSimple3DPoly& p) { p.SetLineVisible(4, false); }},
  };
  for (const Case& c : cases) {
    // Each row gets a fresh square, so a change made by one call cannot hide in the next.
    auto p = Square10();
    try {
      c.call(*p);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
    }
    // Compares positions only; normals, texture coordinates and visibility are not covered.
    EXPECT_EQ(Dots(*p), Dots(*Square10()));
  }
  TSimple3DPoly empty;
  try {
    // Wrapping needs at least one dot, so here even index 0 is an error.
    empty.GetDot(0);
    ADD_FAILURE();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Invalid index @ TSimple3DPoly.GetDot");
  }
}

TEST(Simple3DPolyTest, DeletingADotKeepsTheVisibilityOfItsEdge) {
  auto p = Square10();
  // Edge i runs from dot i to the next one and its flag is stored with dot i, so removing a dot
  // has to decide which of two flags the merged edge keeps.
  p->SetLineVisible(0, false);
  p->DeleteDot(0);
  ASSERT_EQ(p->Count(), 3);
  // The closing edge (last dot to the new dot 0) now runs where edge 0 began.
  EXPECT_FALSE(p->GetLineVisible(2));
  // The former edges 1 and 2 moved down by one together with their dots and are still visible.
  EXPECT_TRUE(p->GetLineVisible(0));
  EXPECT_TRUE(p->GetLineVisible(1));

  auto q = Square10();
  q->SetLineVisible(1, false);
  q->SetLineVisible(3, false);
  // The flags were visible, hidden, visible, hidden. The deleted dot's flag overwrites that of dot
  // 1, and the flag of dot 3 moves to index 2.
  q->DeleteDot(2);  // edge 2 (visible) replaces edge 1 from dot 1
  EXPECT_TRUE(q->GetLineVisible(1));
  EXPECT_FALSE(q->GetLineVisible(2));

  auto r = Square10();
  r->SetLineVisible(1, false);
  r->DeleteDot(3);  // the last dot: the other flags stay
  EXPECT_TRUE(r->GetLineVisible(0));
  EXPECT_FALSE(r->GetLineVisible(1));
  EXPECT_TRUE(r->GetLineVisible(2));
}

TEST(Simple3DPolyTest, LineVisibilityWrapsAndAppliesToHoles) {
  auto p = Square10();
  p->SetLineVisible(1, false);
  // Index 5 wraps to 1. Only indices past the end wrap; a negative one throws.
  EXPECT_FALSE(p->GetLineVisible(1 + p->Count()));
  p->AddHole(polytest::Rect(2, 2, 4, 4), false);
  // The second argument extends the change to the holes. In the later call it is false, so the
  // hole's edges stay hidden while the outline's become visible.
  p->SetAllLineVisible(false, true);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(p->GetLineVisible(i));
    EXPECT_FALSE(p->GetHole(0)->GetLineVisible(i));
  }
  p->SetAllLineVisible(true, false);
  EXPECT_TRUE(p->GetLineVisible(2));
  EXPECT_FALSE(p->GetHole(0)->GetLineVisible(2));
}

TEST(Simple3DPolyTest, InsertingAtAnIndex) {
  auto p = MakePoly({{0, 0, 0}, {10, 0, 0}});
  p->AddDotAt(Vect3{5, 5, 0}, 1);
  // An index equal to the count appends; it is the highest one accepted while growing by index is
  // off.
  p->AddDotAt(Vect3{7, 7, 0}, p->Count());
  EXPECT_EQ(Dots(*p), (std::vector<Vect3>{{0, 0, 0}, {5, 5, 0}, {10, 0, 0}, {7, 7, 0}}));
  // Indices beyond the count or below zero are ignored without an exception.
  p->AddDotAt(Vect3{9, 9, 9}, p->Count() + 1);
  p->AddDotAt(Vect3{9, 9, 9}, -1);
  EXPECT_EQ(p->Count(), 4);

  // From here an index past the end extends the polygon. Inserting at 5 with four dots first fills
  // index 4 with a zero dot.
  p->SetAutoGrowByIndex(true);
  p->AddDotAt(Vect3{9, 9, 9}, p->Count() + 1);
  ASSERT_EQ(p->Count(), 6);
  ExpectVect(p->GetDot(4), {0, 0, 0});
  ExpectVect(p->GetDot(5), {9, 9, 9});

  // SetDot grows the same way: with six dots, index 7 needs a zero dot at 6 and brings the count
  // to 8.
  p->SetDot(7, Vect3{1, 2, 3});
  ASSERT_EQ(p->Count(), 8);
  ExpectVect(p->GetDot(6), {0, 0, 0});
  ExpectVect(p->GetDot(7), {1, 2, 3});

  p->AddDotFront(Vect3{-1, -1, -1});
  ExpectVect(p->GetDot(0), {-1, -1, -1});
  ExpectVect(p->GetDot(1), {0, 0, 0});
}

TEST(Simple3DPolyTest, SetDotKeepsTheDotsAttributes) {
  auto p = Square10();
  p->SetDotNormal(1, Vect3S{0, 0, 1});
  p->SetTexCoord(1, 0.5, 0.25, 1);
  p->SetLineVisible(1, false);
  // Only the position is replaced; the normal and the edge flag set above must survive.
  p->SetDot(1, Vect3{11, 0, 0});
  EXPECT_EQ(p->GetDotNormal(1), (Vect3S{0, 0, 1}));
  EXPECT_FALSE(p->GetLineVisible(1));
  EXPECT_FLOAT_EQ(p->TexU(1), 0.0f);  // stage 1 was written, stage 0 is read
  // The flag is set by hand so that ClearTexCoords has something to reset.
  p->SetHasTexCoords(true);
  p->ClearTexCoords();
  EXPECT_FALSE(p->HasTexCoords());
}

TEST(Simple3DPolyTest, AssignMakesAnIndependentDeepCopy) {
  int alive = 0;
  auto src = Square10();
  src->AddHole(polytest::Rect(1, 1, 3, 3), false);
  src->AddHole(polytest::Rect(5, 5, 7, 7), false);
  src->Data[3] = 42;
  // The slot shares ownership, and the counter shows when the last owner lets go.
  src->ObjectData[0] = std::make_shared<TTracked>(&alive);
  src->SetFreeObjectDataOnDestroy(true);
  src->SetLineVisible(2, false);
  src->SetTexCoord(1, 0.5, 0.5, 0);
  Vect3 n;
  double d;
  // Fills the source's normal cache, so that the copy can be seen to take it over.
  src->GetNormalVect(n, d);

  TSimple3DPoly copy;
  copy.Visible = false;
  copy.Assign(*src, true);
  EXPECT_TRUE(copy.HasCachedNormal());
  EXPECT_EQ(copy.HolesCount(), 2);
  // Each hole is duplicated. A shared pointer value would leave the copy with dangling holes once
  // the source is gone.
  EXPECT_NE(copy.GetHole(0), src->GetHole(0));
  EXPECT_TRUE(copy.GetHole(0)->IsHole());
  EXPECT_EQ(copy.Data[3], 42);
  EXPECT_FALSE(copy.GetLineVisible(2));
  EXPECT_FLOAT_EQ(copy.TexU(1), 0.5f);
  EXPECT_EQ(copy.ObjectData[0], src->ObjectData[0]);
  EXPECT_FALSE(copy.Visible);  // not copied

  // The source is set to free its object data, but that only gives up its own share; the copy
  // still holds the object.
  src.reset();
  EXPECT_EQ(alive, 1);  // shared with the copy
  EXPECT_EQ(Dots(*copy.GetHole(1)), Dots(*polytest::Rect(5, 5, 7, 7)));
  // Drops the last share, so the object is destroyed at once.
  copy.FreeObjectData(true);
  EXPECT_EQ(alive, 0);

  // Passing false leaves out the object data; dots and holes are cloned regardless.
  auto clone = copy.Clone(false);
  EXPECT_EQ(Dots(*clone), Dots(copy));
  EXPECT_EQ(clone->HolesCount(), 2);
}

TEST(Simple3DPolyTest, AssignFromOwnHole) {
  auto p = Square10();
  p->AddHole(polytest::Rect(2, 2, 4, 4), false);
  p->GetHole(0)->Data[1] = 5;
  // The source belongs to the target. Dropping the target's holes destroys it, so its content has
  // to be secured first. The polygon also takes over the hole state, which is why it ends up as a
  // hole itself.
  p->Assign(*p->GetHole(0), false);
  EXPECT_EQ(Dots(*p), Dots(*polytest::Rect(2, 2, 4, 4)));
  EXPECT_EQ(p->HolesCount(), 0);
  EXPECT_EQ(p->Data[1], 5);
  EXPECT_TRUE(p->IsHole());
}

TEST(Simple3DPolyTest, AssignWithoutObjectDataKeepsOwnSlots) {
  int alive = 0;
  auto src = Square10();
  src->ObjectData[1] = std::make_shared<TTracked>(&alive);
  TSimple3DPoly mine;
  // The local pointer keeps the object alive through both halves of the test, so an emptied slot
  // does not mean a destroyed object.
  auto own = std::make_shared<TTracked>(&alive);
  mine.ObjectData[2] = own;
  mine.Assign(*src, false);
  EXPECT_EQ(mine.ObjectData[2], own);  // did not own it: kept
  EXPECT_EQ(mine.ObjectData[1], nullptr);

  TSimple3DPoly owner;
  owner.ObjectData[2] = own;
  // This flag is the only difference from the first half: it decides whether Assign keeps or
  // empties slots that it does not copy.
  owner.SetFreeObjectDataOnDestroy(true);
  owner.Assign(*src, false);  // owned it: freed before the copy
  EXPECT_EQ(owner.ObjectData[2], nullptr);
}

TEST(Simple3DPolyTest, HolesAreOwnedAndDroppedOnClear) {
  auto p = Square10();
  auto hole = polytest::MakePoly({{2, 2, 0}, {4, 2, 0}, {4, 4, 0}});
  hole->AddHole(polytest::Rect(0, 0, 1, 1), false);
  // Taken before the move empties hole; it stays valid as long as p owns the polygon.
  TSimple3DPoly* raw = hole.get();
  p->AddHole(std::move(hole), false);
  EXPECT_EQ(p->GetHole(0), raw);
  EXPECT_EQ(raw->HolesCount(), 0);  // a hole has no holes
  EXPECT_TRUE(raw->IsHole());
  // An index out of range yields null here, where most dot accessors throw.
  EXPECT_EQ(p->GetHole(1), nullptr);
  EXPECT_EQ(p->GetHole(-1), nullptr);

  // true keeps the holes while the outline is cleared, false drops them too.
  p->Clear(true);
  EXPECT_EQ(p->HolesCount(), 1);
  p->Clear(false);
  EXPECT_EQ(p->HolesCount(), 0);
}

TEST(Simple3DPolyTest, AddHoleCanMoveTheHoleOntoThePlane) {
  auto p = Square10();
  // The hole starts at z = 5 and is projected onto the outline's plane z = 0. With false, as
  // below, it stays at 5.
  p->AddHole(polytest::Rect(2, 2, 4, 4, 5), true);
  for (const Vect3& d : Dots(*p->GetHole(0))) EXPECT_NEAR(d[2], 0, 1e-12);
  p->AddHole(polytest::Rect(6, 6, 8, 8, 5), false);
  EXPECT_EQ(p->GetHole(1)->GetDot(0)[2], 5);
}

TEST(Simple3DPolyTest, MergeAppendsPositionsOnly) {
  auto p = MakePoly({{0, 0, 0}});
  auto q = MakePoly({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  q->SetLineVisible(0, false);
  // true appends the dots in reverse order. Dot (1, 0, 0) ends up at index 3 and its edge is
  // visible, although it was hidden in q.
  p->Merge(*q, true);
  EXPECT_EQ(Dots(*p), (std::vector<Vect3>{{0, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}}));
  EXPECT_TRUE(p->GetLineVisible(3));
  // The polygon is merged into itself, so the number of dots to append must be fixed beforehand; a
  // loop up to the live count would never end.
  p->Merge(*p, false);
  EXPECT_EQ(p->Count(), 8);
}

TEST(Simple3DPolyTest, CoordinateArrays) {
  auto p = MakePoly({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(p->GetCoordsArray(), (std::vector<Vect3>{{1, 2, 3}, {4, 5, 6}}));
  // The axes count from 1 and may come in any order: 3 and 1 pick z and x, so (1, 2, 3) gives (3,
  // 1).
  EXPECT_EQ(p->GetCoordsArray2D(3, 1), (std::vector<Vect2>{{3, 1}, {6, 4}}));
  EXPECT_TRUE(TSimple3DPoly().GetCoordsArray2D(1, 2).empty());
}

TEST(Simple3DPolyTest, SearchesUseStrictTolerances) {
  // Dots 0 and 3 are only 0.5 apart, so both match a search for the origin with a tolerance of
  // 1.0.
  auto p = MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0.5}});
  EXPECT_EQ(p->IndexOf(Vect3{0, 0, 0}, 1.0, 0), 0);
  // The last argument is the index to start from, so dot 0 is passed over. Starting at 4, past the
  // end, finds nothing.
  EXPECT_EQ(p->IndexOf(Vect3{0, 0, 0}, 1.0, 1), 3);
  EXPECT_EQ(p->IndexOf(Vect3{0, 0, 0}, 1.0, 4), -1);
  EXPECT_EQ(p->IndexOf(Vect3{0, 0, 0}, 0.0, 0), -1);  // Eps 0 never matches
  // Comparisons with NaN are false, so no dot can match.
  EXPECT_EQ(p->IndexOf(Vect3{std::numeric_limits<double>::quiet_NaN(), 0, 0}, 1.0, 0), -1);
  EXPECT_EQ(p->LastIndexOf(Vect3{0, 0, 0}, 1.0), 3);
  // Only axes 1 and 3 are compared, which is why y = 99 does no harm. Dots 1 and 2 both match, and
  // the lower index is returned.
  EXPECT_EQ(p->IndexOf2D(Vect3{10, 99, 0.2}, 0.5, 1, 3), 1);
  EXPECT_TRUE(p->HasDot(Vect3{9.5, 0.5, 0}));
  // The difference in x is exactly 1.0, and the limit is strict.
  EXPECT_FALSE(p->HasDot(Vect3{9, 0, 0}));
  EXPECT_TRUE(p->HasDot2D(Vect3{10, 10, 50}));
}

TEST(Simple3DPolyTest, IndexOfLine) {
  auto p = Square10();
  // The order of the two dots does not matter. An edge has the index of the dot it starts from, so
  // the closing edge between 3 and 0 is 3 and not the smaller number; a diagonal is no edge and
  // gives -1.
  EXPECT_EQ(p->IndexOfLine(3, 2), 2);
  EXPECT_EQ(p->IndexOfLine(1, 2), 1);
  EXPECT_EQ(p->IndexOfLine(0, 3), 3);
  EXPECT_EQ(p->IndexOfLine(3, 0), 3);
  EXPECT_EQ(p->IndexOfLine(0, 2), -1);
}

TEST(Simple3DPolyTest, EveryChangeOfGeometryInvalidatesTheCaches) {
  // invalidates holds whether the change affects the plane or the outline. Normals, visibility and
  // texture coordinates do not, so both caches must outlive them.
  struct Case {
    const char* name;
    std::function<void(TSimple3DPoly&)> change;
    bool invalidates;
  };
  const Case cases[] = {
      {"SetDot",
       [](TSimple3DPoly& p) {
         p.SetDot(2, Vect3{20, 10, 0});
       },
       true},
      {"AddDot",
       [](TSimple3DPoly& p) {
         p.AddDot(Vect3{5, 20, 0}, true);
       },
       true},
      {"DeleteDot", [](TSimple3DPoly& p) { p.DeleteDot(0); }, true},
      {"AddHole", [](TSimple3DPoly& p) { p.AddHole(polytest::Rect(2, 2, 4, 4), false); }, true},
      {"Clear", [](TSimple3DPoly& p) { p.Clear(true); }, true},
      {"SetDotNormal",
       [](TSimple3DPoly& p) {
         p.SetDotNormal(0, Vect3S{1, 0, 0});
       },
       false},
      {"SetLineVisible", [](TSimple3DPoly& p) { p.SetLineVisible(0, false); }, false},
      {"SetTexCoord", [](TSimple3DPoly& p) { p.SetTexCoord(0, 1, 1, 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Square10();
    p->SetTransformCache(true);
    // The image is requested repeatedly before the change to establish that the cache answers with
    // the same object; without that, a differing result afterwards would prove nothing.
    p->TransformTo2D(false, false, false);
    const auto cached = p->TransformTo2D(false, false, false);
    ASSERT_EQ(p->TransformTo2D(false, false, false), cached);
    // Called for its side effect: computing the area leaves the normal cached.
    p->GetArea(false);
    ASSERT_TRUE(p->HasCachedNormal());
    c.change(*p);
    EXPECT_EQ(p->HasCachedNormal(), !c.invalidates);
    // An equal result means the old image was served again, a different one that it was rebuilt.
    EXPECT_EQ(p->TransformTo2D(false, false, false) == cached, !c.invalidates);
  }
}
