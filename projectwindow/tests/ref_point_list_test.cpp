// The two point lists of a project window: the reference points and the point paths.

#include "projectwindow/ref_point_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

namespace {

using projectwindowtests::kFourBar;

bool Lists(const std::vector<TRefPointItem>& Items, TPointIndex P) {
  return std::any_of(Items.begin(), Items.end(), [P](const TRefPointItem& i) { return i.Index == P; });
}

TEST(PointListsTest, APointOnTheFrameHasNoPathButStaysAReferencePoint) {
  auto b = projectwindowtests::CalculatedSample(kFourBar);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->OPoints()->HasPoint(piSHK1));
  const struct {
    int Attach;
    bool Path;
  } cases[] = {{0, false}, {1, true}};
  for (const auto& c : cases) {
    b->ShockAttach1 = c.Attach;
    EXPECT_EQ(Lists(PathPointItems(*b, false), piSHK1), c.Path) << c.Attach;
    EXPECT_TRUE(Lists(RefPointItems(*b), piSHK1));
  }
}

TEST(PointListsTest, PathsOfferTheCentresTheBikeHasAndNoPointTwice) {
  auto b = projectwindowtests::CalculatedSample(kFourBar);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->HasIC());
  const std::vector<TRefPointItem> paths = PathPointItems(*b, false);
  for (TPointIndex p : {piIC, piCC, piCR, piCF}) EXPECT_TRUE(Lists(paths, p)) << p;
  EXPECT_EQ(Lists(paths, piIFC), b->CanCalcAntiSquat(true));
  std::vector<TPointIndex> seen;
  for (const TRefPointItem& i : paths) {
    EXPECT_EQ(std::count(seen.begin(), seen.end(), i.Index), 0) << i.Name.toStdString();
    seen.push_back(i.Index);
  }
  // With the wheels or the drivetrain hidden the anti-squat and anti-rise centres are not offered.
  EXPECT_FALSE(Lists(PathPointItems(*b, true), piIFC));
  b->FloaterBrake = true;
  EXPECT_TRUE(Lists(PathPointItems(*b, false), piFBIC));
  EXPECT_FALSE(Lists(PathPointItems(*b, true), piFBIC));
  // The centres are no reference points.
  EXPECT_FALSE(Lists(RefPointItems(*b), piIC));
}

// Both lists walk the bike's point table slot by slot, then add the chainring and cog centres: a
// point added last (as a file may list it) still stands at its slot.
TEST(PointListsTest, PointsComeInTheTablesSlotOrderWhateverOrderTheyWereAddedIn) {
  auto b = projectwindowtests::CalculatedSample(kFourBar);
  ASSERT_NE(b, nullptr);
  TPointsCollection& pts = *b->OPoints();
  ASSERT_TRUE(pts.HasPoint(piSHK1));
  const auto indexes = [](const std::vector<TRefPointItem>& Items) {
    std::vector<TPointIndex> r;
    for (const TRefPointItem& i : Items) r.push_back(i.Index);
    return r;
  };
  const std::vector<TPointIndex> refBefore = indexes(RefPointItems(*b));
  const std::vector<TPointIndex> pathsBefore = indexes(PathPointItems(*b, false));
  // The design points of the reference list, before the centres: in the table's order.
  const auto centres = std::find(refBefore.begin(), refBefore.end(), piCR);
  ASSERT_NE(centres, refBefore.end());
  std::vector<TPointIndex> tableOrder;
  for (int i = 0; i < pts.CountPoints(); ++i)
    if (std::find(refBefore.begin(), centres, pts.IndexAt(i)) != centres)
      tableOrder.push_back(pts.IndexAt(i));
  EXPECT_EQ(std::vector<TPointIndex>(refBefore.begin(), centres), tableOrder);
  EXPECT_TRUE(std::find(refBefore.begin(), centres, piSHK1) != centres);
  // The shock's frame end taken out and put back last.
  const TQvPoint shk1 = pts.Get3(piSHK1);
  pts.Delete(piSHK1);
  pts.Add(piSHK1, shk1);
  EXPECT_EQ(indexes(RefPointItems(*b)), refBefore);
  EXPECT_EQ(indexes(PathPointItems(*b, false)), pathsBefore);
}

}  // namespace
