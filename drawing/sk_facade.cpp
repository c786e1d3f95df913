#include "drawing/sk_facade.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace {

QPainter::CompositionMode ModeOf(TSkBlend b) {
  switch (b) {
    case TSkBlend::Darken:
      return QPainter::CompositionMode_Darken;
    case TSkBlend::Lighten:
      return QPainter::CompositionMode_Lighten;
    case TSkBlend::SrcOver:
      break;
  }
  return QPainter::CompositionMode_SourceOver;
}

QBrush BrushOf(const TSkPaint& p) {
  if (!p.Gradient) return QBrush(p.Color);
  QLinearGradient g(p.Gradient->From, p.Gradient->To);
  g.setColorAt(0, p.Gradient->FromColor);
  g.setColorAt(1, p.Gradient->ToColor);
  g.setSpread(QGradient::PadSpread);
  return QBrush(g);
}

// The area a stroke or a fill covers, as one path to fill.
QPainterPath Covered(const QPainterPath& Shape, const TSkPaint& p) {
  if (p.Style == TSkPaintStyle::Fill) return Shape;
  QPainterPathStroker s;
  s.setWidth(std::max(p.StrokeWidth, 0.0f) > 0 ? p.StrokeWidth : 1.0);
  s.setCapStyle(p.Cap == TSkCap::Round ? Qt::RoundCap : Qt::FlatCap);
  s.setJoinStyle(p.RoundJoin ? Qt::RoundJoin : Qt::MiterJoin);
  if (!p.Dashes.empty() && p.StrokeWidth > 0) {
    QList<qreal> pattern;
    // The stroker counts dashes in stroke widths.
    for (const qreal d : p.Dashes) pattern << d / s.width();
    s.setDashPattern(pattern);
  }
  return s.createStroke(Shape);
}

std::vector<float> Kernel(float Sigma) {
  const int r = std::max(1, static_cast<int>(std::ceil(3 * Sigma)));
  std::vector<float> k(static_cast<size_t>(2 * r + 1));
  float sum = 0;
  for (int i = -r; i <= r; ++i) {
    k[static_cast<size_t>(i + r)] = std::exp(-(i * i) / (2 * Sigma * Sigma));
    sum += k[static_cast<size_t>(i + r)];
  }
  for (float& v : k) v /= sum;
  return k;
}

// One pass of the separable blur along rows (Horizontal) or columns.
void BlurPass(QImage& img, const std::vector<float>& k, bool Horizontal) {
  const int r = static_cast<int>(k.size() / 2);
  const int w = img.width();
  const int h = img.height();
  const int lines = Horizontal ? h : w;
  const int len = Horizontal ? w : h;
  std::vector<QRgb> src(static_cast<size_t>(len));
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < len; ++i)
      src[static_cast<size_t>(i)] = Horizontal ? reinterpret_cast<const QRgb*>(img.constScanLine(line))[i]
                                               : reinterpret_cast<const QRgb*>(img.constScanLine(i))[line];
    for (int i = 0; i < len; ++i) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = -r; j <= r; ++j) {
        const int at = std::clamp(i + j, 0, len - 1);
        const QRgb c = src[static_cast<size_t>(at)];
        const float f = k[static_cast<size_t>(j + r)];
        acc[0] += f * qAlpha(c);
        acc[1] += f * qRed(c);
        acc[2] += f * qGreen(c);
        acc[3] += f * qBlue(c);
      }
      const auto ch = [](float v) { return std::clamp(static_cast<int>(v + 0.5f), 0, 255); };
      const int a = ch(acc[0]);
      const QRgb out = qRgba(std::min(ch(acc[1]), a), std::min(ch(acc[2]), a), std::min(ch(acc[3]), a), a);
      if (Horizontal)
        reinterpret_cast<QRgb*>(img.scanLine(line))[i] = out;
      else
        reinterpret_cast<QRgb*>(img.scanLine(i))[line] = out;
    }
  }
}

}  // namespace

void GaussianBlur(QImage& Picture, float Sigma) {
  if (!(Sigma > 0) || Picture.isNull()) return;
  if (Picture.format() != QImage::Format_ARGB32_Premultiplied)
    Picture = Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const std::vector<float> k = Kernel(Sigma);
  BlurPass(Picture, k, true);
  BlurPass(Picture, k, false);
}

TSkCanvas::TSkCanvas(QImage& Target) : fTarget(Target), fPainter(&Target) {
  fPainter.setRenderHint(QPainter::Antialiasing);
  fPainter.setRenderHint(QPainter::TextAntialiasing);
  fPainter.setRenderHint(QPainter::SmoothPixmapTransform);
}

TSkCanvas::~TSkCanvas() = default;

void TSkCanvas::Save() {
  fPainter.save();
}

void TSkCanvas::Restore() {
  fPainter.restore();
}

void TSkCanvas::ClipPath(const QPainterPath& Path, bool AntiAlias) {
  fPainter.setRenderHint(QPainter::Antialiasing, AntiAlias);
  fPainter.setClipPath(Path, fPainter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  fPainter.setRenderHint(QPainter::Antialiasing, true);
}

void TSkCanvas::Translate(qreal dx, qreal dy) {
  fPainter.translate(dx, dy);
}

void TSkCanvas::Scale(qreal sx, qreal sy) {
  fPainter.scale(sx, sy);
}

void TSkCanvas::Rotate(qreal Degrees) {
  fPainter.rotate(Degrees);
}

void TSkCanvas::DrawColor(const QColor& C) {
  fPainter.save();
  fPainter.resetTransform();
  fPainter.setClipping(false);
  fPainter.fillRect(fTarget.rect(), C);
  fPainter.restore();
}

void TSkCanvas::Draw(const QPainterPath& Shape, const TSkPaint& Paint) {
  DrawAreas({{Covered(Shape, Paint), BrushOf(Paint)}}, Paint);
}

void TSkCanvas::DrawStrokes(const std::vector<std::pair<QPainterPath, QColor>>& Strokes, const TSkPaint& Paint) {
  std::vector<std::pair<QPainterPath, QBrush>> areas;
  areas.reserve(Strokes.size());
  for (const auto& [path, colour] : Strokes) areas.emplace_back(Covered(path, Paint), QBrush(colour));
  DrawAreas(areas, Paint);
}

void TSkCanvas::DrawAreas(const std::vector<std::pair<QPainterPath, QBrush>>& Areas, const TSkPaint& Paint) {
  if (Areas.empty()) return;
  if (!(Paint.BlurSigma > 0)) {
    fPainter.setCompositionMode(ModeOf(Paint.Blend));
    for (const auto& [area, brush] : Areas) fPainter.fillPath(area, brush);
    fPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  // The blurred shapes are painted on a layer of the area they can reach, then laid over the canvas.
  QRectF bounds;
  for (const auto& [area, brush] : Areas) bounds |= area.boundingRect();
  const qreal reach = std::ceil(3 * Paint.BlurSigma) + 1;
  const QRect box = fPainter.transform().mapRect(bounds).adjusted(-reach, -reach, reach, reach).toAlignedRect() &
                    fTarget.rect();
  if (box.isEmpty()) return;
  QImage layer(box.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-box.topLeft());
    p.setTransform(fPainter.transform(), true);
    for (const auto& [area, brush] : Areas) p.fillPath(area, brush);
  }
  GaussianBlur(layer, Paint.BlurSigma);
  fPainter.save();
  fPainter.resetTransform();
  fPainter.setCompositionMode(ModeOf(Paint.Blend));
  fPainter.drawImage(box.topLeft(), layer);
  fPainter.restore();
}

void TSkCanvas::DrawLine(QPointF a, QPointF b, const TSkPaint& Paint) {
  QPainterPath path(a);
  path.lineTo(b);
  TSkPaint stroke = Paint;
  stroke.Style = TSkPaintStyle::Stroke;
  Draw(path, stroke);
}

void TSkCanvas::DrawRect(const QRectF& r, const TSkPaint& Paint) {
  QPainterPath path;
  path.addRect(r.normalized());
  Draw(path, Paint);
}

void TSkCanvas::DrawCircle(QPointF Centre, qreal Radius, const TSkPaint& Paint) {
  QPainterPath path;
  path.addEllipse(Centre, Radius, Radius);
  Draw(path, Paint);
}

void TSkCanvas::DrawArc(const QRectF& Oval, qreal StartDeg, qreal SweepDeg, const TSkPaint& Paint) {
  // QPainterPath angles run counter-clockwise on the screen.
  QPainterPath path;
  path.arcMoveTo(Oval, -StartDeg);
  path.arcTo(Oval, -StartDeg, -SweepDeg);
  Draw(path, Paint);
}

void TSkCanvas::DrawPath(const QPainterPath& Path, const TSkPaint& Paint) {
  Draw(Path, Paint);
}

void TSkCanvas::DrawSimpleText(const QString& Text, qreal x, qreal y, const QFont& Font, const TSkPaint& Paint) {
  fPainter.setFont(Font);
  fPainter.setPen(Paint.Color);
  fPainter.drawText(QPointF(x, y), Text);
}

void TSkCanvas::DrawImage(const QImage& Image, qreal x, qreal y, qreal Opacity) {
  fPainter.setOpacity(Opacity);
  fPainter.drawImage(QPointF(x, y), Image);
  fPainter.setOpacity(1.0);
}

TSkSurface::TSkSurface(int w, int h) : fImage(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied) {
  fImage.fill(Qt::transparent);
  fCanvas = std::make_unique<TSkCanvas>(fImage);
}

void TSkSurface::Flush() {
  fCanvas.reset();
  fCanvas = std::make_unique<TSkCanvas>(fImage);
}
