// Changing the link system of a bike: the design points and attachments of the new mode.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "bikemodel/tests/fixture_project.h"
#include "foundation/elem_poly.h"
#include "foundation/pt_index.h"

namespace {

class LinkChangeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }
};

QList<TPointIndex> Pivots(int mode) {
  QList<TPointIndex> res;
  for (const QString& n : PointNamesByMode(mode).ShortNames.split(','))
    res.append(TPointsCollection::TranslateShortStringName(n));
  return res;
}

// Distance between the places of a point in two sets, each seen from its rear axle: the post-load
// processing may shift the whole design.
double Moved(const TPointsCollection& a, const TPointsCollection& b, TPointIndex p) {
  const TQvPoint ra = a.Get3(piRW), rb = b.Get3(piRW), pa = a.Get3(p), pb = b.Get3(p);
  return std::hypot((pa.X - ra.X) - (pb.X - rb.X), (pa.Y - ra.Y) - (pb.Y - rb.Y));
}

std::shared_ptr<TElemPoly> Outline(int type) {
  auto poly = std::make_shared<TElemPoly>(type, 0);
  poly->Add(0, 0);
  poly->Add(10, 0);
  poly->Add(0, 10);
  return poly;
}

TEST_F(LinkChangeTest, EveryModeConvertsToEveryOther) {
  for (const TFixtureBike& bike : FixtureBikes()) {
    for (int to = 0; to < LinkModeCount; ++to) {
      if (to == bike.LinkMode) continue;
      SCOPED_TRACE(testing::Message() << bike.LinkMode << " -> " << to);
      auto fc = FixtureAtItsTravel(bike);
      for (int t : {0, 1, 2, 3, 4, 5, 102, 108}) fc->ElemPolys->Add(Outline(t));
      fc->ShockAttach2 = 5;
      fc->BBAttach = 5;
      fc->ChainGuideAttach = 5;
      fc->FloaterBrakeAttach1 = 5;
      const auto before = fc->OPoints()->Clone();

      fc->SetLinkMode(to, true);
      ASSERT_EQ(fc->LinkMode(), to);
      const TPointsCollection& o = *fc->OPoints();
      const QList<TPointIndex> pivots = Pivots(to);
      for (TPointIndex p : pivots) {
        EXPECT_TRUE(o.HasPoint(p)) << TPointsCollection::PointIndexToShortName(p).toStdString() << " missing";
        // A pivot the bike had keeps its place.
        if (before->HasPoint(p) && o.HasPoint(p)) {
          EXPECT_NEAR(Moved(o, *before, p), 0, 1e-9);
        }
      }
      for (TPointIndex p : Pivots(bike.LinkMode))
        if (!pivots.contains(p)) {
          EXPECT_FALSE(o.HasPoint(p));
        }
      for (TPointIndex p : {piRW, piBB, piFW, piSHK1, piSHK2}) EXPECT_NEAR(Moved(o, *before, p), 0, 1e-9);

      const int n = ElementCountByMode(to);
      EXPECT_EQ(fc->ShockAttach2, to == 12 ? 2 : std::min(5, n - 1));
      EXPECT_EQ(fc->ShockAttach1, 0);
      // The drive-bone layout carries its bottom bracket on its first bone link.
      EXPECT_EQ(fc->BBAttach, to == 1 ? 2 : n - 1);
      EXPECT_EQ(fc->ChainGuideAttach, n - 1);
      EXPECT_EQ(fc->FloaterBrakeAttach1, n - 1);
      int kept = 0;
      for (const auto& poly : *fc->ElemPolys) {
        EXPECT_LT(poly->GetType(), n);
        ++kept;
      }
      EXPECT_EQ(kept, n);
    }
  }
}

// A point seen from the rear axle of its set.
TQvPoint FromAxle(const TPointsCollection& o, TPointIndex p) {
  const TQvPoint q = o.Get3(p), rw = o.Get3(piRW);
  return TQvPoint::Create(q.X - rw.X, q.Y - rw.Y);
}

void ExpectAt(const TPointsCollection& o, TPointIndex p, const TQvPoint& ref, double dx, double dy) {
  SCOPED_TRACE(TPointsCollection::PointIndexToShortName(p).toStdString());
  ASSERT_TRUE(o.HasPoint(p));
  EXPECT_NEAR(FromAxle(o, p).X, ref.X + dx, 1e-9);
  EXPECT_NEAR(FromAxle(o, p).Y, ref.Y + dy, 1e-9);
}

TEST_F(LinkChangeTest, NewPivotsGoToTheirDefaultPlaces) {
  struct Case {
    int From, To;
    TPointIndex* Pivot;
    TPointIndex* Ref;  // as the bike had it
    double DX, DY;
  };
  // The main pivot is the same point as the Horst link's and the first link's frame pivot.
  const Case cases[] = {
      {0, 3, &piHOFR, &piSWFR, 0, 0},     {0, 3, &piL1HO, &piRW, 50, -50},
      {0, 3, &piL1L2, &piSWFR, -30, 150}, {0, 3, &piFRL2, &piSWFR, 25, 75},
      {0, 1, &piDBFR, &piBB, 100, 100},   {0, 1, &piDBEC, &piBB, 50, 0},
      {0, 2, &piL1L2, &piSWFR, -30, 150}, {0, 14, &piMPFR, &piSHK2, 0, 0},
      {3, 6, &piSLP2, &piL1L2, 75, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << " -> " << c.To);
    auto fc = FixtureAtItsTravel(FixtureBikes()[static_cast<size_t>(c.From)]);
    const TQvPoint ref = FromAxle(*fc->OPoints(), *c.Ref);
    fc->SetLinkMode(c.To, true);
    ExpectAt(*fc->OPoints(), *c.Pivot, ref, c.DX, c.DY);
  }
}

TEST_F(LinkChangeTest, AReferenceMadeOnTheWayGoesToItsOwnDefaultPlace) {
  // The six-bar lists the seatstay pivot before the second link's frame pivot it hangs on.
  auto fc = FixtureAtItsTravel(FixtureBikes()[0]);
  const TQvPoint l1fr = FromAxle(*fc->OPoints(), piL1FR);
  fc->SetLinkMode(8, true);
  ExpectAt(*fc->OPoints(), piFRL2, l1fr, -20, 200);
  ExpectAt(*fc->OPoints(), piL2SS, l1fr, -70, 220);
}

TEST_F(LinkChangeTest, PivotsWithoutAnEntryOfTheirModeTakeOneOfAnother) {
  // The chainstay mid-bar six-bars list the mid-bar's upper pivot but give it no place of its own.
  for (int mode : {11, 13}) {
    auto fc = FixtureAtItsTravel(FixtureBikes()[3]);
    const TQvPoint l2fr = FromAxle(*fc->OPoints(), piFRL2);
    fc->SetLinkMode(mode, true);
    ExpectAt(*fc->OPoints(), piMBL2, l2fr, -25, -25);
  }
}

TEST_F(LinkChangeTest, ModeZeroFromAnEmptyBikeGetsItsMainPivot) {
  TFrameCalculator fc;
  TFrameCalculatorTestAccess::LinkMode(fc) = 3;
  const TQvPoint bb = FromAxle(*fc.OPoints(), piBB);
  fc.SetLinkMode(0, true);
  ExpectAt(*fc.OPoints(), piSWFR, bb, -50, -50);
}

TEST_F(LinkChangeTest, NoConversionWithoutRunOnChangeOrAValidOldMode) {
  for (const auto& [from, run] : {std::pair{0, false}, {-1, true}}) {
    auto fc = FixtureAtItsTravel(FixtureBikes()[0]);
    TFrameCalculatorTestAccess::LinkMode(*fc) = from;
    fc->ShockAttach2 = 5;
    const auto before = fc->OPoints()->Clone();
    fc->SetLinkMode(12, run);
    EXPECT_EQ(fc->LinkMode(), 12);
    EXPECT_EQ(fc->ShockAttach2, 5);
    EXPECT_EQ(fc->OPoints()->CountPoints(), before->CountPoints());
  }
}

TEST_F(LinkChangeTest, TheSameModeChangesNothing) {
  auto fc = FixtureAtItsTravel(FixtureBikes()[5]);
  fc->ShockAttach2 = 5;
  fc->ElemPolys->Add(Outline(104));
  const int points = fc->OPoints()->CountPoints();
  fc->SetLinkMode(5, true);
  EXPECT_EQ(fc->ShockAttach2, 5);
  EXPECT_EQ(fc->ElemPolys->Count(), 1);
  EXPECT_EQ(fc->OPoints()->CountPoints(), points);
}

TEST_F(LinkChangeTest, AnInvalidNewModeIsSetWithoutConverting) {
  auto fc = FixtureAtItsTravel(FixtureBikes()[3]);
  const int points = fc->OPoints()->CountPoints();
  fc->SetLinkMode(-1, true);
  EXPECT_EQ(fc->LinkMode(), -1);
  EXPECT_EQ(fc->OPoints()->CountPoints(), points);
}

}  // namespace

namespace {

// Conversions that keep a working link system: every bike down to a single pivot, a shock-link
// layout to its layout without the shock link, and the six-bars to the sibling that carries the
// wheel on the other stay.
TEST_F(LinkChangeTest, ConversionsThatKeepTheLinkSystemCalculate) {
  std::vector<std::pair<int, int>> pairs = {{5, 3}, {6, 4}, {7, 2},   {15, 14},
                                            {8, 9}, {9, 8}, {11, 13}, {13, 11}};
  for (int m = 1; m < LinkModeCount; ++m) pairs.emplace_back(m, 0);
  for (const auto& [from, to] : pairs) {
    SCOPED_TRACE(testing::Message() << from << " -> " << to);
    auto fc = FixtureAtItsTravel(FixtureBikes()[static_cast<size_t>(from)]);
    fc->SetLinkMode(to, true);
    fc->CalcAll(0);
    EXPECT_FALSE(fc->Error()) << "at " << fc->ErrorPos;
    ASSERT_NE(fc->Res[ShockCompression], nullptr);
    EXPECT_GT(fc->Res[ShockCompression]->Count(), 100);
  }
}

TEST_F(LinkChangeTest, AShockLinkAddedAndTakenAwayAgainLeavesTheBikeAsItWas) {
  for (const auto& [plain, linked] : {std::pair{3, 5}, {4, 6}, {2, 7}, {14, 15}}) {
    SCOPED_TRACE(testing::Message() << plain << " -> " << linked << " -> " << plain);
    auto fc = FixtureAtItsTravel(FixtureBikes()[static_cast<size_t>(plain)]);
    const auto before = fc->OPoints()->Clone();
    const int shock2 = fc->ShockAttach2;
    fc->SetLinkMode(linked, true);
    EXPECT_TRUE(fc->OPoints()->HasPoint(piSLP2));
    fc->SetLinkMode(plain, true);
    EXPECT_FALSE(fc->OPoints()->HasPoint(piSLP2));
    EXPECT_EQ(fc->ShockAttach2, shock2);
    for (int p = 0; p < before->Limit(); ++p)
      if (before->HasPoint(p) && !TPointsCollection::PointHidden(p)) {
        ASSERT_TRUE(fc->OPoints()->HasPoint(p));
        EXPECT_NEAR(Moved(*fc->OPoints(), *before, p), 0, 1e-9);
      }
    fc->CalcAll(0);
    EXPECT_FALSE(fc->Error()) << "at " << fc->ErrorPos;
  }
}

}  // namespace
