/*
 * Flattens polygons into one list of float contours: a record tree is walked depth first, each
 * outline before its children, and a contour list is copied in order. Nesting leaves no trace in
 * the result.
 */
#include "drawing/polygon_contours.h"

#include "geometry/gpc_records.h"
#include "geometry/poly2d_rec.h"

namespace {

void AddContours(const TPoly2DRec& rec, TArrayOfArrayOfDrawCoordPoint& out) {
  TArrayOfDrawCoordPoint contour;
  contour.reserve(std::size_t(rec.Count));
  // Stops at the shorter of Count and the dots held, so a Count too large reads nothing beyond
  // them.
  for (int i = 0; i < rec.Count && i < int(rec.Dots.size()); ++i)
    contour.push_back(
        TDrawCoordPoint::Create(float(rec.Dots[std::size_t(i)][0]), float(rec.Dots[std::size_t(i)][1])));
  out.push_back(std::move(contour));
  if (rec.Children)
    for (int i = 0; i < rec.Children->Count(); ++i) AddContours(*rec.Children->At(i), out);
}

}  // namespace

TArrayOfArrayOfDrawCoordPoint PolygonContours(const TPoly2DRec& Rec) {
  TArrayOfArrayOfDrawCoordPoint out;
  AddContours(Rec, out);
  return out;
}

TArrayOfArrayOfDrawCoordPoint PolygonContours(const Tgpc_polygon& P) {
  TArrayOfArrayOfDrawCoordPoint out;
  for (int c = 0; c < P.num_contours; ++c) {
    const Tgpc_vertex_list& list = P.contour[c];
    TArrayOfDrawCoordPoint contour;
    // A negative count would turn into a huge size_t; clamped to 0, it gives an empty contour.
    contour.reserve(std::size_t(std::max(list.num_vertices, 0)));
    for (int i = 0; i < list.num_vertices; ++i)
      contour.push_back(TDrawCoordPoint::Create(float(list.vertex[i].x), float(list.vertex[i].y)));
    out.push_back(std::move(contour));
  }
  return out;
}
