// Setting a link's length: the link gets the length, every other link keeps its length and the frame
// pivots stay; what cannot be reached leaves the design as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bikemodel/link_mode_tables.h"
#include "bikemodel/tests/fixture_sample.h"

namespace {

struct TLinkLen {
  int Element;
  double Length;
};

double DesignDist(TFrameCalculator& fc, TPointIndex a, TPointIndex b) {
  const TQvPoint pa = fc.OPoints()->Get3(a), pb = fc.OPoints()->Get3(b);
  return std::hypot(pa.X - pb.X, pa.Y - pb.Y);
}

// Pairs of pivots of every element that hold two of the mode's points other than the axle.
std::vector<std::pair<TPointIndex, TPointIndex>> ElementPivotPairs(TFrameCalculator& fc) {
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
  std::vector<int> r;
  const int n = ElementCountByMode(fc.LinkMode());
  for (int e = 1; e < n; ++e)
    if (fc.IsModifiableLengthElement(e)) r.push_back(e);
  return r;
}

std::pair<TPointIndex, TPointIndex> Ends(TFrameCalculator& fc, int e) {
  std::vector<TPointIndex> pts;
  for (TPointIndex p : LinkModeTables().ElemAttach(fc.LinkMode(), e))
    if (p >= 0 && p != piRW) pts.push_back(p);
  return {pts.at(0), pts.at(1)};
}

class LinkLengthTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseFixturePointNames(); }
};

TEST_F(LinkLengthTest, TypedLengthMovesTheDesignWithOtherLinksAndFramePivotsKept) {
  int changed = 0;
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    auto fc = MakeFixtureSample(mode);
    fc->CalcAll(0);
    for (int e : SettableLinks(*fc)) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " element " << e);
      auto fresh = MakeFixtureSample(mode);
      fresh->CalcAll(0);
      const auto [a, b] = Ends(*fresh, e);
      const double before = DesignDist(*fresh, a, b);
      std::vector<std::pair<TPointIndex, TQvPoint>> frame;
      for (int p = 0; p < fresh->OPoints()->Limit(); ++p)
        if (fresh->OPoints()->HasPoint(p) && fresh->IsFramePoint(p))
          frame.emplace_back(p, fresh->OPoints()->Get3(p));
      std::vector<std::pair<std::pair<TPointIndex, TPointIndex>, double>> others;
      for (const auto& pr : ElementPivotPairs(*fresh))
        if (!((pr.first == a && pr.second == b) || (pr.first == b && pr.second == a)))
          others.push_back({pr, DesignDist(*fresh, pr.first, pr.second)});
      const double shock = fresh->GetShockLength();

      double reached = -1;
      const bool ok = fresh->SetLinkLength(e, before + 4, &reached);
      if (!ok) {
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
          bool onLink = false;
          for (TPointIndex p : LinkModeTables().ElemAttach(fresh->LinkMode(), e))
            if (p == pr.first || p == pr.second) onLink = onLink || (p != a && p != b);
          if (onLink) continue;
        }
        EXPECT_NEAR(DesignDist(*fresh, pr.first, pr.second), len, 0.01)
            << TPointsCollection::PointIndexToShortName(pr.first).toStdString() << "-"
            << TPointsCollection::PointIndexToShortName(pr.second).toStdString();
      }
      EXPECT_EQ(fresh->ShockAttach1, fc->ShockAttach1);
      EXPECT_EQ(fresh->ShockAttach2, fc->ShockAttach2);
      if (fc->ShockAttach1 != 0 && fc->ShockAttach2 != 0) {
        EXPECT_NEAR(fresh->GetShockLength(), shock, 0.5);
      }
      fresh->CalcAll(0);
      EXPECT_FALSE(fresh->Error());
    }
  }
  EXPECT_GE(changed, 5);
}

TEST_F(LinkLengthTest, LengthWithinOneMillimetreOrUnsettableElementChangesNothing) {
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    auto fc = MakeFixtureSample(mode);
    const auto design = fc->OPoints()->Clone();
    for (int e : SettableLinks(*fc)) {
      const auto [a, b] = Ends(*fc, e);
      const double before = DesignDist(*fc, a, b);
      double reached = -1;
      EXPECT_FALSE(fc->SetLinkLength(e, before + 0.9, &reached));
      EXPECT_NEAR(reached, before, 1e-9);
    }
    // An element type without points is no link.
    int none = 1;
    while (none < ElemTypeCount && fc->IsModifiableLengthElement(none)) ++none;
    double reached = -1;
    EXPECT_FALSE(fc->SetLinkLength(none, 100, &reached));
    EXPECT_EQ(reached, 0);
    for (int p = 0; p < design->Limit(); ++p)
      if (design->HasPoint(p)) {
        EXPECT_EQ(fc->OPoints()->Get3(p).X, design->Get3(p).X);
      }
  }
}

TEST_F(LinkLengthTest, UnreachableLengthLeavesTheDesignUnchanged) {
  int tried = 0;
  for (int mode = 0; mode < LinkModeCount; ++mode) {
    auto fc = MakeFixtureSample(mode);
    fc->CalcAll(0);
    for (int e : SettableLinks(*fc)) {
      const auto before = fc->OPoints()->Clone();
      const auto [a, b] = Ends(*fc, e);
      double reached = -1;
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
  EXPECT_GT(tried, 0);
}

TEST_F(LinkLengthTest, MovingAPointToWhereItIsAnswersTrueAtOnce) {
  auto fc = MakeFixtureSample(2);
  auto guard = fc->UseOPointsCopyScoped(false);
  const TQvPoint p = fc->Points()->Get3(piSHK1);
  EXPECT_TRUE(fc->MovePointConstrainted(piSHK1, 1, p.X + 0.0005, p.Y, nullptr));
  EXPECT_EQ(fc->Points()->Get3(piSHK1).X, p.X);
}

}  // namespace
