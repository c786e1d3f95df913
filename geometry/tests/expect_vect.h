#pragma once
// Compares two vectors component by component.

#include <gtest/gtest.h>

#include "geometry/vectors.h"

namespace geometrytests {

inline void ExpectVect(const Vect3& actual, const Vect3& expected, double eps = 1e-9) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], eps) << "component " << i;
}

}  // namespace geometrytests
