#pragma once
// The gear part of the chain results: at every position, the kickback and the anti-squat of every
// gear of the drivetrain, whose extremes become the gear range curves. Without a chain device a
// gear's chain is one tangent of its two sprockets, and what a gear reads of a position besides it
// (axle and bottom bracket, ground, wheel and frame turn, the anti-squat lines) is worked out once
// per position; each gear then takes a few plain figures. Other drivetrains place every gear's
// chain in the point set and measure it there.

#include <memory>
#include <vector>

#include "bikemodel/calc_context.h"
#include "bikemodel/frame_calculator.h"

// The anti-squat lines of a position besides the instant centre of the chain line: the contact
// points, the front vertical V, the level L of the centre of gravity on it and the base B the
// heights are measured from.
struct TASGround {
  TQvPoint CR, CF, CFUp, L, B;
  Vect3 V{};
  bool LFound = false;
  bool BFound = false;
  double BaseToLevel = 0.0;  // |B L|
};

class TFrameCalculator::TGearPass {
 public:
  // The gears of the drivetrain, with their design chain lengths, for the curves at front travel
  // FPos over Positions positions. The selected gear stays, also on an exception.
  TGearPass(TFrameCalculator& FC, int FPos, size_t Positions);
  TGearPass(const TGearPass&) = delete;
  TGearPass& operator=(const TGearPass&) = delete;

  // Every gear at position p, whose set is current as the selected gear's curves left it: the fork
  // at zero travel with its contact points. The selected gear stays, also on an exception.
  void Position(int p);

  std::vector<double> AsMin, AsMax, KbMin, KbMax;

 private:
  struct TGear {
    int F = 0;
    int R = 0;
    double Res0 = 0.0, Res10 = 0.0, ResT0 = 0.0;
    std::unique_ptr<TRealCollection> Growth, Growth1;
    // Plain drivetrain only: the sprocket radii and the design runs.
    double RR = 0.0, RF = 0.0;
    TKickbackRef Ref;
  };
  // What every gear reads of a position in a plain drivetrain.
  struct TPlainPosition {
    Vect3 RW{}, BB{};
    TGroundFrame RunFrame;      // the ground the runs are measured in, unless AbsVertical
    double WheelTurnRad = 0.0;  // the rear wheel's turn
    double FrameTurnDeg = 0.0;  // subtracted from the kickback, unless AbsVertical
    bool HasIC = false;         // the instant centre the chain line is crossed with
    TQvPoint IC, Axle;
    bool HasGround = false;  // the anti-squat can be measured
    TASGround Ground;
  };

  // No chain device, no lower guide, the crank on the main frame and every cog in range.
  bool PlainDrivetrain() const;
  void SetUpPlain();
  bool PlainPosition(int p);
  void GenericPosition(int p);
  // Defined beside the kickback and the anti-squat they share their measures with. Ta-Tb is the
  // gear's chain run, Run its length.
  void PrepareKickback(TPlainPosition& Pos);
  double PlainKickbackDeg(const TGear& G, const TPlainPosition& Pos, const Vect3& Ta, const Vect3& Tb,
                          double Run) const;
  void PrepareAntiSquat(TPlainPosition& Pos);
  // Also sets Parallel to 1 when the chain line runs parallel to the axle's line to the centre, to
  // 0 when they cross; without a centre it stays.
  double PlainAntiSquat(const TPlainPosition& Pos, const Vect3& Ta, const Vect3& Tb, int& Parallel) const;

  TFrameCalculator& fFC;
  int fFPos = 0;
  bool fPlain = false;
  std::vector<TGear> fGears;
};
