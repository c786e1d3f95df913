/*
 * Throws the list errors; subtracting the negative code from 212 turns -1 into 213.
 */
#include "foundation/ocollection.h"

#include "foundation/exceptions.h"

void TOCollectionBase::RaiseError(int Code, int Info) {
  throw ECollectionError(QStringLiteral("Collection error %1 (%2)").arg(212 - Code).arg(Info));
}
