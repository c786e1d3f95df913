#pragma once
// What the shock curve editor does to its curve, without widgets: the resolution ladder of the
// user's length unit, resampling, the maximum compression and the five presets (their option
// declarations, rules, settings sections and curve builders).

#include <QString>
#include <vector>

#include "foundation/real_collection.h"

class TOptionsHandler;

// The steps a curve can have, in mm: 1, 2, 5, 10, 20 mm, or 0.05, 0.1, 0.2, 0.5, 1 inch.
std::vector<double> ShockResolutionLadder();
double StartResolution();
// The curve's mean x step snapped to the nearest step of the ladder (ties to the smaller one).
double GetResolution(const TRealCollection& Curve);
// The next step up (Up) or down along the ladder; the ends stay.
double StepResolution(double Resolution, bool Up);
// Multiples of Resolution covering the curve.
void ResampleShockCurve(TRealCollection& Curve, double Resolution);
// The least maximum compression the editor takes, in mm (the presets' limit; the most is the
// file's kShockCurveMaxCompression).
inline constexpr double kMinShockCompression = 10;
// Cuts or extends the curve to Value (mm) rounded to whole steps; outside 10 .. 500 mm nothing
// changes.
void SetMaxCompression(TRealCollection& Curve, double Value, double Resolution);

enum TShockPreset { spLinear, spBiLinear, spTriLinear, spProgressive, spDualAir };
inline constexpr int kShockPresetCount = spDualAir + 1;

struct TShockPresetInfo {
  QString NameKey;  // translation key of the caption
  QString Section;  // settings-store section that remembers the values
  QString Rules;
};
const TShockPresetInfo& ShockPresetInfo(TShockPreset Preset);
// The option declaration for a curve whose maximum compression is that of Curve (defaults of the
// rates and pressures in the user's units).
QString ShockPresetDescr(TShockPreset Preset, const TRealCollection& Curve);
// Fills Curve from the values the user confirmed.
void BuildShockPreset(TShockPreset Preset, const TOptionsHandler& Values, double Resolution,
                      TRealCollection& Curve);
