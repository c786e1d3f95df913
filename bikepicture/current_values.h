#pragma once
// The rows of the current-values panel of a project window: labels and value texts of the bike at
// the chosen travel positions (link system, travels, sag, shock, gearing, geometry, centres, chain,
// kickback, trail, force, anti-squat and anti-rise). Pure text building: the caller makes the
// point set of the position current, and paints the rows (current_values_panel.h).

#include <QStringList>

#include "foundation/enum_set.h"
#include "foundation/qv_point.h"
#include "geometry/vectors.h"

class TFrameCalculator;

enum TBikeValue : int {
  bvSystem,
  bvRearVertTravel,
  bvRearPathTravel,
  bvFrontTravel,
  bvShockCompr,
  bvMaxShockCompr,
  bvProgressivity,
  bvVertWheelForce,
  bvBBRWDist,
  bvBBHeight,
  bvChainGrowth,
  bvWheelBase,
  bvHeadAngle,
  bvCCICPos,
  bvRWRotation,
  bvPedalKickback,
  bvAntiSquat,
  bvChainStayLength,
  bvTrail,
  bvTTL,
  bvReachStack,
  bvFrontRearCenter,
  bvRearDAngle  // produces no row
};
inline constexpr int kBikeValueCount = bvRearDAngle + 1;
using TBikeValues = TEnumSet<TBikeValue, kBikeValueCount>;

// The rows a new project window starts with.
TBikeValues InitialBikeValues();

// What the rows need of the window besides the bike.
struct TCurrentValuesInput {
  int RearPos = 0;  // whole millimetres
  int FrontPos = 0;
  bool HideDriveTrain = false;
  int ChosenForceMode = -1;  // -1: no force display
  QString PedalKBCaption;
  // The shown coordinates: d := point - Origin, x := d . XV, y := d . YV.
  TQvPoint GridOrigin;
  Vect3 GridXV{1, 0, 0};
  Vect3 GridYV{0, 1, 0};
};

// The rows wanted: Values without the force row when the force drawing mode is 2 or more, with it
// otherwise.
TBikeValues EffectiveBikeValues(TBikeValues Values, int ForceDrawMode);

// Appends the rows of Include to Names and Values; the current point set of Bike is the position
// shown. A row whose label and value are both "-" is a separator.
void RefreshCurrentValues(TFrameCalculator& Bike, TBikeValues Include, const TCurrentValuesInput& In,
                          QStringList& Names, QStringList& Values);

// A label of 36 characters or more: its first 33 and the translated "DotDotDot".
QString ShortenValueLabel(const QString& Label);
// The link-system text broken into lines of at most 35 characters at blanks, in text order; a
// word longer than that stays whole.
QStringList BreakValueText(const QString& Text);
// Chain eyes for a chain length of q pitches: the whole part, one more for a fraction above
// 0.0001, with the sign of q.
int ChainEyeCount(double q);
