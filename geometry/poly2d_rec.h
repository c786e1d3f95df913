#pragma once
// A closed 2D outline with nested outlines (holes or islands) and its point-in-outline test; the
// project window fills link shapes with it.

#include <memory>
#include <vector>

#include "foundation/ocollection.h"
#include "geometry/vectors.h"

struct TPoly2DRec {
  int Count = 0;     // dots in use
  int Capacity = 0;  // dots the buffer holds
  // The outline, closed implicitly from the last dot to the first.
  std::vector<Vect2> Dots;
  std::unique_ptr<TOCollection<TPoly2DRec>> Children;
};

// Count 0, a buffer of N dots and an empty child list.
void InitPoly2DRec(TPoly2DRec& Rec, int N);
// Empties the record and, through them, its children, and drops the buffer and the child list.
void FreePoly2DRec(TPoly2DRec& Rec);
// Whether (X, Y) lies inside the outline (children are not consulted). Without AllowEdges a point
// on an edge is outside.
bool DotInPoly2DRec(const TPoly2DRec& Rec, double X, double Y, bool AllowEdges);
