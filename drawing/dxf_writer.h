#pragma once
// ASCII DXF (release 12) of a recorded picture: millimetres with y up, one layer per recorded
// layer, lines, polylines, circles, arcs and texts.

#include <QByteArray>
#include <vector>

#include "drawing/recording_drawing.h"
#include "drawing/vector_page.h"

QByteArray WriteDXF(const std::vector<TRecordedShape>& shapes, const TVectorPage& page);
// The nearest of the basic DXF colour numbers 1 to 9 for a canvas colour ($AABBGGRR).
int DXFColorNumber(TColor32 c);
