#pragma once
// Record layout of the General Polygon Clipper, so that polygons can be handed to and taken from
// that library. The clipping itself is not part of this program.

#include <memory>

struct Tgpc_vertex {
  double x;
  double y;
};
using Pgpc_vertex_array = Tgpc_vertex*;

struct Tgpc_vertex_list {
  int num_vertices;
  Pgpc_vertex_array vertex;
};
using Pgpc_vertex_list_array = Tgpc_vertex_list*;

struct Tgpc_polygon {
  int num_contours;
  int* hole;  // one flag per contour, non-zero for a hole
  Pgpc_vertex_list_array contour;
};

// Releases a clipper polygon whose arrays came from the C heap, as the library's own records do.
struct TGpcPolygonDeleter {
  void operator()(Tgpc_polygon* P) const;
};
using TGpcPolygonPtr = std::unique_ptr<Tgpc_polygon, TGpcPolygonDeleter>;

// A clipper polygon of the given contour count with zeroed flags and empty contours.
TGpcPolygonPtr NewGpcPolygon(int NumContours);
// Gives contour Index a zeroed array of Count vertices (any earlier array is released).
void SetGpcContourSize(Tgpc_polygon& P, int Index, int Count);
