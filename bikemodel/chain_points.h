#pragma once
// Reading chain construction points from a point set.

#include "foundation/points_collection.h"
#include "geometry/vectors.h"

// Point idx of C as a vector; the origin when C lacks it, as the chain construction expects.
inline Vect3 ChainPt(const TPointsCollection* C, int idx) {
  if (!C || !C->HasPoint(idx)) return {0, 0, 0};
  const TQvPoint& p = C->PointRef(idx);
  return {p.X, p.Y, 0};
}
