// The automatic main-frame outline of a bike project.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/hand_made_bike.h"
#include "foundation/pt_index.h"

namespace {

// Each test starts from the hand-made bike with its design points current and a complete set of
// template figures in P. A test changes P or the points, calls AutoCreateFramePolys and reads the
// result from CurrentPolys.
class AutoFrameOutline : public ::testing::Test {
 protected:
  void SetUp() override {
    UseStandardBikeModel();
    bike = std::make_unique<TFrameCalculator>();
    handmade::SetUp(*bike);
    // Makes the design set the current one. Pt reads through Points(), which is null while no set
    // is current.
    bike->UseOPoints();
    P.HeadTubeLength = 133.5;
    P.SeatTubeAngle = 74;
    P.SeatTubeLength = 420;
    P.SeatTubeOffset = 0;
    P.FrameShape.TopTubeThick = 30;
    P.FrameShape.DownTubeThick = 40;
    P.FrameShape.SeatTubeThick = 30;
  }
  // The outline has tag 0 and the inner triangle tag 1. The returned pointer still belongs to
  // CurrentPolys and dangles after FreeAll.
  const TElemPoly* Poly(int tag) const {
    for (const auto& p : *bike->CurrentPolys)
      if (p->GetType() == 0 && p->Tag == tag) return p.get();
    return nullptr;
  }
  TQvPoint Pt(TPointIndex i) const { return bike->Points()->Get3(i); }

  std::unique_ptr<TFrameCalculator> bike;  // made once the point names exist
  TTemplateParams P;
};

double Dist(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

TEST_F(AutoFrameOutline, OutlineWrapsHeadTubeBottomBracketAndSeatTube) {
  bike->SetHeadtubeType(htDefault);
  for (const double offset : {0.0, 25.0}) {
    SCOPED_TRACE(offset);
    // Outlines of the previous offset have to go, or the count of 2 and the lookup by tag would
    // see them.
    bike->CurrentPolys->FreeAll();
    P.SeatTubeOffset = offset;
    bike->AutoCreateFramePolys(P, true);
    ASSERT_EQ(bike->CurrentPolys->Count(), 2);
    const TElemPoly* a = Poly(0);
    ASSERT_NE(a, nullptr);
    const int n = a->Count();
    // A seat tube offset adds one vertex near the start of the outline. Head tube vertices are
    // therefore counted back from the end, and those around the bottom bracket start from an index
    // that depends on the offset.
    ASSERT_EQ(n, offset > 0 ? 15 : 14);

    const TQvPoint bb = Pt(piBB), hsbt = Pt(piHSBT), http = Pt(piHTTP);
    // The head tube end points sit across the tube, centred on the axis at both headset cups.
    const double dl = Dist(hsbt.X, hsbt.Y, http.X, http.Y);
    const double dx = (http.X - hsbt.X) / dl, dy = (http.Y - hsbt.Y) / dl;
    // Checks that vertices i and j have their midpoint on the head tube axis, the given distance
    // up from piHSBT, and lie width apart.
    const auto onAxis = [&](int i, int j, double along, double width) {
      const double mx = (a->X(i) + a->X(j)) / 2, my = (a->Y(i) + a->Y(j)) / 2;
      EXPECT_NEAR(mx, hsbt.X + along * dx, 1e-3);
      EXPECT_NEAR(my, hsbt.Y + along * dy, 1e-3);
      EXPECT_NEAR(Dist(a->X(i), a->Y(i), a->X(j), a->Y(j)), width, 1e-3);
    };
    onAxis(n - 5, n - 4, bike->HSStackHeightDown, 50);
    onAxis(n - 3, n - 2, bike->HSStackHeightUp + P.HeadTubeLength, 50);

    // (-20, 20) from the bottom bracket, a quarter circle of radius 20 behind and under the bottom bracket,
    // then the tangent point.
    const int first = offset > 0 ? 4 : 3;
    // The corner at (-20, 20) is 28.3 mm from the centre, so the radius check begins one vertex
    // after it. Without an offset it covers vertices 4 to 7.
    for (int i = first + 1; i <= first + 4; ++i)
      EXPECT_NEAR(Dist(a->X(i), a->Y(i), bb.X, bb.Y), 20, 0.01) << i;
    const int t = first + 4, p1 = first + 5;
    // Tangent: the radius to the touch point is square to the down tube's lower side.
    const double rx = a->X(t) - bb.X, ry = a->Y(t) - bb.Y;
    const double lx = a->X(p1) - a->X(t), ly = a->Y(p1) - a->Y(t);
    // The dot product over both lengths is the cosine of the angle between them, which is zero for
    // a right angle whatever the lengths are.
    EXPECT_NEAR((rx * lx + ry * ly) / std::hypot(rx, ry) / std::hypot(lx, ly), 0, 1e-5);
    EXPECT_LT(ry, 0);  // under the bottom bracket

    // Seat tube top: both sides SeatTubeLength up the tube, a tube thickness apart.
    const double a0 = P.SeatTubeAngle * std::numbers::pi / 180;
    // The tube leans towards smaller X. With 74 degrees and 420 mm its top is 115.8 mm behind its
    // foot and 403.7 mm up; an offset of 25 moves foot and top forward together.
    const double sx = bb.X + offset - std::cos(a0) * P.SeatTubeLength;
    const double sy = bb.Y + std::sin(a0) * P.SeatTubeLength;
    EXPECT_NEAR((a->X(1) + a->X(2)) / 2, sx, 1e-3);
    EXPECT_NEAR((a->Y(1) + a->Y(2)) / 2, sy, 1e-3);
    EXPECT_NEAR(Dist(a->X(1), a->Y(1), a->X(2), a->Y(2)), 30, 1e-3);
    EXPECT_NEAR(Dist(a->X(0), a->Y(0), a->X(1), a->Y(1)), 50, 1e-3);

    // The inner triangle lies inside the outline.
    const TElemPoly* b = Poly(1);
    ASSERT_NE(b, nullptr);
    // An empty polygon would let the loop below pass without checking a single point.
    ASSERT_GE(b->Count(), 3);
    auto outline = TElemPoly::CreateFromPoly(*a);
    for (int i = 0; i < b->Count(); ++i) EXPECT_TRUE(outline->DotInPoly(b->X(i), b->Y(i), 0.01, true)) << i;
  }
}

TEST_F(AutoFrameOutline, TaperedHeadTubeIsWiderAtTheBottom) {
  bike->SetHeadtubeType(htTaper_5060);
  bike->AutoCreateFramePolys(P, true);
  const TElemPoly* a = Poly(0);
  ASSERT_NE(a, nullptr);
  const int n = a->Count();
  // The lower pair of vertices is 60 mm apart and the upper pair 50 mm, while htDefault gives 50
  // mm at both ends.
  EXPECT_NEAR(Dist(a->X(n - 5), a->Y(n - 5), a->X(n - 4), a->Y(n - 4)), 60, 1e-3);
  EXPECT_NEAR(Dist(a->X(n - 3), a->Y(n - 3), a->X(n - 2), a->Y(n - 2)), 50, 1e-3);
}

TEST_F(AutoFrameOutline, ClearingReplacesOnlyFrameOutlines) {
  bike->CurrentPolys->Add(std::make_unique<TElemPoly>(1, 7));
  bike->AutoCreateFramePolys(P, false);
  bike->AutoCreateFramePolys(P, false);
  // One foreign outline plus two calls of two outlines each make 5. The clearing call then drops
  // the four of type 0 and adds two, which leaves 3.
  EXPECT_EQ(bike->CurrentPolys->Count(), 5);
  bike->AutoCreateFramePolys(P, true);
  ASSERT_EQ(bike->CurrentPolys->Count(), 3);
  int others = 0;
  for (const auto& p : *bike->CurrentPolys) others += p->GetType() != 0;
  EXPECT_EQ(others, 1);
}

TEST_F(AutoFrameOutline, ZeroFigureChangesNothing) {
  // Pointers to members let one loop spoil a single figure at a time in a copy of P. The seat tube
  // offset is not listed because zero is a valid value for it.
  double TTemplateParams::*const plain[] = {&TTemplateParams::HeadTubeLength,
                                            &TTemplateParams::SeatTubeAngle};
  double TTemplateFrameShape::*const shape[] = {&TTemplateFrameShape::TopTubeThick,
                                                &TTemplateFrameShape::DownTubeThick,
                                                &TTemplateFrameShape::SeatTubeThick};
  const auto check = [&](const TTemplateParams& q) {
    bike->CurrentPolys->FreeAll();
    // This outline is of the type that clearing removes. A count of 1 afterwards shows that the
    // call gave up before clearing as well as before adding.
    bike->CurrentPolys->Add(std::make_unique<TElemPoly>(0, 0));
    bike->AutoCreateFramePolys(q, true);
    EXPECT_EQ(bike->CurrentPolys->Count(), 1);
  };
  for (auto f : plain) {
    TTemplateParams q = P;
    // A figure this small already counts as zero, so the limit is a tolerance and not an exact
    // comparison.
    q.*f = 1e-6;
    check(q);
  }
  for (auto f : shape) {
    TTemplateParams q = P;
    q.FrameShape.*f = 0;
    check(q);
  }
}

TEST_F(AutoFrameOutline, MissingPointsGiveNoOutline) {
  bike->CurrentPolys->Add(std::make_unique<TElemPoly>(0, 0));
  // The design set is also the current one here, so the outline code finds no bottom bracket. Even
  // with clearing asked for, the existing outline has to stay.
  bike->OPoints()->Delete(piBB);
  EXPECT_NO_THROW(bike->AutoCreateFramePolys(P, true));
  EXPECT_EQ(bike->CurrentPolys->Count(), 1);
}

}  // namespace
