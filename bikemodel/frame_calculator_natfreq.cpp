// Natural frequency of the rear suspension, sprung mass, the axes of the ground frame and the gear
// ratio of the selected gear.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bikemodel/frame_calculator.h"

double TFrameCalculator::GetSprungMass() const {
  return Rider.Mass + SprungMass;
}

double TFrameCalculator::GetNatFreq(double travel) const {
  const TRealCollection* levRatio = Res[LevRatio].get();
  if (!levRatio) return 0.0;
  const double lr = std::max(levRatio->At(travel), 1e-5);
  const double m = GetSprungMass();
  if (std::abs(m) <= 1e-5 || ShockCurveGrad.Count() == 0) return 0.0;
  const double s = TRealCollection::At(Res[ShockCompression].get(), travel);
  // N/mm to N/m, so that the frequency comes out in Hz with the mass in kg.
  const double k = ShockCurveGrad.At(s) * 1000.0;
  if (k <= 0.0) return 0.0;
  return std::sqrt(k / m) / (2.0 * std::numbers::pi) / lr;
}
