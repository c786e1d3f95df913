#pragma once
// The computed motion of the project window's animation: every 50 ms tick advances a phase,
// sums three sine terms into a compression of 0..1 that fades in over the first 100 ticks, and
// turns it into rear and front travel positions. The front repeats the rear motion 14 ticks later
// unless both move alike. No timer and no window: the window ticks it.

#include <array>

struct TMotionTravel {
  int Rear = 0;
  int Front = 0;
};

class TMotionAnimation {
 public:
  static constexpr int kTickMs = 50;
  static constexpr int kPreRollTicks = 15;

  // Phase, fade-in and delay line back to the start, then the silent pre-roll ticks.
  void Start(int CalcRTravel, double MaxFTravel, double MaxRTravel);
  // One tick: the positions for CalcRTravel/MaxFTravel travel with the move rates.
  TMotionTravel Tick();
  // The "+" and "-" buttons.
  void Faster() { DPhase *= 1.2; }
  void Slower() { DPhase /= 1.5; }

  double Phase = 0.0;
  double DPhase = 1.0;
  double MoveAmp = 0.0;
  // Rear rate and front rate (0..1); SameMove: the front follows the rear in proportion.
  double RearRate = 1.0;
  double FrontRate = 1.0;
  bool SameMove = false;
  std::array<double, 15> PhaseHist{};

 private:
  int fCalcRTravel = 0;
  double fMaxFTravel = 0.0;
  double fMaxRTravel = 0.0;
};

// The move rates of the move-rate bar position (0..Max): the front rate rises over the first half,
// the rear rate falls over the second.
void GetMoveRates(int Position, int Max, double& FrontRate, double& RearRate);
