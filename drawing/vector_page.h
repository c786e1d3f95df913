#pragma once
// How the pixels of a recorded picture map to the millimetres of a vector drawing: Origin is the
// pixel at which the drawing's (0, 0) lies, MMPerPixel the scale. The page is the pixels from
// (Left, Top), Width by Height; Drawn is what this drawing covers of it (the whole page when empty).

#include <QPointF>
#include <QRectF>

struct TVectorPage {
  double MMPerPixel = 1.0;
  double OriginX = 0.0;
  double OriginY = 0.0;
  double Left = 0.0;  // pixels
  double Top = 0.0;
  int Width = 0;
  int Height = 0;
  QRectF Drawn;  // pixels

  // What the drawing covers, in millimetres with y up: its lower left and upper right corners.
  QPointF DrawnLowLeftYUp() const {
    return Drawn.isEmpty() ? LowLeftYUp() : ToMMYUp(Drawn.left(), Drawn.bottom());
  }
  QPointF DrawnTopRightYUp() const {
    return Drawn.isEmpty() ? TopRightYUp() : ToMMYUp(Drawn.right(), Drawn.top());
  }

  // The page's corners in millimetres.
  QPointF TopLeftYDown() const { return ToMMYDown(Left, Top); }
  QPointF LowLeftYUp() const { return ToMMYUp(Left, Top + Height); }
  QPointF TopRightYUp() const { return ToMMYUp(Left + Width, Top); }

  // Millimetres with y up (DXF).
  QPointF ToMMYUp(double px, double py) const {
    return {(px - OriginX) * MMPerPixel, (OriginY - py) * MMPerPixel};
  }
  // Millimetres with y down (SVG).
  QPointF ToMMYDown(double px, double py) const {
    return {(px - OriginX) * MMPerPixel, (py - OriginY) * MMPerPixel};
  }
};
