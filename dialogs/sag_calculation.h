#pragma once
// The sag calculator's arithmetic, without widgets: the rear-wheel load a shock force holds, the
// spring setting that gives a chosen rear sag, the sag an entered spring setting gives, and what
// Save writes into the bike. Every calculation puts the bike back as it found it.

#include <optional>

#include "geometry/shocks.h"

class TFrameCalculator;

// Target load uses g = 9.81 m/s², as the rest of the program.
inline constexpr double kSagGravity = 9.81;
// The rear share taken when it cannot be worked out.
inline constexpr double kDefaultRearShare = 0.65;
// Rounds of the centre-of-gravity correction on Save.
inline constexpr int kMaxCGCorrections = 100;

// The spring setting entered in the dialog, in the model's units.
struct TSagSetting {
  double Rate1 = 0.0;  // coil: rate N/mm; dual air: positive chamber bar
  double Rate2 = 0.0;  // coil and custom curve: preload mm; dual air: negative chamber bar
};

struct TSagInput {
  double SagR = 0.25;  // chosen sags as ratios
  double SagF = 0.25;
  double TargetForce = 0.0;  // rear-wheel load in N the spring must hold at the rear sag
  TSagSetting Setting;
};

struct TSagResult {
  int RearPos = 0;  // travel positions of the chosen sags
  int FrontPos = 0;
  // False for a coil-plus-air shock, which is not calculated.
  bool Calculable = false;
  // The required setting: coil rate N/mm, dual-air pressures bar, or the custom curve's scale
  // (Result1 only); 0 when it could not be found.
  double Result1 = 0.0;
  double Result2 = 0.0;
  // Rear sag in percent that the entered setting gives; 100 when the spring never carries the
  // load within the travel.
  double ResultSagPct = 0.0;
  // The bike's shock record with the entered setting.
  TShockDataRecord ShockResult;
};

// Rider and bike weight on the rear wheel in N, rounded to 0.1 N.
double TargetWheelLoad(double RiderKg, double SprungKg, double RearShare);

// Share of the weight on the rear wheel from the centre of gravity at the given travel positions,
// limited to 0..1; none without a wheelbase or a centre of gravity.
std::optional<double> AutoRearShare(TFrameCalculator& Bike, int RearPos, int FrontPos);

// Vertical rear-wheel load in N that ShockForce holds in the bike's current point set; none when
// the force solve fails or gives no load.
std::optional<double> WheelLoadFor(TFrameCalculator& Bike, double ShockForce);

// The whole calculation for one set of inputs. The bike must be calculated.
TSagResult CalcSag(TFrameCalculator& Bike, const TSagInput& In);

// What Save writes, after the caller's undo step.
struct TSagSave {
  double RiderKg = 0.0;
  double SprungKg = 0.0;
  double SagR = 0.0;
  double SagF = 0.0;
  // Multiply the custom curve by the scale (the user agreed).
  bool ScaleCustomCurve = false;
  // Without the automatic weight distribution: the rear share the centre of gravity is moved to.
  std::optional<double> ManualRearShare;
  int RearPos = 0;  // where the share is measured
  int FrontPos = 0;
};
// Writes the result into the bike; nothing when the result is 0. Returns the number of centre-of-
// gravity corrections made.
int StoreSagResults(TFrameCalculator& Bike, const TSagResult& R, const TSagSave& S);
