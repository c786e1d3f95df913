#pragma once
// The box a recorded drawing covers, in the canvas's pixels: what the page of a DXF or SVG export
// spans, so that a reader shows the drawing at its size.

#include <QRectF>
#include <vector>

#include "drawing/recording_drawing.h"

// Lines and outlines by their points, circles and arcs by their curves, texts by their height and
// a width estimated from their length. An empty box when nothing was drawn.
QRectF RecordedShapesBounds(const std::vector<TRecordedShape>& Shapes);
