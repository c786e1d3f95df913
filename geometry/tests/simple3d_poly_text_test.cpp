// The polygon's text form and its clipper records.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/simple3d_poly.h"
#include "geometry/tests/poly_fixtures.h"
#include "testsupport/test_environment.h"

using polytest::Dots;
using polytest::ExpectVect;
using polytest::MakePoly;
using polytest::Rect;
using polytest::Square10;

namespace {

const QString kTenZeros = QStringLiteral("0;0;0;0;0;0;0;0;0;0;");

}  // namespace

// A record holds the dot count, the hole count, three coordinates per dot with four decimals, the
// ten integers of Data, and an E followed by one visibility digit per edge, each part closed by a
// semicolon.
TEST(Simple3DPolyTextTest, WritesTheTextForm) {
  auto p = MakePoly({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  EXPECT_EQ(p->SaveToString(),
            "3;0;0.0000;0.0000;0.0000;10.0000;0.0000;0.0000;0.0000;10.0000;0.0000;0;0;0;0;0;0;0;0;0;0;E111;");

  auto q = MakePoly({{1.23456, -2.5, 1e-5}, {3, 4, 5}});
  q->Data[9] = -7;
  q->SetLineVisible(1, false);
  q->AddHole(MakePoly({{1, 1, 0}}), false);
  // Rounding turns 1.23456 into 1.2346 and 1e-5 into 0.0000. The hidden edge 1 gives the 0 in E10,
  // and the hole follows its outline as a full record with its own counts.
  EXPECT_EQ(q->SaveToString(),
            "2;1;1.2346;-2.5000;0.0000;3.0000;4.0000;5.0000;0;0;0;0;0;0;0;0;0;-7;E10;"
            "1;0;1.0000;1.0000;0.0000;0;0;0;0;0;0;0;0;0;0;E1;");
}

TEST(Simple3DPolyTextTest, WritesPointsWhateverTheLocale) {
  if (!testsupport::UseCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma installed";
  const QString s = MakePoly({{1.5, 0, 0}})->SaveToString();
  testsupport::RestoreCLocale();
  EXPECT_EQ(s, "1;0;1.5000;0.0000;0.0000;0;0;0;0;0;0;0;0;0;0;E1;");
}

TEST(Simple3DPolyTextTest, ReadsCommasBlanksAndTextsWithoutVisibility) {
  TSimple3DPoly p;
  // Only the semicolon separates fields, so 1,5 is the single number 1.5, and blanks around a
  // number do not count. With no E part both edges stay visible.
  p.LoadFromString(" 2 ; 0;1,5;2; 3;4;5 ;6;1;2;3;4;5;6;7;8;9;10;");
  EXPECT_EQ(Dots(p), (std::vector<Vect3>{{1.5, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(p.Data, (TPolygonDataArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(p.GetLineVisible(0));
  EXPECT_TRUE(p.GetLineVisible(1));

  // Without the visibility part the holes follow the ten integers.
  p.LoadFromString("1;1;0;0;0;" + kTenZeros + "1;0;7;8;9;" + kTenZeros);
  ASSERT_EQ(p.HolesCount(), 1);
  ExpectVect(p.GetHole(0)->GetDot(0), {7, 8, 9});
  EXPECT_FALSE(p.GetHole(0)->IsHole());  // read straight into the list

  // A visibility part shorter than the ring hides the rest.
  p.LoadFromString("3;0;0;0;0;1;0;0;0;1;0;" + kTenZeros + "E1;");
  // E1 has a digit for edge 0 alone. Edges 1 and 2 have none and read as hidden, unlike in a text
  // with no E part.
  EXPECT_TRUE(p.GetLineVisible(0));
  EXPECT_FALSE(p.GetLineVisible(1));
  EXPECT_FALSE(p.GetLineVisible(2));
}

TEST(Simple3DPolyTextTest, ReadsOnePolygonAndLeavesTheRest) {
  auto a = Square10();
  a->SetLineVisible(3, false);
  auto b = MakePoly({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  QString s = a->SaveToString() + ";;" + b->SaveToString() + "tail";
  TSimple3DPoly p;
  // The call cuts the record it has read off the front of s, so the order of the two loads
  // matters. The empty fields between the records must not be read as a polygon.
  p.LoadFromStringHead(s);
  EXPECT_EQ(Dots(p), Dots(*a));
  EXPECT_FALSE(p.GetLineVisible(3));
  p.LoadFromStringHead(s);
  EXPECT_EQ(Dots(p), Dots(*b));
  EXPECT_EQ(s, "tail");
}

TEST(Simple3DPolyTextTest, RoundTrips) {
  std::mt19937 rng(99);
  std::uniform_real_distribution<double> coord(-500, 500);
  std::uniform_int_distribution<int> small(0, 6), any(-100000, 100000);
  for (int round = 0; round < 25; ++round) {
    TSimple3DPoly p;
    const int n = 1 + small(rng);
    for (int i = 0; i < n; ++i) p.AddDot(Vect3{coord(rng), coord(rng), coord(rng)}, true);
    for (int i = 0; i < n; ++i) p.SetLineVisible(i, small(rng) % 2 == 0);
    for (int& v : p.Data) v = any(rng);
    const int holes = small(rng) % 3;
    for (int h = 0; h < holes; ++h) {
      auto hole = std::make_unique<TSimple3DPoly>();
      // The limit is drawn anew on each pass, so the dot count is random. The smallest draw is 0,
      // so the pass for i = 0 always runs and edge 0 exists for the call below.
      for (int i = 0; i <= small(rng); ++i) hole->AddDot(Vect3{coord(rng), coord(rng), coord(rng)}, true);
      hole->SetLineVisible(0, false);
      hole->Data[4] = any(rng);
      p.AddHole(std::move(hole), false);
    }
    const QString text = p.SaveToString();
    TSimple3DPoly back;
    back.LoadFromString(text);
    // Four decimals can move a coordinate by up to 0.00005, which is the tolerance for the dots
    // below. The text is already rounded, so it has to come back exactly.
    EXPECT_EQ(back.SaveToString(), text);
    ASSERT_EQ(back.Count(), p.Count());
    ASSERT_EQ(back.HolesCount(), p.HolesCount());
    for (int i = 0; i < p.Count(); ++i) {
      ExpectVect(back.GetDot(i), p.GetDot(i), 5e-5);
      EXPECT_EQ(back.GetLineVisible(i), p.GetLineVisible(i));
    }
    EXPECT_EQ(back.Data, p.Data);
    for (int h = 0; h < holes; ++h) {
      EXPECT_EQ(back.GetHole(h)->Count(), p.GetHole(h)->Count());
      EXPECT_EQ(back.GetHole(h)->Data, p.GetHole(h)->Data);
      EXPECT_FALSE(back.GetHole(h)->GetLineVisible(0));
    }
  }
}

TEST(Simple3DPolyTextTest, CountsInTheTextAreNotTrusted) {
  TSimple3DPoly p;
  p.LoadFromString("2000000000;2000000000;1;2;3;");
  EXPECT_EQ(Dots(p), (std::vector<Vect3>{{1, 2, 3}}));
  EXPECT_EQ(p.HolesCount(), 0);
  // Both counts claim two billion, but the text ends after one dot. A Limit() of at most 50 shows
  // that the claim does not set the size either.
  EXPECT_LE(p.Limit(), 50);

  p.LoadFromString("-5;-1;1;2;3;");
  EXPECT_EQ(p.Count(), 0);
  // Negative counts read as zero, so the numbers after them are taken as Data, and the first of
  // them is 1.
  EXPECT_EQ(p.Data[0], 1);

  // More dots claimed than given: the missing ones are not made up from nothing.
  p.LoadFromString("5;0;1;2;3;4;5;6;");
  EXPECT_EQ(p.Count(), 2);

  p.LoadFromString("garbage;;x;;;E");
  EXPECT_EQ(p.Count(), 0);
  p.LoadFromString("");
  EXPECT_EQ(p.Count(), 0);

  // Texts far longer than they claim are read only as far as the claim goes.
  QString big = "1;0;";
  for (int i = 0; i < 3000; ++i) big += "1;2;3;";
  p.LoadFromString(big);
  EXPECT_EQ(p.Count(), 1);
  EXPECT_EQ(p.Data[0], 1);
}

TEST(Simple3DPolyTextTest, HolesOfHolesAreReadPast) {
  // Outline with one hole, which claims a hole of its own (nested twice).
  const QString outline = "4;1;0;0;0;10;0;0;10;10;0;0;10;0;" + kTenZeros + "E1111;";
  const QString hole = "3;1;2;2;0;4;2;0;3;4;0;" + kTenZeros + "E111;";
  const QString nested = "3;1;2.5;2.5;0;3;2.5;0;3;3;0;" + kTenZeros + "E111;";
  const QString deeper = "3;0;2.6;2.6;0;2.9;2.6;0;2.9;2.9;0;" + kTenZeros + "E111;";
  // Outline, hole and nested claim one hole each, and deeper claims none, which ends the chain.
  // The reader has to pass over nested and deeper to find where the rest begins, but keeps only
  // the outline's direct hole.
  QString s = outline + hole + nested + deeper + "rest";
  TSimple3DPoly p;
  p.LoadFromStringHead(s);
  EXPECT_EQ(p.Count(), 4);
  ASSERT_EQ(p.HolesCount(), 1);
  EXPECT_EQ(p.GetHole(0)->Count(), 3);
  EXPECT_EQ(p.GetHole(0)->HolesCount(), 0);
  EXPECT_EQ(s, "rest");

  // A chain of claimed holes tens of thousands deep is read without recursion.
  QString chain = "1;1;0;0;0;" + kTenZeros;
  for (int i = 0; i < 50000; ++i) chain += "1;1;1;1;1;" + kTenZeros;
  p.LoadFromString(chain);
  EXPECT_EQ(p.HolesCount(), 1);
  EXPECT_EQ(p.GetHole(0)->Count(), 1);
}

TEST(Simple3DPolyTextTest, ClipperRecordsOut) {
  auto p = Square10();
  p->MoveBy(Vect3{0, 0, 7});
  p->AddHole(Rect(1, 1, 3, 3, 7), false);
  p->AddHole(MakePoly({{5, 5, 7}, {8, 5, 7}, {6, 8, 7}}), false);
  // The arguments pick coordinates counted from 1, so y is taken from z here: dot 2, (10, 10, 7),
  // becomes x = 10 and y = 7. Contour 0 is the outline, and the holes follow in order with flag 1.
  TGpcPolygonPtr g = p->ToGPC(1, 3);
  ASSERT_EQ(g->num_contours, 3);
  EXPECT_EQ(g->hole[0], 0);
  EXPECT_EQ(g->hole[1], 1);
  EXPECT_EQ(g->hole[2], 1);
  EXPECT_EQ(g->contour[0].num_vertices, 4);
  EXPECT_EQ(g->contour[2].num_vertices, 3);
  EXPECT_EQ(g->contour[0].vertex[2].x, 10);
  EXPECT_EQ(g->contour[0].vertex[2].y, 7);
  EXPECT_EQ(g->contour[2].vertex[2].x, 6);

  TGpcPolygonPtr empty = TSimple3DPoly().ToGPC(1, 2);
  ASSERT_EQ(empty->num_contours, 1);
  EXPECT_EQ(empty->contour[0].num_vertices, 0);
}

TEST(Simple3DPolyTextTest, ClipperRecordsIn) {
  auto outline = Square10();
  outline->AddHole(Rect(1, 1, 3, 3), false);
  auto other = Rect(20, 0, 30, 10);
  TGpcPolygonPtr g = NewGpcPolygon(5);
  auto put = [&g](int c, const TSimple3DPoly& p, int flag) {
    g->hole[c] = flag;
    SetGpcContourSize(*g, c, p.Count());
    for (int i = 0; i < p.Count(); ++i) g->contour[c].vertex[i] = Tgpc_vertex{p.GetDot(i)[0], p.GetDot(i)[1]};
  };
  put(0, *Rect(5, 5, 7, 7), 1);  // hole in the first outline
  // (0, 0.05) is close enough to (0, 0) to count as repeated and (5, 0) lies on the straight
  // bottom edge, so four corners stay. The low byte of 0x100 is zero, which makes this an outline.
  put(1, *MakePoly({{0, 0, 0}, {0, 0.05, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}), 0x100);
  put(2, *Rect(50, 50, 60, 60), 1);  // hole in no outline
  put(3, *other, 0);
  put(4, *Rect(22, 2, 24, 4), 1);

  TSimple3DPolyList polys = TSimple3DPoly::ConvertFromGPC(g.get());
  // Contours 1 and 3 become polygons. Contour 0 comes before its outline and is still assigned to
  // it by position, while contour 2 lies in neither and is dropped.
  ASSERT_EQ(polys.size(), 2u);
  // Repeated and straight dots are gone; the flag counts by its low byte.
  EXPECT_EQ(Dots(*polys[0]), Dots(*Square10()));
  ASSERT_EQ(polys[0]->HolesCount(), 1);
  EXPECT_EQ(Dots(*polys[0]->GetHole(0)), Dots(*Rect(5, 5, 7, 7)));
  EXPECT_TRUE(polys[0]->GetHole(0)->IsHole());
  ASSERT_EQ(polys[1]->HolesCount(), 1);
  EXPECT_EQ(Dots(*polys[1]->GetHole(0)), Dots(*Rect(22, 2, 24, 4)));

  EXPECT_TRUE(TSimple3DPoly::ConvertFromGPC(nullptr).empty());
  Tgpc_polygon broken{2, nullptr, nullptr};
  EXPECT_TRUE(TSimple3DPoly::ConvertFromGPC(&broken).empty());

  // Out and back in gives the polygon again.
  TSimple3DPolyList back = TSimple3DPoly::ConvertFromGPC(outline->ToGPC(1, 2).get());
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(Dots(*back[0]), Dots(*outline));
  ASSERT_EQ(back[0]->HolesCount(), 1);
  EXPECT_EQ(Dots(*back[0]->GetHole(0)), Dots(*outline->GetHole(0)));
}
