#pragma once
// Instant centres of relative rotation between the elements of a planar link system, found from the
// known pivots by the three-centres rule: the centres of any three elements lie on one line.

#include <vector>

#include "foundation/base_object.h"
#include "foundation/qv_point.h"

class TICCalculator : public TBaseObject {
 public:
  // At least two elements; fewer raise EInvalidOperation.
  explicit TICCalculator(int nElements);

  // Enters the known centre of e1 and e2 (a copy of P, forces included). Raises EInvalidOperation
  // once the table is solved, for a nil P and for an element index outside 0..n-1.
  void AddKnown(int e1, int e2, const TQvPoint* P);
  // Forgets every centre, known or found: the table is fresh again, its storage kept.
  void Reset();
  // Solves the table on first use and returns the centre of e1 and e2; a NIL point when it could
  // not be found.
  TQvPoint Calculate(int e1, int e2);

  const TaaQvPoint& ICs() const { return fPoints; }
  int ElementCount() const { return fNElems; }

 private:
  void Solve();
  bool AllKnown() const;
  bool TryFind(int i, int j);

  TaaQvPoint fPoints;
  // Working list of TryFind, kept between calls.
  std::vector<int> fThirds;
  bool fCalculated = false;
  int fNElems = 0;
};
