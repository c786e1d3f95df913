#pragma once
// Small polygons shared by the polygon tests.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "geometry/simple3d_poly.h"
#include "geometry/tests/expect_vect.h"

namespace polytest {

inline std::unique_ptr<TSimple3DPoly> MakePoly(std::initializer_list<Vect3> dots) {
  auto p = std::make_unique<TSimple3DPoly>(10, 50);
  for (const Vect3& d : dots) p->AddDot(d, true);
  return p;
}

// The 10 mm square in the plane z = 0, anticlockwise seen from +z.
inline std::unique_ptr<TSimple3DPoly> Square10() {
  return MakePoly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
}

inline std::unique_ptr<TSimple3DPoly> Rect(double x0, double y0, double x1, double y1, double z = 0) {
  return MakePoly({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
}

using geometrytests::ExpectVect;

inline std::vector<Vect3> Dots(const TSimple3DPoly& p) {
  return p.GetCoordsArray();
}

}  // namespace polytest
