/*
 * Holds one curve of a plot: whose it is, how it is styled and which tables it reads. It turns
 * table values into shown values and measures the X and Y ranges that the axes have to cover. Both
 * range methods measure in raw table units, without YRefValue and YScale, and leave the caller's
 * variables untouched when the curve has no table.
 */
#include "drawing/graph_item.h"

#include <algorithm>
#include <utility>

TGraphItem::TGraphItem(const TGraphDraw* aOwner, QString aID, QString aBikeName, QString aYAxle,
                       QString aYAxleDim, TGraphStyle aStyle, TRealCollection* aValues, TGraphGroup aGroup,
                       TRealCollection* aValues2)
    : Group(aGroup),
      Owner(aOwner),
      ID(std::move(aID)),
      BikeName(std::move(aBikeName)),
      YAxle(std::move(aYAxle)),
      YAxleDim(std::move(aYAxleDim)),
      Style(std::move(aStyle)),
      Values(aValues),
      Values2(aValues2) {}

bool TGraphItem::Equals(const TGraphDraw* aOwner, const QString& aID) const {
  return Owner == aOwner && ID == aID;
}

// Owner is left out, so curves of two different plots can match.
bool TGraphItem::Equals(const TGraphItem& Item) const {
  return Kind == Item.Kind && BikeName == Item.BikeName && ID == Item.ID && Group == Item.Group;
}

// With a table value of 130, YRefValue 100 and YScale 0.5 this gives 15. Dragging a point divides
// by YScale to get back to table units, so the two must stay inverse.
double TGraphItem::GetY(double X) const {
  return (TRealCollection::At(Values, X) - YRefValue) * YScale;
}

double TGraphItem::GetY2(double X) const {
  return (TRealCollection::At(Values2, X) - YRefValue) * YScale;
}

// Reads Values unchecked; callers test it first.
void TGraphItem::RangeBetween(double X1, double X2, bool withSecond, double& MinY, double& MaxY) const {
  Values->GetBoundsX1X2(X1, X2, MinY, MaxY);
  if (withSecond && Values2) {
    double lo = 0, hi = 0;
    Values2->GetBoundsX1X2(X1, X2, lo, hi);
    MinY = std::min(MinY, lo);
    MaxY = std::max(MaxY, hi);
  }
}

void TGraphItem::WidenToMinRange(double& MinY, double& MaxY) const {
  if (IsUnsetValue(Style.YMinRange) || MaxY - MinY >= Style.YMinRange) return;
  // The missing height is split evenly, which keeps the curve centred: 2..4 with a minimum range
  // of 10 becomes -2..8.
  const double half = (Style.YMinRange - (MaxY - MinY)) / 2;
  MinY -= half;
  MaxY += half;
}

void TGraphItem::GetLimits(double& MinX, double& MaxX, double& MinY, double& MaxY) const {
  if (!Values) return;
  const bool fixedXMin = !IsUnsetValue(Style.XMin);
  const bool fixedXMax = !IsUnsetValue(Style.XMax);
  if (fixedXMin && fixedXMax) {
    MinX = Style.XMin;
    MaxX = Style.XMax;
    RangeBetween(MinX, MaxX, true, MinY, MaxY);
  } else {
    Values->GetBounds(MinX, MaxX, MinY, MaxY);
    if (Values2) {
      double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
      Values2->GetBounds(x1, x2, y1, y2);
      MinX = std::min(MinX, x1);
      MaxX = std::max(MaxX, x2);
      MinY = std::min(MinY, y1);
      MaxY = std::max(MaxY, y2);
    }
    if (!fixedXMin && !fixedXMax) {
      // Here the style's Y limits replace the measured ones, even where the data reaches further.
      if (!IsUnsetValue(Style.YMin)) MinY = Style.YMin;
      if (!IsUnsetValue(Style.YMax)) MaxY = Style.YMax;
    } else if (fixedXMax) {
      MaxX = Style.XMax;
      RangeBetween(MinX, MaxX, false, MinY, MaxY);
    } else {
      MinX = Style.XMin;
      RangeBetween(MinX, MaxX, false, MinY, MaxY);
    }
  }
  // Widening comes before the zero rules, which only extend the range and so keep the minimum
  // height.
  WidenToMinRange(MinY, MaxY);
  if (Style.XIncludeZero) {
    MinX = std::min(MinX, 0.0);
    MaxX = std::max(MaxX, 0.0);
  }
  if (Style.YIncludeZero) {
    MinY = std::min(MinY, 0.0);
    MaxY = std::max(MaxY, 0.0);
  }
}

void TGraphItem::GetLimitsByX(double MinX, double MaxX, double& MinY, double& MaxY) const {
  if (!Values) return;
  double x1 = MinX;
  double x2 = MaxX;
  if (!IsUnsetValue(Style.XMin)) x1 = std::max(x1, Style.XMin);
  if (!IsUnsetValue(Style.XMax)) x2 = std::min(x2, Style.XMax);
  // Narrows to where the table has points: 0..100 asked, style minimum 20 and a table over 10..80
  // give 20..80.
  x1 = std::max(x1, Values->XMin());
  x2 = std::min(x2, Values->XMax());
  RangeBetween(x1, x2, true, MinY, MaxY);
  // Unlike in GetLimits, the style's limits only cut the measured range here and never enlarge it.
  if (!IsUnsetValue(Style.YMin)) MinY = std::max(MinY, Style.YMin);
  if (!IsUnsetValue(Style.YMax)) MaxY = std::min(MaxY, Style.YMax);
  WidenToMinRange(MinY, MaxY);
}
