#pragma once
// The geometry library's polygon records as canvas contours, for FillPolygon: a record's outline
// and all its nested outlines (holes, and islands in holes) become one list of contours that the
// even-odd fill paints with the holes left empty.

#include "foundation/draw_coord.h"

struct TPoly2DRec;
struct Tgpc_polygon;

TArrayOfArrayOfDrawCoordPoint PolygonContours(const TPoly2DRec& Rec);
TArrayOfArrayOfDrawCoordPoint PolygonContours(const Tgpc_polygon& P);
