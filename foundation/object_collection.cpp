/*
 * Implements the part of the object list that does not depend on the item type: checking the
 * construction arguments, raising errors and computing a grown limit.
 */
#include "foundation/object_collection.h"

#include "foundation/exceptions.h"
#include "foundation/ocollection.h"

#include <limits>

TObjectCollectionBase::TObjectCollectionBase(int aDelta, int aMinus, bool aOwnsObjects)
    : fMinus(std::max(aMinus, 0)), fOwnsObjects(aOwnsObjects) {
  // LimitFor divides by the step, so it must be positive.
  if (aDelta <= 0) throw Exception(QStringLiteral("Delta can not be zero or less."));
  fDelta = aDelta;
  fLimit = aDelta;
}

void TObjectCollectionBase::RaiseInvalidIndex() {
  throw Exception(QStringLiteral("Invalid collection index."));
}

int TObjectCollectionBase::LimitFor(int Index) const {
  // A position beyond what any list may hold is refused before the step arithmetic could overflow.
  if (Index >= TOCollectionBase::MaxCollectionSize) RaiseInvalidIndex();
  if (Index < fLimit) return fLimit;
  // With limit 10 and step 10, index 25 needs (25 - 10) / 10 + 1 = 2 steps, giving 30.
  const long long steps = (static_cast<long long>(Index) - fLimit) / fDelta + 1;
  return static_cast<int>(std::min<long long>(fLimit + steps * fDelta, std::numeric_limits<int>::max()));
}
