#pragma once
// Dashed lines as short solid pieces, the same on the raster and OpenGL back-ends: a pattern in
// pixels, restarted at each line's start. Pieces keep the painters' own dashes out: Qt restarts
// the pattern wherever the picture's edge cuts a line, so raster bands would not agree, and
// OpenGL's stipple has other lengths and leaves lines drawn as bars solid.

#include <QLineF>
#include <QRectF>
#include <span>
#include <vector>

#include "drawing/drawing.h"

// The pattern of a pen style in pixels (on, off, ...); empty for a solid line.
std::span<const double> DashPixels(TPenStyle s);
// The dashes of the line from a to b that reach into visible, the pattern starting at a.
std::vector<QLineF> DashPieces(QPointF a, QPointF b, std::span<const double> pattern, const QRectF& visible);
