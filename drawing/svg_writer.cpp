/*
 * Writes recorded shapes to a device as SVG by painting them in list order through a
 * QSvgGenerator. The page turns canvas positions into millimetres, and widths and radii are
 * multiplied by MMPerPixel to match. Pen and brush are set anew for each shape, so no style
 * carries over to the next.
 */
#include "drawing/svg_writer.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgGenerator>
#include <cmath>
#include <numbers>

#include "drawing/vector_text.h"

namespace {

QColor ShapeColor(TColor32 c) {
  // Red sits in the lowest byte: 0x800000FF gives red at alpha 128.
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), int((c >> 24) & 0xFF));
}

QPolygonF ToPolygon(const TArrayOfDrawCoordPoint& pts, const TVectorPage& page) {
  QPolygonF poly;
  poly.reserve(qsizetype(pts.size()));
  for (const TDrawCoordPoint& p : pts) poly << page.ToMMYDown(p.x, p.y);
  return poly;
}

}  // namespace

bool WriteSVG(const std::vector<TRecordedShape>& shapes, const TVectorPage& page, const QString& title,
              QIODevice& out) {
  const double s = page.MMPerPixel;
  const QPointF topLeft = page.TopLeftYDown();
  const QSizeF sizeMM(page.Width * s, page.Height * s);
  QSvgGenerator gen;
  gen.setOutputDevice(&out);
  gen.setTitle(title);
  // The page size in tenths of a millimetre at 254 dots per inch gives its width and height in
  // millimetres; the view box makes one user unit one millimetre.
  gen.setResolution(254);
  // Rounded up so that no part of the page is cut off: 100.02 mm gives 1001 tenths.
  gen.setSize(QSize(int(std::ceil(sizeMM.width() * 10)), int(std::ceil(sizeMM.height() * 10))));
  gen.setViewBox(QRectF(topLeft, sizeMM));
  QPainter p;
  if (!p.begin(&gen)) return false;
  p.setRenderHint(QPainter::Antialiasing);
  for (const TRecordedShape& sh : shapes) {
    const QColor color = ShapeColor(sh.Color);
    // Lines stay at least 0.05 mm wide, even where a pixel measures 0.02 mm.
    QPen pen(color, std::max(0.05, double(sh.Width) * s));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // An outline would widen a filled shape by half the line width on each side.
    p.setPen(sh.Filled ? Qt::NoPen : pen);
    p.setBrush(sh.Filled ? QBrush(color) : QBrush(Qt::NoBrush));
    switch (sh.Kind) {
      case TRecordedShape::skLine:
        p.drawLine(page.ToMMYDown(sh.Points[0].x, sh.Points[0].y),
                   page.ToMMYDown(sh.Points[1].x, sh.Points[1].y));
        break;
      case TRecordedShape::skPolyline: {
        const QPolygonF poly = ToPolygon(sh.Points, page);
        if (sh.Closed)
          p.drawPolygon(poly);
        else
          p.drawPolyline(poly);
        break;
      }
      case TRecordedShape::skCircle:
        p.drawEllipse(page.ToMMYDown(sh.CX, sh.CY), sh.R * s, sh.R * s);
        break;
      case TRecordedShape::skArc: {
        const QPointF c = page.ToMMYDown(sh.CX, sh.CY);
        const double r = sh.R * s;
        QPainterPath path;
        // Stored angles are radians running clockwise with y down; Qt takes degrees running
        // counter-clockwise. From 0 to pi/2 becomes start 0 and sweep -90.
        path.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -sh.A1 * 180.0 / std::numbers::pi);
        path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -sh.A1 * 180.0 / std::numbers::pi,
                   -(sh.A2 - sh.A1) * 180.0 / std::numbers::pi);
        p.drawPath(path);
        break;
      }
      case TRecordedShape::skText: {
        const QFont f = VectorTextFont(int(std::lround(sh.R * s)));
        // Pixel sizes are whole numbers: the font is scaled to the exact height.
        const double scale = sh.R * s / f.pixelSize();
        p.save();
        p.setFont(f);
        p.setPen(color);
        p.translate(page.ToMMYDown(sh.Points[0].x, sh.Points[0].y));
        p.scale(scale, scale);
        // drawText takes the baseline while the shape holds the top left corner, so the text moves
        // down by 0.8 of the pixel size, 9.6 for a size of 12.
        p.drawText(QPointF(0, f.pixelSize() * 0.8), sh.Text);
        p.restore();
        break;
      }
    }
  }
  return p.end();
}
