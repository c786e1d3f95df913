// Storing an edit grid row into the bike, and the limits a typed value must keep. A value outside
// its limits is refused with a message before anything changes, so the bike stays as it was.

#include <algorithm>
#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "foundation/language_handler.h"
#include "foundation/str_util.h"
#include "foundation/str_values.h"
#include "geometry/display_units.h"
#include "geometry/wheel_size.h"
#include "projectwindow/edit_grid.h"

namespace {

// Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int Whole(double v) {
  return static_cast<int>(std::lround(v));
}

// Reads a number as a yes or no. Anything within 1e-9 of zero is no; a negative number beyond that
// is yes.
bool Flag(double v) {
  return std::abs(v) > 1e-9;
}

// One row id with the lowest and highest value it may hold, both ends included, in the unit the
// bike stores.
struct TLimit {
  int ID;
  double Lo;
  double Hi;
};

// Number rows whose values the bike keeps within a range.
constexpr TLimit kLimits[] = {
    {55, 50, 500},   {41, 10, 1000},   {37, 50, 300},     {38, 4, 16},     {39, 4, 16},  {45, 0, 400},
    {46, 0, 400},    {2, 10, 1000},    {3, 10, 1000},     {28, 0, 0.9},    {29, 0, 0.9}, {49, 0, 30},
    {68, 0, 30},     {505, 150, 1500}, {61, -1000, 1000}, {62, -60, 60},   {63, 0, 100}, {67, 0, 1000},
    {64, -500, 500}, {65, -45, 45},    {69, -500, 500},   {225, 0, 1e300},
};

}  // namespace

bool EditFieldLimits(int ID, TFrameCalculator& b, double& lo, double& hi) {
  // An id that is not in the table returns false and leaves lo and hi as the caller set them, so
  // callers must test the result before using them.
  for (const TLimit& l : kLimits)
    if (l.ID == ID) {
      lo = l.Lo;
      hi = l.Hi;
      // The yoke cannot be longer than the shock leaves room for.
      if (ID == 225) hi = std::max(0.0, b.GetShockLength() - 75);
      return true;
    }
  return false;
}

// Returns an empty text when the value is accepted, which includes rows without limits and the
// case of no bike; otherwise the message names the row and its range.
QString TEditGrid::GridCheckField(int ID, const TFieldValue& V) {
  TFrameCalculator* b = fBike();
  if (!b) return {};
  double lo = 0, hi = 0;
  if (!EditFieldLimits(ID, *b, lo, hi)) return {};
  const double v = V.Value;
  // The 1e-9 margin accepts a value that arithmetic left a hair outside. With a limit of 16,
  // 16.0000000001 passes here and the clamp in StoreField brings it back to 16. NaN and infinity
  // are refused.
  if (std::isfinite(v) && v >= lo - 1e-9 && v <= hi + 1e-9) return {};
  const TNumMode mode = GridNumMode(Model().DataType(ID));
  return GetLanguageHandler()
      ->GetString(QStringLiteral("ValueOutOfRange"),
                  QStringLiteral("%1: the value must lie between %2 and %3."))
      .arg(Model().Caption(ID), NumModeText(lo, mode), NumModeText(hi, mode));
}

void TEditGrid::GridStoreField(int ID, const TFieldValue& V) {
  if (TFrameCalculator* b = fBike()) StoreField(*b, ID, V);
}

// Writes one row into the bike, chosen by row id. Some values go through the bike's setters and
// others straight into its fields, so keep to the existing path when changing a case.
void TEditGrid::StoreField(TFrameCalculator& b, int ID, const TFieldValue& V) {
  if (ID >= kPointFieldBase) {
    SetPointFromGridCoords(ID - kPointFieldBase, V.Value, V.Value2);
    return;
  }
  double lo = 0, hi = 0;
  // Clamping comes before rounding, so the whole number also keeps to the limits: 40 for row 38
  // becomes 16.
  const double v = EditFieldLimits(ID, b, lo, hi) ? std::clamp(V.Value, lo, hi) : V.Value;
  const int w = Whole(v);
  // Must stay a reference; with a copy, the shock rows below would change nothing in the bike.
  TShockDataRecord& s = b.Shock;
  switch (ID) {
    case 0:
      b.BrandName = V.StringValue;
      break;
    case 14:
      b.ModelName = V.StringValue;
      break;
    case 16:
      b.Comment = V.StringValue;
      break;
    case 13:
      // The value is a position in the year list, not a year. Negative positions are ignored, and
      // value() returns a default past the end of the list where an index operator would not be
      // allowed.
      if (v >= 0) b.Year = StrToIntDefZero(YearItems().value(w));
      break;
    case 17:
      // Clamped before the cast so that the enum never gets a number beyond its last level; 9
      // would become plHideValues. The other enum rows cast this way follow the same rule.
      b.Protection = static_cast<TProtectionLevel>(std::clamp(w, 0, int(plHideValues)));
      break;
    case 1:
      // The row holds a position in the drop-down list, which LinkModeListOrder turns into the
      // link mode. Unlike the clamped lists, a position outside it leaves the mode as it was,
      // since the nearest entry would be an unrelated linkage.
      if (w >= 0 && w < LinkModeCount) b.SetLinkMode(LinkModeListOrder()[size_t(w)], true);
      break;
    case 11:
      b.Precision = static_cast<TProjectPrecision>(std::clamp(w, 0, int(ppManufacturer)));
      break;
    case 54:
      b.FrameSize = V.StringValue;
      break;
    case 10:
      b.ShockLinkAttach1 = w;
      break;
    case 24:
      b.ShockLinkAttach2 = w;
      break;
    case 56:
      // The row is in the user's weight unit, so the number is converted before it is stored; the
      // rider's mass below needs the same step.
      b.SprungMass = WeightFromDisplay(v);
      break;
    case 33:
      b.SetSeatTubeAngle(v, true);
      break;
    case 34:
      b.SetSeatTubeLength(v, true);
      break;
    case 35:
      b.SetSeatTubeOffset(v, true);
      break;
    case 9:
      b.BBAttach = w;
      break;
    case 55:
      b.CrankLength = v;
      break;
    case 41:
      b.ChainEyes = w;
      break;
    case 36:
      b.RDType = w != 0 ? rdRD : rdNone;
      break;
    case 37:
      b.RDCageLen = v;
      break;
    case 38:
      b.RDCogsUp = w;
      break;
    case 39:
      b.RDCogsDown = w;
      break;
    case 19:
      b.SetChainGuideType(static_cast<TChainGuideType>(std::clamp(w, 0, int(ctGearBox))));
      break;
    case 22:
      b.ChainGuideAttach = w;
      break;
    case 20:
      b.ChainGuideRoll = w != 0 ? cgrBottom : cgrTop;
      break;
    case 21:
      b.ChainGuideCogs = w;
      break;
    case 25:
      b.ChainGuideCogs2 = w;
      break;
    case 27:
      // The ratio is taken from the text of the row; the number in v plays no part.
      b.GearBoxRatio = StrToRatio(V.StringValue);
      break;
    case 50:
      b.SetLowerChainGuide(Flag(v));
      break;
    case 51:
      b.LowerChainGuideAttach = w;
      break;
    case 52:
      b.LowerChainGuideCogs = w;
      break;
    case 48:
      b.DiscBrakes = Flag(v);
      break;
    case 42:
      b.FloaterBrake = Flag(v);
      break;
    case 44:
      b.FloaterBrakeAttach2 = w;
      break;
    case 45:
      b.RDiscBrakeDiam = v;
      break;
    case 46:
      b.FDiscBrakeDiam = v;
      break;
    case 47:
      b.DiscStyle = std::clamp(w, 0, 2);
      break;
    case 2:
      // Travel is stored as the rounded whole number, already held to 10 to 1000 by the clamp
      // above.
      b.MaxRTravel = w;
      break;
    case 3:
      b.MaxFTravel = w;
      break;
    case 218:
      b.FixShockStroke = Flag(v);
      break;
    case 216:
      b.FixShockLen = Flag(v);
      break;
    case 28:
      b.SetRZeroPosRate(v);
      break;
    case 29:
      b.SetFZeroPosRate(v);
      break;
    case 203:
      s.PullShock = Flag(v);
      break;
    case 227:
      s.PullShockInside = Flag(v);
      break;
    case 204:
      b.ReverseShock = Flag(v);
      break;
    case 205:
      b.ShockAttach1 = w;
      break;
    case 206:
      b.ShockAttach2 = w;
      break;
    case 229:
      b.MacPhersonShockFixedToFrame = Flag(v);
      break;
    case 207:
      s.ShockType = static_cast<TShockType>(std::clamp(w, 0, int(stCoilAir)));
      break;
    case 220:
      if (s.PiggyBack.Enabled != Flag(v)) s.PiggyBack.Enabled = Flag(v);
      break;
    case 221:
      s.PiggyBack.Length = v;
      break;
    case 222:
      s.PiggyBack.Height = v;
      break;
    case 223:
      s.PiggyBack.XOffset = v;
      break;
    case 224:
      s.PiggyBack.Mirror = std::abs(w % 4);
      // In C++ the remainder keeps the sign of w, so abs is needed to bring the result into 0 to
      // 3: 5 gives 1, and -1 gives 1 too.
      break;
    case 225:
      s.Yoke.Length = v;
      break;
    case 226:
      // Positions 0 and 1 both store 0, and from 2 on the result is 1: for 2, min(1, 1) is 1, and
      // for 5, min(4, 1) is also 1.
      s.Yoke.EndAttach = w < 2 ? 0 : std::min(w - 1, 1);
      break;
    case 4:
      b.SetHeadAngle(v, false, true);
      break;
    case 30:
      b.HeadAngleOffset = v;
      break;
    case 5:
      b.SetHeadTubeLength(v, true);
      break;
    case 57:
      b.SetHeadtubeType(w);
      break;
    case 300:
      b.ForkAxleToCrown = v;
      break;
    case 301:
      b.ForkAngleOffset = v;
      break;
    case 302:
      b.ForkOffsetAtAxle = v;
      break;
    case 303:
      b.ForkOffsetAtCrown = v;
      break;
    case 304:
      b.ForkDoubleCrown = Flag(v);
      break;
    case 305:
      b.ForkUsD = Flag(v);
      break;
    case 49:
      b.HSStackHeightDown = v;
      break;
    case 68:
      b.HSStackHeightUp = v;
      break;
    case 401:
      // Blank text is not parsed, so clearing the row keeps the wheel's present sizes. The rear
      // wheel row does the same.
      if (!V.StringValue.trimmed().isEmpty()) ParseWheelSize(V.StringValue, b.FWSize1, b.FWSize2, false);
      break;
    case 402:
      if (!V.StringValue.trimmed().isEmpty()) ParseWheelSize(V.StringValue, b.RWSize1, b.RWSize2, false);
      break;
    case 501:
      b.Rider.Mass = WeightFromDisplay(v);
      break;
    case 505:
      b.Rider.Inseam = v;
      break;
    case 61:
      b.Steering.StemLength = v;
      break;
    case 62:
      b.Steering.StemAngleDeg = v;
      break;
    case 63:
      b.Steering.StemHeight = v;
      break;
    case 67:
      b.Steering.StemSpacerHeight = v;
      break;
    case 64:
      b.Steering.BarRise = v;
      break;
    case 65:
      b.Steering.BarBacksweep = v;
      break;
    case 69:
      b.Seat.HOffset = v;
      break;
    default:
      break;  // rows stored by their editors' own actions, buttons and read-only rows
  }
}
