// The rows of the edit grid: which fields a group shows for the bike as it is, with caption, type
// and read-only rule.

#include "bikemodel/frame_calculator.h"
#include "foundation/language_handler.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"
#include "geometry/display_units.h"
#include "projectwindow/edit_grid.h"

namespace {

QString Tr(const char* key) {
  const QString k = QString::fromLatin1(key);
  return GetLanguageHandler()->GetString(k, k);
}

// A caption shown as it stands.
QString Literal(const QString& s) {
  return QLatin1Char('"') + s;
}

}  // namespace

void TEditGrid::AddGroupFields(TEditGroup g, TFrameCalculator& b) {
  TAdvGridModel& m = Model();
  const bool prot = b.Protection != plNone;
  const int lm = b.LinkMode();
  auto add = [&m](const QString& caption, int id, TGridDataType t, bool ro) {
    m.AddField(caption, id, false, t, ro, false);
  };
  auto key = [](const char* k) { return QString::fromLatin1(k); };
  const QString weight = QStringLiteral("%1 [%2]");
  switch (g) {
    case egTitles:
      add(key("Brand"), 0, dtString, prot);
      add(key("Model"), 14, dtString, prot);
      add(key("Comment"), 16, dtString, prot);
      add(key("ModelYear"), 13, dtCombo, prot);
      add(key("Author"), 15, dtString, true);
      add(key("ModifiedBy"), 18, dtString, true);
      if (b.Author != Tr("Unknown")) add(key("Protection"), 17, dtCombo, false);
      add(key("File"), 237, dtString, true);
      break;
    case egGeneral:
      add(key("SystemType"), 1, dtCombo, prot);
      add(key("ProjectPrecision"), 11, dtCombo, prot);
      add(key("FrameSize"), 54, dtString, prot);
      if (lm == 5 || lm == 6 || lm == 7 || lm == 15) {
        add(key("ShockLinkAttach1"), 10, dtCombo, prot);
        add(key("ShockLinkAttach2"), 24, dtCombo, prot);
      }
      add(Literal(weight.arg(Tr("BikeSprungWeight"), GetWeightUnitText())), 56, dtFloat, prot);
      break;
    case egGeometry:
      add(key("TopTubeLength"), 31, dtDefault, prot);
      add(key("Wheelbase"), 32, dtDefault, prot);
      add(key("BBHeight"), 59, dtDefault, prot);
      add(key("BBDrop"), 58, dtDefault, prot);
      add(key("SeatTubeAngle"), 33, dtDeg, prot);
      add(key("SeatTubeLength"), 34, dtDefault, prot);
      add(key("SeatTubeOffset"), 35, dtDefault, prot);
      if (!prot) add(key("All_Geometry"), 60, dtCustom, false);
      break;
    case egDrive: {
      const bool rd = b.RDType == rdRD;
      const TChainGuideType cg = b.ChainGuideType();
      if (lm != 1) add(key("BBattach"), 9, dtCombo, prot);
      add(key("CrankLength"), 55, dtDefault, false);
      add(key("DriveSetup"), 53, dtCombo, false);
      if (rd) add(key("ChainEyes"), 41, dtWord, false);
      add(key("RearDerailleur"), 36, dtBoolean, false);
      if (rd) {
        add(key("RDCageLength"), 37, dtDefault, false);
        add(key("RDCogs_#1"), 38, dtWord, false);
        add(key("RDCogs_#2"), 39, dtWord, false);
      }
      add(key("ChainGuideType"), 19, dtCombo, prot);
      if (cg == ctSimple || cg == ctJackShaft) add(key("ChainGuideAttach"), 22, dtCombo, prot);
      if (cg == ctSimple) {
        add(key("ChainGuideRollPos"), 20, dtCombo, prot);
        add(key("ChainGuideCogs"), 21, dtWord, prot);
      }
      if (cg == ctJackShaft) {
        add(key("ChainGuideCogs #1"), 21, dtWord, prot);
        add(key("ChainGuideCogs #2"), 25, dtWord, prot);
        add(key("GearBoxRatio_/_JackShaft"), 27, dtCombo, prot);
      }
      if (cg == ctGearBox) add(key("GearBoxRatio"), 27, dtCombo, prot);
      add(key("LowerChainGuide"), 50, dtBoolean, false);
      if (b.LowerChainGuide()) {
        add(key("ChainGuideAttach"), 51, dtCombo, prot);
        add(key("ChainGuideCogs"), 52, dtWord, prot);
      }
      add(key("DiscBrakes"), 48, dtBoolean, false);
      add(key("FloatingBrake"), 42, dtBoolean, false);
      if (b.FloaterBrake) add(key("FloaterBrakeAttach"), 44, dtCombo, false);
      add(key("DiscBrakes_Diameter_Rear"), 45, dtDefault, prot);
      add(key("DiscBrakes_Diameter_Front"), 46, dtDefault, prot);
      add(key("DiscStyle"), 47, dtCombo, false);
      break;
    }
    case egPoints:
      AddPointFields(b);
      break;
    case egShock: {
      const bool pull = b.Shock.PullShock;
      add(key("RearTravel"), 2, dtDefault, prot);
      add(key("Stroke"), 217, dtDefault, false);
      add(Literal(QStringLiteral("%1 (%2)").arg(Tr("Fixed"), Tr("Stroke"))), 218, dtBoolean, false);
      add(QStringLiteral("RZeroPos_[%]"), 28, dtPct, prot);
      add(key("Shock_Length"), 200, dtDefault, false);
      add(Literal(QStringLiteral("%1 (%2 %3)").arg(Tr("Fixed"), Tr("Shock"), Tr("Length"))), 216, dtBoolean,
          false);
      add(key("PullShock"), 203, dtBoolean, prot);
      if (pull &&
          (b.Shock.ShockType == stCoil || (b.Shock.ShockType == stCustom && !b.Shock.CustomDrawAsAirSpring)))
        add(key("CoilShock_Reversed"), 227, dtBoolean, prot);
      add(key("Reversed"), 204, dtBoolean, prot);
      add(key("ShockAttach1"), 205, dtCombo, prot || lm == 12);
      add(key("ShockAttach2"), 206, dtCombo, prot || lm == 12);
      if (lm == 12 || lm == 14 || lm == 15) add(key("MacPhersonShockFixedToFrame"), 229, dtBoolean, prot);
      add(key("Type"), 207, dtCombo, false);
      add(key("PiggyBack"), 220, dtBoolean, false);
      if (b.Shock.PiggyBack.Enabled && !pull) {
        add(key("PiggyBackLength"), 221, dtDefault, false);
        add(key("PiggyBackHeight"), 222, dtDefault, false);
        add(key("PiggyBackXOffset"), 223, dtDefault, false);
      }
      add(key("PiggyBackMirror"), 224, dtInteger, false);
      if (!pull) {
        add(key("ShockYokeLength"), 225, dtDefault, false);
        add(key("ShockYokeEnd"), 226, dtInteger, false);
      }
      break;
    }
    case egFork:
      add(key("Travel"), 3, dtDefault, prot);
      add(Literal(QStringLiteral("%1 [%2]").arg(Tr("FZeroPos"), QStringLiteral("%"))), 29, dtPct, prot);
      add(key("HeadAngle"), 4, dtDeg, prot);
      add(key("HeadAngleOffset"), 30, dtDeg, prot);
      add(key("HeadTubeLength"), 5, dtDefault, prot);
      add(key("HeadTube_Type"), 57, dtCombo, prot);
      add(key("A2C"), 300, dtDefault, false);
      add(key("HSStackHeight"), 49, dtDefault, prot);
      add(key("HSStackHeight_Upper"), 68, dtDefault, prot);
      add(key("AngleOffset"), 301, dtDeg, false);
      add(key("OffsetAtAxle"), 302, dtDefault, false);
      add(key("OffsetAtCrown"), 303, dtDefault, false);
      add(key("Type"), 304, dtCombo, false);
      add(key("ForkUSD"), 305, dtBoolean, false);
      break;
    case egWheels:
      add(key("FrontSize"), 401, dtCombo, false);
      add(key("RearSize"), 402, dtCombo, false);
      break;
    case egRider:
      add(Literal(weight.arg(Tr("RiderWeight"), GetWeightUnitText())), 501, dtFloat, false);
      add(key("Rider_Inseam"), 505, dtDefault, false);
      break;
    case egCockpit:
      add(key("Stem_Length"), 61, dtDefault, false);
      add(key("Stem_Angle"), 62, dtDeg, prot);
      add(key("Stem_Clamp_Height"), 63, dtDefault, false);
      add(key("StemSpacers_Height"), 67, dtDefault, false);
      add(key("Handlebar_Rise"), 64, dtDefault, false);
      add(key("Handlebar_Backsweep"), 65, dtDeg, false);
      add(key("Saddle_Offset"), 69, dtDefault, false);
      break;
  }
}

void TEditGrid::AddPointFields(TFrameCalculator& b) {
  if (b.Protection == plHideValues || !b.OPoints()) return;
  const bool prot = b.Protection != plNone;
  const TPointsCollection& pts = *b.OPoints();
  auto addPoint = [&](TPointIndex n) {
    const QString shortName = TPointsCollection::PointIndexToShortName(n);
    const QString name = GetLanguageHandler()->GetPointName(shortName, b.LinkMode(), shortName);
    Model().AddField(QLatin1Char('"') + name, kPointFieldBase + n, false, dtXY, prot, false);
  };
  for (int n = 0; n < pts.Limit(); ++n) {
    if (!pts.HasPoint(n)) continue;
    if (TPointsCollection::PointHidden(n) || TFrameCalculator::IsNoEditPoint(n) || n == piCHGU) continue;
    if (piCG >= 0 && piCGAR >= 0 && n > piCG && n <= piCGAR) continue;
    addPoint(n);
  }
  const TChainGuideType cg = b.ChainGuideType();
  if ((cg == ctSimple || cg == ctJackShaft || cg == ctGearBox) && piCHGU >= 0 && pts.HasPoint(piCHGU))
    addPoint(piCHGU);
}
