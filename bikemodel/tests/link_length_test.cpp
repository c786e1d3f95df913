// Setting a link's length: the link gets the length, every other link keeps its length and the frame
// pivots stay; what cannot be reached leaves the design as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bikemodel/link_mode_tables.h"
#include "bikemodel/tests/fixture_sample.h"
#include "foundation/elem_poly.h"
#include "foundation/tests/log_capture.h"

namespace {

struct TLinkLen {
  int Element;
  double Length;
};

// The distance comes from OPoints, the design coordinates, and not from Points, so the tests
// measure the stored design itself. Only X and Y count.
double DesignDist(TFrameCalculator& fc, TPointIndex a, TPointIndex b) {
  const TQvPoint pa = fc.OPoints()->Get3(a), pb = fc.OPoints()->Get3(b);
  return std::hypot(pa.X - pb.X, pa.Y - pb.Y);
}

// Pairs of pivots of every element that hold two of the mode's points other than the axle.
std::vector<std::pair<TPointIndex, TPointIndex>> ElementPivotPairs(TFrameCalculator& fc) {
  // Collects each two-point combination inside one element: three present points A, B, C give AB,
  // AC and BC. Elements are counted from 1 because element 0 is the frame. Empty slots hold a
  // negative index and are dropped, as are points the design does not have.
  std::vector<std::pair<TPointIndex, TPointIndex>> pairs;
  const int n = ElementCountByMode(fc.LinkMode());
  for (int e = 1; e < n; ++e) {
    std::vector<TPointIndex> pts;
    for (TPointIndex p : LinkModeTables().ElemAttach(fc.LinkMode(), e))
      if (p >= 0 && fc.OPoints()->HasPoint(p)) pts.push_back(p);
    for (size_t i = 0; i < pts.size(); ++i)
      for (size_t j = i + 1; j < pts.size(); ++j) pairs.emplace_back(pts[i], pts[j]);
  }
  return pairs;
}

// The links of the bike whose ends are not both frame pivots.
std::vector<int> SettableLinks(TFrameCalculator& fc) {
  // Starts at 1 for the same reason as above: the frame is not a link whose length can be set.
  std::vector<int> r;
  const int n = ElementCountByMode(fc.LinkMode());
  for (int e = 1; e < n; ++e)
    if (fc.IsModifiableLengthElement(e)) r.push_back(e);
  return r;
}

// The two points whose distance counts as the link's length: the first two filled slots once the
// axle is left out. Slots L1CH, CHSS, CHMB, RW give L1CH and CHSS. An element with fewer than two
// such points makes at() throw std::out_of_range, so call this only for elements that
// SettableLinks returned.
std::pair<TPointIndex, TPointIndex> Ends(TFrameCalculator& fc, int e) {
  std::vector<TPointIndex> pts;
  for (TPointIndex p : LinkModeTables().ElemAttach(fc.LinkMode(), e))
    if (p >= 0 && p != piRW) pts.push_back(p);
  return {pts.at(0), pts.at(1)};
}

class LinkLengthTest : public ::testing::Test {
 protected:
  // Runs once, ahead of the first test of the suite, so the names are in place before a test reads
  // the mode tables or prints a point.
  static void SetUpTestSuite() { UseFixturePointNames(); }
};

// Lengthens each settable link of each mode by 4 and compares the design before and after. A
// refusal is accepted as long as nothing moved; the counter at the end makes sure that enough
// links really changed.
TEST_F(LinkLengthTest, TypedLengthMovesTheDesignWithOtherLinksAndFramePivotsKept) {
  int changed = 0;
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    auto fc = MakeFixtureSample(mode);
    fc->CalcAll(0);
    for (int e : SettableLinks(*fc)) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " element " << e);
      // Each link starts from its own new sample, because a successful change would alter the
      // starting lengths for the next one. The outer fc is left as it was and serves as the
      // reference for the shock attachments.
      auto fresh = MakeFixtureSample(mode);
      fresh->CalcAll(0);
      const auto [a, b] = Ends(*fresh, e);
      const double before = DesignDist(*fresh, a, b);
      std::vector<std::pair<TPointIndex, TQvPoint>> frame;
      for (int p = 0; p < fresh->OPoints()->Limit(); ++p)
        if (fresh->OPoints()->HasPoint(p) && fresh->IsFramePoint(p))
          frame.emplace_back(p, fresh->OPoints()->Get3(p));
      // Distances to be kept: all pairs except the link's own two ends, which are compared in both
      // orders because another element may list them the other way round.
      std::vector<std::pair<std::pair<TPointIndex, TPointIndex>, double>> others;
      for (const auto& pr : ElementPivotPairs(*fresh))
        if (!((pr.first == a && pr.second == b) || (pr.first == b && pr.second == a)))
          others.push_back({pr, DesignDist(*fresh, pr.first, pr.second)});
      const double shock = fresh->GetShockLength();

      double reached = -1;
      // The step of 4 lies well above the 1 mm below which a request is turned down, so a refusal
      // here means that the length could not be reached.
      const bool ok = fresh->SetLinkLength(e, before + 4, &reached);
      if (!ok) {
        // After a refusal, reached reports the length the link still has, not the one asked for
        // and not the initial -1.
        EXPECT_NEAR(DesignDist(*fresh, a, b), before, 1e-9);
        EXPECT_NEAR(reached, before, 1e-9);
        continue;
      }
      ++changed;
      EXPECT_NEAR(DesignDist(*fresh, a, b), before + 4, 0.01);
      EXPECT_NEAR(reached, before + 4, 0.01);
      for (const auto& [p, pos] : frame) {
        EXPECT_NEAR(fresh->OPoints()->Get3(p).X, pos.X, 1e-6)
            << TPointsCollection::PointIndexToShortName(p).toStdString();
        EXPECT_NEAR(fresh->OPoints()->Get3(p).Y, pos.Y, 1e-6);
      }
      for (const auto& [pr, len] : others) {
        // Pairs on the link being set change with it; every other pair keeps its distance.
        if (pr.first == a || pr.first == b || pr.second == a || pr.second == b) {
          // A pair that touches an end of the link is skipped only if its other point is a further
          // point of the same link. With ends L1CH and CHSS on a link that also holds CHMB, the
          // pair L1CH-CHMB is skipped, while L1CH-L1FR on the neighbouring element is still
          // checked.
          bool onLink = false;
          for (TPointIndex p : LinkModeTables().ElemAttach(fresh->LinkMode(), e))
            if (p == pr.first || p == pr.second) onLink = onLink || (p != a && p != b);
          if (onLink) continue;
        }
        EXPECT_NEAR(DesignDist(*fresh, pr.first, pr.second), len, 0.01)
            << TPointsCollection::PointIndexToShortName(pr.first).toStdString() << "-"
            << TPointsCollection::PointIndexToShortName(pr.second).toStdString();
      }
      // The attachments must come out as they went in, whatever the calculation does with them on
      // the way.
      EXPECT_EQ(fresh->ShockAttach1, fc->ShockAttach1);
      EXPECT_EQ(fresh->ShockAttach2, fc->ShockAttach2);
      // Attachment 0 is the frame. The shock's length is compared only when both eyes sit on
      // moving elements, and with a wider tolerance than the links get.
      if (fc->ShockAttach1 != 0 && fc->ShockAttach2 != 0) {
        EXPECT_NEAR(fresh->GetShockLength(), shock, 0.5);
      }
      // Solves the changed design once more: matching distances alone would not show that the
      // mechanism can still be calculated.
      fresh->CalcAll(0);
      EXPECT_FALSE(fresh->Error());
    }
  }
  // Without this the test would pass even if each request had been refused.
  EXPECT_GE(changed, 5);
}

// One sample per mode is enough here, since no call may change it; the copy taken at the start is
// compared after all the calls.
TEST_F(LinkLengthTest, LengthWithinOneMillimetreOrUnsettableElementChangesNothing) {
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    auto fc = MakeFixtureSample(mode);
    const auto design = fc->OPoints()->Clone();
    for (int e : SettableLinks(*fc)) {
      const auto [a, b] = Ends(*fc, e);
      const double before = DesignDist(*fc, a, b);
      double reached = -1;
      // 0.9 is just under the 1 mm limit: the answer is false and reached gives the present
      // length, not the requested one.
      EXPECT_FALSE(fc->SetLinkLength(e, before + 0.9, &reached));
      EXPECT_NEAR(reached, before, 1e-9);
    }
    // An element type without points is no link.
    int none = 1;
    while (none < ElemTypeCount && fc->IsModifiableLengthElement(none)) ++none;
    // The search above stops at the first element from 1 upwards that is not settable. For it
    // reached must be written as 0, which the starting value of -1 lets the test tell apart from
    // an untouched variable.
    double reached = -1;
    EXPECT_FALSE(fc->SetLinkLength(none, 100, &reached));
    EXPECT_EQ(reached, 0);
    for (int p = 0; p < design->Limit(); ++p)
      if (design->HasPoint(p)) {
        EXPECT_EQ(fc->OPoints()->Get3(p).X, design->Get3(p).X);
      }
  }
}

// Asks for 3000 more than each link has, far beyond what the neighbouring links are expected to
// allow, and demands exactly equal coordinates afterwards, not merely close ones.
TEST_F(LinkLengthTest, UnreachableLengthLeavesTheDesignUnchanged) {
  int tried = 0;
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    auto fc = MakeFixtureSample(mode);
    fc->CalcAll(0);
    for (int e : SettableLinks(*fc)) {
      const auto before = fc->OPoints()->Clone();
      const auto [a, b] = Ends(*fc, e);
      double reached = -1;
      // A link that does reach the length is passed over. The design has then changed, which does
      // no harm, because the copy and the ends are taken anew for each link.
      if (fc->SetLinkLength(e, DesignDist(*fc, a, b) + 3000, &reached)) continue;
      ++tried;
      for (int p = 0; p < before->Limit(); ++p) {
        if (!before->HasPoint(p)) continue;
        EXPECT_EQ(fc->OPoints()->Get3(p).X, before->Get3(p).X);
        EXPECT_EQ(fc->OPoints()->Get3(p).Y, before->Get3(p).Y);
      }
      EXPECT_NEAR(reached, DesignDist(*fc, a, b), 1e-9);
    }
  }
  // At least one refusal is needed, or the comparisons above would not have run at all.
  EXPECT_GT(tried, 0);
}

TEST_F(LinkLengthTest, MovingAPointToWhereItIsAnswersTrueAtOnce) {
  auto fc = MakeFixtureSample(2);
  // The guard has to live until the end of the test, so that reading the point and moving it
  // happen under the same setting.
  auto guard = fc->UseOPointsCopyScoped(false);
  const TQvPoint p = fc->Points()->Get3(piSHK1);
  // The target is 0.0005 away, near enough to count as already there. The call answers true, and
  // the exact comparison below shows that the point was not shifted even by that amount.
  EXPECT_TRUE(fc->MovePointConstrainted(piSHK1, 1, p.X + 0.0005, p.Y, nullptr));
  EXPECT_EQ(fc->Points()->Get3(piSHK1).X, p.X);
}

}  // namespace

namespace {

// In mode 3, elements 1 and 3 pivot on the frame and element 2 joins them. The tests below thus
// lengthen one link that hangs on the frame and one that lies between two moving pivots.
constexpr int kFloaterMode = 3;
constexpr int kFloaterLink = 3;
constexpr int kFloaterRod = 1;
constexpr int kFloatingShockLink = 2;

// P in the frame of the segment A -> B: along it and across it, from A.
std::pair<double, double> Local(const TQvPoint& P, const TQvPoint& A, const TQvPoint& B) {
  // Coordinates that stay the same when the segment and P move and turn together. With A (0,0), B
  // (10,0) and P (3,4) the result is 3 along and -4 across. Both are plain distances from A, not
  // fractions of the segment, so a longer segment leaves them alone. A and B must differ, since l
  // is a divisor.
  const double l = std::hypot(B.X - A.X, B.Y - A.Y);
  const double ux = (B.X - A.X) / l, uy = (B.Y - A.Y) / l;
  const double dx = P.X - A.X, dy = P.Y - A.Y;
  return {dx * ux + dy * uy, dx * uy - dy * ux};
}

void ExpectSameLocal(const std::pair<double, double>& Was, const std::pair<double, double>& Is,
                     const std::string& What) {
  EXPECT_NEAR(Is.first, Was.first, 0.01) << What;
  EXPECT_NEAR(Is.second, Was.second, 0.01) << What;
}

std::string Name(TPointIndex p) {
  return TPointsCollection::PointIndexToShortName(p).toStdString();
}

// What rides on an element: a point and the element's reference segment that carries it.
struct TRider {
  TPointIndex Point;
  TPointIndex A;
  TPointIndex B;
};

// The floating brake's points and where they ride: arm and pivot with the wheel's element, from its
// first pivot to the axle; the rod's mount with its element, from its second pivot to its first.
std::vector<TRider> FloaterRiders(TFrameCalculator& fc) {
  // Both attachments must be set on fc before this call, since they choose the elements. Within a
  // rider the order of A and B matters, because Local measures from A.
  const TElemAttach& arm = LinkModeTables().ElemAttach(fc.LinkMode(), fc.FloaterBrakeAttach1);
  const TElemAttach& rod = LinkModeTables().ElemAttach(fc.LinkMode(), fc.FloaterBrakeAttach2);
  return {{piFBRW, arm[0], piRW}, {piFBPV, arm[0], piRW}, {piFBMT, rod[1], rod[0]}};
}

// Gives a bike a floating brake and one outline per element, lengthens a link, and checks that
// each rider and each outline corner keeps its place relative to the element that carries it.
TEST_F(LinkLengthTest, FloatingBrakeAndOutlinesRideWithTheirElements) {
  const struct {
    int Mode;
    int Link;     // the link whose length is set
    int RodElem;  // the element that holds the brake rod's mount
  } cases[] = {
      {kFloaterMode, kFloaterLink, kFloaterRod},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.Mode << " link " << c.Link);
    auto fc = MakeFixtureSample(c.Mode);
    fc->FloaterBrake = true;
    fc->FloaterBrakeAttach1 = fc->GetRWAttach();
    fc->FloaterBrakeAttach2 = c.RodElem;
    // A reference to the live collection: after SetLinkLength it shows the new coordinates, while
    // the clone taken below keeps the old ones.
    TPointsCollection& o = *fc->OPoints();
    const TQvPoint rw = o.Get3(piRW);
    // The three brake points are set relative to the axle and have to exist before CalcAll runs
    // with the floating brake switched on.
    o.Add(piFBRW, rw.X + 5, rw.Y);
    o.Add(piFBPV, rw.X + 55, rw.Y + 90);
    o.Add(piFBMT, rw.X + 315, rw.Y + 50);
    // One outline per element, a triangle beside its reference segment.
    const int n = ElementCountByMode(c.Mode);
    // Includes the frame, element 0. For a at (0,0) and b at (100,0) the corners are (5,7),
    // (97,11) and (70,-30); lying off the segment, they reveal a missed rotation as well as a
    // missed shift.
    for (int e = 0; e < n; ++e) {
      const TElemAttach& att = LinkModeTables().ElemAttach(c.Mode, e);
      const TQvPoint a = o.Get3(att[0]), b = o.Get3(att[1]);
      auto poly = std::make_unique<TElemPoly>(e, e);
      poly->Add(a.X + 5, a.Y + 7);
      poly->Add(b.X - 3, b.Y + 11);
      poly->Add((a.X + b.X) / 2 + 20, (a.Y + b.Y) / 2 - 30);
      fc->AddElemPoly(std::move(poly));
    }
    // Keeps what was logged during the calculation, so that a failure can print it next to the
    // error position.
    const QStringList logged = LoggedWhile([&] { fc->CalcAll(0); });
    ASSERT_FALSE(fc->Error()) << fc->ErrorPos << logged.join(u'\n').toStdString();

    const auto design = o.Clone();
    // Corners are copied as values, because the polygons themselves are expected to move with the
    // change.
    std::vector<std::vector<TQvPoint>> outlines;
    for (const auto& p : *fc->ElemPolys) {
      std::vector<TQvPoint> v;
      for (int i = 0; i < p->Count(); ++i) v.push_back(TQvPoint::Create(p->X(i), p->Y(i)));
      outlines.push_back(v);
    }
    const double was = fc->LinkLengthO(c.Link);
    ASSERT_TRUE(fc->SetLinkLength(c.Link, was + 6, nullptr));

    // Old place against old segment, new place against new segment: equal local coordinates mean
    // that the point rode along rigidly.
    for (const TRider& r : FloaterRiders(*fc))
      ExpectSameLocal(Local(design->Get3(r.Point), design->Get3(r.A), design->Get3(r.B)),
                      Local(o.Get3(r.Point), o.Get3(r.A), o.Get3(r.B)), Name(r.Point));
    // The brake moved at all: the test would pass on a design left alone.
    EXPECT_GT(design->Get3(piFBMT).Distance(o.Get3(piFBMT)) + design->Get3(piFBRW).Distance(o.Get3(piFBRW)),
              0.5);

    // The corners saved above are looked up by element number, so there must still be one outline
    // per element, in element order.
    ASSERT_EQ(fc->ElemPolys->Count(), n);
    for (int e = 0; e < n; ++e) {
      const TElemPoly& p = *fc->ElemPolys->At(e);
      ASSERT_EQ(p.GetType(), e);
      if (e == c.Link) continue;  // its own segment changes length
      const TElemAttach& att = LinkModeTables().ElemAttach(c.Mode, e);
      for (int i = 0; i < p.Count(); ++i)
        ExpectSameLocal(Local(outlines[size_t(e)][size_t(i)], design->Get3(att[0]), design->Get3(att[1])),
                        Local(TQvPoint::Create(p.X(i), p.Y(i)), o.Get3(att[0]), o.Get3(att[1])),
                        "outline " + std::to_string(e) + " corner " + std::to_string(i));
    }
  }
}

// A four-bar whose shock sits between the chainstay and the rocker: neither end is on the frame.
std::unique_ptr<TFrameCalculator> FloatingShockFourBar() {
  // Moves the first eye from its sample attachment to element 1 and gives it a place there; the
  // second attachment stays as the sample has it. Callers run CalcAll afterwards.
  auto fc = MakeFixtureSample(3);
  fc->ShockAttach1 = 1;
  fc->OPoints()->Add(piSHK1, -150, 60);
  return fc;
}

// One change that can be reached and one that cannot, on the link between the two moving pivots.
// The attachments and the shock's length must hold in both outcomes.
TEST_F(LinkLengthTest, AShockBetweenTwoLinksKeepsItsLengthItsAttachmentsAndItsElements) {
  const struct {
    int Link;
    double Change;
    bool Reached;
  } cases[] = {{kFloatingShockLink, 4, true}, {kFloatingShockLink, 3000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "link " << c.Link << " by " << c.Change);
    // A new bike per case, since the first case leaves a changed design behind.
    auto fc = FloatingShockFourBar();
    fc->CalcAll(0);
    ASSERT_FALSE(fc->Error());
    const int attach1 = fc->ShockAttach1, attach2 = fc->ShockAttach2;
    const double shock = fc->GetShockLength();
    const auto design = fc->OPoints()->Clone();
    const double was = fc->LinkLengthO(c.Link);
    double reached = 0;
    EXPECT_EQ(fc->SetLinkLength(c.Link, was + c.Change, &reached), c.Reached);
    EXPECT_EQ(fc->ShockAttach1, attach1);
    EXPECT_EQ(fc->ShockAttach2, attach2);
    EXPECT_NEAR(fc->GetShockLength(), shock, 0.01);
    const TPointsCollection& o = *fc->OPoints();
    // On a refusal every design point has to be back at its old coordinates, and reached tells the
    // old length.
    if (!c.Reached) {
      EXPECT_NEAR(reached, was, 1e-9);
      for (int p = 0; p < design->Limit(); ++p)
        if (design->HasPoint(p)) {
          EXPECT_TRUE(o.Get3(p).EqualCoord(design->Get3(p).X, design->Get3(p).Y)) << Name(p);
        }
      continue;
    }
    // The design really has the new length, so the checks of the eyes below are not made on an
    // unchanged bike.
    EXPECT_NEAR(fc->LinkLengthO(c.Link), was + c.Change, 0.01);
    // Each eye stays where it sits on its element, the one held during the change too.
    for (const auto& [eye, element] : {std::pair{piSHK1, attach1}, std::pair{piSHK2, attach2}}) {
      const TElemAttach& att = LinkModeTables().ElemAttach(3, element);
      ExpectSameLocal(Local(design->Get3(eye), design->Get3(att[0]), design->Get3(att[1])),
                      Local(o.Get3(eye), o.Get3(att[0]), o.Get3(att[1])), Name(eye));
    }
  }
}

}  // namespace
