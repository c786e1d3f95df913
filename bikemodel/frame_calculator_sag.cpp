// Sag: stored as ratios, turned into travel positions on demand.
#include <algorithm>
#include <cmath>
#include <exception>

#include "bikemodel/frame_calculator.h"
#include "foundation/logger.h"
#include "geometry/tolerance.h"

namespace {

constexpr double kMaxSagRate = 0.9;

int RoundToInt(double x) {
  return static_cast<int>(RoundEven(x));
}

// A curve without items is no better than none: the travel fallback applies.
const TRealCollection* UsableCurve(const TResultCollArray& Res) {
  const TRealCollection* c = Res[ShockCompression].get();
  return c && c->Count() > 0 ? c : nullptr;
}

}  // namespace

// S is a share of the shock stroke, not of the wheel travel. With a stroke of 50, S = 0.3 looks up
// the travel at which the compression curve reaches 15; only without a usable curve is it taken as
// 0.3 of MaxRTravel.
int TFrameCalculator::CalcRSagPosition(double S) {
  S = ClampReal(S, 0.0, 1.0);
  const TRealCollection* compression = UsableCurve(Res);
  if (compression) {
    const double stroke = GetShockStroke();
    if (std::abs(stroke) > 1e-9) return RoundToInt(compression->GetX(S * stroke, RoundEven(S * MaxRTravel)));
  }
  return RoundToInt(S * MaxRTravel);
}

int TFrameCalculator::CalcFSagPosition(double S) const {
  return RoundToInt(MaxFTravel * ClampReal(S, 0.0, 1.0));
}

// Reverse of CalcRSagPosition: the compression at P divided by the stroke. Without a curve it
// gives 0 rather than a linear estimate, and unlike the front version it does not clamp.
double TFrameCalculator::CalcRSagForPosition(int P) {
  const TRealCollection* compression = UsableCurve(Res);
  if (!compression) return 0.0;
  const double stroke = GetShockStroke();
  if (std::abs(stroke) <= 1e-9) return 0.0;
  return compression->At(P) / stroke;
}

double TFrameCalculator::CalcFSagForPosition(int P) const {
  if (MaxFTravel == 0) return 0.0;
  return ClampReal(static_cast<double>(P) / MaxFTravel, 0.0, 1.0);
}

int TFrameCalculator::GetRZeroPosition() {
  // Older project files stored the position, not the ratio: convert once results exist.
  const bool storedPosition = _RZeroPosition != 0 && std::abs(RZeroPosRate) <= 1e-5;
  // SetRZeroPosition may return early (nothing calculated, no curve, position outside the curve)
  // and leave the ratio at zero, so the same condition is tested afresh below instead of reusing
  // storedPosition.
  if (storedPosition && !FError) {
    ZeroPosConverted = true;
    SetRZeroPosition(_RZeroPosition);
  }
  // Until the conversion succeeds the stored position stays the answer, so that saving the
  // project does not lose it.
  if (_RZeroPosition != 0 && std::abs(RZeroPosRate) <= 1e-5) return _RZeroPosition;
  return CalcRSagPosition(RZeroPosRate);
}

int TFrameCalculator::GetFZeroPosition() {
  if (_FZeroPosition != 0 && std::abs(FZeroPosRate) <= 1e-5 && MaxFTravel != 0)
    FZeroPosRate = static_cast<double>(_FZeroPosition) / MaxFTravel;
  // The ratio leads and the position follows it: 0.25 gives 40 at a travel of 160 and 45 at 180.
  _FZeroPosition = CalcFSagPosition(FZeroPosRate);
  return _FZeroPosition;
}

void TFrameCalculator::SetRZeroPosRate(double P) {
  RZeroPosRate = ClampReal(P, 0.0, kMaxSagRate);
  _RZeroPosition = CalcRSagPosition(RZeroPosRate);
}

void TFrameCalculator::SetFZeroPosRate(double P) {
  FZeroPosRate = ClampReal(P, 0.0, kMaxSagRate);
  _FZeroPosition = CalcFSagPosition(FZeroPosRate);
}

void TFrameCalculator::SetRZeroPosition(int P) {
  try {
    // std::clamp needs a lower bound not above the upper one, hence the inner max. A CalcRTravel
    // of 160 caps P at 144.
    P = std::clamp(P, 0, std::max(0, RoundToInt(kMaxSagRate * CalcRTravel)));
    if (FError || !Calculated || CalcRTravel == 0) return;
    const TRealCollection* compression = UsableCurve(Res);
    if (!compression || P < compression->XMin() || P > compression->XMax()) return;
    const double stroke = GetShockStroke();
    if (std::abs(stroke) <= 1e-9) return;
    RZeroPosRate = compression->At(P) / stroke;
    _RZeroPosition = P;
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("SetRZeroPosition"));
  }
}

void TFrameCalculator::SetFZeroPosition(int P) {
  P = std::clamp(P, 0, std::max(0, RoundToInt(kMaxSagRate * MaxFTravel)));
  // Setting the same position again must not replace the exact ratio by a rounded one: 0.333 of
  // 160 is shown as 53, and 53 / 160 would turn it into 0.33125.
  if (MaxFTravel > 0 && P != _FZeroPosition) {
    _FZeroPosition = P;
    FZeroPosRate = static_cast<double>(P) / MaxFTravel;
  }
}
