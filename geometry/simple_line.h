#pragma once
// A line between two points with the caller's tag, scratch value, text and visibility flag; the
// line that polygon operations return and consume.

#include <QString>
#include <cstdint>

#include "foundation/base_object.h"
#include "geometry/vectors.h"

class TSimpleLine : public TBaseObject {
 public:
  TSimpleLine(const Vect3& aP1, const Vect3& aP2, int aInfo = 0, const QString& aStrInfo = QString());
  // A new line with L's points, tag, text and flag; the scratch value starts at 0.
  TSimpleLine(const TSimpleLine& L);
  // Assign: the scratch value stays.
  TSimpleLine& operator=(const TSimpleLine& L);
  ~TSimpleLine() override = default;

  // Copies P1, P2, Info, StrInfo and Hidden, not TmpInfo.
  void Assign(const TSimpleLine& L);
  double Length() const;
  void MoveBy(const Vect3& V);
  // Points within 1.0 per coordinate and the same Info.
  bool Equals(const TSimpleLine& L) const;
  // Both lines lie on one straight (directions in either sense).
  bool SameStraights(const TSimpleLine& L) const;

  Vect3 P1{};
  Vect3 P2{};
  int Info = 0;
  std::uint32_t TmpInfo = 0;
  QString StrInfo;
  bool Hidden = false;
};
