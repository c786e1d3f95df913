/*
 * Changes the ticked options and the listed current values together and leaves the disabled set as
 * it is. OptionClickRule toggles the clicked option through SetOptionRule, which carries the
 * matching values along, and then clears the options that conflict with it. A last pass, also run
 * for a refresh from code, sets further values from the ticks.
 */
#include "projectwindow/display_options.h"

namespace {

void Follow(TBikeValues& V, TBikeValue B, bool On) {
  if (On)
    V.Include(B);
  else
    V.Exclude(B);
}

constexpr TBikeValue kFrameGeometry[] = {bvBBRWDist,        bvBBHeight, bvWheelBase,  bvHeadAngle,
                                         bvChainStayLength, bvTTL,      bvReachStack, bvFrontRearCenter};

}  // namespace

TBikeValues FrameGeometryValues() {
  TBikeValues v;
  for (TBikeValue b : kFrameGeometry) v.Include(b);
  return v;
}

void SetOptionRule(TOptionState& S, TDisplayOption N, bool On) {
  if (On)
    S.Checked.Include(N);
  else
    S.Checked.Exclude(N);
  switch (N) {
    case cbIC:
      Follow(S.Values, bvCCICPos, On);
      break;
    case cbTrail:
      Follow(S.Values, bvTrail, On);
      break;
    case cbAntiSquat:
      Follow(S.Values, bvAntiSquat, On);
      // Recurses one level at most, as the cbIC case makes no further call. Switching anti-squat
      // off leaves cbIC ticked.
      if (On && !S.Disabled.Contains(cbIC) && !S.Checked.Contains(cbIC)) SetOptionRule(S, cbIC, true);
      break;
    case cbPdKb:
      for (TBikeValue b : {bvPedalKickback, bvRWRotation, bvChainGrowth}) Follow(S.Values, b, On);
      break;
    default:
      break;
  }
}

TOptionClick OptionClickRule(TOptionState& S, int Item) {
  TOptionClick r;
  const bool fromCode = Item < 0;
  if (!fromCode) {
    if (Item >= kDisplayOptionCount) return r;
    const auto n = static_cast<TDisplayOption>(Item);
    if (S.Disabled.Contains(n)) return r;
    r.Handled = true;
    const bool on = !S.Checked.Contains(n);
    SetOptionRule(S, n, on);
    if (n == cbHideWheel && on) SetOptionRule(S, cbCPs, false);
    if (n == cbHideDriveTrain && on) {
      SetOptionRule(S, cbPdKb, false);
      SetOptionRule(S, cbAntiSquat, false);
    }
    if (n == cbCPs && on) SetOptionRule(S, cbHideWheel, false);
    r.FrontToZero = n == cbHideWheel && on;
    // Settles a state that held both ticks before the click; the wheel option is tested first and
    // wins.
    if (S.Checked.Contains(cbHideWheel)) SetOptionRule(S, cbCPs, false);
    if (S.Checked.Contains(cbCPs)) SetOptionRule(S, cbHideWheel, false);
  }
  if (fromCode || Item == cbPdKb) {
    const bool on = S.Checked.Contains(cbPdKb);
    Follow(S.Values, bvPedalKickback, on);
    // Applies on a refresh too: a ticked cbPdKb brings a hidden drivetrain back.
    if (on) SetOptionRule(S, cbHideDriveTrain, false);
  }
  if (fromCode || Item == cbIC) Follow(S.Values, bvCCICPos, S.Checked.Contains(cbIC));
  if (fromCode || Item == cbFrameGeometry)
    for (TBikeValue b : kFrameGeometry) Follow(S.Values, b, S.Checked.Contains(cbFrameGeometry));
  return r;
}
