/*
 * Fills a symmetric table of relative rotation centres from the pivots entered by the caller.
 * Known centres go in first; the first Calculate solves the whole table, after which it is closed
 * to new entries until Reset. Solving finds one missing centre at a time by intersecting lines
 * through centres already in the table, so each result can unlock further pairs.
 */
#include "bikemodel/ic_calculator.h"

#include <vector>

#include "foundation/exceptions.h"
#include "geometry/mechanism_math.h"

TICCalculator::TICCalculator(int nElements) {
  if (nElements < 2) throw EInvalidOperation(QStringLiteral("TICCalculator: nElements must be >= 2"));
  fNElems = nElements;
  fPoints.assign(static_cast<size_t>(nElements), TaQvPoint(static_cast<size_t>(nElements)));
}

void TICCalculator::Reset() {
  for (TaQvPoint& row : fPoints)
    for (TQvPoint& p : row) p = TQvPoint{};
  fCalculated = false;
}

void TICCalculator::AddKnown(int e1, int e2, const TQvPoint* P) {
  if (fCalculated)
    throw EInvalidOperation(QStringLiteral("TICCalculator: AddKnown must be called before Calculate..."));
  if (!P) throw EInvalidOperation(QStringLiteral("TICCalculator: AddKnown called with NIL..."));
  // A negative index would reach outside the table as surely as a large one.
  if (e1 < 0 || e2 < 0 || e1 >= fNElems || e2 >= fNElems)
    throw EInvalidOperation(QStringLiteral("TICCalculator: element index large..."));
  fPoints[static_cast<size_t>(e1)][static_cast<size_t>(e2)] = *P;
  fPoints[static_cast<size_t>(e2)][static_cast<size_t>(e1)] = *P;
  fCalculated = false;
}

TQvPoint TICCalculator::Calculate(int e1, int e2) {
  if (e1 < 0 || e2 < 0 || e1 >= fNElems || e2 >= fNElems)
    throw EInvalidOperation(QStringLiteral("TICCalculator: element index large..."));
  if (!fCalculated) {
    Solve();
    // Set even when some centres stayed NIL: later calls return the stored result without another
    // attempt.
    fCalculated = true;
  }
  return fPoints[static_cast<size_t>(e1)][static_cast<size_t>(e2)];
}

// Looks only above the diagonal, since the table is symmetric and an element has no centre with
// itself.
bool TICCalculator::AllKnown() const {
  for (int i = 0; i < fNElems - 1; ++i)
    for (int j = i + 1; j < fNElems; ++j)
      if (fPoints[static_cast<size_t>(i)][static_cast<size_t>(j)].IsNIL()) return false;
  return true;
}

bool TICCalculator::TryFind(int i, int j) {
  const auto at = [this](int a, int b) -> const TQvPoint& {
    return fPoints[static_cast<size_t>(a)][static_cast<size_t>(b)];
  };
  std::vector<int>& thirds = fThirds;
  thirds.clear();
  for (int k = 0; k < fNElems; ++k)
    if (k != i && k != j && at(i, k).NotNIL && at(j, k).NotNIL) thirds.push_back(k);
  if (thirds.size() < 2) return false;
  double sx = 0.0, sy = 0.0;
  int count = 0;
  for (size_t a = 0; a + 1 < thirds.size(); ++a)
    for (size_t b = a + 1; b < thirds.size(); ++b) {
      const int k = thirds[a], l = thirds[b];
      TQvPoint r = TQvPoint::Create();
      // A pair of lines without an intersection is left out of the average.
      if (!QvPointLinesIntersect(at(i, k), at(j, k), at(i, l), at(j, l), r)) continue;
      sx += r.X;
      sy += r.Y;
      ++count;
    }
  if (count == 0) return false;
  const TQvPoint c = TQvPoint::Create(sx / count, sy / count);
  fPoints[static_cast<size_t>(i)][static_cast<size_t>(j)] = c;
  fPoints[static_cast<size_t>(j)][static_cast<size_t>(i)] = c;
  return true;
}

void TICCalculator::Solve() {
  for (;;) {
    if (AllKnown()) return;
    bool found = false;
    // Stops at the first find and rescans from the start, as the new centre may solve a pair
    // passed over earlier. Each round fills one pair or ends the search, so the loop terminates.
    for (int i = 0; i < fNElems - 1 && !found; ++i)
      for (int j = i + 1; j < fNElems && !found; ++j)
        if (fPoints[static_cast<size_t>(i)][static_cast<size_t>(j)].IsNIL()) found = TryFind(i, j);
    if (!found) return;
  }
}
