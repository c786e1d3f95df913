// The bevelled rim of filled outlines in the raster back-end's 3D look: a dark and a light soft
// shadow of the outline, kept inside the filled region.

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "drawing/drawing_gr32.h"

namespace {

// Opacity of smear step j of n for a colour of alpha a.
int StepAlpha(int a, int j, int n) {
  const double f = double(j) / n;
  return std::clamp(int(std::lrint(a * std::pow(0.05, f) - 0.05 * a * f)), 0, 255);
}

}  // namespace

void TDrawingGR32::Bevel(const QPainterPath& region, int w, int d) {
  const int n = std::max(std::abs(w), std::abs(d));
  if (n == 0) return;
  const int a = fQColor.alpha();
  const QColor dark(int(std::lrint(fQColor.red() * 0.33)), int(std::lrint(fQColor.green() * 0.33)),
                    int(std::lrint(fQColor.blue() * 0.33)));
  const QColor light(255, 255, 255);
  const QList<QPolygonF> outline = region.toSubpathPolygons();
  Paint(
      region.controlPointRect(),
      [region, outline, dark, light, a, n, w, d](QPainter& p) {
        p.setClipPath(RasterBandPath(region));
        p.setBrush(Qt::NoBrush);
        for (int j = 0; j < n; ++j) {
          const int alpha = StepAlpha(a, j, n);
          if (alpha == 0) continue;
          // Each step moves one pixel along the larger offset.
          const double f = double(j) / n;
          for (const auto& [color, sign] : {std::pair{dark, -1.0}, std::pair{light, 1.0}}) {
            QColor c = color;
            c.setAlpha(alpha);
            p.setPen(QPen(c, 1.0));
            p.setWorldTransform(QTransform::fromTranslate(sign * w * f + 0.5, sign * d * f + 0.5));
            for (const QPolygonF& contour : outline) p.drawPolygon(contour);
          }
        }
      },
      ckBevel, region, fQColor, w, d);
}
