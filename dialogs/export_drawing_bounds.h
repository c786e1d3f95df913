#pragma once
// The box a recorded drawing covers, in the canvas's pixels: what the page of a DXF or SVG export
// spans, so that a reader shows the drawing at its size.

#include <QRectF>
#include <QString>
#include <vector>

#include "drawing/recording_drawing.h"

// Lines and outlines by their points, circles and arcs by their curves, texts by the box of
// DrawnTextBox. An empty box when nothing was drawn.
QRectF RecordedShapesBounds(const std::vector<TRecordedShape>& Shapes);

// The room a text Height pixels high whose top left corner is TopLeft takes in the drawing: as wide
// as the vector drawings set it, a little above the capitals and room for the descenders below the
// base line.
QRectF DrawnTextBox(QPointF TopLeft, double Height, const QString& Text);
