#include "projectwindow/tool_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace {

constexpr int kSide = 32;

// Black strokes on a white outline read on light and dark pictures alike.
void StrokeTwice(QPainter& P, const QPainterPath& Path, qreal Width) {
  P.setBrush(Qt::NoBrush);
  P.setPen(QPen(Qt::white, Width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.drawPath(Path);
  P.setPen(QPen(Qt::black, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.drawPath(Path);
}

QImage Blank() {
  QImage pm(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  pm.fill(Qt::transparent);
  return pm;
}

QImage MakePen() {
  QImage pm = Blank();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A pencil from the lower left (its tip, the hot spot) up to the right.
  QPainterPath body;
  body.moveTo(1, 31);
  body.lineTo(4, 23);
  body.lineTo(23, 4);
  body.lineTo(28, 9);
  body.lineTo(9, 28);
  body.closeSubpath();
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(body);
  p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(255, 214, 90));
  p.drawPath(body);
  QPainterPath marks;
  marks.moveTo(4, 23);
  marks.lineTo(9, 28);  // where the wood ends
  marks.moveTo(20, 7);
  marks.lineTo(25, 12);  // the ferrule
  StrokeTwice(p, marks, 1.2);
  p.setBrush(Qt::black);
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({QPointF(1, 31), QPointF(2.5, 26.5), QPointF(5.5, 29.5)}));
  p.end();
  return pm;
}

QImage MakeRotate() {
  QImage pm = Blank();
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(16, 16);
  const qreal r = 10;
  // Three quarters of a circle, with the arrow head at its end; the hot spot is the centre.
  QPainterPath arc;
  arc.arcMoveTo(c.x() - r, c.y() - r, 2 * r, 2 * r, 90);
  arc.arcTo(c.x() - r, c.y() - r, 2 * r, 2 * r, 90, 270);
  StrokeTwice(p, arc, 2);
  const QPointF end = arc.currentPosition();
  QPainterPath head;
  head.moveTo(end + QPointF(-5, -5));
  head.lineTo(end + QPointF(4, 0));
  head.lineTo(end + QPointF(-5, 5));
  head.closeSubpath();
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::black);
  p.drawPath(head);
  p.setPen(Qt::NoPen);
  p.drawPath(head);
  p.drawEllipse(c, 1.5, 1.5);
  p.end();
  return pm;
}

}  // namespace

const QImage& PenCursorImage() {
  static const QImage picture = MakePen();
  return picture;
}

const QImage& RotateCursorImage() {
  static const QImage picture = MakeRotate();
  return picture;
}

QCursor PenCursor() {
  return QCursor(QPixmap::fromImage(PenCursorImage()), 1, 30);  // the pencil's tip
}

QCursor RotateCursor() {
  return QCursor(QPixmap::fromImage(RotateCursorImage()), kSide / 2, kSide / 2);
}
