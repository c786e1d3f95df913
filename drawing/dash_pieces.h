#pragma once
// Dashed lines as short solid pieces, the same on every back-end: a pattern restarted at each
// line's start, in pixels. Drawing pieces keeps the painters' own dash strokers out (Qt restarts
// the pattern wherever the picture's edge cuts a line, so raster bands would not agree; OpenGL's
// stipple restarts with each segment and does not scale with the line).

#include <QLineF>
#include <QRectF>
#include <span>
#include <vector>

#include "drawing/drawing.h"

// The pattern of a pen style in pixels (on, off, ...); empty for a solid line.
std::span<const double> DashPixels(TPenStyle s);
// The dashes of the line from a to b that reach into visible, the pattern starting at a.
std::vector<QLineF> DashPieces(QPointF a, QPointF b, std::span<const double> pattern, const QRectF& visible);
