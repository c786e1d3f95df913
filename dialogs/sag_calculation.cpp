/*
 * Works out how far an entered spring setting must be scaled to carry a wheel load at a chosen
 * sag, which sag the unscaled setting gives, and writes the outcome into the bike. CalcSag enters
 * the setting in the live bike's shock record, because the shock forces are asked of the bike
 * itself, and a guard puts the old state back at the end. Its result carries a copy of the changed
 * record, on which StoreSagResults builds, so CalcSag has to run first.
 */
#include "dialogs/sag_calculation.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "foundation/pt_index.h"
#include "geometry/display_units.h"
#include "geometry/tolerance.h"

namespace {

// Puts back, on every way out, what a calculation touches on the bike: the shock record, the
// shock curves rebuilt from it and the force curve the solves add to.
class TSagBikeGuard {
 public:
  explicit TSagBikeGuard(TFrameCalculator& Bike)
      : fBike(Bike),
        fShock(Bike.Shock),
        fCurve(Bike.ShockCurve),
        fCurveGrad(Bike.ShockCurveGrad),
        fPreloaded(Bike.ShockCurvePreloaded),
        fPreloadedGrad(Bike.ShockCurveGradPreloaded) {
    // The force curve hangs on a pointer, so its points are copied; keeping only the pointer would
    // follow the changes the solves make.
    if (const TRealCollection* c = Bike.ResForce.F[fmCurrent].get())
      fForces = std::make_unique<TRealCollection>(*c);
  }
  TSagBikeGuard(const TSagBikeGuard&) = delete;
  TSagBikeGuard& operator=(const TSagBikeGuard&) = delete;
  ~TSagBikeGuard() {
    fBike.Shock = fShock;
    fBike.ShockCurve = fCurve;
    fBike.ShockCurveGrad = fCurveGrad;
    fBike.ShockCurvePreloaded = fPreloaded;
    fBike.ShockCurveGradPreloaded = fPreloadedGrad;
    if (fForces && fBike.ResForce.F[fmCurrent]) *fBike.ResForce.F[fmCurrent] = *fForces;
  }

 private:
  TFrameCalculator& fBike;
  TShockDataRecord fShock;
  TRealCollection fCurve;
  TRealCollection fCurveGrad;
  TRealCollection fPreloaded;
  TRealCollection fPreloadedGrad;
  std::unique_ptr<TRealCollection> fForces;
};

// Writes the entered setting into the bike's shock record; the reference value the required
// setting scales (0 for a shock that is not calculated).
double EnterSetting(TFrameCalculator& Bike, const TSagSetting& S) {
  TShockDataRecord& shock = Bike.Shock;
  switch (shock.ShockType) {
    case stCoil:
      shock.SpringData.Rate = S.Rate1;
      shock.Preload = S.Rate2;
      Bike.UpdateShockCurve();
      return S.Rate1;
    case stDualAir:
      shock.AirPos.P0 = S.Rate1;
      shock.AirNeg.P0 = S.Rate2;
      Bike.UpdateShockCurve();
      return S.Rate1;
    // The curve itself is the spring here, so there is no rate to scale. The 1 only passes
    // CalcSag's test for a zero reference, and Result1 becomes a bare factor.
    case stCustom:
      shock.Preload = S.Rate2;
      return 1.0;
    case stCoilAir:
      break;
  }
  return 0.0;
}

double LoadAtTravel(TFrameCalculator& Bike, int Travel) {
  const TPointsStackGuard stored = Bike.UseResultScoped(Travel, -1, false);
  return WheelLoadFor(Bike, Bike.GetShockForceForTravel(Travel, true)).value_or(0.0);
}

// The rear sag in percent where the wheel load first reaches Ft, between whole millimetres.
double ResultingSagPct(TFrameCalculator& Bike, double Ft) {
  const TPointsCollectionCollection* results = Bike.ResultPoints();
  const int last = results ? std::min(Bike.MaxRTravel, results->Count() - 1) : -1;
  double previous = 0.0;
  for (int q = 0; q <= last; ++q) {
    const double w = LoadAtTravel(Bike, q);
    // Interpolates back from q to the crossing: with 1000 N at 11, 1100 N at 12 and Ft 1040, 12 -
    // 60 / 100 gives 11.4, so position 11. For a positive Ft the divisor is positive, since the
    // previous load was still below Ft.
    if (w >= Ft) {
      // A preloaded spring may hold the load at top-out already: the sag is then 0.
      const int pos = std::clamp(static_cast<int>(RoundEven(q - (w - Ft) / (w - previous))), 0, last);
      return Bike.CalcRSagForPosition(pos) * 100.0;
    }
    previous = w;
  }
  return 100.0;
}

}  // namespace

double TargetWheelLoad(double RiderKg, double SprungKg, double RearShare) {
  // 80 kg and 12 kg with a share of 0.65 give 586.638 N, rounded to 586.6.
  return RoundEven((RiderKg + SprungKg) * RearShare * kSagGravity * 10.0) / 10.0;
}

std::optional<double> AutoRearShare(TFrameCalculator& Bike, int RearPos, int FrontPos) {
  const TPointsStackGuard shown = Bike.UseResultScoped(RearPos, FrontPos, false);
  TPointsCollection* p = Bike.Points();
  const double wb = Bike.GetCurrentWheelBase();
  if (!p || std::abs(wb) <= 1e-9 || !p->HasPoint(piCG) || !p->HasPoint(piFW)) return std::nullopt;
  double along = 0.0;
  double across = 0.0;
  Bike.GetFlatDistance(p->Get2(piCG), p->Get2(piFW), along, across);
  // Moments about the front wheel: the farther back the centre of gravity lies, the more the rear
  // carries, so 780 mm of a 1200 mm wheelbase gives 0.65. A centre beyond either wheel is held at
  // 0 or 1.
  return std::clamp(along / wb, 0.0, 1.0);
}

std::optional<double> WheelLoadFor(TFrameCalculator& Bike, double ShockForce) {
  double shown = 0.0;
  if (!Bike.CalcForces(0.0, ShockForce, fmCurrent, Vect3{0.0, 1.0, 0.0}, shown)) return std::nullopt;
  // The solve answers in the user's force unit.
  const double factor = ForceDisplayFactor();
  if (std::abs(factor) <= 1e-12) return std::nullopt;
  const double w = shown / factor;
  // A load near zero is refused as well, because CalcSag divides by it.
  if (!std::isfinite(w) || std::abs(w) <= 1e-9) return std::nullopt;
  return w;
}

TSagResult CalcSag(TFrameCalculator& Bike, const TSagInput& In) {
  TSagResult r;
  // Has to stand before EnterSetting, or the entered values would be kept as the state to return
  // to.
  const TSagBikeGuard restore(Bike);
  r.RearPos = Bike.CalcRSagPosition(In.SagR);
  r.FrontPos = Bike.CalcFSagPosition(In.SagF);
  const TShockType type = Bike.Shock.ShockType;
  r.Calculable = type != stCoilAir;
  const double k = EnterSetting(Bike, In.Setting);
  const double ft = In.TargetForce;
  if (r.Calculable && std::abs(k) > 1e-9 && std::abs(ft) > 1e-9) {
    std::optional<double> w;
    {
      const TPointsStackGuard shown = Bike.UseResultScoped(r.RearPos, r.FrontPos, false);
      w = WheelLoadFor(Bike, Bike.GetShockForceForTravel(r.RearPos, true));
    }
    if (w) {
      // Takes the load as proportional to the setting: 1200 N wanted and 1000 N found give 1.2, so
      // a rate of 70 becomes 84. Dual air scales both pressures alike, which keeps their ratio; a
      // coil's preload stays as entered.
      const double s = ft / *w;
      r.Result1 = type == stCustom ? s : s * In.Setting.Rate1;
      if (type == stDualAir) r.Result2 = s * In.Setting.Rate2;
    }
    r.ResultSagPct = ResultingSagPct(Bike, ft);
  }
  r.ShockResult = Bike.Shock;
  return r;
}

int StoreSagResults(TFrameCalculator& Bike, const TSagResult& R, const TSagSave& S) {
  if (std::abs(R.Result1) <= 1e-5) return 0;
  TShockDataRecord shock = R.ShockResult;
  switch (shock.ShockType) {
    case stCoil:
      shock.SpringData.Rate = R.Result1;
      break;
    case stDualAir:
      shock.AirPos.P0 = R.Result1;
      shock.AirNeg.P0 = R.Result2;
      break;
    case stCustom:
      if (S.ScaleCustomCurve) Bike.ShockCurve.ScaleY(R.Result1);
      break;
    case stCoilAir:
      break;
  }
  Bike.Rider.Mass = S.RiderKg;
  Bike.SprungMass = S.SprungKg;
  Bike.Shock = shock;
  Bike.UpdateShockCurve();
  Bike.SetFZeroPosRate(S.SagF);
  Bike.SetRZeroPosRate(S.SagR);
  if (!S.ManualRearShare) return 0;

  // The centre of gravity moves along x until the weight splits as chosen; the ground may be
  // tilted at the sag, so the move is repeated.
  const TPointsStackGuard shown = Bike.UseResultScoped(S.RearPos, S.FrontPos, false);
  TPointsCollection* p = Bike.Points();
  if (!p || !p->HasPoint(piCG) || !p->HasPoint(piRW)) return 0;
  // Measured from the rear wheel, hence the complement: a rear share of 0.65 on 1200 mm asks for
  // 420 mm.
  const double target = (1.0 - *S.ManualRearShare) * Bike.GetCurrentWheelBase();
  TQvPoint cg = *p->Get2(piCG);
  int rounds = 0;
  while (rounds < kMaxCGCorrections) {
    double d = 0.0;
    double across = 0.0;
    Bike.GetFlatDistance(p->Get2(piRW), p->Get2(piCG), d, across);
    cg = *p->Get2(piCG);
    cg.X += target - d;
    Bike.ModifyPoint(piCG, cg, false, nullptr);
    ++rounds;
    // Tests the distance measured before this round's move, so one correction is made even when
    // the share already fits.
    if (std::abs(d - target) <= 0.001) break;
  }
  Bike.ModifyOPoint(piCG, cg);
  return rounds;
}
