#pragma once
// Single-precision drawing coordinates shared by the canvas and the engine's outline polygons.
// Plain values without any GUI dependency.

#include <vector>

struct TDrawCoordPoint {
  float x = 0.0f;
  float y = 0.0f;

  static TDrawCoordPoint Create(float ax, float ay) { return {ax, ay}; }
  bool operator==(const TDrawCoordPoint&) const = default;
};

using PDrawCoordPoint = TDrawCoordPoint*;
// A polyline or one polygon contour.
using TArrayOfDrawCoordPoint = std::vector<TDrawCoordPoint>;
using PArrayOfDrawCoordPoint = TArrayOfDrawCoordPoint*;
// A polygon with holes: one contour per entry.
using TArrayOfArrayOfDrawCoordPoint = std::vector<TArrayOfDrawCoordPoint>;

// Bounds with P1 the minimum and P2 the maximum corner once validated. The queries validate first,
// so corners given in any order work; all four edges belong to the rectangle.
struct TDrawCoordRect {
  TDrawCoordPoint P1;
  TDrawCoordPoint P2;

  void Validate();
  bool PtInRect(float X, float Y);
  bool PtInRectP(const TDrawCoordPoint& P) { return PtInRect(P.x, P.y); }
  TDrawCoordPoint Size();
  bool operator==(const TDrawCoordRect&) const = default;
};
