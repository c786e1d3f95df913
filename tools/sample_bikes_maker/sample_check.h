#pragma once
// What every sample bike and every template must hold: it opens without a message, calculates over
// its whole travel, its shock compresses steadily from zero to within its stroke, leverage ratio,
// progression and anti-squat at sag and at top-out (where the crank sits on the main frame) are
// those of a real bike of its kind, and it has outlines for the main frame and every moving element.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "geometry/shocks.h"

class TFrameCalculator;

inline constexpr double kMinLeverage = 1.8;
inline constexpr double kMaxLeverage = 3.8;
// The shock's stroke gives the travel: this near the design's.
inline constexpr int kTravelTolerance = 5;
// How far the leverage ratio may leave the range of its end values.
inline constexpr double kLeverageBulge = 0.1;
// Leverage at sag against leverage at full travel, percent.
inline constexpr double kMinProgression = -5;
inline constexpr double kMaxProgression = 40;
// Anti-squat at sag, percent.
inline constexpr double kMinAntiSquat = 70;
inline constexpr double kMaxAntiSquat = 140;
// Anti-squat at top-out, percent: real bikes of every layout stay within this through the travel.
inline constexpr double kMinAntiSquatTopOut = 40;
inline constexpr double kMaxAntiSquatTopOut = 200;
// Sag as a share of the stroke.
inline constexpr double kSag = 0.3;
// The rear wheel's share of a rider of about 80 kg, N: the spring sags the shock by kSag under it.
inline constexpr double kRearWheelLoad = 600;
// How far the spring's force at sag may miss that load through the leverage, as a share.
inline constexpr double kSagForceTolerance = 0.02;

struct TSampleFigures {
  int Travel = 0;
  double EyeToEye = 0;
  double Stroke = 0;
  double Compression = 0;  // at full travel
  double LeverageMin = 0;
  double LeverageMax = 0;
  double LeverageStart = 0;
  double LeverageEnd = 0;
  double Progression = 0;
  int SagPosition = 0;
  double AntiSquatAtSag = 0;
  double AntiSquatAtTopOut = 0;
  double Wheel = 0;
  // With the suspension, as in the eccentric bottom bracket layout.
  bool BottomBracketMoves = false;
  TShockType Spring = stCoil;
  double SpringForceAtSag = 0;  // N
};

// The figures of a calculated bike.
TSampleFigures SampleFigures(TFrameCalculator& fc);

// The project file as the program opens it: read and calculated, with the messages it raised.
// Every fault found, as text; none when the bike holds. travel is the design's rear travel, spring
// its kind of spring: the file holds that kind, its force rises over the whole stroke (a custom
// curve reaches the end of the stroke, a coil-air shock has its air), and it sags the shock by
// kSag under kRearWheelLoad.
QStringList CheckSampleFile(const QByteArray& projectFile, int travel, TShockType spring,
                            TSampleFigures& figures);

// The same for a project text read as a new bike reads its template (no messages asked for; any
// that come are faults).
QStringList CheckBikeText(const QStringList& text, int travel, TSampleFigures& figures);

// One line: travel, shock size and stroke used, leverage at top-out and bottom-out with its range
// and progression, anti-squat at top-out and at sag, wheel size.
QString FiguresText(const TSampleFigures& f);
