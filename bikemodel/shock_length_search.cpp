/*
 * Steps the rear travel until the solved shock length meets the wanted one. After each solved step
 * the points are copied, so a failed solve can be undone and the bike's points still match the
 * returned length and travel.
 */
#include "bikemodel/shock_length_search.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/pt_index.h"

namespace {

double EyeDistance(TPointsCollection* Pts) {
  if (!Pts) return 200.0;
  return Pts->Get3(piSHK1).Distance(Pts->Get3(piSHK2));
}

}  // namespace

TShockLengthSearch SearchShockLength(TGeoCalculator& Solver, double DesignLength, double NewLength) {
  TShockLengthSearch r;
  r.Length = DesignLength;
  NewLength = std::clamp(NewLength, 10.0, 1000.0);
  if (std::abs(DesignLength - NewLength) < 0.001) {
    r.Reached = true;
    return r;
  }
  // Starts on the assumption that the shock gets shorter as travel grows; if it does not, the
  // error grows on the first step and the search turns round.
  double step = DesignLength >= NewLength ? 1.0 : -1.0;
  double dy = step;
  double diff = DesignLength - NewLength;
  TPointsCollection* start = Solver.BikeObj->GeoCurrentPoints();
  std::unique_ptr<TPointsCollection> lastGood = start ? start->Clone() : nullptr;
  for (int round = 0; round < 10000 && std::abs(diff) >= 0.001; ++round) {
    const double prev = diff;
    double real = 0.0;
    TPointsCollection* cur = Solver.BikeObj->GeoCurrentPoints();
    if (!Solver.CalcPosition(dy, real)) {
      // A failed solve can leave half-moved points; the bike goes back to the last solved position.
      if (cur && lastGood) cur->Assign(lastGood.get());
      break;
    }
    r.Moved = true;
    r.Travel = real;
    r.Length = EyeDistance(cur);
    if (cur) lastGood = cur->Clone();
    diff = r.Length - NewLength;
    if ((prev > 0 && diff > prev) || (prev < 0 && diff < prev) || (prev > 0 && diff < 0) ||
        (prev < 0 && diff > 0)) {
      // With a step of 1, overshooting at travel 5 leads to 4.75 next; crossing back there
      // continues with steps of 0.0625.
      step = -step / 4;
      if (std::abs(step) < 1e-6) break;
    }
    dy += step;
  }
  r.Reached = std::abs(diff) < 0.001;
  return r;
}
