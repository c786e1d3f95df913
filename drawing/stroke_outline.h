#pragma once
// The area a wide pen covers along a polyline, as polygons for the raster back-end to fill. Filling
// them gives the look of Qt's stroker with round joins at a fraction of its cost (no angles per
// join, no curves to flatten), and the outline is made once however many bands paint it.

#include <QPainterPath>
#include <QPolygonF>

// The outline of a pen of the given width drawn along pts with round joins and the given caps
// (flat, square or round), to fill with the winding rule: one contour for an open polyline, the two
// edges of a ring for a closed one. Round parts keep within a tenth of a pixel of the true circle.
// A polyline whose points all coincide gives a dot (a disc or a square; nothing with flat caps).
QPainterPath StrokeOutline(const QPolygonF& pts, bool closed, double width, Qt::PenCapStyle cap);
