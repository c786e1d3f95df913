/*
 * Exercises a table of x/y items kept in ascending x: insertion, interpolation, searches, cached
 * bounds, content IDs, gradients, resampling and cropping. Many tests build their input with
 * Table, which goes through Add, and read the result back with Xs and Ys. Add merges items whose x
 * lies within a small tolerance, so tests that need closer items add them apart and then shrink x
 * with ScaleX. Expected values are mostly worked out by hand from simple shapes such as lines,
 * humps and parabolas. Empty and single-item tables and refused arguments are checked along the
 * way.
 */
#include "foundation/real_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/exceptions.h"

namespace {

// The items pass through Add, so they end up sorted and near-equal x values merge; the table can
// hold fewer items than the list.
TRealCollection Table(const std::vector<TCollDblItem>& items, TInterpolateMode mode = imLinear) {
  TRealCollection t(10);
  for (const auto& item : items) t.Add(item.x, item.y);
  t.SetInterpolateMode(mode);
  return t;
}

std::vector<double> Xs(const TRealCollection& t) {
  std::vector<double> xs;
  for (const auto& item : t.Items()) xs.push_back(item.x);
  return xs;
}

std::vector<double> Ys(const TRealCollection& t) {
  std::vector<double> ys;
  for (const auto& item : t.Items()) ys.push_back(item.y);
  return ys;
}

TEST(TRealCollectionTest, AddKeepsXAscendingAndMergesCloseX) {
  TRealCollection t(2);
  for (double x : {3.0, 1.0, 2.0, 5.0, 4.0}) t.Add(x, 10 * x);
  EXPECT_EQ(Xs(t), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Ys(t), (std::vector<double>{10, 20, 30, 40, 50}));
  // Room grows in steps of the constructor's 2, so five items need three steps, which is 6.
  EXPECT_EQ(t.Limit(), 6);

  TRealCollection m(10);
  m.Add(1, 5);
  // Reading the maximum here fills the cached bounds, so the check after the merge shows that
  // replacing a value drops them as well.
  EXPECT_EQ(m.YMax(), 5);
  m.Add(1.000001, 7);
  EXPECT_EQ(m.Count(), 1);
  // A merge keeps the stored x of 1 and takes only the new y.
  EXPECT_EQ(m.Items()[0].x, 1);
  EXPECT_EQ(m.YMax(), 7);
  m.Add(1.00002, 8);  // beyond the tolerance: a new item
  EXPECT_EQ(m.Count(), 2);
}

TEST(TRealCollectionTest, AddPlacesValuesArrivingInAnyOrder) {
  // Deep in the table, in its tail and at both ends, as a search adds the points of a path; then
  // each again within the tolerance, which replaces its value.
  std::vector<double> xs;
  // 37 and 60 share no factor, so the remainders run through 0 to 59 once each in scattered order:
  // x starts 0, 18.5, 7.
  for (int i = 0; i < 60; ++i) xs.push_back((i * 37) % 60 * 0.5);
  TRealCollection t(4);
  for (double x : xs) t.Add(x, x + 1);
  for (double x : xs) t.Add(x + 4e-6, -1);
  std::vector<double> sorted = xs;
  std::sort(sorted.begin(), sorted.end());
  // The exact comparison shows that the second round, 4e-6 off, neither added items nor moved a
  // stored x.
  EXPECT_EQ(Xs(t), sorted);
  EXPECT_EQ(Ys(t), std::vector<double>(60, -1));
  // A value that is no number goes to the end rather than anywhere in between.
  t.Add(std::nan(""), 0);
  ASSERT_EQ(t.Count(), 61);
  EXPECT_TRUE(std::isnan(t.Items().back().x));
}

TEST(TRealCollectionTest, NewTableStartsLinearWithGrowthStepAtLeastOne) {
  // A growth step of 0 is raised to 1, so two items give a limit of 2.
  TRealCollection t(0);
  EXPECT_EQ(t.Delta(), 1);
  EXPECT_EQ(t.InterpolateMode(), imLinear);
  EXPECT_EQ(t.Count(), 0);
  t.Add(1, 1);
  t.Add(2, 1);
  EXPECT_EQ(t.Limit(), 2);
}

TEST(TRealCollectionTest, AtInterpolatesByMode) {
  const TRealCollection line = Table({{0, 0}, {10, 10}});
  const TRealCollection hump = Table({{0, 0}, {1, 1}, {2, 0}});
  // Linear mode continues the end segments beyond the table, while imNone gives y only at an item
  // and 0 elsewhere. For the hump at 0.5, continuing the end segment to y = -1 before (0, 0) gives
  // 0.625 in imCatmullRom; repeating the end item would give 0.5625. At 1.000001 the item within
  // the tolerance answers with its own y of 1, where interpolation would be off by 1e-6.
  const struct {
    const TRealCollection* table;
    TInterpolateMode mode;
    double x;
    double y;
  } cases[] = {
      {&line, imLinear, 5, 5},
      {&line, imLinear, 20, 20},
      {&line, imLinear, -5, -5},
      {&line, imNone, 5, 0},
      {&line, imNone, 20, 0},
      {&line, imNone, 10, 10},
      {&line, imCubic, 5, 5},
      {&line, imCatmullRom, 2.5, 2.5},
      {&hump, imCatmullRom, 0.5, 0.625},
      {&hump, imCubic, 0.5, 0.75},
      {&hump, imCatmullRom, 1.5, 0.625},
      {&hump, imLinear, 1.5, 0.5},
      {&hump, imLinear, 1.000001, 1},
      {&hump, imCubic, 2, 0},
  };
  for (const auto& tc : cases) {
    // Works on a copy, as several cases share a table and each sets its own mode.
    TRealCollection t(*tc.table);
    t.SetInterpolateMode(tc.mode);
    EXPECT_NEAR(t.At(tc.x), tc.y, 1e-12) << "mode " << tc.mode << " x " << tc.x;
  }
}

TEST(TRealCollectionTest, AtOnDegenerateTables) {
  // Without items or without a table the answer is 0; a single item gives its y for any x.
  EXPECT_EQ(TRealCollection(1).At(3), 0);
  EXPECT_EQ(TRealCollection::At(nullptr, 3), 0);
  EXPECT_EQ(Table({{4, 7}}).At(-100), 7);
  const TRealCollection t = Table({{2, 1}, {5, 3}});
  EXPECT_EQ(TRealCollection::At(&t, 3.5), 2);

  // Two items closer than the tolerance give their mean everywhere.
  TRealCollection close(10);
  close.Add(0, 2);
  close.Add(0.00002, 6);
  // Add would have merged items this close, so they go in 0.00002 apart and scaling brings them to
  // 0.000001 without a merge.
  close.ScaleX(0.05);
  for (double x : {-1.0, 0.0, 3.0}) EXPECT_EQ(close.At(x), 4) << x;

  // After a scale the first segment collapses: outside the range it gives the mean of its ends.
  TRealCollection scaled = Table({{0, 2}, {1, 4}, {200000, 9}});
  // x becomes 0, 0.000005 and 1, so only the first two fall within the tolerance. The value to the
  // left is (2 + 4) / 2 = 3.
  scaled.ScaleX(0.000005);
  EXPECT_EQ(scaled.At(-1), 3);
}

TEST(TRealCollectionTest, InvalidModeRaisesOnlyWhenInterpolating) {
  TRealCollection t = Table({{0, 0}, {10, 10}});
  t.SetInterpolateMode(static_cast<TInterpolateMode>(9));
  // x = 10 hits an item, whose y is returned without consulting the mode. Only a position between
  // items needs it and raises the error.
  EXPECT_EQ(t.At(10), 10);
  try {
    t.At(5);
    FAIL() << "no error";
  } catch (const EMathError& e) {
    EXPECT_EQ(e.Message(), "Interpolation type invalid");
  }
}

TEST(TRealCollectionTest, AtFindsTheSegmentOnUnevenSpacing) {
  // A few items, and dense clusters at both ends, where a guess from the x range lands far from
  // the segment on either side.
  std::vector<double> clusters;
  for (int i = 0; i <= 100; ++i) clusters.push_back(i * 0.01);
  clusters.push_back(50);
  for (int i = 0; i <= 100; ++i) clusters.push_back(99 + i * 0.01);
  for (const std::vector<double>& xs : {std::vector<double>{0, 0.1, 0.2, 0.3, 50, 99.9, 100}, clusters}) {
    TRealCollection t(10);
    for (double x : xs) t.Add(x, x * x);
    ASSERT_EQ(t.Count(), static_cast<int>(xs.size()));
    for (double x = -3; x <= 103; x += 0.37) {
      // Independent reference: b is the first item beyond x, clamped to 1 and size - 1 so that
      // positions outside the table use the first or last segment and b - 1 stays valid.
      auto it = std::upper_bound(xs.begin(), xs.end(), x);
      const size_t b = std::clamp<size_t>(it - xs.begin(), 1, xs.size() - 1);
      const double xa = xs[b - 1], xb = xs[b];
      const double expected = xa * xa + (xb * xb - xa * xa) * (x - xa) / (xb - xa);
      EXPECT_NEAR(t.At(x), expected, 1e-9) << x;
    }
    // At an item the stored y must come back exactly, without rounding from interpolation.
    for (double x : xs) EXPECT_EQ(t.At(x), x * x) << x;
    EXPECT_NO_THROW(t.At(std::nan("")));  // must not walk off the table
  }
}

TEST(TRealCollectionTest, AtAvgOfALineIsTheLineAndReflectsAtTheEnds) {
  const TRealCollection line = Table({{0, 0}, {10, 20}});
  for (double x : {0.0, 5.0, 10.0}) EXPECT_NEAR(line.AtAvg(x, 2), 2 * x, 1e-12) << x;
  // A bend is smoothed: the mean around its tip lies below the tip.
  const TRealCollection hump = Table({{0, 0}, {5, 5}, {10, 0}});
  // With the weights worked out in the next test, the samples lie 0.36 below the tip on average,
  // which gives about 4.64.
  EXPECT_LT(hump.AtAvg(5, 2), 5);
  EXPECT_GT(hump.AtAvg(5, 2), 4);
  EXPECT_EQ(TRealCollection(1).AtAvg(3, 2), 0);
}

TEST(TRealCollectionTest, AtAvgWeighsTowardsTheCentreAndReflectsThroughItAtTheEnds) {
  // y = x^2 on a 0.1 grid, so every sample of AtAvg(x, 2) (x + i/10, i = -10..10) is an item.
  TRealCollection square(10);
  for (int k = 0; k <= 30; ++k) square.Add(k / 10.0, (k / 10.0) * (k / 10.0));
  // Inside: the odd terms of (2 + i/10)^2 cancel, leaving 4 + sum of (1 - |i|/11) (i/10)^2 / 11
  // = 4 + 2 (385 - 3025/11) / 100 / 11 = 4.2. Equal weights would give 4 + 0.3667.
  EXPECT_NEAR(square.AtAvg(2, 2), 4.2, 1e-12);
  // At x = 0 the samples below 0 are 2 * 0 - g^2: they cancel those above exactly. A plain mirror
  // (g^2) or the first segment continued would not.
  EXPECT_NEAR(square.AtAvg(0, 2), 0, 1e-12);
  // The same at the top: 2 * 9 - (6 - g)^2 above 3 cancels the curvature below it.
  EXPECT_NEAR(square.AtAvg(3, 2), 9, 1e-12);
}

TEST(TRealCollectionTest, GetXSearchesOutwardsFromTheStart) {
  EXPECT_EQ(TRealCollection(1).GetX(1, 0), 0);
  const std::vector<TCollDblItem> up = {{0, 0}, {10, 100}};
  // The curve reaches y = 1 twice.
  const std::vector<TCollDblItem> hump = {{0, 0}, {1, 2}, {2, 2}, {3, 0}};
  const std::vector<TCollDblItem> flat = {{0, 5}, {1, 5}};
  const std::vector<TCollDblItem> rising = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  // The result 0 also stands for not found, as for Y = 500 and for an empty table, so a caller
  // cannot tell it from a real crossing at x = 0. In the case starting at 3 for y = 0.5, only the
  // segment from 2 to 3 is searched, hence 0.
  const struct {
    const char* name;
    std::vector<TCollDblItem> items;
    double Y;
    double StartFromX;
    double x;
  } cases[] = {
      {"upwards", up, 50, 0, 5},
      {"downwards", up, 50, 10, 5},
      {"never reached", up, 500, 0, 0},
      {"the crossing nearer the start wins", hump, 1, 0, 0.5},
      {"the crossing nearer the start wins, from the end", hump, 1, 3, 2.5},
      {"flat, upwards: its near end", hump, 2, 1, 1},
      {"flat from its left end", flat, 5, 0, 0},
      {"flat from its right end", flat, 5, 1, 1},
      // Count - n steps: from item 3 of 4 the search goes one segment down.
      {"below the start only as far as the steps reach", rising, 0.5, 3, 0},
      {"below the start within the steps", rising, 2.5, 3, 2.5},
  };
  for (const auto& c : cases) EXPECT_EQ(Table(c.items).GetX(c.Y, c.StartFromX), c.x) << c.name;
}

TEST(TRealCollectionTest, NearestXPrefersTheFirstOnATie) {
  const TRealCollection t = Table({{0, 0}, {2, 0}, {4, 0}});
  const struct {
    double X;
    double x;
    int n;
  } cases[] = {{-5, 0, 0}, {0.9, 0, 0}, {1, 0, 0}, {1.1, 2, 1}, {3, 2, 1}, {3.5, 4, 2}, {50, 4, 2}};
  for (const auto& tc : cases) {
    // Starts at a value that is no index, so a call that left n unset would show.
    int n = -7;
    EXPECT_EQ(t.GetNearestX(tc.X, n), tc.x) << tc.X;
    EXPECT_EQ(n, tc.n) << tc.X;
    EXPECT_EQ(t.NearestX(tc.X), tc.x) << tc.X;
  }
  int n = 0;
  // An empty table has no nearest item: n = -1 marks this, and the returned x is just a large
  // number.
  EXPECT_EQ(TRealCollection(1).GetNearestX(1, n), 10000000);
  EXPECT_EQ(n, -1);

  TRealCollection same = Table({{0, 0}, {1, 0}, {2, 0}});
  // Puts all three items at x = 0, a three-way tie that the first one wins.
  same.ScaleX(0);
  EXPECT_EQ(same.GetNearestX(5, n), 0);
  EXPECT_EQ(n, 0);
}

TEST(TRealCollectionTest, BoundsAreCachedUntilAChange) {
  TRealCollection t(10);
  double x0, x1, y0, y1;
  t.GetBounds(x0, x1, y0, y1);
  // An empty table reports 0 to 1 on both axes rather than a range of no width.
  EXPECT_EQ((std::vector<double>{x0, x1, y0, y1}), (std::vector<double>{0, 1, 0, 1}));
  t.Add(2, 5);
  t.Add(-1, 7);
  t.Add(4, -3);
  t.GetBounds(x0, x1, y0, y1);
  EXPECT_EQ((std::vector<double>{x0, x1, y0, y1}), (std::vector<double>{-1, 4, -3, 7}));
  EXPECT_TRUE(t.HasX(4));
  EXPECT_FALSE(t.HasX(4.1));
  // The bounds have just been read, so each change from here on must drop the cached ones. y goes
  // from 7 to 14, then the shift gives x = 0, 3, 5 and a lowest y of -6 + 1 = -5. Scaling gives x
  // = 0, 9, 15, and the removals leave 9.
  t.ScaleY(2);
  EXPECT_EQ(t.YMax(), 14);
  t.Shift(1, 1);
  EXPECT_EQ(t.XMin(), 0);
  EXPECT_EQ(t.YMin(), -5);
  t.ScaleX(3);
  EXPECT_EQ(t.XMax(), 15);
  t.RemoveLastItem();
  EXPECT_EQ(t.XMax(), 9);
  t.RemoveFirstItem();
  EXPECT_EQ(Xs(t), std::vector<double>{9});
  EXPECT_EQ(t.XMin(), 9);
}

TEST(TRealCollectionTest, GetBoundsX1X2CoversEndsAndItemsBetween) {
  const TRealCollection t = Table({{0, 0}, {2, 8}, {4, -2}, {6, 0}});
  // The limits may come in either order, and y at both counts along with the items between them.
  // From 0.5 to 1 there is no item, so the ends alone give 2 and 4. Left of the table the first
  // segment continues with slope 4: -8 and -4. 2.000001 is within the tolerance of the item at 2
  // and gives exactly 8.
  const struct {
    double X1, X2, minY, maxY;
  } cases[] = {{1, 5, -2, 8}, {5, 1, -2, 8}, {0.5, 1, 2, 4}, {2.000001, 3, 3, 8}, {-2, -1, -8, -4}};
  for (const auto& tc : cases) {
    double lo, hi;
    t.GetBoundsX1X2(tc.X1, tc.X2, lo, hi);
    EXPECT_EQ(lo, tc.minY) << tc.X1 << " " << tc.X2;
    EXPECT_EQ(hi, tc.maxY) << tc.X1 << " " << tc.X2;
  }
  double lo = 5, hi = 5;
  TRealCollection(1).GetBoundsX1X2(1, 2, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1);
}

TEST(TRealCollectionTest, EmptyMeansNoSpreadOfPoints) {
  // A spread along one axis is enough: two items at the same y but different x are not empty,
  // while a single item is.
  const struct {
    std::vector<TCollDblItem> items;
    bool empty;
  } cases[] = {
      {{}, true},
      {{{3, 4}}, true},
      {{{3, 4}, {3.00002, 4.000001}}, false},
      {{{3, 4}, {5, 4}}, false},
  };
  for (const auto& tc : cases) EXPECT_EQ(Table(tc.items).Empty(), tc.empty) << tc.items.size();
  TRealCollection flat = Table({{3, 4}, {3.00002, 4.000001}});
  // The x spread shrinks from 0.00002 to 0.000002, so neither axis has a noticeable spread left
  // and the table counts as empty despite its two items.
  flat.ScaleX(0.1);
  EXPECT_TRUE(flat.Empty());
}

TEST(TRealCollectionTest, GetXDelta) {
  // With fail set, uneven spacing gives 0; otherwise the mean step is returned, here 4 / 3 for a
  // range of 4 over three gaps.
  const struct {
    std::vector<TCollDblItem> items;
    bool fail;
    double delta;
  } cases[] = {
      {{{0, 0}, {1, 0}, {2, 0}, {4, 0}}, true, 0},
      {{{0, 0}, {1, 0}, {2, 0}, {4, 0}}, false, 4.0 / 3},
      {{{0, 0}, {2, 0}, {4, 0}, {6, 0}}, true, 2},
      {{{5, 0}}, false, 0},
  };
  for (const auto& tc : cases) EXPECT_DOUBLE_EQ(Table(tc.items).GetXDelta(tc.fail), tc.delta);
}

TEST(TRealCollectionTest, ContentIDChangesOnlyWhenCreatedOrEmptied) {
  TRealCollection a(10);
  TRealCollection b(10);
  EXPECT_NE(a.ContentID(), b.ContentID());
  const int id = a.ContentID();
  a.Add(1, 1);
  a.Add(2, 2);
  a.ScaleX(2);
  a.RemoveLastItem();
  // Adding, scaling and removing leave the ID alone. An equal ID therefore does not prove equal
  // items, only that the tables go back to the same creation or emptying.
  EXPECT_EQ(a.ContentID(), id);
  a.Clear();
  EXPECT_NE(a.ContentID(), id);
  b.Add(1, 1);
  b.SetInterpolateMode(imCubic);
  a.Assign(b);
  // Assign and the copy constructor take over the source's ID along with its items, and Assign
  // takes the mode too.
  EXPECT_EQ(a.ContentID(), b.ContentID());
  EXPECT_EQ(a.InterpolateMode(), imCubic);
  const TRealCollection c(b);
  EXPECT_EQ(c.ContentID(), b.ContentID());
  EXPECT_EQ(Ys(c), Ys(b));
}

TEST(TRealCollectionTest, ClearKeepsStepAndMode) {
  // Emptying while keeping the item store's block leaves the same table as freeing it, also for a
  // table that was filled at its front and then is filled again.
  for (bool keepStore : {false, true}) {
    TRealCollection t(7);
    t.SetInterpolateMode(imNone);
    // Descending x makes each Add insert at the front, the case the comment above refers to.
    for (int i = 100; i > 0; --i) t.Add(i, i % 5);
    const int id = t.ContentID();
    keepStore ? t.FreeAllKeepStore() : t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.Limit(), 0);
    EXPECT_EQ(t.Delta(), 7);
    EXPECT_EQ(t.InterpolateMode(), imNone);
    // The items had y up to 4, so 1 shows that the bounds are back to those of an empty table.
    EXPECT_EQ(t.YMax(), 1);
    EXPECT_NE(t.ContentID(), id);
    for (double x : {5.0, 3.0, 4.0, 1.0, 2.0}) t.Add(x, -x);
    EXPECT_EQ(Xs(t), (std::vector<double>{1, 2, 3, 4, 5})) << keepStore;
    EXPECT_EQ(Ys(t), (std::vector<double>{-1, -2, -3, -4, -5})) << keepStore;
    EXPECT_EQ(t.Limit(), 7);
  }
}

TEST(TRealCollectionTest, GradientOfAParabola) {
  TRealCollection t(10);
  for (int x = 0; x <= 10; ++x) t.Add(x, x * x);
  std::unique_ptr<TRealCollection> dst;
  t.CreateGradient(dst, 1, 0);
  ASSERT_TRUE(dst);
  EXPECT_EQ(Xs(*dst), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Inside, the slope taken evenly to both sides of x is 2x. At the ends it is that of the outer
  // segment: 1 - 0 = 1 and 100 - 81 = 19.
  EXPECT_EQ(Ys(*dst), (std::vector<double>{1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 19}));
  // The gradient table gets this mode although its source is linear.
  EXPECT_EQ(dst->InterpolateMode(), imCatmullRom);
  EXPECT_EQ(dst->YMax(), 19);

  // A second gradient into the same table reuses it.
  TRealCollection* same = dst.get();
  // This overload takes a start and an end before the step, so the grid runs from 2 to 8 by 2.
  t.CreateGradient(dst, 2, 8, 2, 0);
  EXPECT_EQ(dst.get(), same);
  EXPECT_EQ(Xs(*dst), (std::vector<double>{2, 4, 6, 8}));
}

TEST(TRealCollectionTest, GradientStepNearZeroIsOneAndSmoothingAverages) {
  TRealCollection t(10);
  for (int x = 0; x <= 20; ++x) t.Add(x, x % 2 ? 1 : 0);  // zigzag
  TRealCollection raw(1);
  // The near-zero step is replaced by 1: 21 items for 0 to 20, where the step as given would ask
  // for about 20 million.
  t.CreateGradient(raw, 0.000001, 0);
  EXPECT_EQ(raw.Count(), 21);
  TRealCollection smooth(1);
  t.CreateGradient(smooth, 1, 4);
  ASSERT_GT(smooth.Count(), 0);
  // The smoothed gradient begins 2 inside the table, half the smoothing width of 4.
  EXPECT_EQ(smooth.Items()[0].x, 2);
  double rawSpread = 0, smoothSpread = 0;
  for (const auto& item : raw.Items()) rawSpread = std::max(rawSpread, std::fabs(item.y));
  for (const auto& item : smooth.Items()) smoothSpread = std::max(smoothSpread, std::fabs(item.y));
  EXPECT_LT(smoothSpread, rawSpread / 2);

  TRealCollection self = Table({{0, 0}, {4, 8}});
  // Source and destination are the same object, so the source must not be emptied before its
  // slopes have been taken.
  self.CreateGradient(self, 1, 0);
  EXPECT_EQ(Ys(self), (std::vector<double>{2, 2, 2, 2, 2}));
}

TEST(TRealCollectionTest, GradientOfAFarReachingCurveStaysBounded) {
  // A unit step over 2e7 would make 2e7 items; beyond 2^53 a unit step no longer moves x at all.
  for (const double far : {2e7, 1e17}) {
    SCOPED_TRACE(far);
    const TRealCollection t = Table({{0, 0}, {far, far}});
    TRealCollection dst(1);
    t.CreateGradient(dst, 1, 0);
    // The step is widened to keep the count near the limit; the check allows two items more for
    // the ends. The last x may then miss the end by up to one widened step.
    EXPECT_LE(dst.Count(), TRealCollection::kMaxGradientSteps + 2);
    EXPECT_GE(dst.Count(), TRealCollection::kMaxGradientSteps);
    EXPECT_NEAR(dst.Items().back().x, far, far / TRealCollection::kMaxGradientSteps);
  }
  TRealCollection dst(1);
  Table({{0, 0}, {2e7, 2e7}}).CreateGradient(dst, 1, 0);
  // The wider step must not distort the slope: a rise of 2e7 over 2e7 is still 1.
  EXPECT_NEAR(dst.At(1e7), 1, 1e-6);
}

TEST(TRealCollectionTest, GradientWithNegativeStepEnds) {
  const TRealCollection t = Table({{0, 0}, {4, 8}});
  TRealCollection dst(1);
  // A step of -1 gives the same grid as 1, so the walk from 0 to 4 reaches its end.
  t.CreateGradient(dst, -1, 0);
  EXPECT_EQ(Xs(dst), (std::vector<double>{0, 1, 2, 3, 4}));
}

TEST(TRealCollectionTest, ResampleOnAGrid) {
  TRealCollection t = Table({{0.6, 0.6}, {2.4, 2.4}});
  const int id = t.ContentID();
  // The grid lies on multiples of the step and covers the whole range: 0.6 goes down to 0 and 2.4
  // up to 3, with y at both found by continuing the line.
  t.ResampleD(1);
  EXPECT_EQ(Xs(t), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(Ys(t), (std::vector<double>{0, 1, 2, 3}));
  // Resampling rebuilds the items, so unlike Add or ScaleX it gives the table a new ID.
  EXPECT_NE(t.ContentID(), id);

  // Even a range far narrower than the step gets the grid points on both sides of it, 0 and 10.
  TRealCollection narrow = Table({{1.1, 5}, {1.2, 7}});
  narrow.ResampleD(10);
  EXPECT_EQ(Xs(narrow), (std::vector<double>{0, 10}));

  TRealCollection n = Table({{0, 0}, {10, 20}});
  // The count includes both ends, so the spacing is 10 / (3 - 1) = 5. A count of 1 would leave no
  // gap to divide by and is refused below.
  n.ResampleN(3);
  EXPECT_EQ(Xs(n), (std::vector<double>{0, 5, 10}));
  EXPECT_EQ(Ys(n), (std::vector<double>{0, 10, 20}));

  TRealCollection one = Table({{3, 3}});
  one.ResampleN(5);
  EXPECT_EQ(one.Count(), 1);
  TRealCollection none(1);
  none.ResampleD(1);
  EXPECT_EQ(none.Count(), 0);

  EXPECT_THROW(n.ResampleN(1), EInvalidArgument);
  EXPECT_THROW(n.ResampleD(0), EInvalidArgument);
  EXPECT_THROW(n.ResampleD(-1), EInvalidArgument);
  // The refused calls leave the table as it was.
  EXPECT_EQ(Xs(n), (std::vector<double>{0, 5, 10}));
  // Steps an int cannot count are refused, not wrapped round to a negative x.
  for (const double far : {3e9, -3e9}) {
    TRealCollection wide = Table({{0, 0}, {far, 100}});
    EXPECT_THROW(wide.ResampleD(1), EInvalidArgument) << far;
    EXPECT_EQ(wide.Count(), 2);
  }
}

TEST(TRealCollectionTest, CropKeepsTheRangeWithInterpolatedEnds) {
  // The limits may be swapped. A limit inside the table gets an interpolated end item, as at 2.5
  // and 3.5, but one beyond it adds nothing: 5 to 15 stops at 10. A range wholly outside empties
  // the table.
  const struct {
    double lo, hi;
    std::vector<double> xs;
  } cases[] = {
      {2, 8, {2, 3, 4, 5, 6, 7, 8}},
      {8, 2, {2, 3, 4, 5, 6, 7, 8}},
      {2.5, 3.5, {2.5, 3, 3.5}},
      {5, 15, {5, 6, 7, 8, 9, 10}},
      {-5, 3, {0, 1, 2, 3}},
      {12, 15, {}},
      {-9, -2, {}},
  };
  for (const auto& tc : cases) {
    TRealCollection t(10);
    for (int x = 0; x <= 10; ++x) t.Add(x, 2 * x);
    t.Crop(tc.lo, tc.hi);
    EXPECT_EQ(Xs(t), tc.xs) << tc.lo << " " << tc.hi;
    for (const auto& item : t.Items()) EXPECT_DOUBLE_EQ(item.y, 2 * item.x);
  }
}

TEST(TRealCollectionTest, RemoveRegressiveItems) {
  // Each item is compared with the last one kept, not with its neighbour: after 5, both 4s go
  // although they rise from 1. Equal values stay. With reverse set, rising items go instead, so 3,
  // 1, 2, 0 loses the 2.
  const struct {
    std::vector<double> ys;
    bool reverse;
    std::vector<double> kept;
  } cases[] = {
      {{0, 2, 1, 3}, false, {0, 2, 3}},
      {{0, 2, 2, 1, 0.5, 3}, false, {0, 2, 2, 3}},
      {{5, 1, 4, 4, 6}, false, {5, 6}},
      {{3, 1, 2, 0}, true, {3, 1, 0}},
      {{}, false, {}},
  };
  for (const auto& tc : cases) {
    TRealCollection t(10);
    for (size_t i = 0; i < tc.ys.size(); ++i) t.Add(i, tc.ys[i]);
    t.RemoveRegressiveItems(tc.reverse);
    EXPECT_EQ(Ys(t), tc.kept);
  }
}

TEST(TRealCollectionTest, GetYValuesCachesTheFirstResult) {
  TRealCollection t = Table({{0.6, 0.6}, {2.4, 2.4}});
  std::vector<double> val;
  double x0 = -1;
  t.GetYValues(val, x0, 1);
  EXPECT_EQ(val, (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(x0, 0);
  // The step of 0.5 has no effect here: the values from the first call are returned until the
  // table changes. The Add below drops them, and the step of 2 then gives 0, 2, 4.
  t.GetYValues(val, x0, 0.5);
  EXPECT_EQ(val, (std::vector<double>{0, 1, 2, 3}));
  t.Add(4, 4);
  t.GetYValues(val, x0, 2);
  EXPECT_EQ(val, (std::vector<double>{0, 2, 4}));

  TRealCollection empty(1);
  // Filled beforehand to show that an empty table clears the caller's vector instead of leaving
  // old values in it.
  val = {1};
  empty.GetYValues(val, x0, 1);
  EXPECT_TRUE(val.empty());
  EXPECT_EQ(x0, 0);
}

}  // namespace
