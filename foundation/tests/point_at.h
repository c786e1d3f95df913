#pragma once
// A point of the given place and nothing else set.

#include "foundation/points_collection.h"

namespace foundationtests {

inline TQvPoint P(double x, double y) {
  return TQvPoint::Create(x, y);
}

}  // namespace foundationtests
