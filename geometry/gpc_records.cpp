/*
 * Builds, resizes and frees clipper polygons. The record itself comes from new and its arrays from
 * calloc, so the deleter pairs delete with the one and free with the others.
 */
#include "geometry/gpc_records.h"

#include <algorithm>
#include <cstdlib>
#include <new>

void TGpcPolygonDeleter::operator()(Tgpc_polygon* P) const {
  if (!P) return;
  if (P->contour)
    for (int c = 0; c < P->num_contours; ++c) std::free(P->contour[c].vertex);
  std::free(P->contour);
  std::free(P->hole);
  delete P;
}

TGpcPolygonPtr NewGpcPolygon(int NumContours) {
  TGpcPolygonPtr p(new Tgpc_polygon{0, nullptr, nullptr});
  const int n = std::max(0, NumContours);
  if (n > 0) {
    p->hole = static_cast<int*>(std::calloc(static_cast<size_t>(n), sizeof(int)));
    p->contour =
        static_cast<Tgpc_vertex_list*>(std::calloc(static_cast<size_t>(n), sizeof(Tgpc_vertex_list)));
    if (!p->hole || !p->contour) throw std::bad_alloc();
  }
  // Set only once both arrays exist; if the allocation check throws, p still frees whichever array
  // was obtained.
  p->num_contours = n;
  return p;
}

void SetGpcContourSize(Tgpc_polygon& P, int Index, int Count) {
  if (Index < 0 || Index >= P.num_contours || !P.contour) return;
  Tgpc_vertex_list& list = P.contour[Index];
  std::free(list.vertex);
  // Cleared before allocating, so a failed calloc leaves an empty contour and the deleter does not
  // free the old array twice.
  list.vertex = nullptr;
  list.num_vertices = 0;
  const int n = std::max(0, Count);
  if (n == 0) return;
  list.vertex = static_cast<Tgpc_vertex*>(std::calloc(static_cast<size_t>(n), sizeof(Tgpc_vertex)));
  if (!list.vertex) throw std::bad_alloc();
  list.num_vertices = n;
}
