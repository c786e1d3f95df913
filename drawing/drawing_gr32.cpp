#include "drawing/drawing_gr32.h"

#include <QFontMetricsF>
#include <QMetaObject>
#include <QObject>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/drawing_gr32_paint.h"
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

// Dash patterns in pixels (on, off, ...); empty for a solid line.
QList<qreal> DashPixels(TPenStyle s) {
  switch (s) {
    case psDash:
      return {8, 4};
    case psDot:
      return {4, 4};
    case psDashDot:
      return {8, 4, 4, 4};
    case psDashDotDot:
      return {8, 4, 4, 4, 4, 4};
    default:
      return {};
  }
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
  fPainter.reset();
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
  fPainter.reset();
  *fBM = QImage(std::max(x, 0), std::max(y, 0), TBitmap32Ex::kFormat);
  fBM->fill(Qt::transparent);
  SetupSurface();
}

void TDrawingGR32::BeginDrawing(bool ClearToBGColor, QImage* Dest) {
  TDrawing::BeginDrawing(ClearToBGColor, Dest);
  fPainter.reset();
  if (Dest != nullptr) {
    *fBM = QImage(RenderDstWidth, RenderDstHeight, TBitmap32Ex::kFormat);
    SetupSurface();
  }
  if (ClearToBGColor) {
    const auto c = quint32(BGColor);
    fBM->fill(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), int(c >> 24)));
  }
  fInPass = true;
}

void TDrawingGR32::EndDrawing() {
  fPainter.reset();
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

void TDrawingGR32::Line(float x1, float y1, float x2, float y2) {
  LineRoutine(P(x1, y1), P(x2, y2), ThreeD());
}

void TDrawingGR32::LineRoutine(QPointF a, QPointF b, bool threeD) {
  if (fPen.Style == psClear && !threeD) return;
  if (std::fabs(fLineWidth - 1.0f) < 0.05f && fPen.Style == psSolid) {
    ThinLine(a, b);
  } else if (threeD) {
    Tube(a, b);
  } else {
    ThickLine(a, b);
  }
}

void TDrawingGR32::ThinLine(QPointF a, QPointF b) {
  TPaintScope scope(*this, kStrokeShift);
  QPen pen(fQColor, 1.0, Qt::SolidLine, Qt::FlatCap);
  scope.p.setPen(pen);
  scope.p.drawLine(a, b);
}

void TDrawingGR32::ThickLine(QPointF a, QPointF b) {
  if (fPen.Style == psClear) return;
  if (a == b) b.rx() += 1.0 / 65536;  // round ends still give a dot
  TPaintScope scope(*this, kStrokeShift);
  QPen pen(fQColor, double(fLineWidth), Qt::SolidLine, fEndStyle32, Qt::RoundJoin);
  const QList<qreal> dashes = DashPixels(fPen.Style);
  if (!dashes.isEmpty()) {
    // Qt counts dashes in line widths; caps would eat the gaps.
    const double w = std::max(double(fLineWidth), 1e-3);
    QList<qreal> pattern;
    for (const qreal d : dashes) pattern.append(d / w);
    pen.setDashPattern(pattern);
    pen.setCapStyle(Qt::FlatCap);
  }
  scope.p.setPen(pen);
  scope.p.drawLine(a, b);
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
  TPaintScope scope(*this, kStrokeShift);
  scope.p.setPen(Qt::NoPen);
  scope.p.setBrush(gradient);
  scope.p.drawPolygon(quad);
  scope.p.setBrush(Qt::NoBrush);
  scope.p.setPen(QPen(fQColor, 1.0, Qt::SolidLine, Qt::FlatCap));
  scope.p.drawPolygon(quad);
}

void TDrawingGR32::ThinPolyline(const QPolygonF& pts, bool closed) {
  TPaintScope scope(*this, kStrokeShift);
  scope.p.setPen(QPen(fQColor, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  scope.p.setBrush(Qt::NoBrush);
  if (closed) {
    scope.p.drawPolygon(pts);
  } else {
    scope.p.drawPolyline(pts);
  }
}

void TDrawingGR32::ThickPolyline(const QPolygonF& pts, bool closed) {
  TPaintScope scope(*this, kStrokeShift);
  scope.p.setPen(QPen(fQColor, double(fLineWidth), Qt::SolidLine, fEndStyle32, Qt::RoundJoin));
  scope.p.setBrush(Qt::NoBrush);
  if (closed) {
    scope.p.drawPolygon(pts);
  } else {
    scope.p.drawPolyline(pts);
  }
}

void TDrawingGR32::Lines(const TArrayOfDrawCoordPoint& pts, bool closed) {
  if (pts.size() < 2) return;
  if (pts.size() == 2) {
    Line(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    return;
  }
  const QPolygonF poly = ToPolygon(pts);
  if (std::fabs(fLineWidth - 1.0f) < 0.05f) {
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
  if (k <= 0) return;
  const bool threeD = ThreeD();
  if (threeD && fLineWidth > 1.00001f) r += fLineWidth / 2;
  QPolygonF pts;
  pts.reserve(k + 1);
  const float step = sweep / float(k);
  float angle = a1;
  for (int i = 0; i <= k; ++i) {
    pts.append(P(ox + r * std::cos(angle), oy + r * std::sin(angle)));
    angle += step;
  }
  const bool closed = sweep >= 2 * std::numbers::pi - 1e-5;
  if (!threeD) {
    if (std::fabs(fLineWidth - 1.0f) < 0.05f) {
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
  {
    TPaintScope scope(*this, kStrokeShift);
    scope.p.setPen(Qt::NoPen);
    scope.p.setBrush(fQColor);
    scope.p.drawPath(region);
  }
  Bevel(region, RoundEven(w / 2), RoundEven(w / 2));
}

int TDrawingGR32::ArcSegments(float r, float sweep) {
  double t = std::min(0.3 * r * sweep / std::numbers::pi, 180.0);
  const int m = RoundEven(10 * sweep / std::numbers::pi);
  if (t < m) t = m;
  return std::max(RoundEven(t), 0);
}

void TDrawingGR32::FillRect(float x1, float y1, float x2, float y2) {
  const QRect r =
      QRect(QPoint(RoundEven(x1), RoundEven(y1)), QPoint(RoundEven(x2), RoundEven(y2))).normalized();
  // QRect's corners are inclusive; the right and bottom edges do not belong to the fill.
  if (r.width() <= 1 || r.height() <= 1) return;
  TPaintScope scope(*this, QTransform());
  scope.p.fillRect(r.adjusted(0, 0, -1, -1), fQColor);
}

void TDrawingGR32::Point(float x, float y, float size, TPointStyle Style) {
  if (Style == psSquare) {
    FillRect(x - size / 2, y - size / 2, x + size / 2, y + size / 2);
    return;
  }
  TPaintScope scope(*this, kStrokeShift);
  scope.p.setPen(Qt::NoPen);
  scope.p.setBrush(fQColor);
  scope.p.drawEllipse(P(x, y), size / 2.0, size / 2.0);
}

void TDrawingGR32::Text(float x, float y, const QString& s) {
  if (s.isEmpty()) return;
  TPaintScope scope(*this, QTransform());
  scope.p.setFont(fFont);
  // Text is drawn opaque in the colour's red, green and blue.
  scope.p.setPen(QColor(fQColor.red(), fQColor.green(), fQColor.blue()));
  const double ascent = QFontMetricsF(fFont, fBM).ascent();
  scope.p.drawText(QPointF(RoundEven(x), RoundEven(y) + ascent), s);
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
  {
    TPaintScope scope(*this, QTransform());
    scope.p.setPen(Qt::NoPen);
    scope.p.setBrush(fQColor);
    scope.p.drawPath(region);
  }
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
