// Outline polygons carried between the design, the current and the calculated positions.

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <memory>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/tests/bike_test_support.h"
#include "foundation/elem_poly.h"
#include "foundation/logger.h"
#include "foundation/pt_index.h"
#include "foundation/tests/log_capture.h"

namespace {

using Access = TFrameCalculatorTestAccess;

// Holds the addresses of the point indexes, so a value is read only when a case is compared and
// not when the table is built.
struct TAttachCase {
  int Mode;
  int Type;
  bool Reverse;
  TPointIndex* P1;
  TPointIndex* P2;  // nullptr: none
};

class OutlinePolygons : public ::testing::Test {
 protected:
  static std::unique_ptr<TElemPoly> Poly(int type, std::initializer_list<std::pair<double, double>> pts) {
    auto p = std::make_unique<TElemPoly>(type, 0);
    p->Smooth = false;
    for (const auto& [x, y] : pts) p->Add(x, y);
    return p;
  }

  // Keeps the order of the collection, so a comparison shows which outlines are left and also that
  // they were not rearranged.
  static std::vector<int> Types(const TElemPolyCollection& C) {
    std::vector<int> r;
    for (const auto& p : C) r.push_back(p->GetType());
    return r;
  }

  // A single pivot bike: the swing arm turns about SWFR.
  void SetUpMonoPivot() {
    // Adds only the pivot and the shock eyes. The rear axle RW, which Turned rotates, has to be in
    // the bike's design set already.
    TPointsCollection& d = *bike.OPoints();
    d.Add(piSWFR, 400, 50);
    d.Add(piSHK1, 500, 300);
    d.Add(piSHK2, 350, 150);
  }

  // The design set with the swing arm and its shock eye turned by a about SWFR.
  std::unique_ptr<TPointsCollection> Turned(double a) {
    // Works on a clone, so the design set stays the reference that the expected positions are
    // computed from.
    auto c = bike.OPoints()->Clone();
    const TQvPoint pivot = c->Get3(piSWFR);
    for (TPointIndex i : {piRW, piSHK2}) c->Add(i, c->Get3(i).RotateDeg(a, &pivot));
    return c;
  }

  static void ExpectPointsNear(const TElemPoly& P, const std::vector<TQvPoint>& Expected) {
    // Guards the indexing of Expected below. A fatal check leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(P.Count(), static_cast<int>(Expected.size()));
    for (int i = 0; i < P.Count(); ++i) {
      EXPECT_NEAR(P.X(i), Expected[i].X, 1e-3) << i;
      EXPECT_NEAR(P.Y(i), Expected[i].Y, 1e-3) << i;
    }
  }

  // The bike needs the point names when it is made.
  const bool modelReady = (UseStandardBikeModel(), true);
  // Must stay declared after modelReady: members are initialised in the order of their
  // declaration, and the standard model has to be in use before the calculator is constructed.
  TFrameCalculator bike;
};

TEST_F(OutlinePolygons, AttachmentPointsPerType) {
  // ReverseShock swaps the two eyes for types 109 and 110 but not for 108. The low types depend on
  // the mode: type 2 has a pair of points in mode 3 and none in mode 0.
  const TAttachCase cases[] = {
      {0, 100, false, &piRW, nullptr},   {0, 101, false, &piFW, nullptr},   {0, 102, false, &piBB, &piPEDL},
      {0, 106, false, &piFBRW, &piFBPV}, {0, 107, false, &piFBMT, &piFBPV}, {0, 108, true, &piSHK1, &piSHK2},
      {0, 109, false, &piSHK1, &piSHK2}, {0, 109, true, &piSHK2, &piSHK1},  {0, 110, false, &piSHK2, &piSHK1},
      {0, 110, true, &piSHK1, &piSHK2},  {0, 111, false, &piCRLO, &piLLHI}, {0, 112, false, &piLLHI, &piLLLO},
      {0, 113, false, &piCRHI, &piCRLO}, {0, 1, false, &piSWFR, &piRW},     {3, 2, false, &piL1HO, &piL1L2},
      {4, 3, false, &piL2RT, &piFRL2},   {8, 5, false, &piMBL1, &piMBL2},   {0, 2, false, nullptr, nullptr},
      {0, 114, false, nullptr, nullptr}, {0, 200, false, nullptr, nullptr}, {0, -3, false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.Mode << " type " << c.Type << " reverse " << c.Reverse);
    Access::LinkMode(bike) = c.Mode;
    bike.ReverseShock = c.Reverse;
    // 99 is neither a result expected here nor the -1 for "none", so a call that leaves its
    // outputs untouched fails.
    TPointIndex p1 = 99, p2 = 99;
    bike.GetAttachmentPointIndexes(c.Type, p1, p2);
    EXPECT_EQ(p1, c.P1 ? *c.P1 : -1);
    EXPECT_EQ(p2, c.P2 ? *c.P2 : -1);
  }
}

TEST_F(OutlinePolygons, AnUnknownTypeIsLoggedAsAWarning) {
  const struct {
    int Type;
    bool Warned;
  } cases[] = {{113, false}, {114, false}, {115, true}, {200, true}, {-3, true}};
  const TLogLevel saved = GetLogger()->Level();
  GetLogger()->SetLevel(llDebug);  // the capture's own first line is a debug line
  // The logger is shared by the whole program. The guard restores its level even when the ASSERT
  // in the loop leaves the test early.
  const auto restore = qScopeGuard([saved] { GetLogger()->SetLevel(saved); });
  for (const auto& c : cases) {
    TPointIndex p1 = 99, p2 = 99;
    const QStringList log = LoggedWhile([&] { bike.GetAttachmentPointIndexes(c.Type, p1, p2); });
    const QStringList warnings = log.filter(QStringLiteral("Unhandled polytype @GetAttachmentPointIndexes"));
    // Type 114 also gives no points but is not reported, so having no attachment is not in itself
    // a reason for a warning. 115 is the first type above it that is.
    ASSERT_EQ(warnings.size(), c.Warned ? 1 : 0) << c.Type << ": " << log.join(u'|').toStdString();
    // The line carries the type as its value.
    if (c.Warned) {
      EXPECT_TRUE(warnings[0].contains(QString::number(c.Type))) << warnings[0].toStdString();
    }
    // 113 is the one type in this list that has attachment points, so it is left out of the check
    // for -1.
    if (c.Type != 113) {
      EXPECT_EQ(p1, -1) << c.Type;
      EXPECT_EQ(p2, -1) << c.Type;
    }
  }
}

TEST_F(OutlinePolygons, DesignOutlinesFollowTheCurrentPoints) {
  SetUpMonoPivot();
  // The order matters, because the checks below use positions. Type 103 at position 2 is dropped
  // from the result, so each outline after it moves up by one there.
  bike.AddElemPoly(Poly(0, {{300, 0}, {600, 0}, {600, 400}}));
  bike.AddElemPoly(Poly(1, {{0, 0}, {400, 50}, {200, -20}}));
  bike.AddElemPoly(Poly(103, {{1, 1}, {2, 2}}));         // no attachment in this mode: left out
  bike.AddElemPoly(Poly(102, {{440, 0}, {450, -170}}));  // PEDL missing: stays where it is
  bike.AddElemPoly(Poly(108, {{500, 300}, {350, 150}}));
  bike.AddElemPoly(Poly(100, {{-10, 0}, {10, 0}, {0, 10}}));  // hangs on RW alone

  auto current = Turned(12);
  // The turned set counts as the current points while the guard lives. It is declared before the
  // guard and so is destroyed after it.
  TPointsStackGuard guard = bike.PushPointsScoped(current.get());
  bike.CalcPolygons();

  ASSERT_EQ(Types(*bike.CurrentPolys), (std::vector<int>{0, 1, 102, 108, 100}));
  EXPECT_TRUE(bike.CurrentPolys->At(0)->Equals(*bike.ElemPolys->At(0)));
  // Position 2 of the current outlines is position 3 of the design, the 102 outline, because 103
  // was left out.
  EXPECT_TRUE(bike.CurrentPolys->At(2)->Equals(*bike.ElemPolys->At(3)));
  // Also the second corner of the type 1 outline, which is therefore expected to stay exactly
  // where it is while the others turn by 12 degrees.
  const TQvPoint pivot = TQvPoint::Create(400, 50);
  ExpectPointsNear(*bike.CurrentPolys->At(1), {TQvPoint::Create(0, 0).RotateDeg(12, &pivot), pivot,
                                               TQvPoint::Create(200, -20).RotateDeg(12, &pivot)});
  // The shock is carried by both eyes: SHK1 stays, SHK2 goes with the swing arm.
  ExpectPointsNear(*bike.CurrentPolys->At(3), {current->Get3(piSHK1), current->Get3(piSHK2)});
  // The wheel outline moves with the axle and keeps its shape.
  const TQvPoint rw = current->Get3(piRW);
  const TQvPoint rw0 = bike.OPoints()->Get3(piRW);
  // With a single attachment point there is no direction to turn by, so the expected wheel outline
  // is only shifted by the travel of the axle.
  const double dx = rw.X - rw0.X, dy = rw.Y - rw0.Y;
  ExpectPointsNear(*bike.CurrentPolys->At(4), {TQvPoint::Create(-10 + dx, dy), TQvPoint::Create(10 + dx, dy),
                                               TQvPoint::Create(dx, 10 + dy)});
  // The design outlines stay and a second call does not pile up copies.
  EXPECT_EQ(bike.ElemPolys->Count(), 6);
  bike.CalcPolygons();
  EXPECT_EQ(bike.CurrentPolys->Count(), 5);

  // And back from the current to the design points.
  TElemPolyCollection back(50, 0, true);
  // Takes the current outlines as the source and fills a separate collection, so that the corners
  // can be compared with the design coordinates they started from.
  bike.CalcPolygons1(*bike.CurrentPolys, back, -2, -2);
  ExpectPointsNear(*back.At(1), {TQvPoint::Create(0, 0), pivot, TQvPoint::Create(200, -20)});
}

TEST_F(OutlinePolygons, CurrentOutlinesMoveBetweenResultPositions) {
  SetUpMonoPivot();
  auto& results = Access::ResultPoints(bike);
  // Replaces the bike's results with a small set of known positions: the design at 0, the arm
  // turned by 8 degrees at 10, and a set without RW at 20.
  results = std::make_unique<TPointsCollectionCollection>(50, 5, true);
  results->AtPut2(0, std::shared_ptr<TPointsCollection>(bike.OPoints()->Clone()));
  results->AtPut2(10, std::shared_ptr<TPointsCollection>(Turned(8)));
  auto noArm = bike.OPoints()->Clone();
  noArm->Delete(piRW);
  results->AtPut2(20, std::shared_ptr<TPointsCollection>(std::move(noArm)));

  // Added to the current outlines directly, without design outlines: CalcPolygons with two
  // positions moves what is already there from the first position to the second.
  bike.CurrentPolys->Add(Poly(1, {{0, 0}, {200, -20}}));
  bike.CurrentPolys->Add(Poly(0, {{300, 0}, {600, 0}}));
  bike.CalcPolygons(0, 10);
  const TQvPoint pivot = TQvPoint::Create(400, 50);
  ExpectPointsNear(*bike.CurrentPolys->At(0), {TQvPoint::Create(0, 0).RotateDeg(8, &pivot),
                                               TQvPoint::Create(200, -20).RotateDeg(8, &pivot)});
  // The frame does not move between results, so its outline keeps its coordinates.
  ExpectPointsNear(*bike.CurrentPolys->At(1), {TQvPoint::Create(300, 0), TQvPoint::Create(600, 0)});

  // A result without the rear axle leaves the outline where it is.
  bike.CalcPolygons(20, 0);
  ExpectPointsNear(*bike.CurrentPolys->At(0), {TQvPoint::Create(0, 0).RotateDeg(8, &pivot),
                                               TQvPoint::Create(200, -20).RotateDeg(8, &pivot)});
}

TEST_F(OutlinePolygons, MirrorFrameTurnsFrameOutlinesAboutTheirCommonMiddle) {
  bike.AddElemPoly(Poly(0, {{0, 0}, {100, 10}}));
  bike.AddElemPoly(Poly(1, {{0, 0}, {50, 0}}));
  bike.AddElemPoly(Poly(0, {{300, 5}, {400, 50}}));
  bike.MirrorFrameX();
  // The two frame outlines together reach from x 0 to 400, with the middle at 200, so x becomes
  // 400 - x: 100 goes to 300 and 300 to 100. Mirroring each about its own middle would leave both
  // in their places. The y values stay.
  ExpectPointsNear(*bike.ElemPolys->At(0), {TQvPoint::Create(400, 0), TQvPoint::Create(300, 10)});
  ExpectPointsNear(*bike.ElemPolys->At(1), {TQvPoint::Create(0, 0), TQvPoint::Create(50, 0)});
  ExpectPointsNear(*bike.ElemPolys->At(2), {TQvPoint::Create(100, 5), TQvPoint::Create(0, 50)});

  // Without a frame outline there is no middle to mirror about, and the other outlines stay as
  // they are.
  TFrameCalculator noFrame;
  noFrame.AddElemPoly(Poly(2, {{0, 0}, {50, 0}}));
  noFrame.MirrorFrameX();
  ExpectPointsNear(*noFrame.ElemPolys->At(0), {TQvPoint::Create(0, 0), TQvPoint::Create(50, 0)});
}

TEST_F(OutlinePolygons, DeleteSelectsByFrameFlagAndTypes) {
  struct TCase {
    bool FrameToo;
    // An empty list selects every type. The frame, type 0, is deleted only when FrameToo is set,
    // even if it is listed: false with 0 and 2 removes just the 2.
    std::initializer_list<int> Only;
    std::vector<int> Left;
  };
  const TCase cases[] = {
      {false, {}, {0, 0}},
      {true, {}, {}},
      {false, {0, 2}, {0, 1, 0, 108}},
      {true, {0}, {1, 2, 108}},
      {true, {108, 5}, {0, 1, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "frametoo " << c.FrameToo << " types " << c.Only.size());
    TFrameCalculator fc;
    // Left lists the survivors in this order. Type 5 from the last case does not occur here, and
    // asking for it has no effect.
    for (int type : {0, 1, 2, 0, 108}) {
      fc.AddElemPoly(Poly(type, {{0, 0}, {1, 1}}));
      fc.CurrentPolys->Add(Poly(type, {{0, 0}, {1, 1}}));
    }
    TByteSet only;
    for (int t : c.Only) only.Include(t);
    fc.DelElemPolys(c.FrameToo, only);
    EXPECT_EQ(Types(*fc.ElemPolys), c.Left);
    // The current outlines are emptied in each case, even for the types whose design outlines are
    // kept.
    EXPECT_EQ(fc.CurrentPolys->Count(), 0);
  }
}

}  // namespace
