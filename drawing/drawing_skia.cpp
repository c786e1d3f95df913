/*
 * Draws lines, arcs, text, pictures and polygons on an off-screen raster surface whose image the
 * paint host shows. The setters hand values to the base class and mirror them into the paints and
 * the font that the drawing methods pass to the canvas. A pass runs from BeginDrawing to
 * EndDrawing, which either repaints the host or copies the image to the caller's destination. The
 * host holds a pointer to the surface's image, so it must be detached before the surface is
 * replaced or freed.
 */
#include "drawing/drawing_skia.h"

#include <QObject>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/sk_host.h"
#include "foundation/exceptions.h"
#include "foundation/str_util.h"
#include "geometry/tolerance.h"

namespace {

constexpr double kPi = std::numbers::pi;

QColor QColorOf(TColor32 C) {
  return QColor(static_cast<int>(C & 0xFF), static_cast<int>((C >> 8) & 0xFF),
                static_cast<int>((C >> 16) & 0xFF), static_cast<int>(C >> 24));
}

QPainterPath ContourPath(const TArrayOfDrawCoordPoint& pts) {
  QPainterPath path;
  path.moveTo(pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x, pts[i].y);
  path.closeSubpath();
  return path;
}

}  // namespace

// Throws before the host is touched; the destructor does not run then and so may rely on a host.
// The closing SetColor carries the base class's colour into both paints.
TDrawingSKIA::TDrawingSKIA(QObject* Dst) : TDrawing(Dst), PB(dynamic_cast<TSkPaintHost*>(Dst)) {
  if (PB == nullptr) throw EInvalidArgument(QStringLiteral("Dst?"));
  PB->Canvas = this;
  SkPen.Style = TSkPaintStyle::Stroke;
  SkPen.RoundJoin = true;
  SkFill.Style = TSkPaintStyle::Fill;
  SkFillGradient.Style = TSkPaintStyle::Stroke;
  SkFont.setPixelSize(12);
  fShadedLines = true;
  MakeSurface(Width(), Height());
  SetColor(Color());
}

TDrawingSKIA::~TDrawingSKIA() {
  PB->SkSetPicture(nullptr);
  PB->Canvas = nullptr;
}

// Alpha 128 becomes 91, while 0 and 255 stay as they are.
TColor32 TDrawingSKIA::AdjustSKIAAlpha(TColor32 C) {
  const double a = std::pow((C >> 24) / 255.0, 1.5) * 255.0;
  return (C & 0xFFFFFFu) | (static_cast<TColor32>(RoundEven(a)) << 24);
}

void TDrawingSKIA::UseFillShader(const QByteArray&) {
  HasFillShader = false;
  ShaderError = QStringLiteral("Runtime shaders are not available on this back-end.");
}

// Detaches the old image first, since assigning the new surface frees it while the host would
// still point at it.
void TDrawingSKIA::MakeSurface(int w, int h) {
  PB->SkSetPicture(nullptr);
  fSurf = std::make_unique<TSkSurface>(w, h);
  PB->SkSetPicture(&fSurf->Image());
}

void TDrawingSKIA::Resize(int x, int y) {
  if (x == Width() && y == Height()) return;
  TDrawing::Resize(x, y);
  MakeSurface(x, y);
}

// A destination image gets a surface of its own size, so the control's surface is given up for
// that pass and EndDrawing makes a new one. The background colour keeps its alpha as given,
// without SetColor's adjustment.
void TDrawingSKIA::BeginDrawing(bool ClearToBGColor, QImage* Dest) {
  TDrawing::BeginDrawing(ClearToBGColor, Dest);
  if (!fSurf || Dest != nullptr)
    MakeSurface(Dest != nullptr ? RenderDstWidth : Width(), Dest != nullptr ? RenderDstHeight : Height());
  else
    fSurf->Flush();  // a fresh canvas state for the pass
  if (ClearToBGColor) Canvas().DrawColor(QColorOf(static_cast<TColor32>(BGColor)));
}

void TDrawingSKIA::EndDrawing() {
  fSurf->Flush();
  // The image takes the destination's pixel format; a null destination has none, so premultiplied
  // ARGB is chosen.
  if (RenderDst != nullptr) {
    *RenderDst = fSurf->Image().convertToFormat(RenderDst->isNull() ? QImage::Format_ARGB32_Premultiplied
                                                                    : RenderDst->format());
    RenderDst = nullptr;
    MakeSurface(Width(), Height());
  } else {
    PB->SkRepaint();
  }
}

void TDrawingSKIA::SetColor(TColor32 C) {
  TDrawing::SetColor(C);
  SkPen.Color = SkFill.Color = QColorOf(AdjustSKIAAlpha(C));
}

void TDrawingSKIA::SetLineWidth(float a) {
  TDrawing::SetLineWidth(a);
  SkPen.StrokeWidth = a;
  LWG1 = a > 1;
}

void TDrawingSKIA::SetLineStyle(TPenStyle s) {
  TDrawing::SetLineStyle(s);
  if (s == psDash)
    SkPen.Dashes = {8, 5};
  else if (s == psDot)
    SkPen.Dashes = {5, 5};
  else
    SkPen.Dashes.clear();
}

void TDrawingSKIA::SetLineEndStyle(TLineEndStyle s) {
  TDrawing::SetLineEndStyle(s);
  SkPen.Cap = s == lesRound ? TSkCap::Round : TSkCap::Butt;
}

void TDrawingSKIA::SetFont(const QString& name, int size, TFontStyles style) {
  TDrawing::SetFont(name, size, style);
  SkFont = QFont(name);
  SkFont.setBold(style.testFlag(fsBold));
  SkFont.setItalic(style.testFlag(fsItalic));
  // A base font of 12 points gives 15 pixels. The floor of 1 is needed because Qt accepts only
  // positive pixel sizes and reports -1 for a font without a point size.
  SkFont.setPixelSize(std::max(1, qRound(fFont.pointSizeF() * 1.25)));
}

// Strokes the line with a gradient across it, along the unit normal at the start point. From (0,
// 0) to (10, 0) at width 4 it runs from (0, 2) to (0, -2), light first; swapping the ends swaps
// the sides. Only width and colour come from the pen, not dashes or cap.
void TDrawingSKIA::ShadedLine(float x1, float y1, float x2, float y2) {
  const float w = SkPen.StrokeWidth;
  const float h = w / 2;
  QPointF d(x2 - x1, y2 - y1);
  const double len = std::hypot(d.x(), d.y());
  if (len > 1e-9) d /= len;
  const QPointF n(-d.y(), d.x());
  const QPointF p1(x1, y1);
  const QColor c = SkPen.Color;
  const QColor light(std::min(255, qRound((c.red() + 255) / 2.0)),
                     std::min(255, qRound((c.green() + 255) / 2.0)),
                     std::min(255, qRound((c.blue() + 255) / 2.0)), c.alpha());
  const QColor dark(c.red() / 2, c.green() / 2, c.blue() / 2, c.alpha());
  SkFillGradient.StrokeWidth = w;
  SkFillGradient.Gradient = TSkLinearGradient{p1 + h * n, p1 - h * n, light, dark};
  Canvas().DrawLine(p1, QPointF(x2, y2), SkFillGradient);
}

void TDrawingSKIA::Line(float x1, float y1, float x2, float y2) {
  if (ShadedLines() && LWG1)
    ShadedLine(x1, y1, x2, y2);
  else
    Canvas().DrawLine(QPointF(x1, y1), QPointF(x2, y2), SkPen);
}

void TDrawingSKIA::FillRect(float x1, float y1, float x2, float y2) {
  Canvas().DrawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)), SkFill);
}

void TDrawingSKIA::Circle(float ox, float oy, float r) {
  // The full turn as a float is slightly above 2 pi in double, so Arc takes its closed-ring
  // branch.
  if (Use3DEffect && SkPen.StrokeWidth > 4 && ShadedLines())
    Arc(ox, oy, r, 0, static_cast<float>(2 * kPi));
  else
    Canvas().DrawCircle(QPointF(ox, oy), r, SkPen);
}

void TDrawingSKIA::Arc(float ox, float oy, float r, float a1, float a2) {
  if (!(r >= 2)) {
    Point(ox, oy, 1, psRound);
    return;
  }
  const float w = SkPen.StrokeWidth;
  if (!(Use3DEffect && w > 4 && ShadedLines())) {
    Canvas().DrawArc(QRectF(ox - r, oy - r, 2 * r, 2 * r), a1 * 180 / kPi, (a2 - a1) * 180 / kPi, SkPen);
    return;
  }
  if (a1 > a2) std::swap(a1, a2);
  const float inner = r - w / 2;
  const float outer = r + w / 2;
  const auto at = [&](float rr, double t) {
    return TDrawCoordPoint::Create(ox + rr * static_cast<float>(std::cos(t)),
                                   oy + rr * static_cast<float>(std::sin(t)));
  };
  // Two closed circles in 5 degree steps; the odd-even fill in FillPolygon leaves the inner one
  // open.
  if (a2 - a1 >= 2 * kPi) {
    TArrayOfArrayOfDrawCoordPoint ring(2);
    const double step = 2 * kPi / 72;
    for (int i = 0; i <= 72; ++i) ring[0].push_back(at(outer, i * step));
    for (int i = 73; i <= 145; ++i) ring[1].push_back(at(inner, i * step));
    FillPolygon(ring);
    return;
  }
  // One piece per 2 degrees, thinned out for small radii: a quarter turn at radius 20 gives 45 / 5
  // = 9 pieces, at radius 100 all 45. The division can reach 0, hence the floor of 1.
  int k = static_cast<int>(RoundEven((a2 - a1) / (kPi / 90))) /
          std::max(1, static_cast<int>(RoundEven(100.0 / r)));
  k = std::max(k, 1);
  const double step = (a2 - a1) / k;
  TArrayOfDrawCoordPoint band;
  for (int i = 0; i <= k; ++i) band.push_back(at(outer, a1 + i * step));
  // The inner side runs backwards so that the outline closes without crossing itself. A stroke at
  // least twice as wide as the radius has no inner side and closes at the centre.
  if (inner > 0) {
    for (int i = k; i >= 0; --i) band.push_back(at(inner, a1 + i * step));
  } else {
    band.push_back(TDrawCoordPoint::Create(ox, oy));
  }
  FillPolygon(band);
}

void TDrawingSKIA::Text(float x, float y, const QString& s) {
  Canvas().DrawSimpleText(s, x, y + SkFont.pixelSize(), SkFont, SkFill);
}

void TDrawingSKIA::Point(float x, float y, float size, TPointStyle Style) {
  if (Style == psRound)
    Canvas().DrawCircle(QPointF(x, y), size / 2, SkFill);
  else
    Canvas().DrawRect(QRectF(x - size / 2, y - size / 2, size, size), SkFill);
}

void TDrawingSKIA::Lines(const TArrayOfDrawCoordPoint& pts, bool closed) {
  if (pts.empty()) return;
  QPainterPath path;
  path.moveTo(pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x, pts[i].y);
  if (closed) path.lineTo(pts[0].x, pts[0].y);
  Canvas().DrawPath(path, SkPen);
}

// Handles are the slot index plus 1, so 0 can mean a null picture or no free slot. Deleted slots
// are handed out again, so an old handle may come to name another picture.
unsigned TDrawingSKIA::AddImage(const QImage& B) {
  if (B.isNull()) return 0;
  for (size_t i = 0; i < Images.size(); ++i)
    if (!Images[i]) {
      Images[i] = B.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      return static_cast<unsigned>(i + 1);
    }
  return 0;
}

void TDrawingSKIA::DeleteImage(unsigned img) {
  if (img >= 1 && img <= ImageSlots) Images[img - 1].reset();
}

void TDrawingSKIA::DrawImage(float x, float y, float w, float h, float rotate, unsigned img, quint8 Alpha) {
  if (img < 1 || img > ImageSlots || !Images[img - 1]) return;
  const QImage& picture = *Images[img - 1];
  TSkCanvas& c = Canvas();
  c.Save();
  // The canvas applies these to the picture in reverse: it is centred on the origin, turned,
  // scaled to w by h and then moved, which makes (x, y) its centre.
  c.Translate(x, y);
  c.Scale(w / picture.width(), h / picture.height());
  c.Rotate(-rotate);
  // The raster back-end takes Alpha as the picture's opacity; so does this one.
  c.DrawImage(picture, -picture.width() / 2.0, -picture.height() / 2.0, Alpha / 255.0);
  c.Restore();
}

void TDrawingSKIA::FillPolygon(const TArrayOfDrawCoordPoint& pts) {
  if (pts.empty()) return;
  const QPainterPath path = ContourPath(pts);
  Canvas().DrawPath(path, SkFill);
  if (Use3DEffect) Rims({pts}, path);
}

void TDrawingSKIA::FillPolygon(const TArrayOfArrayOfDrawCoordPoint& pts) {
  if (pts.empty()) return;
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const TArrayOfDrawCoordPoint& c : pts)
    if (!c.empty()) path.addPath(ContourPath(c));
  Canvas().DrawPath(path, SkFill);
  if (Use3DEffect) Rims(pts, path);
}

// A size of 10 gives strokes 6 wide with a blur of about 3.96; a size of 0 draws no rim. The clip
// hides the part of each stroke outside the fill. The first contour counts as the outline, every
// later one as a hole.
void TDrawingSKIA::Rims(const TArrayOfArrayOfDrawCoordPoint& contours, const QPainterPath& Clip) {
  TSkPaint hl;
  hl.Style = TSkPaintStyle::Stroke;
  hl.Cap = TSkCap::Round;
  hl.StrokeWidth = Effect3DSize * 0.6f;
  hl.BlurSigma = hl.StrokeWidth * 0.57735f + 0.5f;
  if (!(hl.StrokeWidth > 0)) return;
  TSkCanvas& c = Canvas();
  c.Save();
  c.ClipPath(Clip, false);
  for (const TSkBlend pass : {TSkBlend::Darken, TSkBlend::Lighten}) {
    // The strokes of a pass are blurred together.
    std::vector<std::pair<QPainterPath, QColor>> strokes;
    for (size_t i = 0; i < contours.size(); ++i) Rim(contours[i], i > 0, pass, strokes);
    hl.Blend = pass;
    c.DrawStrokes(strokes, hl);
  }
  c.Restore();
}

// Sorts each edge, the closing one included, into the dark or the light pass by its direction. On
// a contour running clockwise on screen the top edge has s = 0.71 and v = 0.73, so it is light;
// the bottom edge has s = -0.71 and v = 0.02, so it is nearly black. Reversing the contour swaps
// the two. A hole adds pi because it runs the same way as the outline, as in Arc's ring.
void TDrawingSKIA::Rim(const TArrayOfDrawCoordPoint& pts, bool Hole, TSkBlend Pass,
                       std::vector<std::pair<QPainterPath, QColor>>& Strokes) const {
  if (pts.size() < 2) return;
  const QColor base = SkFill.Color;
  for (size_t i = 0; i < pts.size(); ++i) {
    const TDrawCoordPoint& a = pts[(i + pts.size() - 1) % pts.size()];
    const TDrawCoordPoint& b = pts[i];
    // Edges facing up and to the left get v near 1, those facing down and to the right near 0.
    const double s = std::sin(kPi / 4 - std::atan2(b.y - a.y, b.x - a.x) + (Hole ? kPi : 0));
    const double v = ((s + 1) / 2) * ((s + 1) / 2);
    QPainterPath e(QPointF(a.x, a.y));
    e.lineTo(b.x, b.y);
    if (Pass == TSkBlend::Darken && v < 0.4)
      Strokes.emplace_back(
          e, QColor(qRound(base.red() * v), qRound(base.green() * v), qRound(base.blue() * v), base.alpha()));
    else if (Pass == TSkBlend::Lighten && v >= 0.4)
      Strokes.emplace_back(e, QColor(Qt::white));
  }
}

void TDrawingSKIA::SetParameter(int which, const QString& value) {
  TDrawing::SetParameter(which, value);
  if (which == 1) Use3DEffect = StrToBoolTolerant(value);
  if (which == 2) Effect3DSize = static_cast<float>(ParseFloatTolerant(value));
}

void TDrawingSKIA::SetupMouseEvents(TMouseEvent OnMouseDown, TMouseEvent OnMouseUp,
                                    TMouseMoveEvent OnMouseMove, TMouseWheelEvent OnWheel,
                                    TNotifyEvent OnDblClick, TKeyEvent, TKeyEvent) {
  // The paint box takes no key events.
  TDrawing::SetupMouseEvents(std::move(OnMouseDown), std::move(OnMouseUp), std::move(OnMouseMove),
                             std::move(OnWheel), std::move(OnDblClick), nullptr, nullptr);
}
