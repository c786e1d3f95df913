// Mouse answers of the plot: value hints, snapping to points of editable curves and dragging them.

#include <QUrl>
#include <cmath>
#include <limits>

#include "drawing/graph_draw.h"
#include "foundation/format.h"
#include "foundation/length_text.h"
#include "foundation/logger.h"
#include "geometry/tolerance.h"

namespace {

constexpr int kSnapDistance = 6;  // pixels

// The unit written after a curve's value; percentages and angles carry theirs in the number.
QString UnitSuffix(const TGraphItem& item) {
  const TNumMode m = item.Style.YNumMode;
  const QString dim = item.YAxleDim.trimmed();
  if (m == nmPercent || m == nmDeg || dim.isEmpty() || dim == QLatin1String("%")) return QString();
  return QLatin1Char(' ') + dim;
}

}  // namespace

QString TGraphDraw::XName() const {
  if (!fChangeXY) return XAxle;
  return fData.empty() ? QStringLiteral("Y") : fData.front()->YAxle;
}

QString TGraphDraw::YName(const TGraphItem& item) const {
  if (fChangeXY) return XAxle;
  // A curve without an axis caption (the leverage ratio) is named by the title of its plot.
  if (item.YAxle.trimmed().isEmpty())
    return (item.Owner ? item.Owner : this)->Name.section(QLatin1Char('\r'), 0, 0);
  return item.YAxle;
}

QString TGraphDraw::FormatHintValue(const TGraphItem& item, const TRealCollection* table, double x,
                                    bool withName) const {
  const double v = TRealCollection::At(table, x);
  const QString prefix = withName ? YName(item) + QStringLiteral(": ") : QString();
  switch (item.Style.YNumMode) {
    case nmWord:
    case nmInteger:
      return Format(u"%s%d", prefix, static_cast<qint64>(RoundEven(v)));
    case nmDeg:
      return Format(u"%s%.1f", prefix, v) + DegreeSign();
    case nmPercent:
      return Format(u"%s%.1f%%", prefix, v * 100);
    case nmDefaultSpec1:
      return prefix + FloatToStrDefault(RoundToDecimals(v * GetMetricFactor(), 2));
    case nmDefault:
      // A length in millimetres, shown in the user's unit as its axis is.
      return prefix + FormatFixed(v / GetMetricFactor(), GetLengthDecimals(false));
    default:
      return Format(u"%s%f", prefix, v);
  }
}

QString TGraphDraw::HintLine(const TGraphItem& item, double x) const {
  QString line;
  if (item.Values2) {
    // The smaller value first, whichever table holds it.
    const bool firstSmaller = item.Values->At(x) <= item.Values2->At(x);
    const TRealCollection* a = firstSmaller ? item.Values : item.Values2;
    const TRealCollection* b = firstSmaller ? item.Values2 : item.Values;
    line = FormatHintValue(item, a, x, true) + QStringLiteral(" .. ") + FormatHintValue(item, b, x, false);
  } else {
    line = FormatHintValue(item, item.Values, x, true);
  }
  // The axle path names its values by an axis caption that carries the unit already.
  if (!(fChangeXY && XAxle.endsWith(item.YAxleDim.trimmed()))) line += UnitSuffix(item);
  if (!item.BikeName.isEmpty()) line += QStringLiteral(" - ") + item.BikeName;
  return line;
}

bool TGraphDraw::OverWatermarkLink(int X, int Y) const {
  return !WaterMarkURL.isEmpty() && !WaterMarkIcon.isNull() && fWaterMarkRect.contains(X, Y);
}

void TGraphDraw::Snap(double x, int X, int Y, TGraphMouseReply& reply) {
  int best = -1;
  int bestIndex = -1;
  double bestDistance = std::numeric_limits<double>::max();
  for (int i = 0; i < ValuesCount(); ++i) {
    const TGraphItem& item = *fData[i];
    if (!IsEditableGroup(item.Group) || !fDrawnGroups.Contains(item.Group) || !item.Values ||
        item.Values->Count() == 0) {
      continue;
    }
    int n = -1;
    const double px = item.Values->GetNearestX(x, n);
    const double py = (item.Values->Items()[n].y - item.YRefValue) * item.YScale;
    const QPointF p = AxisPoint(XToPixel(px), YToPixel(item.Group, py));
    const double d = std::hypot(p.x() - X, p.y() - Y);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      bestIndex = n;
    }
  }
  if (best < 0 || bestDistance >= kSnapDistance) return;
  const TGraphItem& item = *fData[best];
  const TCollDblItem& p = item.Values->Items()[bestIndex];
  fSnapX = p.x;
  fSnapY = p.y;
  fSnapIndex = best;
  fSnapGroupNo = item.Group == ggOne ? 1 : 2;
  fSnapXIndex = bestIndex;
  reply.Cursor = Qt::PointingHandCursor;
  reply.Hint = Format(u"(%s: %s ; %s: %f", XName(), LengthToStr(false, false, fSnapX), item.YAxle, fSnapY) +
               UnitSuffix(item) + QLatin1Char(')');
}

bool TGraphDraw::DragTo(int X, int Y) {
  TGraphItem* item = fSnapIndex >= 0 && fSnapIndex < ValuesCount() ? fData[fSnapIndex].get() : nullptr;
  // The curve or its table may have changed since the point was snapped.
  if (!item || !item->Values || fSnapXIndex < 0 || fSnapXIndex >= item->Values->Count()) {
    ForgetSnap();
    return false;
  }
  const QRect& a = fLastDrawAreaRect;
  const int cx = std::clamp(X, a.left(), a.left() + a.width());
  const int cy = std::clamp(Y, a.top(), a.top() + a.height());
  const TGraphGroup g = item->Group;
  // The mouse moves shown values; the table holds them before the change modes' scaling.
  double delta = PixelToY(cx, cy, g) - PixelToY(fMouseX0, fMouseY0, g);
  if (!IsZeroWithin(item->YScale, 1e-9)) delta /= item->YScale;
  double newY = fSnapY + delta;
  const auto points = item->Values->Items();
  const int k = fSnapXIndex;
  const bool hasPrev = k > 0;
  const bool hasNext = k + 1 < static_cast<int>(points.size());
  if (Options.Contains(goMovePointYAscEq)) {
    if (hasPrev) newY = std::max(newY, points[k - 1].y);
    if (hasNext) newY = std::min(newY, points[k + 1].y);
  }
  if (Options.Contains(goMovePointYDescEq)) {
    if (hasPrev) newY = std::min(newY, points[k - 1].y);
    if (hasNext) newY = std::max(newY, points[k + 1].y);
  }
  item->Values->Add(fSnapX, newY);
  fPointDragged = true;
  return true;
}

TGraphMouseReply TGraphDraw::HandleMouseMove(int X, int Y, Qt::KeyboardModifiers /*Shift*/) {
  TGraphMouseReply reply;
  if (!HasDrawn()) return reply;
  try {
    if (fState == gsPointDragging) {
      if (fSnapIndex < 0) {
        fState = gsNone;
        return reply;
      }
      reply.Result = DragTo(X, Y);
      return reply;
    }
    fSnapIndex = -1;
    // A text that had to be shortened tells itself whole.
    for (const TGraphTextPiece& t : fWrittenTexts) {
      if (!t.Whole.isEmpty() && t.R.contains(X, Y)) {
        reply.Hint = t.Whole;
        return reply;
      }
    }
    const double exact = PixelToX(X, Y);
    const double x = RoundEven(exact);
    if (x >= fXMin - 1e-5 && x <= fXMax + 1e-5) {
      QString hint = XName() + QStringLiteral(": ") + LengthToStr(false, false, x);
      for (const auto& item : fData) {
        if (!item->Values || item->Values->Count() == 0) continue;
        if (x < item->Values->XMin() - 1e-5 || x > item->Values->XMax() + 1e-5) continue;
        hint += QLatin1Char('\r') + HintLine(*item, x);
      }
      reply.Hint = hint;
      // Snapping looks at the mouse itself, not at the whole number of the hint.
      if (Options.Contains(goEnableMovePointY1) || Options.Contains(goEnableMovePointY2))
        Snap(exact, X, Y, reply);
    }
    if (fSnapIndex < 0 && OverWatermarkLink(X, Y)) reply.Cursor = Qt::PointingHandCursor;
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("GraphDraw.HandleMouseMove"));
  }
  return reply;
}

TGraphMouseReply TGraphDraw::HandleMouseDown(int X, int Y, Qt::MouseButton Button, Qt::KeyboardModifiers) {
  TGraphMouseReply reply;
  if (Button != Qt::LeftButton || fSnapIndex < 0 || fSnapIndex >= ValuesCount()) return reply;
  const bool editable = (fSnapGroupNo == 1 && Options.Contains(goEnableMovePointY1)) ||
                        (fSnapGroupNo == 2 && Options.Contains(goEnableMovePointY2));
  if (!editable) return reply;
  fMouseX0 = X;
  fMouseY0 = Y;
  fState = gsPointDragging;
  fPointDragged = false;
  fSelectedX = 10000000.0;
  return reply;
}

TGraphMouseReply TGraphDraw::HandleMouseUp(int X, int Y, Qt::MouseButton Button, Qt::KeyboardModifiers) {
  TGraphMouseReply reply;
  if (OverWatermarkLink(X, Y)) {
    // Only a web link is handed on: the address comes with the picture and may not be ours.
    const QUrl url(WaterMarkURL);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))) {
      reply.OpenURL = WaterMarkURL;
    } else {
      GetLogger()->Log(llWarning, QStringLiteral("GraphDraw: watermark link is not a web address"),
                       WaterMarkURL);
    }
  }
  if (fState != gsPointDragging || Button != Qt::LeftButton) return reply;
  if (fPointDragged) {
    fState = gsNone;
  } else {
    // A click without a move: the point follows the mouse until the next release.
    fSelectedX = fSnapX;
  }
  reply.Result = true;
  return reply;
}
