#include "foundation/real_collection.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "foundation/exceptions.h"
#include "geometry/tolerance.h"

namespace {

constexpr double kXEps = 1e-5;
constexpr double kEmptyNearestX = 10000000.0;
constexpr double kMaxResampleSteps = 100000000.0;

std::atomic<int> gContentCounter{1};

int RoundInt(double X) {
  return static_cast<int>(RoundEven(X));
}

// The walk of At down from segment End: the last segment before it whose start x reaches (within
// the tolerance); -1 when none does.
int LastSegmentBefore(const ATCollDblItem& Items, int End, double x) {
  const auto first = Items.begin();
  const auto it = std::partition_point(
      first, first + End, [x](const TCollDblItem& item) { return GreaterOrEqualEps(x, item.x, kXEps); });
  return static_cast<int>(it - first) - 1;
}

// The walk of At up from segment Begin - 1: the first segment from Begin whose end reaches x
// (within the tolerance); one past the last segment when none does.
int FirstSegmentFrom(const ATCollDblItem& Items, int Begin, double x) {
  const auto first = Items.begin();
  const auto it = std::partition_point(first + Begin + 1, Items.end(), [x](const TCollDblItem& item) {
    return !LessOrEqualEps(x, item.x, kXEps);
  });
  return static_cast<int>(it - first) - 1;
}

// The guess rounded to even and clamped to the segments: a NaN or negative guess is the first
// segment. Rounds by hand, as the library's round is a call on the hottest path of At.
int SegmentGuess(double Guess, int LastSegment) {
  if (!(Guess >= 0)) return 0;
  if (Guess >= LastSegment) return LastSegment;
  const int whole = static_cast<int>(Guess);
  const double frac = Guess - whole;  // exact below 2^31
  return frac > 0.5 || (frac == 0.5 && (whole & 1) != 0) ? whole + 1 : whole;
}

}  // namespace

TRealCollection::TRealCollection(int aDelta) : fDelta(std::max(aDelta, 1)) {
  RenewContentID();
}

TRealCollection::TRealCollection(const TRealCollection& C) : TBaseObject(C), fDelta(C.fDelta) {
  Assign(C);
}

TRealCollection& TRealCollection::operator=(const TRealCollection& C) {
  Assign(C);
  return *this;
}

void TRealCollection::RenewContentID() {
  fContentID = gContentCounter.fetch_add(1) + 1;
}

void TRealCollection::Grow() {
  fLimit += fDelta;
  fItems.reserve(fLimit);
}

void TRealCollection::Add(double x, double y) {
  // Curves are mostly filled in ascending x: past the last item, clear of it, it goes to the end.
  // That case alone is kept here, where it needs no frame for the general one.
  if (!fItems.empty() && Count() < fLimit) {
    const double lastX = fItems.back().x;
    if (x > lastX && !NearlyEqual(x, lastX)) {
      fXMin = std::min(fXMin, x);
      fXMax = std::max(fXMax, x);
      fYMin = std::min(fYMin, y);
      fYMax = std::max(fYMax, y);
      fItems.push_back(TCollDblItem{x, y});
      fChanged = true;
      return;
    }
  }
  AddSorted(x, y);
}

void TRealCollection::AddSorted(double x, double y) {
  // Where x goes among the items (the first at or past it), found with the nearest one.
  int lower = Count();
  if (!fItems.empty()) {
    // Curves are mostly filled in ascending x: past the last item, clear of it, it goes to the end.
    const bool beyond = x > fItems.back().x && !NearlyEqual(x, fItems.back().x);
    int n = -1;
    if (!beyond) n = NearestIndex(x, lower);
    if (!beyond && NearlyEqual(x, fItems[n].x)) {
      fItems[n].y = y;
      fChanged = true;
      return;
    }
    fXMin = std::min(fXMin, x);
    fXMax = std::max(fXMax, x);
    fYMin = std::min(fYMin, y);
    fYMax = std::max(fYMax, y);
  } else {
    fXMin = fXMax = x;
    fYMin = fYMax = y;
  }
  while (Count() >= fLimit) Grow();
  // Before the first item clear past x: values arriving in ascending order go straight to the end,
  // and so does a NaN x.
  auto pos = std::isnan(x) ? fItems.end() : fItems.begin() + lower;
  while (pos != fItems.end() && pos->x <= x + kXEps) ++pos;
  fItems.insert(pos, TCollDblItem{x, y});
  fChanged = true;
}

void TRealCollection::FreeAllKeepStore() {
  ATCollDblItem store = std::move(fItems);
  FreeAll();
  store.clear();
  fItems = std::move(store);
}

void TRealCollection::FreeAll() {
  fItems = ATCollDblItem();
  fLimit = 0;
  fXMin = fXMax = fYMin = fYMax = 0;
  fChanged = true;
  RenewContentID();
}

void TRealCollection::Assign(const TRealCollection& C) {
  if (&C == this) return;
  FreeAll();
  fDelta = C.fDelta;
  // Items that ascend clear of each other are taken as they are; adding them one by one would
  // give the same table.
  const std::span<const TCollDblItem> items = C.fItems;
  bool ascending = true;
  for (size_t i = 1; i < items.size() && ascending; ++i)
    ascending = items[i].x > items[i - 1].x && !NearlyEqual(items[i].x, items[i - 1].x);
  if (ascending && !items.empty()) {
    while (static_cast<int>(items.size()) > fLimit) Grow();
    fItems.assign(items.data(), items.data() + items.size());
  } else {
    for (const TCollDblItem& item : items) Add(item.x, item.y);
  }
  fXMin = C.fXMin;
  fXMax = C.fXMax;
  fYMin = C.fYMin;
  fYMax = C.fYMax;
  fChanged = C.fChanged;
  fContentID = C.fContentID;
  fInterpolateMode = C.fInterpolateMode;
}

void TRealCollection::RemoveFirstItem() {
  if (!fItems.empty()) fItems.erase(fItems.begin());
  CalcBounds(true);
}

void TRealCollection::RemoveLastItem() {
  if (!fItems.empty()) fItems.pop_back();
  CalcBounds(true);
}

void TRealCollection::RemoveRegressiveItems(bool reverse) {
  for (;;) {
    // Each item is compared with the one before it as the table stood at the start of the pass.
    std::vector<TCollDblItem> kept;
    kept.reserve(fItems.size());
    for (size_t i = 0; i < fItems.size(); ++i) {
      const bool regressive =
          i > 0 && (reverse ? fItems[i - 1].y < fItems[i].y : fItems[i - 1].y > fItems[i].y);
      if (!regressive) kept.push_back(fItems[i]);
    }
    if (kept.size() == fItems.size()) return;
    fItems.assign(kept.data(), kept.data() + kept.size());
    fChanged = true;
  }
}

void TRealCollection::ScaleX(double n) {
  for (TCollDblItem& item : fItems) item.x *= n;
  if (!fItems.empty()) fChanged = true;
}

void TRealCollection::ScaleY(double n) {
  for (TCollDblItem& item : fItems) item.y *= n;
  if (!fItems.empty()) fChanged = true;
}

void TRealCollection::Shift(double DeltaX, double DeltaY) {
  for (TCollDblItem& item : fItems) {
    item.x += DeltaX;
    item.y += DeltaY;
  }
  if (!fItems.empty()) fChanged = true;
}

void TRealCollection::Crop(double aXMin, double aXMax) {
  if (aXMin > aXMax) std::swap(aXMin, aXMax);
  CalcBounds(false);
  if (XMin() < aXMin) {
    if (XMax() < aXMin) {
      Clear();
      return;
    }
    const double y = At(aXMin);
    fItems.erase(std::remove_if(fItems.begin(), fItems.end(),
                                [aXMin](const TCollDblItem& item) { return item.x < aXMin; }),
                 fItems.end());
    Add(aXMin, y);
  }
  if (XMax() > aXMax) {
    if (XMin() <= aXMax) {
      const double y = At(aXMax);
      fItems.erase(std::remove_if(fItems.begin(), fItems.end(),
                                  [aXMax](const TCollDblItem& item) { return item.x > aXMax; }),
                   fItems.end());
      Add(aXMax, y);
    } else {
      Clear();
    }
  }
}

void TRealCollection::Resample(double x0, double step, int n) {
  const TRealCollection old(*this);
  FreeAll();
  for (int i = 0; i < n; ++i) {
    const double x = x0 + i * step;
    Add(x, old.At(x));
  }
}

void TRealCollection::ResampleN(int NewCount) {
  if (NewCount < 2) throw EInvalidArgument(QStringLiteral("Invalid count @ TRealCollection.ResampleN"));
  CalcBounds(false);
  if (Count() < 2) return;
  const double x0 = XMin();
  Resample(x0, (XMax() - x0) / (NewCount - 1), NewCount);
}

void TRealCollection::ResampleD(double Step) {
  if (!(Step > 0)) throw EInvalidArgument(QStringLiteral("Invalid step @ TRealCollection.ResampleD"));
  // An empty table has nothing to sample; its reported 0..1 range is no data.
  if (fItems.empty()) return;
  CalcBounds(false);
  // The steps are counted in int: a range of more than 1e8 steps from 0 is refused with
  // EInvalidArgument, never wrapped round.
  if (!(std::max(std::fabs(XMin()), std::fabs(XMax())) / Step < kMaxResampleSteps))
    throw EInvalidArgument(QStringLiteral("Range too wide for the step @ TRealCollection.ResampleD"));
  double lo = Step * RoundInt(XMin() / Step);
  if (GreaterEps(lo, XMin(), kXEps)) lo -= Step;
  double hi = Step * RoundInt(XMax() / Step);
  if (LessEps(hi, XMax(), kXEps)) hi += Step;
  if (LessOrEqualEps(hi, lo, kXEps)) {
    ResampleN(2);
    return;
  }
  Resample(lo, Step, RoundInt((hi - lo) / Step) + 1);
  fChanged = true;
}

double TRealCollection::InterpolateSegment(int a, double x) const {
  const double xa = fItems[a].x;
  const double ya = fItems[a].y;
  const double xb = fItems[a + 1].x;
  const double yb = fItems[a + 1].y;
  if (IsZeroWithin(xb - xa, kXEps)) return (ya + yb) / 2;
  const double t = (x - xa) / (xb - xa);
  if (IsZeroWithin(t, kXEps)) return ya;
  if (NearlyEqual(t, 1)) return yb;
  switch (fInterpolateMode) {
    case imNone:
      return ya;
    case imLinear:
      return ya + (yb - ya) * t;
    case imCubic:
    case imCatmullRom: {
      // Missing neighbours at the ends are mirrored.
      const double yp = a > 0 ? fItems[a - 1].y : 2 * ya - yb;
      const double yn = a + 2 < Count() ? fItems[a + 2].y : 2 * yb - ya;
      double a0, a1, a2;
      if (fInterpolateMode == imCubic) {
        a0 = yn - yb - yp + ya;
        a1 = yp - ya - a0;
        a2 = yb - yp;
      } else {
        a0 = -0.5 * yp + 1.5 * ya - 1.5 * yb + 0.5 * yn;
        a1 = yp - 2.5 * ya + 2 * yb - 0.5 * yn;
        a2 = -0.5 * yp + 0.5 * yb;
      }
      return ((a0 * t + a1) * t + a2) * t + ya;
    }
  }
  throw EMathError(QStringLiteral("Interpolation type invalid"));
}

double TRealCollection::At(double x) const {
  const int count = Count();
  if (count == 0) return 0;
  if (count == 1) return fItems[0].y;
  const TCollDblItem& first = fItems.front();
  const TCollDblItem& last = fItems.back();
  if (IsZeroWithin(first.x - last.x, kXEps)) return (first.y + last.y) / 2;

  const int lastSegment = count - 2;
  int a;
  if (LessEps(x, first.x, kXEps)) {
    a = 0;
  } else if (GreaterEps(x, last.x, kXEps)) {
    a = lastSegment;
  } else {
    // Evenly spaced x (every result curve) lands on the right segment at once.
    a = SegmentGuess(lastSegment * (x - first.x) / (last.x - first.x), lastSegment);
    for (int steps = 0; a >= 0 && a <= lastSegment; ++steps) {
      if (NearlyEqual(x, fItems[a].x)) return fItems[a].y;
      if (GreaterOrEqualEps(x, fItems[a].x, kXEps) && LessOrEqualEps(x, fItems[a + 1].x, kXEps)) break;
      const bool down = fItems[a].x > x;
      if (steps == 3) {
        // Far from the guess (x spaced unevenly): where the walk would stop, found by halving.
        a = down ? LastSegmentBefore(fItems, a, x) : FirstSegmentFrom(fItems, a + 1, x);
        continue;
      }
      a += down ? -1 : 1;
    }
    a = std::clamp(a, 0, lastSegment);  // only a table out of order or a NaN x walks off
  }
  return InterpolateSegment(a, x);
}

double TRealCollection::At(const TRealCollection* Table, double x) {
  return Table ? Table->At(x) : 0;
}

double TRealCollection::AtAvg(double x, double eps) const {
  CalcBounds(false);
  const double c = At(x);
  double sum = 0;
  for (int i = -10; i <= 10; ++i) {
    const double g = x + i * (eps / 2) / 10;
    const double w = 1 - std::abs(i) / 11.0;
    double v;
    if (g < fXMin)
      v = 2 * c - At(2 * fXMin - g);
    else if (g > fXMax)
      v = 2 * c - At(2 * fXMax - g);
    else
      v = At(g);
    sum += w * v;
  }
  return sum / 11;
}

double TRealCollection::GetX(double Y, double StartFromX) const {
  int n = 0;
  if (!fItems.empty()) GetNearestX(StartFromX, n);
  // Crossing of Y on the way from item `from` to its neighbour `to`, if any. A flat stretch at Y is
  // reached at its near end, the item the search comes from.
  auto crossing = [this, Y](int from, int to, double& x) {
    const TCollDblItem& p = fItems[from];
    const TCollDblItem& q = fItems[to];
    if (Y < std::min(p.y, q.y) || Y > std::max(p.y, q.y)) return false;
    x = IsZeroWithin(q.y - p.y, 1e-6) ? p.x : p.x + (q.x - p.x) * (Y - p.y) / (q.y - p.y);
    return true;
  };
  int up = n;
  int down = n;
  double x = 0;
  for (int step = 0; step < Count() - n; ++step, ++up, --down) {
    if (up + 1 < Count() && crossing(up, up + 1, x)) return x;
    if (down - 1 >= 0 && crossing(down, down - 1, x)) return x;
  }
  return 0;
}

double TRealCollection::GetNearestX(double X, int& n) const {
  int lower = 0;
  n = NearestIndex(X, lower);
  return n < 0 ? kEmptyNearestX : fItems[static_cast<size_t>(n)].x;
}

int TRealCollection::NearestIndex(double X, int& Lower) const {
  Lower = 0;
  if (fItems.empty()) return -1;
  // The items ascend, so the nearest is next to where X would be inserted; on a tie the earlier wins.
  // Curves grow at their end, and most lookups land there: the tail is searched alone when X lies
  // past its start, which finds the same place.
  constexpr std::ptrdiff_t kTail = 16;
  auto from = fItems.begin();
  if (fItems.end() - from > kTail && (fItems.end() - kTail)->x < X) from = fItems.end() - kTail;
  auto it =
      std::lower_bound(from, fItems.end(), X, [](const TCollDblItem& item, double v) { return item.x < v; });
  Lower = static_cast<int>(it - fItems.begin());
  if (it == fItems.end() || (it != fItems.begin() && X - (it - 1)->x <= it->x - X)) {
    --it;
    while (it != fItems.begin() && (it - 1)->x == it->x) --it;
  }
  return static_cast<int>(it - fItems.begin());
}

double TRealCollection::NearestX(double X) const {
  int n;
  return GetNearestX(X, n);
}

void TRealCollection::CalcBounds(bool Forced) const {
  if (!fChanged && !Forced) return;
  if (fItems.empty()) {
    fXMin = 0;
    fXMax = 1;
    fYMin = 0;
    fYMax = 1;
    return;
  }
  fXMin = fItems.front().x;
  fXMax = fItems.back().x;
  const auto [lo, hi] = std::minmax_element(
      fItems.begin(), fItems.end(), [](const TCollDblItem& a, const TCollDblItem& b) { return a.y < b.y; });
  fYMin = lo->y;
  fYMax = hi->y;
  fChanged = false;
}

double TRealCollection::XMin() const {
  CalcBounds(false);
  return fXMin;
}

double TRealCollection::XMax() const {
  CalcBounds(false);
  return fXMax;
}

double TRealCollection::YMin() const {
  CalcBounds(false);
  return fYMin;
}

double TRealCollection::YMax() const {
  CalcBounds(false);
  return fYMax;
}

void TRealCollection::GetBounds(double& MinX, double& MaxX, double& MinY, double& MaxY) const {
  CalcBounds(false);
  MinX = fXMin;
  MaxX = fXMax;
  MinY = fYMin;
  MaxY = fYMax;
}

void TRealCollection::GetBoundsX1X2(double X1, double X2, double& MinY, double& MaxY) const {
  if (fItems.empty()) {
    MinY = 0;
    MaxY = 1;
    return;
  }
  MinY = At(X1);
  MaxY = At(X2);
  if (MaxY < MinY) std::swap(MinY, MaxY);
  const double lo = std::min(X1, X2) - kXEps;
  const double hi = std::max(X1, X2) + kXEps;
  for (const TCollDblItem& item : fItems) {
    if (item.x < lo || item.x > hi) continue;
    MinY = std::min(MinY, item.y);
    MaxY = std::max(MaxY, item.y);
  }
}

bool TRealCollection::Empty() const {
  return fItems.empty() || (IsZeroWithin(XMax() - XMin(), kXEps) && IsZeroWithin(YMax() - YMin(), kXEps));
}

double TRealCollection::GetXDelta(bool FailOnDiffDeltas) const {
  const int count = Count();
  if (count < 2) return 0;
  if (FailOnDiffDeltas) {
    for (int i = 2; i < count; ++i) {
      const double meanBefore = (fItems[i - 1].x - fItems[0].x) / (i - 1);
      if (!NearlyEqual(fItems[i].x - fItems[i - 1].x, meanBefore)) return 0;
    }
  }
  return (fItems.back().x - fItems.front().x) / (count - 1);
}

void TRealCollection::CreateGradient(TRealCollection& Dst, double aXMin, double aXMax, double deltaX,
                                     double AvgRange) const {
  if (&Dst == this) {
    const TRealCollection source(*this);
    source.CreateGradient(Dst, aXMin, aXMax, deltaX, AvgRange);
    return;
  }
  CalcBounds(false);
  const double minX = fXMin;
  const double maxX = fXMax;
  const double lo = std::max(minX, aXMin);
  const double hi = std::min(maxX, aXMax);
  // A negative step would walk away from the end of the range for ever; a range of more steps
  // than any curve needs (a curve reaching far out) is walked in fewer, longer ones.
  double dX = IsZeroWithin(deltaX, kXEps) ? 1 : std::fabs(deltaX);
  if ((hi - lo) / dX > kMaxGradientSteps) dX = (hi - lo) / kMaxGradientSteps;
  Dst.Clear();
  const double steps = RoundEven((maxX - minX) / dX) + 1;
  Dst.fDelta = steps >= 1 && steps < 100000000 ? static_cast<int>(steps) : 1;

  const double h = AvgRange / 2;
  std::vector<double> xs;
  for (double x = lo + h - dX; LessEps(x, hi - h, kXEps);) {
    // So far out that a step no longer moves x: nothing more to add.
    if (!(x + dX > x) || xs.size() > kMaxGradientSteps) break;
    x += dX;
    xs.push_back(x);
  }
  // With a step of one the lower end of a difference is the upper end of the one before: read once.
  double lastUpperX = std::numeric_limits<double>::quiet_NaN();
  double lastUpper = 0;
  for (double x : xs) {
    const double lowerX = x - 0.5;
    const double upperX = x + 0.5;
    const double lower = std::bit_cast<std::uint64_t>(lowerX) == std::bit_cast<std::uint64_t>(lastUpperX)
                             ? lastUpper
                             : At(lowerX);
    lastUpperX = upperX;
    lastUpper = At(upperX);
    Dst.Add(x, lastUpper - lower);
  }
  if (GreaterEps(AvgRange, 1, kXEps)) {
    TRealCollection smoothed(Dst.fDelta);
    for (double x : xs) smoothed.Add(x, Dst.AtAvg(x, AvgRange));
    Dst.Assign(smoothed);
  }
  Dst.CalcBounds(true);
  Dst.fInterpolateMode = imCatmullRom;
}

void TRealCollection::CreateGradient(TRealCollection& Dst, double deltaX, double AvgRange) const {
  CreateGradient(Dst, XMin(), XMax(), deltaX, AvgRange);
}

void TRealCollection::CreateGradient(std::unique_ptr<TRealCollection>& Dst, double aXMin, double aXMax,
                                     double deltaX, double AvgRange) const {
  if (!Dst) Dst = std::make_unique<TRealCollection>(100);
  CreateGradient(*Dst, aXMin, aXMax, deltaX, AvgRange);
}

void TRealCollection::CreateGradient(std::unique_ptr<TRealCollection>& Dst, double deltaX,
                                     double AvgRange) const {
  CreateGradient(Dst, XMin(), XMax(), deltaX, AvgRange);
}

void TRealCollection::GetYValues(TRealDArray& Val, double& ResXMin, double XStep) {
  if (fItems.empty()) {
    ResXMin = 0;
    Val.clear();
    return;
  }
  if (fChanged || fYValues.empty()) {
    ResampleD(XStep);
    fYValues.clear();
    for (const TCollDblItem& item : fItems) fYValues.push_back(item.y);
  }
  ResXMin = XMin();
  Val = fYValues;
}
