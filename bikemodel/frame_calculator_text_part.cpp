// The project's positional line text: one value group per line, values first, then ";" and a
// comment for people. The reader goes by line position only (project_text_reader.cpp).
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/project_encoding.h"
#include "bikemodel/project_text_reader.h"
#include "bikemodel/project_text_values.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/settings_store.h"
#include "foundation/str_util.h"
#include "geometry/display_units.h"

namespace {

int I(bool b) {
  return b ? 1 : 0;
}

// The name the user sees for element e of the mode, written behind attachment numbers.
QString AttachName(int mode, int e) {
  // Elements count from 0 and the name fields from 1, so the frame, element 0, takes the first
  // name. A negative attachment gets an empty name.
  if (e < 0 || !IsValidLinkMode(mode)) return QString();
  return GetSeparatedField(ElementDisplayNamesByMode(mode), u',', e + 1);
}

// A push shock that is not reversed, with a free length and a fixed stroke of 57, gives PUSH NOREV
// NOFIX STROKE:57.000. The inside or outside word is added for pull shocks only.
QString ShockDataWords(const TFrameCalculator& FC) {
  QString s = FC.Shock.PullShock ? QStringLiteral("PULL") : QStringLiteral("PUSH");
  s += FC.ReverseShock ? QStringLiteral(" REV") : QStringLiteral(" NOREV");
  s += FC.FixShockLen ? QStringLiteral(" FIX") : QStringLiteral(" NOFIX");
  s += FC.FixShockStroke ? Format(u" STROKE:%.3f", FC.Shock.MaxStroke) : QStringLiteral(" AUTO-STROKE");
  if (FC.Shock.PullShock)
    s +=
        FC.Shock.PullShockInside ? QStringLiteral(" PULLSHOCK-INSIDE") : QStringLiteral(" PULLSHOCK-OUTSIDE");
  return s;
}

QString AirShockLine(const TShockDataRecord& S) {
  const TAirShockChamberData& P = S.AirPos;
  const TAirShockChamberData& N = S.AirNeg;
  // The first six values alternate between the positive and the negative chamber; after the flag
  // come both volumes of the positive chamber, both of the negative one, then the two areas. The
  // flag follows a space, not a comma.
  return Format(u"%.3f,%.3f,%.3f,%.3f,%.3f,%.3f %d,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f ; Air shock parameters",
                P.DOuter, N.DInner, P.P0, N.P0, P.L0, N.L0, I(P.SimpleVolume), P.VolStart, P.VolEnd,
                N.VolStart, N.VolEnd, P.Area, N.Area);
}

QString ColorLine(const TAEColor& C) {
  QString s = C.Grayscale ? QStringLiteral("G") : QString();
  for (int i = 0; i < static_cast<int>(C.C1.size()); ++i)
    s += Format(u"(%d=%d)", i, C.C1[static_cast<size_t>(i)]);
  // Both lists share one line, told apart by their index: the first entry of C2 is written as 100.
  // This holds while C1 has no more than 100 entries.
  for (int i = 0; i < static_cast<int>(C.C2.size()); ++i)
    s += Format(u"(%d=%d)", 100 + i, C.C2[static_cast<size_t>(i)]);
  return s + QStringLiteral(" ;colors");
}

}  // namespace

// The order of the lines is the file format: a line added, dropped or moved here needs the same
// change in the reader. Saving also changes the project, since Author2 is replaced and
// GetRZeroPosition and GetFZeroPosition may convert an old stored position. The save mode has no
// influence on the text.
std::unique_ptr<QStringList> TFrameCalculator::SavePartToStringListText(TSaveMode) {
  auto list = std::make_unique<QStringList>();
  QStringList& l = *list;
  const int mode = _LinkMode;
  const TLanguageHandler* lng = GetLanguageHandler();

  l << TitleLineText(BrandName + QLatin1Char(' ') + ModelName);
  l << Format(u"Version %d", GetSaveFileVersion());
  l << GetLinkModeID();
  l << Format(u"%d ;Max wheel travel", MaxRTravel);
  const int n = FOPoints->CountPoints();
  // The count stands before the points because nothing else marks where their lines end.
  l << Format(u"%d ;number of points", n);
  for (int i = 0; i < n; ++i) l << FOPoints->GetAsStringAt(i, QString());
  const int m = ElemPolys->Count();
  // The outline count is written negated, 3 as -3. Zero has no sign to carry and is written
  // plainly.
  l << (m == 0 ? QStringLiteral("0") : Format(u"-%d", m));
  for (int i = 0; i < m; ++i) l << ElemPolys->At(i)->ToString();

  // The rate is held in N/mm but written in lbs/in, so the number in the file differs from the one
  // in memory.
  l << Format(u"%.3f ;Spring rate", NmmToLbsIn(Shock.SpringData.Rate));
  l << Format(u"%.3f ;Spring exponent", Shock.SpringData.Exponent);
  // Each wheel line pairs the size field with a diameter, twice the radius that the wheel method
  // works out.
  l << Format(u"%.3f %.3f ;Rear wheel diameter", RWSize1, 2 * GetRWheelOuterRadius());
  l << Format(u"%.3f %.3f ;Rear wheel thick/inner D", RWSize2, 2 * GetRWheelInnerRadius());
  l << Format(u"%.3f %.3f ;Front wheel diameter", FWSize1, 2 * GetFWheelOuterRadius());
  l << Format(u"%.3f %.3f ;Front wheel thick/inner D", FWSize2, 2 * GetFWheelInnerRadius());
  l << ShockDataWords(*this) + QStringLiteral(" ; shock data");
  l << Format(u"%d %d ;Cogs", FCogs, RCogs);
  l << Format(u"%d ;Fork travel", MaxFTravel);
  l << Format(u"%.3f (%.3f) ;Head Angle", HeadAngleOriginal(false), HeadAngleOffset);
  l << Format(u"%.3f ;Fork Offset at Axle", ForkOffsetAtAxle);
  l << Format(u"%.3f ;Fork Offset at Crown", ForkOffsetAtCrown);
  l << Format(u"%.3f ;Fork Angle Offset", ForkAngleOffset);
  l << QString(ForkDoubleCrown ? QStringLiteral("DOUBLE") : QStringLiteral("SINGLE")) +
           (ForkUsD ? QStringLiteral(" USD") : QString());
  l << Format(u"%.3f ;Head tube length", HeadTubeLength);
  l << Format(u"%.3f ;Fork axle to crown", ForkAxleToCrown);
  l << Format(u"%d %s ;Shock attach 1", ShockAttach1, AttachName(mode, ShockAttach1));
  l << Format(u"%d %s ;Shock attach 2", ShockAttach2, AttachName(mode, ShockAttach2));
  l << Format(u"%d %s ;BB attach", BBAttach, AttachName(mode, BBAttach));
  l << Format(u"%d %s ;Shock link attach 1", ShockLinkAttach1, AttachName(mode, ShockLinkAttach1));
  // Enumerations are written as their numbers, here and in the lines below, so reordering the
  // enumerators would change the meaning of saved projects. The type also has to come before the
  // custom shock lines, whose presence depends on it.
  l << Format(u"%d ;Shock type", static_cast<int>(Shock.ShockType));
  // A blank line would be dropped by the container and shift every later line.
  l << (TrimStr(WndSettings).isEmpty() ? QStringLiteral(" ;Window settings") : EscapeTextLine(WndSettings));
  l << Format(u"%d ;Precision", static_cast<int>(Precision));
  l << Format(u"%d ;Country Code", static_cast<int>(CountryCode));
  // A line break inside free text would split the line and shift all that follow, hence the
  // escaping of each text the user can enter.
  l << EscapeTextValue(BrandName) + QStringLiteral(" ;Brand");
  l << EscapeTextValue(ModelName) + QStringLiteral(" ;Model");
  // In memory an unclaimed project carries the word for Unknown in the user's language, which is
  // what IsUnknownAuthor compares with. It is turned back before writing so that the file does not
  // depend on the language of whoever saved it.
  l << EncodeAuthorField(lng->DeTranslateCommonWord(Author)) + QStringLiteral(" ;Author - encoded");
  l << Format(u"%d ;Year", Year);
  l << EscapeTextValue(Comment) + QStringLiteral(" ;Comment");
  l << Format(u"%d ;Read-only", static_cast<int>(Protection));
  // The last one to save the project is its second author.
  Author2 = GetUserNameStr(true, true);
  l << EncodeAuthorField(lng->DeTranslateCommonWord(Author2)) + QStringLiteral(" ;Author2 - encoded");
  l << EncodeAuthorField(AuthorEMail) + QStringLiteral(" ;Author - email - encoded");
  // The three guide sizes are written as GetCogRadius returns them, not as the fields hold them.
  // The gearbox ratio closes the line although it does not belong to the guide.
  l << Format(u"%d,%d,%d,%.3f,%.3f,%d,%d,%.3f,%.3f ;Chain guide params", static_cast<int>(fChainGuideType),
              static_cast<int>(ChainGuideRoll), ChainGuideAttach, GetCogRadius(ChainGuideCogs, false),
              GetCogRadius(ChainGuideCogs2, false), I(fLowerChainGuide), LowerChainGuideAttach,
              GetCogRadius(LowerChainGuideCogs, false), GearBoxRatio);
  l << AirShockLine(Shock);
  l << Format(u"%d %s ;Shock link attach 2", ShockLinkAttach2, AttachName(mode, ShockLinkAttach2));
  // This line exists for custom shocks only, so the positions of all later lines depend on the
  // shock type. An empty curve still writes its line, with no pairs in it.
  if (Shock.ShockType == stCustom) {
    QString s;
    for (const TCollDblItem& p : ShockCurve.Items()) s += Format(u"(%.3f,%.3f)", p.x, p.y);
    l << s + QStringLiteral(" ; Shock curve");
  }
  l << Format(u"%.3f ;Shock preload", Shock.Preload);
  // A constant that keeps the line's place; dropping it would shift the lines below.
  l << QStringLiteral("0 ;Shown force case");
  l << Format(u"%d %.3f ;Zero Pos Rear", GetRZeroPosition(), RZeroPosRate);
  l << Format(u"%d %.3f ;Zero Pos Front", GetFZeroPosition(), FZeroPosRate);
  l << Format(u"%.3f ;Seat Tube Angle", SeatTubeAngleO());
  l << Format(u"%.3f ;Seat Tube Length", SeatTubeLength(true));
  l << Format(u"%.3f ;Seat Tube Offset", SeatTubeOffset(true));
  l << EscapeTextValue(FCogDef) + QStringLiteral(" ;Crank descr");
  l << EscapeTextValue(RCogDef) + QStringLiteral(" ;Sprocket descr");
  l << Format(u"%.3f ;Shock coil diameter", Shock.SpringData.Diameter);
  const TShockPiggyBack& pb = Shock.PiggyBack;
  l << Format(u"%d %.3f %.3f %d %.3f;Shock piggyback", I(pb.Enabled), pb.Height, pb.Length, pb.Mirror,
              pb.XOffset);
  l << Format(u"%.3f ; rider mass", Rider.Mass);
  l << Format(u"%.3f ; rider acc pct", Rider.StrengthPct);
  l << Format(u"%d %.3f %d %d %.3f %.3f %.3f %.3f;rear derailleur", static_cast<int>(RDType), RDCageLen,
              RDCogsUp, RDCogsDown, RDChainSlope, RDCogsXOffs, RDUpOffsetX, RDUpOffsetY);
  l << Format(u"%.3f %d  ;chain", ChainEyeLength, ChainEyes);
  // The disc style counts from 0 in memory and from 1 in the file: style 0 is written as 1.
  l << Format(u"%.3f %.3f %d %d;brake disc", FDiscBrakeDiam, RDiscBrakeDiam, DiscStyle + 1, I(DiscBrakes));
  l << Format(u"%d %d %d ;floater brake", I(FloaterBrake), FloaterBrakeAttach1, FloaterBrakeAttach2);
  l << Format(u"%.3f %.3f ;headset stack height", HSStackHeightDown, HSStackHeightUp);
  l << Format(u"%.3f ;rider weight rate to use for force calc", Rider.UseWeightForcePct);
  l << Format(u"%.3f %d ;shock yoke", Shock.Yoke.Length, Shock.Yoke.EndAttach);
  l << Format(u"%d ;sag calc version", SagCalcVersion);
  l << EscapeTextValue(FrameSize) + QStringLiteral(" ;frame size");
  // The second line that only custom shocks have; its condition must stay the same as that of the
  // curve line above.
  if (Shock.ShockType == stCustom)
    l << (Shock.CustomDrawAsAirSpring ? QStringLiteral("DRAWASAIR ;custom shock")
                                      : QStringLiteral("DRAWASCOIL ;custom shock"));
  // Present in strut modes only. The mode identifier near the top of the text is what tells
  // whether to expect it.
  if (IsStrutMode(mode)) l << Format(u"%d ; MacPhersonShockFixedToFrame", I(MacPhersonShockFixedToFrame));
  l << Format(u"%.3f ;crank length", CrankLength);
  l << ColorLine(fElemColors);
  l << Format(u"%f ;sprung weight", SprungMass);
  l << Format(u"%d ;headtubetype", static_cast<int>(FHeadTubeType));
  // The leading 1 is a constant, not one of the steering values.
  l << Format(u"%d %.3f %.3f %.3f %.3f %.3f %.3f ; steering", 1, Steering.StemHeight, Steering.StemLength,
              Steering.StemAngleDeg, Steering.BarRise, Steering.BarBacksweep, Steering.StemSpacerHeight);
  l << Format(u"%.3f ; rider inseam", Rider.Inseam);
  l << Format(u"%.3f ; seat h offset", Seat.HOffset);
  // Another constant line that holds its position, so that the braking value stays the line after
  // it.
  l << QStringLiteral("0 ; use AR CG");
  l << Format(u"%.3f ; braking G", Rider.BrakingStrength);
  return list;
}

// Reads the lines written by SavePartToStringListText into this project. An exception is logged
// with the file name and turned into false; on that path this method itself puts back the flag and
// the point set, not the values that were already assigned.
bool TFrameCalculator::LoadPartFromStringListText(QStringList& L, int Version) {
  // Setters called by the reader must not distort outlines as a user's edit would.
  struct TLoadingFlag {
    bool& Flag;
    bool Old;
    // Puts back the earlier value instead of false, so a load that runs inside another one does
    // not end the outer one's loading state.
    ~TLoadingFlag() { Flag = Old; }
  } loading{Loading, Loading};
  Loading = true;
  try {
    // The guard lives until Read has returned, so the whole text is read with the design points in
    // use.
    const TPointsStackGuard design = UseOPointsScoped();
    return TProjectTextReader(*this, L, Version).Read();
  } catch (const std::exception& e) {
    GetLogger()->Log(llError, e, QStringLiteral("LoadPart11 (") + FileName + QLatin1Char(')'));
    return false;
  }
}
