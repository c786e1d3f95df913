#pragma once
// SVG of a recorded picture, drawn through QPainter on QSvgGenerator: vector paths and a view box
// in millimetres (y down as on the screen).

#include <QIODevice>
#include <QString>
#include <vector>

#include "drawing/recording_drawing.h"
#include "drawing/vector_page.h"

// Writes into an open device; false when the generator could not paint.
bool WriteSVG(const std::vector<TRecordedShape>& shapes, const TVectorPage& page, const QString& title,
              QIODevice& out);
