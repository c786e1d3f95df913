// The value of each edit grid row, read from the bike's design.

#include <QFileInfo>
#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/str_values.h"
#include "geometry/display_units.h"
#include "geometry/wheel_size.h"
#include "projectwindow/edit_grid.h"

namespace {

// Carries a numeric, yes/no or enumerated setting in Value, the flag or enumeration converting to
// a number on the way: a true flag reaches the grid as 1, a false one as 0. StringValue is left
// alone, so a row is either a number or a text, never both.
TFieldValue Num(double v) {
  TFieldValue r;
  r.Value = v;
  return r;
}

TFieldValue Text(const QString& s) {
  TFieldValue r;
  r.StringValue = s;
  return r;
}

}  // namespace

// Reads one row straight from the bike, with nothing cached, so a later call reflects whatever
// changed in between. IDs from kPointFieldBase up are computed point rows and must be split off
// before the switch; the rest are fixed numbers that have to match the rows of the grid. A new row
// needs its own case, or it falls through to the default and reports OK as false.
TFieldValue TEditGrid::FieldValue(TFrameCalculator& b, int ID) {
  if (ID >= kPointFieldBase) {
    TFieldValue r;
    // The point index is the distance from the base, so ID kPointFieldBase + 3 reads point 3. A
    // point fills both Value and Value2, unlike the single numbers below.
    GetPointGridCoords(ID - kPointFieldBase, r.Value, r.Value2);
    return r;
  }
  const TShockDataRecord& s = b.Shock;
  switch (ID) {
    case 0:
      return Text(b.BrandName);
    case 14:
      return Text(b.ModelName);
    case 16:
      return Text(b.Comment);
    case 15:
      return Text(b.Author);
    case 18:
      return Text(b.Author2);
    case 13:
      // The value is a position in the list of years, not the year itself. A year that the list
      // does not hold gives -1, which selects no entry.
      return Num(YearItems().indexOf(QString::number(b.Year)));
    case 17:
      return Num(b.Protection);
    case 237:
      // The name is shortened in the middle, so its start and its extension stay visible. The room
      // is column 1 less 8 pixels, but at least 40: a column of 200 leaves 192, one of 30 still
      // gets 40. The text thus depends on the column's width at the time of the call.
      return Text(b.FileName.isEmpty()
                      ? QStringLiteral("-")
                      : fGrid->fontMetrics().elidedText(b.FileName, Qt::ElideMiddle,
                                                        std::max(40, fGrid->columnWidth(1) - 8)));
    case 1:
      // The row holds the mode's position in the list, not the mode number. The validity check
      // comes first, so LinkModeListPos is asked only about valid modes; any other mode gives -1.
      return Num(IsValidLinkMode(b.LinkMode()) ? LinkModeListPos(b.LinkMode()) : -1);
    case 11:
      return Num(b.Precision);
    case 54:
      return Text(b.FrameSize);
    case 10:
      return Num(b.ShockLinkAttach1);
    case 24:
      return Num(b.ShockLinkAttach2);
    case 56:
      return Num(WeightToDisplay(b.SprungMass));
    case 31:
      return Num(b.GetTopTubeLength(true));
    case 32:
      return Num(b.CalcWB(true));
    case 59:
      return Num(b.GetBBHeightO());
    case 58:
      return Num(b.GetBBDropO());
    case 33:
      return Num(b.SeatTubeAngleO());
    case 34:
      return Num(b.SeatTubeLength(true));
    case 35:
      return Num(b.SeatTubeOffset(true));
    case 60:
      return Text(QStringLiteral("   ") + GetLanguageHandler()->GetSentence(QStringLiteral("All_Geometry")) +
                  QStringLiteral("..."));
    case 9:
      return Num(b.BBAttach);
    case 22:
      return Num(b.ChainGuideAttach);
    case 44:
      return Num(b.FloaterBrakeAttach2);
    case 51:
      return Num(b.LowerChainGuideAttach);
    case 55:
      return Num(b.CrankLength);
    case 37:
      return Num(b.RDCageLen);
    case 53:
      // A gearing missing from the presets makes indexOf return -1, which is raised to 0. Item 0
      // is also the entry that cbDriveSetupClick answers by asking for typed cog lists.
      return Num(std::max<qsizetype>(0, DriveSetupItems().indexOf(b.GetGearingString())));
    case 41:
      return Num(b.ChainEyes);
    case 38:
      return Num(b.RDCogsUp);
    case 39:
      return Num(b.RDCogsDown);
    case 36:
      return Num(b.RDType);
    case 50:
      return Num(b.LowerChainGuide());
    case 48:
      return Num(b.DiscBrakes);
    case 42:
      return Num(b.FloaterBrake);
    case 19:
      return Num(b.ChainGuideType());
    case 20:
      return Num(b.ChainGuideRoll);
    case 21:
      return Num(b.ChainGuideCogs);
    case 25:
      return Num(b.ChainGuideCogs2);
    case 52:
      return Num(b.LowerChainGuideCogs);
    case 27:
      return Text(RatioToStr(b.GearBoxRatio));
    case 45:
      return Num(b.RDiscBrakeDiam);
    case 46:
      return Num(b.FDiscBrakeDiam);
    case 47:
      return Num(b.DiscStyle);
    case 2:
      return Num(b.MaxRTravel);
    case 3:
      return Num(b.MaxFTravel);
    case 217:
      // The stroke is computed and may throw. Catching it here limits the failure to this row;
      // otherwise the exception would leave FieldValue and reach the code that asks for the
      // values.
      try {
        return Num(b.GetShockStroke());
      } catch (const std::exception&) {
        return Num(std::nan(""));  // no stroke: an empty row
      }
    case 218:
      return Num(b.FixShockStroke);
    case 216:
      return Num(b.FixShockLen);
    case 28:
      return Num(b.RZeroPosRate);
    case 29:
      return Num(b.FZeroPosRate);
    case 200:
      return Num(b.GetShockLength());
    case 203:
      return Num(s.PullShock);
    case 204:
      return Num(b.ReverseShock);
    case 227:
      return Num(s.PullShockInside);
    case 229:
      return Num(b.MacPhersonShockFixedToFrame);
    case 205:
      return Num(b.ShockAttach1);
    case 206:
      return Num(b.ShockAttach2);
    case 207:
      return Num(s.ShockType);
    case 220:
      return Num(s.PiggyBack.Enabled);
    case 221:
      return Num(s.PiggyBack.Length);
    case 222:
      return Num(s.PiggyBack.Height);
    case 223:
      return Num(s.PiggyBack.XOffset);
    case 224:
      return Num(s.PiggyBack.Mirror);
    case 225:
      return Num(s.Yoke.Length);
    case 226:
      // The row counts one higher than the stored member: a stored -1 shows as 0 and a stored 0 as
      // 1.
      return Num(s.Yoke.EndAttach + 1);
    case 4:
      return Num(b.HeadAngleOriginal(false));
    case 30:
      return Num(b.HeadAngleOffset);
    case 5:
      return Num(b.HeadTubeLength);
    case 57:
      return Num(b.HeadTubetype());
    case 300:
      return Num(b.ForkAxleToCrown);
    case 301:
      return Num(b.ForkAngleOffset);
    case 302:
      return Num(b.ForkOffsetAtAxle);
    case 303:
      return Num(b.ForkOffsetAtCrown);
    case 304:
      return Num(b.ForkDoubleCrown);
    case 305:
      return Num(b.ForkUsD);
    case 49:
      return Num(b.HSStackHeightDown);
    case 68:
      return Num(b.HSStackHeightUp);
    case 401:
      // The wheel's two numbers become one text in the format set globally, so the text can change
      // while the bike does not.
      return Text(WheelSizeToText(GlobalSettings().WheelFormat, false, b.FWSize1, b.FWSize2));
    case 402:
      return Text(WheelSizeToText(GlobalSettings().WheelFormat, false, b.RWSize1, b.RWSize2));
    case 501:
      return Num(WeightToDisplay(b.Rider.Mass));
    case 505:
      return Num(b.Rider.Inseam);
    case 61:
      return Num(b.Steering.StemLength);
    case 62:
      return Num(b.Steering.StemAngleDeg);
    case 63:
      return Num(b.Steering.StemHeight);
    case 67:
      return Num(b.Steering.StemSpacerHeight);
    case 64:
      return Num(b.Steering.BarRise);
    case 65:
      return Num(b.Steering.BarBacksweep);
    case 69:
      return Num(b.Seat.HOffset);
    default: {
      TFieldValue r;
      // OK as false tells an ID without a value apart from a row whose value really is 0 or empty.
      r.OK = false;
      return r;
    }
  }
}
