/*
 * Collects draw calls as closures with the rows they reach and paints them together in Flush.
 * Shapes and strokes become areas to fill, pass through DrawAreas and end in Record, which culls
 * them and captures the current transform and clips by value, so later state changes do not touch
 * what is already recorded. A blur is the exception to the delay: its layer is painted and blurred
 * at once, and just the finished layer is recorded. Until Flush the target picture shows none of
 * the new drawing.
 */
#include "drawing/sk_facade.h"

#include <QFontMetricsF>
#include "drawing/raster_bands.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <array>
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

// A gradient takes precedence over the plain colour. Its end points are in the coordinates of the
// shape, because the brush is used under the same transform as the path; beyond them the end
// colours continue.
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
  // A zero, negative or NaN width draws a line one unit wide, and the test for dashes below leaves
  // such a line solid.
  s.setWidth(std::max(p.StrokeWidth, 0.0f) > 0 ? p.StrokeWidth : 1.0);
  s.setCapStyle(p.Cap == TSkCap::Round ? Qt::RoundCap : Qt::FlatCap);
  s.setJoinStyle(p.RoundJoin ? Qt::RoundJoin : Qt::MiterJoin);
  if (!p.Dashes.empty() && p.StrokeWidth > 0) {
    QList<qreal> pattern;
    // The stroker counts dashes in stroke widths.
    for (const qreal d : p.Dashes) pattern << d / s.width();
    // Dashes of 6 and 3 at width 1.5 are passed as 4 and 2.
    s.setDashPattern(pattern);
  }
  return s.createStroke(Shape);
}

// Widths of three box blurs whose sequence approximates a Gaussian of Sigma (as blur filters of
// 2D libraries do): the cost per pixel does not grow with the radius.
std::array<int, 3> BoxWidths(float Sigma) {
  // The ideal odd width lies between lower and upper, and m says how many of the three boxes take
  // the lower one. Sigma 2 gives ideal 4.12, lower 3, upper 5 and m 1.5, rounded to 2: widths 3, 3
  // and 5. Sigma 0.5 gives three boxes of width 1, which leave the picture unchanged.
  const double ideal = std::sqrt(12.0 * Sigma * Sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  lower = std::max(lower, 1);
  const int upper = lower + 2;
  const double m = (12.0 * Sigma * Sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4);
  const int smaller = static_cast<int>(std::lround(m));
  std::array<int, 3> w{};
  for (int i = 0; i < 3; ++i) w[static_cast<size_t>(i)] = i < smaller ? lower : upper;
  return w;
}

// One box blur of odd width along the rows, edges clamped, on the four premultiplied channels
// with running sums.
void BoxRows(QImage& img, int Width, std::vector<QRgb>& line) {
  const int r = Width / 2;
  const int len = img.width();
  line.resize(static_cast<size_t>(len));
  const quint32 half = static_cast<quint32>(Width) / 2;
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    // The row is overwritten from left to right while its old pixels are still needed when they
    // leave the window, so the sums read from this copy.
    std::copy(row, row + len, line.begin());
    const auto at = [&](int i) { return line[static_cast<size_t>(std::clamp(i, 0, len - 1))]; };
    quint32 sum[4] = {0, 0, 0, 0};
    // Fills the window around pixel 0, where positions left of the row repeat its first pixel.
    // With width 3 and values 10, 40, 70 the sum is 10 + 10 + 40 = 60, averaging 20; the next step
    // drops a 10 and adds 70, averaging 40.
    for (int j = -r; j <= r; ++j) {
      const QRgb c = at(j);
      sum[0] += qAlpha(c);
      sum[1] += qRed(c);
      sum[2] += qGreen(c);
      sum[3] += qBlue(c);
    }
    for (int i = 0; i < len; ++i) {
      const auto avg = [&](quint32 v) { return static_cast<int>((v + half) / static_cast<quint32>(Width)); };
      const int a = avg(sum[0]);
      // Colour must not exceed alpha in a premultiplied pixel, hence the limits.
      row[i] = qRgba(std::min(avg(sum[1]), a), std::min(avg(sum[2]), a), std::min(avg(sum[3]), a), a);
      const QRgb out = at(i - r);
      const QRgb in = at(i + r + 1);
      // The difference can be negative and wraps when added to the unsigned sum; modulo arithmetic
      // still leaves the right total.
      sum[0] += qAlpha(in) - qAlpha(out);
      sum[1] += qRed(in) - qRed(out);
      sum[2] += qGreen(in) - qGreen(out);
      sum[3] += qBlue(in) - qBlue(out);
    }
  }
}

// The same along the columns, row by row with a running sum per column, so that memory is read
// in order.
void BoxColumns(QImage& img, int Width, std::vector<QRgb>& copy, std::vector<quint32>& sums) {
  const int r = Width / 2;
  const int w = img.width();
  const int h = img.height();
  // The whole picture is copied because rows above the current one are already blurred when their
  // old values have to leave the sums.
  copy.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    std::copy(row, row + w, copy.begin() + static_cast<qsizetype>(y) * w);
  }
  const auto rowAt = [&](int y) { return copy.data() + static_cast<qsizetype>(std::clamp(y, 0, h - 1)) * w; };
  // assign rather than resize: the buffer is reused by the next pass and must start from zero.
  // Each column has four sums, for alpha, red, green and blue.
  sums.assign(static_cast<size_t>(w) * 4, 0);
  for (int j = -r; j <= r; ++j) {
    const QRgb* src = rowAt(j);
    for (int x = 0; x < w; ++x) {
      quint32* s = sums.data() + 4 * x;
      s[0] += qAlpha(src[x]);
      s[1] += qRed(src[x]);
      s[2] += qGreen(src[x]);
      s[3] += qBlue(src[x]);
    }
  }
  const quint32 half = static_cast<quint32>(Width) / 2;
  const auto avg = [&](quint32 v) { return static_cast<int>((v + half) / static_cast<quint32>(Width)); };
  for (int y = 0; y < h; ++y) {
    auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
    const QRgb* out = rowAt(y - r);
    const QRgb* in = rowAt(y + r + 1);
    for (int x = 0; x < w; ++x) {
      quint32* s = sums.data() + 4 * x;
      const int a = avg(s[0]);
      dst[x] = qRgba(std::min(avg(s[1]), a), std::min(avg(s[2]), a), std::min(avg(s[3]), a), a);
      s[0] += qAlpha(in[x]) - qAlpha(out[x]);
      s[1] += qRed(in[x]) - qRed(out[x]);
      s[2] += qGreen(in[x]) - qGreen(out[x]);
      s[3] += qBlue(in[x]) - qBlue(out[x]);
    }
  }
}

}  // namespace

void GaussianBlur(QImage& Picture, float Sigma) {
  if (!(Sigma > 0) || Picture.isNull()) return;
  // The box passes read pixels as premultiplied 32-bit values, so another format is converted
  // first, and the caller's picture stays in the new format.
  if (Picture.format() != QImage::Format_ARGB32_Premultiplied)
    Picture = Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::vector<QRgb> line;
  std::vector<QRgb> copy;
  std::vector<quint32> sums;
  for (const int w : BoxWidths(Sigma)) {
    BoxRows(Picture, w, line);
    BoxColumns(Picture, w, copy, sums);
  }
}

TSkCanvas::TSkCanvas(QImage& Target) : fTarget(Target) {}

TSkCanvas::~TSkCanvas() = default;

void TSkCanvas::Save() {
  fStack.push_back(fState);
}

void TSkCanvas::Restore() {
  // A Restore without a matching Save leaves the state alone.
  if (fStack.empty()) return;
  fState = std::move(fStack.back());
  fStack.pop_back();
}

// The path is mapped to device pixels now, so later transforms do not move the clip. Clips add up
// to their intersection until Restore brings back an earlier state.
void TSkCanvas::ClipPath(const QPainterPath& Path, bool) {
  // Clips are applied without anti-aliasing: the bands set them as plain regions.
  fState.Clips.push_back(fState.Transform.map(Path));
}

void TSkCanvas::Translate(qreal dx, qreal dy) {
  // New steps act in the current local coordinates: after Scale(2, 2), Translate(10, 0) moves by
  // 20 device pixels.
  fState.Transform.translate(dx, dy);
}

void TSkCanvas::Scale(qreal sx, qreal sy) {
  fState.Transform.scale(sx, sy);
}

void TSkCanvas::Rotate(qreal Degrees) {
  fState.Transform.rotate(Degrees);
}

void TSkCanvas::Record(QRectF DeviceBounds, TSkBlend Blend, std::function<void(QPainter&)> Paint,
                       bool Transformed) {
  // Bounds are cut to what the clips and the picture can show; a command with nothing left is
  // dropped.
  for (const QPainterPath& c : fState.Clips) DeviceBounds &= c.boundingRect();
  DeviceBounds &= QRectF(fTarget.rect());
  if (DeviceBounds.isEmpty()) return;
  // A spare row above and below leaves room for antialiased edges.
  fCommands.push_back({DeviceBounds.top() - 1, DeviceBounds.bottom() + 1,
                       [clips = fState.Clips, t = Transformed ? fState.Transform : QTransform(),
                        mode = ModeOf(Blend), paint = std::move(Paint)](QPainter& p) {
                         p.save();
                         // The band's view stays: only the world transform is ours.
                         p.setWorldTransform(QTransform());
                         for (const QPainterPath& c : clips)
                           p.setClipPath(RasterBandPath(c), Qt::IntersectClip);
                         // Set after the clips, which are already in device pixels and would
                         // otherwise be transformed a second time.
                         p.setTransform(t);
                         p.setCompositionMode(mode);
                         p.setRenderHint(QPainter::Antialiasing);
                         p.setRenderHint(QPainter::SmoothPixmapTransform);
                         paint(p);
                         p.restore();
                       }});
}

void TSkCanvas::Flush() {
  if (!fCommands.empty())
    PaintRasterBands(fTarget, fCommands, RasterBandCount(fTarget.height(), fCommands.size()));
  // The state is reset even when nothing was recorded, so transforms and clips have to be set
  // again for the next round of drawing.
  fCommands.clear();
  fStack.clear();
  fState = TState();
}

void TSkCanvas::DrawColor(const QColor& C) {
  // Goes past Record, because that would apply the clips and cut the bounds to them.
  fCommands.push_back({0.0, static_cast<double>(fTarget.height()), [C](QPainter& p) {
                         p.save();
                         p.setWorldTransform(QTransform());
                         p.setClipping(false);
                         p.fillRect(RasterBandRows(p), C);
                         p.restore();
                       }});
}

void TSkCanvas::Draw(const QPainterPath& Shape, const TSkPaint& Paint) {
  DrawAreas({{Covered(Shape, Paint), BrushOf(Paint)}}, Paint);
}

void TSkCanvas::DrawStrokes(const std::vector<std::pair<QPainterPath, QColor>>& Strokes,
                            const TSkPaint& Paint) {
  std::vector<std::pair<QPainterPath, QBrush>> areas;
  areas.reserve(Strokes.size());
  // The stroke's own colour replaces both the colour and the gradient of Paint.
  for (const auto& [path, colour] : Strokes) areas.emplace_back(Covered(path, Paint), QBrush(colour));
  DrawAreas(areas, Paint);
}

void TSkCanvas::DrawAreas(const std::vector<std::pair<QPainterPath, QBrush>>& Areas, const TSkPaint& Paint) {
  if (Areas.empty()) return;
  QRectF bounds;
  for (const auto& [area, brush] : Areas) bounds |= area.boundingRect();
  if (!(Paint.BlurSigma > 0)) {
    Record(fState.Transform.mapRect(bounds), Paint.Blend, [Areas](QPainter& p) {
      for (const auto& [area, brush] : Areas) p.fillPath(RasterBandPath(area), brush);
    });
    return;
  }
  // The blurred shapes are painted on a layer of the area they can reach, then laid over the canvas.
  const qreal reach = std::ceil(3 * Paint.BlurSigma) + 1;
  QRect box = fState.Transform.mapRect(bounds).adjusted(-reach, -reach, reach, reach).toAlignedRect() &
              fTarget.rect();
  for (const QPainterPath& c : fState.Clips) box &= c.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
  if (box.isEmpty()) return;
  // A wide blur loses nothing visible on a layer of lower resolution, at a fraction of the cost:
  // the layer keeps at least one and a half of its pixels per sigma.
  const qreal scale = Paint.BlurSigma >= 6 ? 0.25 : Paint.BlurSigma >= 3 ? 0.5 : 1.0;
  // At least one pixel each way: a box one pixel wide at a quarter scale would round to zero and
  // give a null image.
  QImage layer((QSizeF(box.size()) * scale).toSize().expandedTo(QSize(1, 1)),
               QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    // The inner block ends this painter before the blur writes to the layer's pixels.
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    // Points pass through these steps from last to first: canvas transform, shift of the box
    // corner to the origin, layer scale. With the corner at (40, 20) and scale 0.5, device point
    // (50, 30) lands on (5, 5).
    p.scale(scale, scale);
    p.translate(-box.topLeft());
    p.setTransform(fState.Transform, true);
    for (const auto& [area, brush] : Areas) p.fillPath(area, brush);
  }
  GaussianBlur(layer, static_cast<float>(Paint.BlurSigma * scale));
  // The layer already holds device pixels, so it is recorded without the transform and stretched
  // back over its box. The paint's blend applies here, between layer and canvas.
  Record(
      QRectF(box), Paint.Blend, [layer, target = QRectF(box)](QPainter& p) { p.drawImage(target, layer); },
      false);
}

void TSkCanvas::DrawLine(QPointF a, QPointF b, const TSkPaint& Paint) {
  QPainterPath path(a);
  path.lineTo(b);
  TSkPaint stroke = Paint;
  // A line encloses no area, so with the Fill style it would show nothing.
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
  // Moving to the start first keeps arcTo from joining the arc to the origin. Start 0 and sweep 90
  // become 0 and -90, running from the right end to the bottom.
  path.arcMoveTo(Oval, -StartDeg);
  path.arcTo(Oval, -StartDeg, -SweepDeg);
  Draw(path, Paint);
}

void TSkCanvas::DrawPath(const QPainterPath& Path, const TSkPaint& Paint) {
  Draw(Path, Paint);
}

void TSkCanvas::DrawSimpleText(const QString& Text, qreal x, qreal y, const QFont& Font,
                               const TSkPaint& Paint) {
  if (Text.isEmpty()) return;
  const QFontMetricsF m(Font);
  // Generous bounds for glyphs that overhang their advance: one font height on the left and right,
  // three in all from top to bottom. With height 20, ascent 16 and y = 100 the box spans 64 to
  // 124.
  const QRectF box(x - m.height(), y - m.ascent() - m.height(), m.horizontalAdvance(Text) + 2 * m.height(),
                   3 * m.height());
  // Text takes just the colour from Paint; blur, blend and gradient have no effect on it.
  Record(fState.Transform.mapRect(box), TSkBlend::SrcOver, [Text, x, y, Font, c = Paint.Color](QPainter& p) {
    p.setFont(Font);
    p.setPen(c);
    p.drawText(QPointF(x, y), Text);
  });
}

void TSkCanvas::DrawImage(const QImage& Image, qreal x, qreal y, qreal Opacity) {
  Record(fState.Transform.mapRect(QRectF(x, y, Image.width(), Image.height())), TSkBlend::SrcOver,
         [Image, x, y, Opacity](QPainter& p) {
           p.setOpacity(Opacity);
           p.drawImage(QPointF(x, y), Image);
         });
}

TSkSurface::TSkSurface(int w, int h)
    : fImage(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied) {
  // A new QImage has undefined pixels, so it is cleared before anything is drawn. The canvas keeps
  // a reference to fImage, which therefore has to outlive it.
  fImage.fill(Qt::transparent);
  fCanvas = std::make_unique<TSkCanvas>(fImage);
}
