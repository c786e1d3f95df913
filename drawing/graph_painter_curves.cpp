// The curves of a plot and what lies over them: crosshair and the shading outside an X highlight;
// and the line primitives of the drawing.

#include <QGuiApplication>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "drawing/graph_axis.h"
#include "drawing/graph_painter.h"
#include "drawing/polyline_thinner.h"
#include "foundation/exceptions.h"

namespace {

// Sampled curves leave out points closer than this (pixels) to the line through their neighbours.
constexpr double kCurveTolerance = 0.2;

// Curve points far off the picture are drawn clipped; the rasteriser takes no huge coordinates.
double ClampPos(double pos) {
  // NaN passes through unchanged, so DrawSampledCurve can still recognise such a sample after
  // clamping and leave it out.
  return std::isnan(pos) ? pos : std::clamp(pos, -1e6, 1e6);
}

// The value of the table item at or before x, the first one's before the table: the table as it
// was sampled, with nothing made up between its items.
double ItemValueAt(const TRealCollection* table, double x) {
  // A missing or empty table reads as 0, which also keeps front() below from being called on an
  // empty list.
  if (!table || table->Count() == 0) return 0;
  const auto items = table->Items();
  // Needs the items in ascending x. The small tolerance lets an item count as reached despite
  // rounding: with items at 0, 10 and 20, an x of 9.999995 already takes the item at 10, and -5
  // takes the one at 0.
  const auto after = std::upper_bound(items.begin(), items.end(), x + 1e-5,
                                      [](double v, const TCollDblItem& item) { return v < item.x; });
  return after == items.begin() ? items.front().y : std::prev(after)->y;
}

}  // namespace

// Called when fItemValues is initialised, so one drawing keeps one way of reading the tables even
// if the key changes meanwhile.
bool TGraphPainter::ShowsTableItems() {
  // Read, never stored in the tables: the calculation goes on reading them interpolated.
  return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

// The reference value is subtracted before scaling: a table value of 12 with YRefValue 10 and
// YScale 0.5 shows as 1. DrawEditableCurve maps its points by the same formula, and the two must
// stay alike for curves to agree with one axis.
double TGraphPainter::SampleY(const TGraphItem& item, const TRealCollection* table, double x) const {
  if (!fItemValues) return (TRealCollection::At(table, x) - item.YRefValue) * item.YScale;
  return (ItemValueAt(table, x) - item.YRefValue) * item.YScale;
}

void TGraphPainter::DrawCurves() {
  // This check runs before the painter's state is saved and before any curve is painted, so the
  // exception leaves neither a half-drawn set of curves nor an unmatched save().
  const auto editable = [this](const TGraphItem& item) { return fGraph.IsEditableGroup(item.Group); };
  for (const auto& item : fGraph.fData) {
    if (IsDrawn(*item) && editable(*item) && item->Values2)
      throw EInvalidOperation(QStringLiteral("fillMode & !SampledCurves unimplemented..."));
  }
  fPainter->save();
  // L and R are both part of the plot, hence the extra 1: L = 50, R = 250 and a margin of 6 give a
  // width of 213, covering pixels 44 to 256.
  fPainter->setClipRect(QRect(L - PointSizeMargin(), T - PointSizeMargin(), R - L + 2 * PointSizeMargin() + 1,
                              B - T + 2 * PointSizeMargin() + 1));
  fGraph.fGuestColorCnt = 0;
  // Guests are painted first so that the plot's own curves lie over them. Guest colours go by the
  // order of the drawn guests in fData; DrawCrossHair resets the same counter and walks the same
  // order, so its lines match the curves.
  for (const bool own : {false, true}) {
    for (const auto& item : fGraph.fData) {
      if (fGraph.IsOwn(*item) != own || !IsDrawn(*item)) continue;
      const TColor color = own ? item->Style.Color : fGraph.NextGuestColor();
      const int width = own ? item->Style.Width : 1;
      if (editable(*item)) {
        DrawEditableCurve(*item, WindowColor(color), width);
      } else {
        DrawSampledCurve(*item, WindowColor(color), width);
      }
    }
  }
  fPainter->restore();
}

int TGraphPainter::PointSizeMargin() const {
  return std::max(fGraph.PointSize, 2);
}

void TGraphPainter::DrawEditableCurve(const TGraphItem& item, const QColor& color, int width) {
  const auto points = item.Values->Items();
  // A single point draws nothing, not even its marker.
  if (points.size() < 2) return;
  QPolygonF poly;
  poly.reserve(static_cast<qsizetype>(points.size()));
  for (const TCollDblItem& p : points) {
    poly << P(ClampPos(fGraph.XPos(p.x)),
              ClampPos(fGraph.YPos(item.Group, (p.y - item.YRefValue) * item.YScale)));
  }
  SetPen(color, width, Qt::SolidLine, true);
  fPainter->drawPolyline(poly);
  // The markers are squares centred on the points and painted after the line, so they cover it.
  const double side = fGraph.PointSize;
  for (const QPointF& p : poly)
    fPainter->fillRect(QRectF(p.x() - side / 2, p.y() - side / 2, side, side), color);
}

// Reads the table once per pixel along X instead of drawing its items, so the cost follows the
// plot's size. With Values2 the space between both tables is filled by one line per sample;
// otherwise the samples become a thinned polyline.
void TGraphPainter::DrawSampledCurve(const TGraphItem& item, const QColor& color, int width) {
  const TRealCollection& values = *item.Values;
  if (values.Count() == 0) return;
  const double lo = fGraph.fXMin;
  const double hi = fGraph.fXMax;
  const double x0 = std::max(values.XMin(), lo);
  const double x1 = std::min(values.XMax(), hi);
  // The axis may run towards lower pixel positions, so only its length counts here.
  const int pixels = std::abs(fX1 - fX0);
  // x1 < x0 means that the table lies wholly outside the shown range. The negated comparison also
  // rejects a range that is NaN, before it is used as a divisor's source.
  if (!std::isfinite(x0) || !std::isfinite(x1) || x1 < x0 || pixels <= 0 || !(hi - lo > 0)) return;
  // One sample per pixel along X.
  const double dx = (hi - lo) / pixels;
  // The small addend keeps a quotient just under a whole number from losing a sample. With dx =
  // 0.5 and a table from 10 to 20.2, n is 20 and the samples run from 10 to 20; the end at 20.2 is
  // then added separately.
  const int n = static_cast<int>(std::floor((x1 - x0) / dx + 1e-9));
  std::vector<double> xs;
  xs.reserve(n + 2);
  for (int i = 0; i <= n; ++i) xs.push_back(x0 + i * dx);
  if (x1 - xs.back() > dx * 1e-3) xs.push_back(x1);
  const TGraphGroup g = item.Group;

  if (item.Values2) {
    QVector<QLineF> lines;
    lines.reserve(static_cast<qsizetype>(xs.size()));
    for (double x : xs) {
      const double xp = fGraph.XPos(x);
      const double a = ClampPos(fGraph.YPos(g, SampleY(item, item.Values, x)));
      double b = ClampPos(fGraph.YPos(g, SampleY(item, item.Values2, x)));
      if (std::isnan(a) || std::isnan(b)) continue;
      // Where the two tables meet, the line is stretched to one pixel so that the band does not
      // vanish: from a = 100, b = 100.3 becomes 101 and b = 99.8 becomes 99.
      if (std::fabs(b - a) < 1) b = a + (b < a ? -1 : 1);
      lines << QLineF(P(xp, a), P(xp, b));
    }
    QColor band = color;
    band.setAlpha(128);
    SetPen(band, 1);
    fPainter->drawLines(lines);
    return;
  }

  // A jump of more than a twentieth of the plot height is drawn as a step.
  const int jump = std::abs(fY1 - fY0) / 20;
  TPolylineThinner thinner(kCurveTolerance);
  double lastX = 0, lastY = 0;
  bool first = true;
  for (double x : xs) {
    const double xp = fGraph.XPos(x);
    const double yp = ClampPos(fGraph.YPos(g, SampleY(item, item.Values, x)));
    // A skipped sample leaves no gap: the polyline joins its neighbours.
    if (std::isnan(yp)) continue;
    // The step stands at the previous X. In a plot 200 pixels high the limit is 10, so going from
    // (40, 150) to (41, 120) inserts the corner (40, 120).
    if (!first && std::fabs(yp - lastY) > jump) {
      thinner.Break();
      thinner.Add(lastX, yp);
      thinner.Break();
    }
    thinner.Add(xp, yp);
    lastX = xp;
    lastY = yp;
    first = false;
  }
  const std::vector<QPointF>& kept = thinner.Finish();
  QPolygonF poly;
  poly.reserve(static_cast<qsizetype>(kept.size()));
  // Thinning works on positions along the axes; only here do they become picture points, through
  // P.
  for (const QPointF& p : kept) poly << P(p.x(), p.y());
  SetPen(color, width, Qt::SolidLine, true);
  fPainter->drawPolyline(poly);
}

void TGraphPainter::DrawCrossHair() {
  if (!fGraph.DrawCrossHair) return;
  fPainter->save();
  fPainter->setClipRect(QRect(L, T, R - L + 1, B - T + 1));
  const double x = fGraph.CrossHairX;
  // Rounded to a whole pixel, the position gets its half-pixel offset in P, so the thin line runs
  // along one pixel column or row.
  const int xp = PixelOf(fGraph.XPos(x));
  SetPen(WindowColor(kGrey, 192), 1, Qt::DotLine);
  AxisLine(xp, fY0, xp, fY1);
  fGraph.fGuestColorCnt = 0;
  for (const auto& item : fGraph.fData) {
    if (!IsDrawn(*item)) continue;
    const TColor c = fGraph.IsOwn(*item) ? item->Style.Color : fGraph.NextGuestColor();
    const int yp = PixelOf(fGraph.YPos(item->Group, item->GetY(x)));
    SetPen(WindowColor(c, 192), 1, Qt::DotLine);
    // Each line runs from the crosshair to the end of the plot where the curve's own Y axis
    // stands.
    if (item->Group == ggOne) {
      AxisLine(fX0, yp, xp, yp);
    } else {
      AxisLine(xp, yp, fX1, yp);
    }
  }
  fPainter->restore();
}

void TGraphPainter::DrawHighlight() {
  if (!fGraph.fXHLActive) return;
  const QColor shade(0xE0, 0xE0, 0xE0, 0xA0);
  const auto shadeBetween = [&](double a, double b) {
    // The axis may run either way, so the ends are put in order first. With fChangeXY the X axis
    // is vertical, and the shade spans the plot's width instead of its height.
    const double lo = std::min(a, b);
    const double len = std::fabs(b - a);
    const QRectF r = fGraph.fChangeXY ? QRectF(L, lo, R - L, len) : QRectF(lo, T, len, B - T);
    fPainter->fillRect(r, shade);
  };
  shadeBetween(fX0, fGraph.XPos(fGraph.fXHLRange0));
  shadeBetween(fGraph.XPos(fGraph.fXHLRange1), fX1);
}

// --- Lines.

QPointF TGraphPainter::P(double xPos, double yPos) const {
  // AxisPoint gives the pixel's corner; pixel 10 covers 10 to 11, so its centre is 10.5.
  return fGraph.AxisPoint(xPos, yPos) + QPointF(0.5, 0.5);
}

void TGraphPainter::SetPen(const QColor& c, double width, Qt::PenStyle style, bool roundCaps) {
  if (fMeasuring) return;
  QPen pen(c, width, style, roundCaps ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin);
  // A cosmetic pen keeps its thickness under any painter transformation, while wider pens scale
  // with the drawing.
  pen.setCosmetic(width <= 1);
  fPainter->setPen(pen);
}

void TGraphPainter::Bar(int x1, int y1, int x2, int y2, const QColor& c, int width) {
  if (fMeasuring) return;
  // Axis-parallel lines cover whole pixels: filled, they cost a fraction of a stroked line.
  const int lo = (width - 1) / 2;
  // Corners given as points are both included in a QRect. An even width puts its extra pixel on
  // the higher side: at x = 20, width 3 covers 19 to 21 and width 2 covers 20 to 21.
  const QRect r =
      x1 == x2 ? QRect(QPoint(x1 - lo, std::min(y1, y2)), QPoint(x1 - lo + width - 1, std::max(y1, y2)))
               : QRect(QPoint(std::min(x1, x2), y1 - lo), QPoint(std::max(x1, x2), y1 - lo + width - 1));
  fPainter->fillRect(r, c);
}

// Goes without P's half-pixel offset, because Bar fills whole pixels rather than stroking between
// centres.
void TGraphPainter::AxisBar(int xPos1, int yPos1, int xPos2, int yPos2, const QColor& c, int width) {
  const QPoint a = fGraph.AxisPoint(xPos1, yPos1).toPoint();
  const QPoint b = fGraph.AxisPoint(xPos2, yPos2).toPoint();
  Bar(a.x(), a.y(), b.x(), b.y(), c, width);
}

void TGraphPainter::AxisLine(double xPos1, double yPos1, double xPos2, double yPos2) {
  if (fMeasuring) return;
  fPainter->drawLine(QLineF(P(xPos1, yPos1), P(xPos2, yPos2)));
}
