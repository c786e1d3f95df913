#pragma once
// The geometry of the tour balloon without widgets: which side of the control it takes, its tail,
// the window shape and where it goes on the screen.

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>

struct TBalloonSides {
  int sx = -1;  // -1: the balloon extends to the right of the control's centre, +1: to the left
  int sy = -1;  // -1: below the control, +1: above it
};

// The balloon goes towards the side of the work area with more room, so its tail keeps pointing
// at the control.
TBalloonSides BalloonSides(const QRect& Control, const QSize& Balloon, const QRect& WorkArea);
// P0 (the tip) to P3, in balloon coordinates.
QPolygon BalloonTail(int W, int H, const TBalloonSides& s);
// The inset rounded rectangle joined with the tail.
QRegion BalloonRegion(int W, int H, const TBalloonSides& s);
// Top-left corner on the screen, kept inside the work area.
QPoint BalloonPosition(const QRect& Control, const QSize& Balloon, const TBalloonSides& s,
                       const QRect& WorkArea);
