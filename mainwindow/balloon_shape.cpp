/*
 * Works out where the tour balloon goes and what outline it has. The sides chosen by BalloonSides
 * steer the tail, the region and the position, so all of them must get the same sides and size.
 * The tail's tip fills one corner of the window, and BalloonPosition brings that corner to the
 * control's centre column before it clamps.
 */
#include "mainwindow/balloon_shape.h"

#include <QPainterPath>

namespace {
constexpr int kInset = 16;
constexpr int kCorner = 16;
}  // namespace

TBalloonSides BalloonSides(const QRect& Control, const QSize& Balloon, const QRect& WorkArea) {
  TBalloonSides s;
  const QPoint c = Control.center();
  s.sx = c.x() < WorkArea.center().x() ? -1 : 1;
  // QRect::bottom() is the last row inside, hence the + 1. A control ending at row 499 with a
  // balloon 200 high needs 700 <= 1080 when the work area ends at row 1079, so it goes below.
  s.sy = Control.bottom() + 1 + Balloon.height() <= WorkArea.bottom() + 1 ? -1 : 1;
  return s;
}

QPolygon BalloonTail(int W, int H, const TBalloonSides& s) {
  // A tail on the right would start at x = W, one column outside. For 300 x 200 with both sides 1
  // the points become (299,199), (299,168), (283,168) and (283,184), the last on the body's lower
  // edge.
  const int d = s.sx > 0 ? -1 : 0;
  const QPoint p0(W / 2 + (W * s.sx) / 2, H / 2 + (H * s.sy) / 2);
  const QPoint p1(p0.x(), H / 2 + (H / 2 - 32) * s.sy);
  const QPoint p2(p0.x() - 16 * s.sx, p1.y());
  const QPoint p3(p2.x(), p2.y() + 16 * s.sy);
  QPolygon p{p0, p1, p2, p3};
  for (QPoint& q : p) q.rx() += d;
  // The tip row itself belongs to the window.
  if (s.sy > 0) p[0].ry() -= 1;
  return p;
}

QRegion BalloonRegion(int W, int H, const TBalloonSides& s) {
  QPainterPath body;
  body.addRoundedRect(QRectF(0, kInset, W, H - 2 * kInset), kCorner, kCorner);
  QPainterPath tail;
  tail.addPolygon(QPolygonF(BalloonTail(W, H, s)));
  tail.closeSubpath();
  return QRegion(body.united(tail).toFillPolygon().toPolygon());
}

QPoint BalloonPosition(const QRect& Control, const QSize& Balloon, const TBalloonSides& s,
                       const QRect& WorkArea) {
  int left = Control.center().x() - (s.sx > 0 ? Balloon.width() : 0);
  int top = s.sy < 0 ? Control.bottom() + 1 : Control.top() - Balloon.height();
  top = std::max(top, WorkArea.top());
  // The far limit comes last and wins: a balloon taller than the work area keeps its bottom edge
  // inside and runs over the top.
  top = std::min(top, WorkArea.bottom() + 1 - Balloon.height());
  left = std::max(left, WorkArea.left());
  left = std::min(left, WorkArea.right() + 1 - Balloon.width());
  return {left, top};
}
