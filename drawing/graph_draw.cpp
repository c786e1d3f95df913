/*
 * Keeps the curves of a plot, its own and guests from other plots, and maps between values and
 * pixels. Draw sorts the curves by group, chooses the groups to show and runs a TGraphPainter.
 * CalcLimits finds the X range, lets CalcHighlight narrow it, and then finds the Y range of each
 * group inside it. The mapping functions use those ranges and the last drawn area, so they need a
 * drawing first. Links between plots are kept on both sides, in fGuestOwners and in the owner's
 * fHosts, and must change together.
 */
#include "drawing/graph_draw.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "drawing/graph_axis.h"
#include "drawing/graph_painter.h"
#include "foundation/str_util.h"
#include "geometry/circle_tangents.h"
#include "geometry/tolerance.h"

namespace {

// Window colours: red in the low byte.
constexpr TColor kGuestColors[8] = {
    0xFF00FF,  // fuchsia
    0x000080,  // maroon
    0x808000,  // teal
    0x008080,  // olive
    0x00A5FF,  // orange
    0xFFFF00,  // aqua
    0x00FF00,  // lime
    0xF0CAA6,  // sky blue
};

}  // namespace

TGraphStyle TGraphStyle::Create(TColor aColor, int aWidth, TPenStyle aStyle, bool aShowXValues,
                                bool aShowYValues) {
  TGraphStyle s;
  s.Color = aColor;
  s.Width = aWidth;
  s.Style = aStyle;
  s.ShowXValues = aShowXValues;
  s.ShowYValues = aShowYValues;
  return s;
}

TGraphDraw::TGraphDraw(QString aContentID, QString aName, QString aProjectName, QString aXAxle,
                       bool aChangeXY, TGraphDrawOptions aOptions)
    : ContentID(std::move(aContentID)),
      Name(std::move(aName)),
      ProjectName(std::move(aProjectName)),
      XAxle(std::move(aXAxle)),
      Options(aOptions),
      fChangeXY(aChangeXY) {}

TGraphDraw::~TGraphDraw() {
  // Hosts hold items that name this plot as owner, so those go first. The next line then makes the
  // plots it borrowed from forget it, which leaves no pointer to it in their fHosts.
  WithdrawFromHosts();
  for (TGraphDraw* owner : fGuestOwners) owner->fHosts.erase(this);
}

void TGraphDraw::WithdrawFromHosts() {
  // Iterates over a copy, because RemoveGraph ends in RemoveIf, which erases this plot from fHosts
  // while the loop runs.
  const std::set<TGraphDraw*> hosts = fHosts;
  for (TGraphDraw* host : hosts) host->RemoveGraph(this);
}

TGraphItem& TGraphDraw::AddGroup(const QString& GroupID, const QString& /*Name*/, const QString& BikeName,
                                 const QString& YAxle, const QString& YAxleDim, const TGraphStyle& Style,
                                 TRealCollection* Values, TGraphGroup Group, TRealCollection* Values2) {
  fData.push_back(
      std::make_unique<TGraphItem>(this, GroupID, BikeName, YAxle, YAxleDim, Style, Values, Group, Values2));
  // The items live behind unique_ptr, so this reference outlasts growth and sorting of fData and
  // ends when the item is removed.
  return *fData.back();
}

// Takes over just the curves that Graph itself owns, not its guests, so a guest is never passed on
// through a third plot. An empty group set means every group.
void TGraphDraw::AddGraph(TGraphDraw& Graph, const QString& GroupID, TGraphGroupSet groups) {
  if (&Graph == this) return;
  bool added = false;
  for (const auto& item : Graph.fData) {
    if (!Graph.IsOwn(*item) || item->ID != GroupID) continue;
    if (!groups.IsEmpty() && !groups.Contains(item->Group)) continue;
    // The new item names Graph as its owner; RemoveGraph finds it by that, and CalcLimits reads
    // the X range from there.
    fData.push_back(std::make_unique<TGraphItem>(&Graph, item->ID, item->BikeName, item->YAxle,
                                                 item->YAxleDim, item->Style, item->Values, item->Group,
                                                 item->Values2));
    added = true;
  }
  // Without a curve there is no link, so both sets name only plots that share one.
  if (!added) return;
  fGuestOwners.insert(&Graph);
  Graph.fHosts.insert(this);
}

void TGraphDraw::RemoveIf(const std::function<bool(const TGraphItem&)>& pred) {
  const auto removed =
      std::remove_if(fData.begin(), fData.end(), [&](const auto& item) { return pred(*item); });
  // When nothing matches, the snapped point and the links stay as they are.
  if (removed == fData.end()) return;
  fData.erase(removed, fData.end());
  // fSnapIndex is a position in fData, and erasing shifts the positions.
  ForgetSnap();
  // Owners whose curves are all gone no longer need to tell this plot when they go.
  std::set<TGraphDraw*> owners;
  for (const auto& item : fData) {
    // Owner points to a const plot, but its fHosts must be changed when the link ends.
    if (!IsOwn(*item)) owners.insert(const_cast<TGraphDraw*>(item->Owner));
  }
  for (TGraphDraw* owner : fGuestOwners) {
    if (!owners.count(owner)) owner->fHosts.erase(this);
  }
  fGuestOwners = std::move(owners);
}

// A null Graph removes all curves, own ones included.
void TGraphDraw::RemoveGraph(const TGraphDraw* Graph) {
  RemoveIf([Graph](const TGraphItem& item) { return !Graph || item.Owner == Graph; });
}

void TGraphDraw::RemoveGuests() {
  RemoveIf([this](const TGraphItem& item) { return !IsOwn(item); });
}

void TGraphDraw::RemoveWatermark() {
  WaterMarkIcon = QImage();
  WaterMarkURL.clear();
}

TGraphDraw& TGraphDraw::SetOption(TGraphDrawOption O, bool b) {
  if (b)
    Options.Include(O);
  else
    Options.Exclude(O);
  return *this;
}

TRealCollection* TGraphDraw::GetData(int n) const {
  if (n < 0 || n >= ValuesCount()) return nullptr;
  return fData[n]->Values;
}

TColor TGraphDraw::GetGuestColor(int n) {
  // Numbers outside the table fold back into it: -3 gives entry 3 and 10 gives entry 2.
  return kGuestColors[std::abs(n) % 8];
}

TColor TGraphDraw::NextGuestColor() {
  const TColor c = GetGuestColor(fGuestColorCnt);
  fGuestColorCnt = (fGuestColorCnt + 1) % 8;
  return c;
}

bool TGraphDraw::HasGuests() const {
  return std::any_of(fData.begin(), fData.end(), [this](const auto& item) { return !IsOwn(*item); });
}

void TGraphDraw::SortItems() {
  // The stable sort keeps curves of one group in the order they were added.
  std::stable_sort(fData.begin(), fData.end(),
                   [](const auto& a, const auto& b) { return a->Group < b->Group; });
}

void TGraphDraw::ForgetSnap() {
  fSnapIndex = -1;
  fState = gsNone;
  fPointDragged = false;
}

// Turns the range text into X bounds. "20 %-60 %" becomes "20% 60%" and splits at the blank; on an
// X range of 0 to 200 the bounds are 40 and 120. Needs fXMin and fXMax to be set already.
void TGraphDraw::CalcHighlight() {
  if (!Options.Contains(goXHighlightRange) || fXHighlightRange.isEmpty()) return;
  QString s = ReplaceAllStr(fXHighlightRange, u" %", u"%");
  s = ReplaceChar(s, QLatin1Char('-'), QLatin1Char(' '));
  s = ReplaceAllStr(s, u"  ", u" ");
  const QString first = CutTokenTrim(s, u" ", true);
  const QString rest = TrimStr(s);
  // A percentage reads as a fraction already ("20%" is 0.2) and counts along the X range.
  const auto bound = [this](const QString& part) {
    const double v = ParseFloatTolerant(part);
    return part.contains(QLatin1Char('%')) ? fXMin + v * (fXMax - fXMin) : v;
  };
  double a = bound(first);
  double b = bound(rest);
  if (a > b) std::swap(a, b);
  double lo = 0, hi = 0;
  // An empty interval, or one outside the X range, falls back to the full range and leaves
  // fXHLActive false, as CalcLimits set it.
  if (IsZeroWithin(b - a, 1e-5) || !IntervalOverlapEps(a, b, fXMin, fXMax, 1e-5, lo, hi)) {
    fXHLRange0 = fXMin;
    fXHLRange1 = fXMax;
    return;
  }
  fXHLRange0 = lo;
  fXHLRange1 = hi;
  if (Options.Contains(goXShowOnlyHighLight)) {
    // Narrowing the X range here also narrows the Y ranges, which CalcLimits works out afterwards.
    fXMin = lo;
    fXMax = hi;
  } else {
    fXHLActive = true;
  }
}

// The first value of the curve becomes the reference of its group; with several own curves the
// last one counts for the guests. For a first value of 50 the percent scale is 2, so 75 shows as
// 150, or as 50 with the shift. A reference near zero gives scale 0.
void TGraphDraw::ScaleOwnCurve(TGraphItem& item) {
  const TGraphGroup g = item.Group;
  const double z = item.Values->At(0);
  fYRefValue[g] = z;
  if (Options.Contains(goYShiftToZero)) item.YRefValue = z;
  if (Options.Contains(goYShowPct)) {
    item.YScale = std::fabs(fYRefValue[g]) <= 1e-5 ? 0 : 100 / fYRefValue[g];
    fYScale[g] = item.YScale;
  }
}

void TGraphDraw::ScaleGuestCurve(TGraphItem& item) {
  const TGraphGroup g = item.Group;
  const double z = item.Values->At(0);
  const bool shift = Options.Contains(goYShiftToZero);
  if (Options.Contains(goYShowPct)) {
    // This product is 100 once an own curve has set both factors, so without shift the guest's
    // reference below comes to 0. With an own reference of 50, a guest starting at 80 then begins
    // at 160 percent.
    const double ownScale = fYScale[g] * fYRefValue[g];
    if (std::fabs(fYRefValue[g]) <= 1e-5 || std::fabs(z) <= 1e-5 || ownScale == 0) {
      // Scale 0 lays the guest flat on zero and avoids a division by a reference near zero.
      item.YScale = 0;
    } else if (shift) {
      // With the shift a guest is measured against its own start: from 80 the scale is 1.25, and
      // 100 shows as 25 percent.
      item.YScale = 100 / z;
      item.YRefValue = z;
    } else {
      // The own curve's percent scale, without a shift.
      item.YScale = fYScale[g];
      item.YRefValue = z - z * 100 / ownScale;
    }
  } else if (shift) {
    item.YRefValue = z;
  }
}

void TGraphDraw::CalcLimits(TGraphGroupSet groups) {
  fXMin = fXMax = 0;
  fYMin.fill(0);
  fYMax.fill(0);
  fHasYLimit.fill(false);
  fXHLActive = false;
  for (TGraphGroup g : {ggOne, ggTwo}) {
    if (!groups.Contains(g)) continue;
    // The ranges above are cleared for both groups, but references and scales only for the groups
    // asked for.
    fYRefValue[g] = 0;
    fYScale[g] = 1;
  }
  const auto drawn = [&groups](const TGraphItem& item) { return item.Values && groups.Contains(item.Group); };

  // X range: the own curves, widened by the ranges that the guests' plots showed.
  bool first = true;
  const auto widenX = [&](double lo, double hi) {
    // The first curve replaces the cleared zeros, so a curve from 5 to 9 gives 5 to 9 and not 0 to
    // 9.
    fXMin = first ? lo : std::min(fXMin, lo);
    fXMax = first ? hi : std::max(fXMax, hi);
    first = false;
  };
  for (const auto& item : fData) {
    if (!IsOwn(*item) || !drawn(*item)) continue;
    item->YRefValue = 0;
    item->YScale = 1;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    item->GetLimits(x1, x2, y1, y2);
    widenX(x1, x2);
  }
  for (const auto& item : fData) {
    // Reads what the owner last calculated, which its own highlight may have narrowed, so the
    // owner's limits should be worked out before this plot's.
    if (!IsOwn(*item) && drawn(*item)) widenX(item->Owner->fXMin, item->Owner->fXMax);
  }
  // Belongs between the two passes: percent bounds need the full X range, and the Y limits need
  // the narrowed one.
  CalcHighlight();

  // Y ranges inside the X range, own curves first: they set the references of the change modes.
  const bool changeMode = Options.Contains(goYShowChangeMode);
  const auto joinY = [this](TGraphItem& item, double lo, double hi) {
    // The value shown is (value - YRefValue) * YScale. A negative reference makes the scale
    // negative and turns the ends round, hence the swap.
    lo = (lo - item.YRefValue) * item.YScale;
    hi = (hi - item.YRefValue) * item.YScale;
    if (lo > hi) std::swap(lo, hi);
    const TGraphGroup g = item.Group;
    fYMin[g] = fHasYLimit[g] ? std::min(fYMin[g], lo) : lo;
    fYMax[g] = fHasYLimit[g] ? std::max(fYMax[g], hi) : hi;
    fHasYLimit[g] = true;
  };
  for (const bool own : {true, false}) {
    for (const auto& item : fData) {
      if (IsOwn(*item) != own || !drawn(*item)) continue;
      item->YRefValue = 0;
      item->YScale = 1;
      double lo = 0, hi = 0;
      item->GetLimitsByX(fXMin, fXMax, lo, hi);
      if (changeMode) (own ? ScaleOwnCurve(*item) : ScaleGuestCurve(*item));
      joinY(*item, lo, hi);
    }
  }

  // Both groups must have a curve, or the cleared range of the empty one would pull zero into the
  // common range.
  if (CommonY && groups.Contains(ggOne) && groups.Contains(ggTwo) && fHasYLimit[ggOne] && fHasYLimit[ggTwo]) {
    const double lo = std::min(fYMin[ggOne], fYMin[ggTwo]);
    const double hi = std::max(fYMax[ggOne], fYMax[ggTwo]);
    fYMin.fill(lo);
    fYMax.fill(hi);
  }
  oXMin = fXMin;
  oXMax = fXMax;
  oYMin = fYMin;
  oYMax = fYMax;
}

// With the area's left at 10, a width of 200 and a range of 0 to 50, x 20 gives 10 + 200 * 0.4 =
// 90. With exchanged axes X runs up from the bottom edge, as pixel rows count downwards. A range
// without extent maps to the start of the axis.
double TGraphDraw::XPos(double x) const {
  const QRect& a = fLastDrawAreaRect;
  const double span = fXMax - fXMin;
  const double t = IsZeroWithin(span, 1e-5) ? 0 : (x - fXMin) / span;
  return fChangeXY ? a.top() + a.height() - a.height() * t : a.left() + a.width() * t;
}

double TGraphDraw::YPos(TGraphGroup g, double y) const {
  const QRect& a = fLastDrawAreaRect;
  const double span = fYMax[g] - fYMin[g];
  const double t = NearlyEqual(span, 0) ? 0 : (y - fYMin[g]) / span;
  return fChangeXY ? a.left() + a.width() * t : a.top() + a.height() - a.height() * t;
}

int TGraphDraw::XToPixel(double x) const {
  return HasDrawn() ? PixelOf(XPos(x)) : 0;
}

int TGraphDraw::YToPixel(TGraphGroup g, double y) const {
  return HasDrawn() ? PixelOf(YPos(g, y)) : 0;
}

// The inverse of XPos; it reads Y when the axes are exchanged and X otherwise. Pixels outside the
// area are not clamped and give values beyond the range.
double TGraphDraw::PixelToX(int X, int Y) const {
  if (!HasDrawn()) return 0;
  const QRect& a = fLastDrawAreaRect;
  const double t =
      fChangeXY ? double(a.top() + a.height() - Y) / a.height() : double(X - a.left()) / a.width();
  return fXMin + t * (fXMax - fXMin);
}

double TGraphDraw::PixelToY(int X, int Y, TGraphGroup g) const {
  const double span = fYMax[g] - fYMin[g];
  // A flat range answers 0, not its single value.
  if (!HasDrawn() || IsZeroWithin(span, 1e-5)) return 0;
  const QRect& a = fLastDrawAreaRect;
  const double t =
      fChangeXY ? double(X - a.left()) / a.width() : double(a.top() + a.height() - Y) / a.height();
  return fYMin[g] + t * span;
}

bool TGraphDraw::IsEditableGroup(TGraphGroup g) const {
  return Options.Contains(g == ggOne ? goEnableMovePointY1 : goEnableMovePointY2);
}

namespace {
// One limit for all plots of the process, atomic so that threads may read it while another sets
// it.
std::atomic<int> gCurveCountLimit{TGraphDraw::kCurveCountLimit};
}  // namespace

void TGraphDraw::SetCurveCountLimit(int Limit) {
  gCurveCountLimit = std::max(1, Limit);
}

int TGraphDraw::CurveCountLimit() {
  return gCurveCountLimit;
}

void TGraphDraw::Draw(QImage& BM, bool Exporting) {
  // Sorting moves curves; a snapped point stays with its curve.
  const TGraphItem* snapped =
      fSnapIndex >= 0 && fSnapIndex < ValuesCount() ? fData[fSnapIndex].get() : nullptr;
  SortItems();
  if (snapped) {
    const auto at =
        std::find_if(fData.begin(), fData.end(), [&](const auto& item) { return item.get() == snapped; });
    // The curve is found for certain, since sorting moves the pointers and neither the items
    // themselves nor their number change.
    fSnapIndex = static_cast<int>(at - fData.begin());
  }
  fDrawnGroups = {ggOne, ggTwo};
  // Own and guest curves of both groups count together; above the limit the whole second group is
  // left out, while exactly at the limit both are drawn.
  if (ValuesCount() > CurveCountLimit()) fDrawnGroups.Exclude(ggTwo);
  fImageWidth = BM.width();
  fImageHeight = BM.height();
  TGraphPainter(*this, BM, Exporting, fDrawnGroups).Run();
}
