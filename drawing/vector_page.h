#pragma once
// How the pixels of a recorded picture map to the millimetres of a vector drawing: Origin is the
// pixel at which the drawing's (0, 0) lies, MMPerPixel the scale. Width and Height give the page.

#include <QPointF>

struct TVectorPage {
  double MMPerPixel = 1.0;
  double OriginX = 0.0;
  double OriginY = 0.0;
  int Width = 0;  // pixels
  int Height = 0;

  // Millimetres with y up (DXF).
  QPointF ToMMYUp(double px, double py) const {
    return {(px - OriginX) * MMPerPixel, (OriginY - py) * MMPerPixel};
  }
  // Millimetres with y down (SVG).
  QPointF ToMMYDown(double px, double py) const {
    return {(px - OriginX) * MMPerPixel, (py - OriginY) * MMPerPixel};
  }
};
