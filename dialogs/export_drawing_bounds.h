#pragma once
// The box a recorded drawing covers, in the canvas's pixels: what the page of a DXF or SVG export
// spans, so that a reader shows the drawing at its size.

#include <QRectF>
#include <vector>

#include "drawing/recording_drawing.h"

// Lines and outlines by their points, circles and arcs by their curves, texts by the box of
// EstimatedTextBox. An empty box when nothing was drawn.
QRectF RecordedShapesBounds(const std::vector<TRecordedShape>& Shapes);

// The room a text of Length characters and Height pixels whose top left corner is TopLeft takes
// in a drawing reader, which measures with fonts of its own: every character as wide as the text
// is high, a little above the capitals and room for the descenders below the base line.
QRectF EstimatedTextBox(QPointF TopLeft, double Height, qsizetype Length);
