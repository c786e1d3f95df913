// Extents of the bike over the calculated travel.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "bikemodel/frame_calculator.h"
#include "foundation/pt_index.h"

namespace {

constexpr double kCoordBound = 10000000.0;
constexpr double kViewBound = 5000.0;

double Limit(double v, double bound) {
  return std::clamp(v, -bound, bound);
}

TQvPoint Limited(const TQvPoint& P, double bound) {
  return TQvPoint::Create(Limit(P.X, bound), Limit(P.Y, bound));
}

// TQvPoint::AdjustToMin and AdjustToMax for a set point (x, y), without the point copies: the
// bounds visit every point of every position.
void Widen(TQvPoint& Min, TQvPoint& Max, double x, double y) {
  for (TQvPoint* c : {&Min, &Max}) {
    if (c->IsNIL()) {
      c->NotNIL = true;
      c->X = x;
      c->Y = y;
    } else if (c == &Min) {
      c->X = std::min(c->X, x);
      c->Y = std::min(c->Y, y);
    } else {
      c->X = std::max(c->X, x);
      c->Y = std::max(c->Y, y);
    }
  }
}

// Whether each registered index counts for an extent, looked up once per bounds calculation.
std::vector<char> CountingIndexes(TQvPointFlags Exclude) {
  std::vector<char> counts(static_cast<size_t>(std::max(TPointsCollection::MaxNameIndex() + 1, 0)));
  for (size_t i = 0; i < counts.size(); ++i) {
    const TQvPointFlags flags = TPointsCollection::PointFlags(static_cast<int>(i));
    counts[i] = !flags.Has(fNoExtents) && !flags.HasAny(Exclude);
  }
  return counts;
}

// The smallest and largest corner of what was added; both unset before the first point.
struct TExtents {
  TQvPoint Min;
  TQvPoint Max;

  void Add(const TQvPoint& P) {
    Min.AdjustToMin(P);
    Max.AdjustToMax(P);
  }
  void Add(double x, double y) { Widen(Min, Max, x, y); }
  // The points of Pts whose indexes Counts.
  void Add(TPointsCollection& Pts, const std::vector<char>& Counts) {
    const int last = std::min(Pts.Limit() - 1, static_cast<int>(Counts.size()) - 1);
    for (int i = 0; i <= last; ++i) {
      // Empty slots are passed over inline: most of a table is empty.
      if (!Counts[static_cast<size_t>(i)] || !Pts.HasPoint(i)) continue;
      const TQvPoint* p = Pts.Get(i, false, false);
      Add(Limit(p->X, kCoordBound), Limit(p->Y, kCoordBound));
    }
  }
  // An empty set of points gives the origin, so that the bounds points always exist.
  TQvPoint MinOrOrigin() const { return Min.NotNIL ? Min : TQvPoint::Create(); }
  TQvPoint MaxOrOrigin() const { return Max.NotNIL ? Max : TQvPoint::Create(); }
};

}  // namespace

void TFrameCalculator::CalcBounds(TNonFiniteSet* Sets) {
  Bounds->FreeAll();
  PtBounds.assign(static_cast<size_t>(std::max(0, TPointsCollection::RegPointIndexCount())), TPtBoundsRec{});

  auto result = [this](int n) -> TPointsCollection* {
    return FResultPoints && FResultPoints->ValidIndex(n) ? FResultPoints->At(n).get() : nullptr;
  };

  const std::vector<char> suspensionPoints = CountingIndexes({fNoSuspension});
  const std::vector<char> allPoints = CountingIndexes({});
  // What each slot counts for, looked up once: the walk below visits every slot of every set.
  enum : unsigned char { kSuspension = 1, kWhole = 2, kOwn = 4 };
  std::vector<unsigned char> roles(std::max(allPoints.size(), PtBounds.size()));
  for (size_t i = 0; i < roles.size(); ++i)
    roles[i] = static_cast<unsigned char>(
        (i < suspensionPoints.size() && suspensionPoints[i] ? kSuspension : 0) |
        (i < allPoints.size() && allPoints[i] ? kWhole : 0) | (i < PtBounds.size() ? kOwn : 0));
  // One walk over every stored set: the suspension's extent and each point's own over the travel,
  // the whole bike's over every set. Each extent still sees the sets and points in the same order.
  TExtents suspension, whole;
  suspension.Add(*FOPoints, suspensionPoints);
  whole.Add(*FOPoints, allPoints);
  const int first = FResultPoints ? -FResultPoints->MinusCount() : 0;
  const int end = FResultPoints ? FResultPoints->Count() : 0;
  for (int n = first; n < end; ++n) {
    TPointsCollection* r = result(n);
    if (!r) continue;
    const bool inTravel = n >= 0 && n < CalcRTravel;
    bool finite = true;
    const std::span<const TCollPointsItem> items = r->Slots();
    for (size_t i = 0; i < items.size(); ++i) {
      const TCollPointsItem& item = items[i];
      if (!item.NotNIL || !item.P.NotNIL) continue;
      const TQvPoint& q = item.P;
      if (finite && (!std::isfinite(q.X) || !std::isfinite(q.Y))) {
        finite = false;
        if (Sets) Sets->Note(n, static_cast<TPointIndex>(i));
      }
      const unsigned char role = i < roles.size() ? roles[i] : 0;
      if (!role) continue;
      const double x = Limit(q.X, kCoordBound), y = Limit(q.Y, kCoordBound);
      if (inTravel) {
        if (role & kSuspension) suspension.Add(x, y);
        if (role & kOwn) {
          TPtBoundsRec& b = PtBounds[i];
          Widen(b.mn, b.mx, x, y);
        }
      }
      if (role & kWhole) whole.Add(x, y);
    }
  }
  if (Sets) Sets->Walked = true;
  Bounds->Add(piMIN1, suspension.MinOrOrigin());
  Bounds->Add(piMAX1, suspension.MaxOrOrigin());

  for (TPtBoundsRec& b : PtBounds) {
    if (b.mn.NotNIL) b.mn = Limited(b.mn, kViewBound);
    if (b.mx.NotNIL) b.mx = Limited(b.mx, kViewBound);
  }

  for (const auto& poly : *ElemPolys) {
    if (!poly || poly->Count() == 0) continue;
    TQvPoint mn, mx;
    poly->CalcBounds(mn, mx);
    whole.Add(mn);
    whole.Add(mx);
  }
  Bounds->Add(piMIN2, whole.MinOrOrigin());
  Bounds->Add(piMAX2, whole.MaxOrOrigin());
  Bounds->Add(piMIN3, whole.MinOrOrigin());
  Bounds->Add(piMAX3, whole.MaxOrOrigin());

  for (TPointIndex i : {piMIN1, piMAX1, piMIN2, piMAX2, piMIN3, piMAX3})
    Bounds->Add(i, Limited(Bounds->Get3(i), kViewBound));
}

void TFrameCalculator::GetBounds(double& xm1, double& ym1, double& xx1, double& yx1, bool FitWheels,
                                 bool OnlySuspension) {
  const TPointIndex lo = OnlySuspension ? piMIN1 : piMIN2;
  const TPointIndex hi = OnlySuspension ? piMAX1 : piMAX2;
  // Before the first CalcBounds there are no bounds points.
  const TQvPoint mn = Bounds->HasPoint(lo) ? Bounds->Get3(lo) : TQvPoint::Create();
  const TQvPoint mx = Bounds->HasPoint(hi) ? Bounds->Get3(hi) : TQvPoint::Create();
  xm1 = mn.X;
  ym1 = mn.Y;
  xx1 = mx.X;
  yx1 = mx.Y;
  if (!FitWheels) return;
  if (FOPoints->HasPoint(piRW)) xm1 = std::min(xm1, FOPoints->Get3(piRW).X - GetRWheelOuterRadius());
  if (!OnlySuspension && FOPoints->HasPoint(piFW))
    xx1 = std::max(xx1, FOPoints->Get3(piFW).X + GetFWheelOuterRadius());
}
