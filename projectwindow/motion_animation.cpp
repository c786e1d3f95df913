/*
 * Produces the travel positions of the animation; Start must come before the first Tick, because
 * it supplies the travels.
 */
#include "projectwindow/motion_animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// DPhase is kept, so a speed set with Faster or Slower survives a restart.
void TMotionAnimation::Start(int CalcRTravel, double MaxFTravel, double MaxRTravel) {
  fCalcRTravel = CalcRTravel;
  fMaxFTravel = MaxFTravel;
  fMaxRTravel = MaxRTravel;
  Phase = 0.0;
  MoveAmp = 0.0;
  PhaseHist.fill(0.0);
  // Fills the front's delay line before the first frame.
  for (int i = 0; i < kPreRollTicks; ++i) Tick();
}

TMotionTravel TMotionAnimation::Tick() {
  static constexpr double kPeriods[3] = {53, 29, 17};
  static constexpr double kAmps[3] = {0.2, 0.35, 0.55};
  MoveAmp = std::min(MoveAmp + 0.01, 1.0);
  Phase += DPhase;
  double v = 0.0;
  for (int i = 0; i < 3; ++i) v += std::abs(std::sin(std::numbers::pi * Phase / kPeriods[i]) * kAmps[i]);
  // The three amplitudes add up to 1.1, so the sum needs this limit.
  v = std::min(v * MoveAmp, 1.0);
  // Shifts from the back because the ranges overlap; index 14 then holds the value of 14 ticks
  // ago.
  std::copy_backward(PhaseHist.begin(), PhaseHist.end() - 1, PhaseHist.end());
  PhaseHist[0] = v;
  TMotionTravel t;
  const double rear = SameMove ? 1.0 : RearRate;
  t.Rear = static_cast<int>(std::lround(fCalcRTravel * rear * v));
  if (SameMove)
    t.Front = fMaxRTravel > 0 ? static_cast<int>(std::lround(t.Rear * fMaxFTravel / fMaxRTravel)) : 0;
  else
    t.Front = static_cast<int>(std::lround(fMaxFTravel * FrontRate * PhaseHist[14]));
  return t;
}

// Position 25 of 100 gives front 0.5 and rear 1.0; 75 gives 1.0 and 0.5.
void GetMoveRates(int Position, int Max, double& FrontRate, double& RearRate) {
  const double t = Max > 0 ? double(Position) / Max * 2 : 1.0;
  FrontRate = std::min(t, 1.0);
  RearRate = std::min(2 - t, 1.0);
}
