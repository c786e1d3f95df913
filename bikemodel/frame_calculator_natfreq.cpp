// Natural frequency of the rear suspension, sprung mass, the axes of the ground frame and the gear
// ratio of the selected gear.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "geometry/vector_geometry.h"

namespace {

// A sprocket without size (no chain pitch) gives no ratio rather than a division by zero.
double RadiusRatio(double a, double b) {
  return std::abs(b) > 1e-9 ? a / b : 0.0;
}

}  // namespace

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

void TFrameCalculator::GetHVAxle(Vect3& ResH, Vect3& ResV) {
  Vect3 origin{};
  if (AbsVertical)
    GetOFlatGround(ResH, ResV, origin);
  else
    GetFlatGround(ResH, ResV, origin);
}

void TFrameCalculator::GetOHVAxle(Vect3& ResH, Vect3& ResV) {
  Vect3 origin{};
  GetOFlatGround(ResH, ResV, origin);
}

Vect3 TFrameCalculator::GetHAxle() {
  Vect3 h{}, v{};
  GetHVAxle(h, v);
  return h;
}

Vect3 TFrameCalculator::GetVAxle() {
  Vect3 h{}, v{};
  GetHVAxle(h, v);
  return v;
}

Vect3 TFrameCalculator::GetOHAxle() {
  Vect3 h{}, v{};
  GetOHVAxle(h, v);
  return h;
}

Vect3 TFrameCalculator::GetOVAxle() {
  Vect3 h{}, v{};
  GetOHVAxle(h, v);
  return v;
}

Vect3 TFrameCalculator::GetVerticalDir(bool Up) {
  const Vect3 v = GetVAxle();
  return Up ? v : VectScaled(v, -1.0);
}

double TFrameCalculator::GetVerticalAngle(bool Up) {
  const Vect3 v = GetVerticalDir(Up);
  return std::atan2(v[1], v[0]);
}

double TFrameCalculator::GetCogRadius(int Teeth, bool Smaller) const {
  const double r = ChainEyeLength * std::max(Teeth, 4) / std::numbers::pi * 0.5;
  return Smaller ? r - 0.1 : r;
}

double TFrameCalculator::GetCurrentGearRatio() const {
  auto r = [this](int teeth) { return GetCogRadius(teeth, false); };
  switch (fChainGuideType) {
    case ctNone:
    case ctSimple:
      return RadiusRatio(r(FCogs), r(RCogs));
    case ctJackShaft:
      return RadiusRatio(r(FCogs), r(ChainGuideCogs)) * GearBoxRatio *
             RadiusRatio(r(ChainGuideCogs2), r(RCogs));
    case ctGearBox:
      // The gearbox turns the cranks into its output sprocket, which drives the rear cog by chain:
      // crank turns to wheel turns like the other drivetrains, not a length.
      return GearBoxRatio * RadiusRatio(r(ChainGuideCogs), r(RCogs));
  }
  return 0.0;
}
