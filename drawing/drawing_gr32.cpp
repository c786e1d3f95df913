#include "drawing/drawing_gr32.h"

#include <QFontMetricsF>
#include <QMetaObject>
#include <QObject>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "drawing/dash_pieces.h"
#include "drawing/raster_rect_fill.h"
#include "drawing/stroke_outline.h"
#include "foundation/exceptions.h"
#include "foundation/str_util.h"

namespace {

// Strokes are drawn with pixel centres on whole coordinates, so that a thin line at y = 10 lights
// the pixel row 10 instead of half of rows 9 and 10.
const QTransform kStrokeShift = QTransform::fromTranslate(0.5, 0.5);

constexpr float kFullCircle = 6.2831855f;  // the single nearest to 2 pi

int RoundEven(double v) {
  return int(std::lrint(v));
}

QPointF P(float x, float y) {
  return {double(x), double(y)};
}

// Where a line from a to b of width w may paint, ends of any style included.
QRectF LineArea(QPointF a, QPointF b, double w) {
  const double m = std::max(w, 1.0);
  return QRectF(a, b).normalized().adjusted(-m, -m, m, m);
}

QPolygonF ToPolygon(const TArrayOfDrawCoordPoint& pts) {
  QPolygonF poly;
  poly.reserve(qsizetype(pts.size()));
  for (const TDrawCoordPoint& p : pts) poly.append(P(p.x, p.y));
  return poly;
}

}  // namespace

TDrawingGR32::TDrawingGR32(QImage* BM, QObject* host) : TDrawing(host), fBM(BM) {
  if (fBM == nullptr) throw EInvalidArgument(QStringLiteral("Dst?"));
  SetupSurface();
}

TDrawingGR32::~TDrawingGR32() {
  for (unsigned i = 1; i <= kImageSlots; ++i) DeleteImage(i);
}

void TDrawingGR32::SetupSurface() {
  if (fBM->format() != TBitmap32Ex::kFormat || fBM->isNull()) {
    const QSize size = fBM->isNull() ? QSize(fWidth, fHeight) : fBM->size();
    *fBM = QImage(size, TBitmap32Ex::kFormat);
    fBM->fill(Qt::transparent);
  }
  // Point sizes of fonts give the same pixels as the canvas's text measurement.
  fBM->setDotsPerMeterX(3780);
  fBM->setDotsPerMeterY(3780);
}

void TDrawingGR32::SetColor(TColor32 C) {
  TDrawing::SetColor(C);
  fQColor = QColor(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF), int(C >> 24));
}

void TDrawingGR32::Resize(int x, int y) {
  TDrawing::Resize(x, y);
  if (fInPass) return;  // the surface keeps its size until the pass ends
  // A window resizes its canvas before every frame; a new 1600 x 1000 picture costs a millisecond.
  if (fBM->size() == QSize(std::max(x, 0), std::max(y, 0)) && fBM->format() == TBitmap32Ex::kFormat) return;
  *fBM = QImage(std::max(x, 0), std::max(y, 0), TBitmap32Ex::kFormat);
  fBM->fill(Qt::transparent);
  SetupSurface();
}

void TDrawingGR32::BeginDrawing(bool ClearToBGColor, QImage* Dest) {
  PaintCommands();  // a pass that was never ended
  TDrawing::BeginDrawing(ClearToBGColor, Dest);
  if (Dest != nullptr) {
    *fBM = QImage(RenderDstWidth, RenderDstHeight, TBitmap32Ex::kFormat);
    SetupSurface();
  }
  fInPass = true;
  // Only a pass that starts from a cleared screen picture has a background worth keeping.
  fLayers.BeginPass(ClearToBGColor && Dest == nullptr);
  if (ClearToBGColor) {
    // Cleared band by band with the rest of the pass: a large picture takes a while to fill.
    const auto c = quint32(BGColor);
    Paint(
        fBM->rect(),
        [r = fBM->rect(),
         c = QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), int(c >> 24))](QPainter& p) {
          const TRectFill fill{r, c};
          FillRects(p, {&fill, 1}, true);
        },
        ckClear, fBM->width(), fBM->height(), c);
  }
}

void TDrawingGR32::EndDrawing() {
  PaintCommands();
  fInPass = false;
  if (RenderDst != nullptr) {
    *RenderDst = *fBM;
    RenderDst = nullptr;
    *fBM = QImage(fWidth, fHeight, TBitmap32Ex::kFormat);
    fBM->fill(Qt::transparent);
    SetupSurface();
    return;
  }
  // The host is a widget or a window; both repaint through a slot of that name.
  if (fCtrl != nullptr) {
    const QMetaObject* meta = fCtrl->metaObject();
    if (meta->indexOfMethod("update()") >= 0) {
      QMetaObject::invokeMethod(fCtrl, "update");
    } else if (meta->indexOfMethod("requestUpdate()") >= 0) {
      QMetaObject::invokeMethod(fCtrl, "requestUpdate");
    }
  }
}

void TDrawingGR32::EndBackgroundLayers() {
  if (!fInPass) return;
  fLayers.EndBackground(fCommands, *fBM);
  fRectRun.reset();  // the commands were replaced or followed by another
}

void TDrawingGR32::Record(const QRectF& area, TPaintCommand command) {
  // A margin of two rows covers antialiasing and the half-pixel shift of strokes.
  fCommands.push_back({area.top() - 2, area.bottom() + 2, std::move(command)});
  if (!fInPass) PaintCommands();
}

void TDrawingGR32::PaintCommands() {
  if (fCommands.empty()) return;
  // Qt's raster engine hands every larger batch of spans to its global thread pool unless the
  // painting thread belongs to that pool. For the many small shapes of a bike drawing the hand-over
  // costs several times the painting, so a pass is painted on threads of the pool, in bands when it
  // is large enough to share out.
  if (fInPass) {
    const int bands = fPaintBands > 0 ? fPaintBands : RasterBandCount(fBM->height(), fCommands.size());
    PaintRasterBands(*fBM, fCommands, bands);
    fLayers.EndPass();
  } else {
    PaintRasterCommands(*fBM, fCommands);
  }
  fCommands.clear();
  fRectRun.reset();
}

void TDrawingGR32::SetLineWidth(float a) {
  TDrawing::SetLineWidth(a);
  fLWG1 = a > 1;
}

void TDrawingGR32::SetLineEndStyle(TLineEndStyle s) {
  TDrawing::SetLineEndStyle(s);
  fEndStyle32 = s == lesRound ? Qt::RoundCap : Qt::FlatCap;
}

bool TDrawingGR32::ThreeD() const {
  return fUse3DEffect && fShadedLines && fLWG1;
}

bool TDrawingGR32::ThinWidth() const {
  // Less than 0.05 away from one pixel. 1.05 and 0.95 are stored a rounding step inside that
  // reach, so the limit is drawn in by more than that step: they are thick, as written.
  constexpr float kThinReach = 0.05f - 1e-6f;
  return std::fabs(fLineWidth - 1.0f) < kThinReach;
}

void TDrawingGR32::Line(float x1, float y1, float x2, float y2) {
  LineRoutine(P(x1, y1), P(x2, y2), ThreeD());
}

void TDrawingGR32::LineRoutine(QPointF a, QPointF b, bool threeD) {
  if (fPen.Style == psClear) return;
  if (ThinWidth() && fPen.Style == psSolid) {
    ThinLine(a, b);
  } else if (threeD) {
    Tube(a, b);
  } else {
    ThickLine(a, b);
  }
}

void TDrawingGR32::ThinLine(QPointF a, QPointF b) {
  Paint(
      LineArea(a, b, 1),
      [pen = QPen(fQColor, 1.0, Qt::SolidLine, Qt::FlatCap), a, b](QPainter& p) {
        p.setWorldTransform(kStrokeShift);
        p.setPen(pen);
        p.drawLine(a, b);
      },
      ckThinLine, fQColor, a, b);
}

void TDrawingGR32::ThickLine(QPointF a, QPointF b) {
  if (a == b) b.rx() += 1.0 / 65536;  // round ends still give a dot
  const std::span<const double> dashes = DashPixels(fPen.Style);
  if (!dashes.empty()) {
    // Caps would eat the gaps.
    const double m = fLineWidth + 2;
    const QRectF visible = QRectF(fBM->rect()).adjusted(-m, -m, m, m);
    Paint(
        LineArea(a, b, fLineWidth),
        [pen = QPen(fQColor, double(fLineWidth), Qt::SolidLine, Qt::FlatCap),
         pieces = DashPieces(a, b, dashes, visible)](QPainter& p) {
          // Only the dashes that reach the band's rows: Qt would set up every other one only to clip it.
          const QRect band = RasterBandRows(p);
          const double reach = pen.widthF() + 1;
          QVarLengthArray<QLineF, 64> near;
          for (const QLineF& piece : pieces)
            if (std::max(piece.y1(), piece.y2()) + reach >= band.top() &&
                std::min(piece.y1(), piece.y2()) - reach <= band.bottom())
              near.append(piece);
          p.setWorldTransform(kStrokeShift);
          p.setPen(pen);
          p.drawLines(near.data(), int(near.size()));
        },
        ckDashedLine, fQColor, fLineWidth, int(fPen.Style), a, b);
    return;
  }
  if (fEndStyle32 == Qt::RoundCap) {
    // Qt strokes round ends through curves in every band; a filled outline is far cheaper.
    FillPath(StrokeOutline(QPolygonF{a, b}, false, fLineWidth, fEndStyle32), kStrokeShift);
    return;
  }
  // Flat and square ends take Qt's fast path for wide lines.
  QPen pen(fQColor, double(fLineWidth), Qt::SolidLine, fEndStyle32, Qt::RoundJoin);
  Paint(
      LineArea(a, b, fLineWidth),
      [pen, a, b](QPainter& p) {
        p.setWorldTransform(kStrokeShift);
        p.setPen(pen);
        p.drawLine(a, b);
      },
      ckLine, pen, a, b);
}

void TDrawingGR32::Tube(QPointF a, QPointF b) {
  QPointF d = b - a;
  const double len = std::hypot(d.x(), d.y());
  if (len > 1e-9) d /= len;
  const QPointF n(-d.y(), d.x());
  const double u = fLineWidth / 2.0;
  const QPolygonF quad{a + u * n, b + u * n, b - u * n, a - u * n};
  QLinearGradient gradient(quad[0], quad[3]);
  QColor dark = fQColor;
  dark.setRgb(fQColor.red() / 2, fQColor.green() / 2, fQColor.blue() / 2, fQColor.alpha());
  gradient.setColorAt(0.0, dark);
  gradient.setColorAt(0.5, fQColor);
  gradient.setColorAt(1.0, QColor(255, 255, 255, fQColor.alpha()));
  Paint(
      quad.boundingRect(),
      [gradient, quad, edge = QPen(fQColor, 1.0, Qt::SolidLine, Qt::FlatCap)](QPainter& p) {
        p.setWorldTransform(kStrokeShift);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawPolygon(quad);
        p.setBrush(Qt::NoBrush);
        p.setPen(edge);
        p.drawPolygon(quad);
      },
      ckTube, fQColor, quad);
}

void TDrawingGR32::ThinPolyline(const QPolygonF& pts, bool closed) {
  StrokePolyline(pts, closed, QPen(fQColor, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void TDrawingGR32::ThickPolyline(const QPolygonF& pts, bool closed) {
  FillPath(StrokeOutline(pts, closed, fLineWidth, fEndStyle32), kStrokeShift);
}

void TDrawingGR32::StrokePolyline(const QPolygonF& pts, bool closed, const QPen& pen) {
  const double margin = pen.widthF();  // round and short miter joins stay within one width
  Paint(
      pts.boundingRect().adjusted(-margin, -margin, margin, margin),
      [pts, closed, pen](QPainter& p) {
        p.setWorldTransform(kStrokeShift);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (closed) {
          p.drawPolygon(pts);
        } else {
          p.drawPolyline(pts);
        }
      },
      ckPolyline, pen, pts, closed);
}

void TDrawingGR32::Lines(const TArrayOfDrawCoordPoint& pts, bool closed) {
  // A clear pen draws no line of any kind, though polylines and arcs are otherwise always solid.
  if (pts.size() < 2 || fPen.Style == psClear) return;
  if (pts.size() == 2) {
    Line(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    return;
  }
  const QPolygonF poly = ToPolygon(pts);
  if (ThinWidth()) {
    ThinPolyline(poly, closed);
  } else if (ThreeD()) {
    for (qsizetype i = 1; i < poly.size(); ++i) Tube(poly[i - 1], poly[i]);
    if (closed) Tube(poly.back(), poly.front());
  } else {
    ThickPolyline(poly, closed);
  }
}

void TDrawingGR32::Circle(float ox, float oy, float r) {
  Arc(ox, oy, r, 0, kFullCircle);
}

void TDrawingGR32::Arc(float ox, float oy, float r, float a1, float a2) {
  if (a1 > a2) a2 += 2 * std::numbers::pi_v<float>;
  const float sweep = a2 - a1;
  const int k = ArcSegments(r, sweep);
  if (k <= 0 || fPen.Style == psClear) return;
  const bool threeD = ThreeD();
  if (threeD && fLineWidth > 1.00001f) r += fLineWidth / 2;
  QPolygonF pts;
  pts.reserve(k + 1);
  const float step = sweep / float(k);
  // Each point is the last one turned by the step: a tyre ring has 180 of them, and a sine and a
  // cosine for every one cost more than the rest of its recording.
  const double turnCos = std::cos(double(step));
  const double turnSin = std::sin(double(step));
  double c = std::cos(double(a1));
  double s = std::sin(double(a1));
  for (int i = 0; i <= k; ++i) {
    pts.append(P(ox + r * float(c), oy + r * float(s)));
    const double next = c * turnCos - s * turnSin;
    s = s * turnCos + c * turnSin;
    c = next;
  }
  const bool closed = sweep >= 2 * std::numbers::pi - 1e-5;
  if (!threeD) {
    if (ThinWidth()) {
      ThinPolyline(pts, closed);
    } else {
      ThickPolyline(pts, closed);
    }
    return;
  }
  // The 3D ring: the outer edge and the edge one line width inside, filled between them.
  const double w = fLineWidth;
  QPainterPath region;
  region.setFillRule(Qt::OddEvenFill);
  region.addPolygon(pts);
  region.closeSubpath();
  if (closed) {
    QPolygonF inner;
    inner.reserve(pts.size());
    for (const QPointF& p : pts) {
      const QPointF radial = p - P(ox, oy);
      const double len = std::hypot(radial.x(), radial.y());
      inner.append(len > 1e-9 ? p - radial * (w / len) : p);
    }
    region.addPolygon(inner);
    region.closeSubpath();
  } else {
    QPainterPath spine;
    spine.addPolygon(pts);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * w);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    region.addPath(stroker.createStroke(spine).simplified());
  }
  FillPath(region, kStrokeShift);
  Bevel(region, RoundEven(w / 2), RoundEven(w / 2));
}

int TDrawingGR32::ArcSegments(float r, float sweep) {
  double t = std::min(0.3 * r * sweep / std::numbers::pi, 180.0);
  const int m = RoundEven(10 * sweep / std::numbers::pi);
  if (t < m) t = m;
  return std::max(RoundEven(t), 0);
}

void TDrawingGR32::FillPath(const QPainterPath& region, const QTransform& transform) {
  Paint(
      transform.mapRect(region.controlPointRect()),
      [region, transform, c = fQColor](QPainter& p) {
        p.setWorldTransform(transform);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(RasterBandPath(region));
      },
      ckFill, region, transform, fQColor);
}

void TDrawingGR32::FillRect(float x1, float y1, float x2, float y2) {
  const QRect r =
      QRect(QPoint(RoundEven(x1), RoundEven(y1)), QPoint(RoundEven(x2), RoundEven(y2))).normalized();
  // QRect's corners are inclusive; the right and bottom edges do not belong to the fill.
  if (r.width() <= 1 || r.height() <= 1) return;
  if (fLayers.Keying()) fLayers.Key(ckRect, r, fQColor);
  const TRectFill fill{r.adjusted(0, 0, -1, -1), fQColor};
  // A run of fills is one command: the grid's columns are painted together a few rows at a time.
  if (fInPass && fRectRun && fRectRunAt + 1 == fCommands.size()) {
    fRectRun->push_back(fill);
    TRasterCommand& run = fCommands.back();
    run.Top = std::min(run.Top, QRectF(r).top() - 2);
    run.Bottom = std::max(run.Bottom, QRectF(r).bottom() + 2);
    return;
  }
  auto run = std::make_shared<std::vector<TRectFill>>(1, fill);
  Record(r, [run](QPainter& p) { FillRects(p, *run); });
  if (fInPass) {
    fRectRun = std::move(run);
    fRectRunAt = fCommands.size() - 1;
  }
}

void TDrawingGR32::Point(float x, float y, float size, TPointStyle Style) {
  if (Style == psSquare) {
    FillRect(x - size / 2, y - size / 2, x + size / 2, y + size / 2);
    return;
  }
  const double r = size / 2.0;
  Paint(
      QRectF(x - r, y - r, 2 * r, 2 * r),
      [c = fQColor, centre = P(x, y), r](QPainter& p) {
        p.setWorldTransform(kStrokeShift);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(centre, r, r);
      },
      ckDot, fQColor, P(x, y), r);
}

void TDrawingGR32::Text(float x, float y, const QString& s) {
  if (s.isEmpty()) return;
  const QFontMetricsF metrics(fFont, fBM);
  const double ascent = metrics.ascent();
  const double top = RoundEven(y);
  // Only the rows matter to the bands; a line of text keeps within its height, with room for
  // accents and italic overhang.
  const QRectF area(0, top - metrics.height(), fBM->width(), 3 * metrics.height());
  // Text is drawn opaque in the colour's red, green and blue.
  const QColor c(fQColor.red(), fQColor.green(), fQColor.blue());
  const QPointF at(RoundEven(x), RoundEven(y) + ascent);
  Paint(
      area,
      [font = fFont, c, at, s](QPainter& p) {
        p.setFont(font);
        p.setPen(c);
        p.drawText(at, s);
      },
      ckText, fFont, c, at, s);
}

void TDrawingGR32::FillPolygon(const TArrayOfArrayOfDrawCoordPoint& pts) {
  QPainterPath region;
  region.setFillRule(Qt::OddEvenFill);
  bool any = false;
  for (const TArrayOfDrawCoordPoint& contour : pts) {
    if (contour.size() < 3) continue;
    region.addPolygon(ToPolygon(contour));
    region.closeSubpath();
    any = true;
  }
  if (!any) return;
  FillPath(region, QTransform());
  if (fUse3DEffect) Bevel(region, fEffect3DSize / 2, fEffect3DSize);
}

void TDrawingGR32::SetParameter(int which, const QString& value) {
  TDrawing::SetParameter(which, value);
  if (which == 1) fUse3DEffect = StrToBoolTolerant(value);
  if (which == 2) fEffect3DSize = RoundEven(StrToFloatSafe(value));
}

void TDrawingGR32::SetupMouseEvents(TMouseEvent OnMouseDown, TMouseEvent OnMouseUp,
                                    TMouseMoveEvent OnMouseMove, TMouseWheelEvent OnWheel,
                                    TNotifyEvent OnDblClick, TKeyEvent OnKeyDownForward,
                                    TKeyEvent OnKeyUpForward) {
  if (fCtrl == nullptr)
    throw EInvalidOperation(QStringLiteral("Image32 control missing @DrawingGR32.SetupMouseEvents"));
  TDrawing::SetupMouseEvents(std::move(OnMouseDown), std::move(OnMouseUp), std::move(OnMouseMove),
                             std::move(OnWheel), std::move(OnDblClick), std::move(OnKeyDownForward),
                             std::move(OnKeyUpForward));
}
