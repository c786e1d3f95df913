/*
 * Copies, moves, measures and compares lines; copy construction and assignment both go through
 * Assign, so the choice of copied fields is made in one place.
 */
#include "geometry/simple_line.h"

#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

TSimpleLine::TSimpleLine(const Vect3& aP1, const Vect3& aP2, int aInfo, const QString& aStrInfo)
    : P1(aP1), P2(aP2), Info(aInfo), StrInfo(aStrInfo) {}

TSimpleLine::TSimpleLine(const TSimpleLine& L) : TBaseObject() {
  Assign(L);
}

TSimpleLine& TSimpleLine::operator=(const TSimpleLine& L) {
  Assign(L);
  return *this;
}

void TSimpleLine::Assign(const TSimpleLine& L) {
  P1 = L.P1;
  P2 = L.P2;
  Info = L.Info;
  StrInfo = L.StrInfo;
  Hidden = L.Hidden;
}

double TSimpleLine::Length() const {
  return VectDistance(P1, P2);
}

void TSimpleLine::MoveBy(const Vect3& V) {
  P1 = VectAdd(P1, V);
  P2 = VectAdd(P2, V);
}

bool TSimpleLine::Equals(const TSimpleLine& L) const {
  for (int i = 0; i < 3; ++i)
    if (!NearlyEqual1(P1[i], L.P1[i]) || !NearlyEqual1(P2[i], L.P2[i])) return false;
  return Info == L.Info;
}

bool TSimpleLine::SameStraights(const TSimpleLine& L) const {
  const Vect3 d = VectSub(P2, P1);
  const Vect3 dl = VectSub(L.P2, L.P1);
  if (!SameDirection4(d[0], d[1], d[2], dl[0], dl[1], dl[2])) return false;
  // Parallel lines share a straight only if the step between their starts runs along it too; a
  // step of almost zero has no direction and counts as a match. Against (0,0,0)-(1,0,0), the line
  // (5,0,0)-(3,0,0) passes and (0,1,0)-(1,1,0) fails.
  const Vect3 between = VectSub(L.P1, P1);
  if (Vect3Length(between) <= 1e-5) return true;
  return SameDirection4(between[0], between[1], between[2], d[0], d[1], d[2]);
}
