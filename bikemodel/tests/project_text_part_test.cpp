/*
 * Checks that a bike design written as a list of text lines reads back as the same design, and
 * that texts of older layouts, edited lines and damaged input are handled by fixed rules. Most
 * tests build a filled-in calculator with DesignedBike, turn it into lines with Save, change the
 * lines or the version where needed, and rebuild a calculator with Load. Two tables of getters,
 * for numbers and for texts, drive the field comparison in ExpectSameDesign. The lines have a
 * fixed head: title, version, link mode, travel and point count at indexes 0 to 4, then the
 * points, the outline count and the outlines. Many tests compute indexes from that order, so a
 * change of the layout has to be followed here.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <memory>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/project_encoding.h"
#include "bikemodel/project_text_reader.h"
#include "bikemodel/project_text_values.h"
#include "bikemodel/tests/bike_test_support.h"
#include "bikemodel/tests/fixture_bikes.h"
#include "foundation/pt_index.h"
#include "foundation/settings_store.h"
#include "foundation/str_util.h"
#include "geometry/display_units.h"

namespace {

using TAccess = TFrameCalculatorTestAccess;
using TFCRef = TFrameCalculator&;

class ProjectTextTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the standard model is in place before a test constructs its
  // first calculator.
  void SetUp() override { UseStandardBikeModel(); }
};

// Reads from the design points (OPoints), which are the ones the text stores, so the checks don't
// depend on which point set the calculator is working with.
TQvPoint PointOf(TFrameCalculator& F, TPointIndex i) {
  return F.OPoints()->Get3(i);
}

// A fixture bike of one link mode, filled in as a user would: every field of the line text set
// away from its default, texts with ";" and line breaks, outlines of two elements.
std::unique_ptr<TFrameCalculator> DesignedBike(const TFixtureBike& b) {
  // The order of the steps matters: link mode and attachments come first, then the points, then
  // the values derived from points, and the fork is placed at the very end when travel, fork
  // lengths and drivetrain are known.
  auto fc = std::make_unique<TFrameCalculator>();
  TFrameCalculator& F = *fc;
  const int m = b.LinkMode;
  TAccess::LinkMode(F) = m;
  F.MaxRTravel = b.Travel;
  F.ShockAttach1 = b.Attach.ShockAttach1;
  F.ShockAttach2 = b.Attach.ShockAttach2;
  F.BBAttach = b.Attach.BBAttach;
  F.ShockLinkAttach1 = b.Attach.ShockLinkAttach1;
  F.ShockLinkAttach2 = b.Attach.ShockLinkAttach2;
  TPointsCollection& pc = *F.OPoints();
  // Empties the collection first, so that what it holds afterwards comes from the fixture's own
  // list and not from whatever a new calculator starts with.
  pc.FreeAll();
  for (const TFixturePoint& p : b.Points)
    pc.Add(TPointsCollection::TranslateShortStringName(QString::fromLatin1(p.Name)), p.X, p.Y);

  F.RWSize1 = 27.5;
  F.RWSize2 = 2.4;
  F.FWSize1 = 29;
  F.FWSize2 = 2.5;
  // Varies with the link mode, so a front travel that falls back to one fixed default can't pass
  // for all bikes.
  F.MaxFTravel = 150 + m;
  // Chosen away from the fallback of MaxFTravel + 370 that
  // AListEndingAfterTheOutlinesGivesTheDefaults expects. For m = 0 that would be 150 + 370 = 520,
  // so a lost line shows up as 520 instead of 561.
  F.ForkAxleToCrown = 561;
  F.ForkOffsetAtAxle = 44;
  F.ForkOffsetAtCrown = 21;
  F.ForkAngleOffset = 0.5;
  F.HeadAngleOffset = 1.25;
  // The different divisors here and below make the flags switch independently over the link modes:
  // m = 0 sets both fork flags, 1 sets neither, 2 just the double crown and 3 just the upside-down
  // flag.
  F.ForkDoubleCrown = m % 2 == 0;
  F.ForkUsD = m % 3 == 0;
  {
    // The braces end the guard's life before the code goes on. Nested point selections must be
    // undone again; the tests on bad input check for that with PointsStackDepth() == 0.
    const TPointsStackGuard design = F.UseOPointsScoped();
    F.CheckHeadTubePointsExist(true);
    F.CheckSeatTubePointsExist(true);
  }
  // Taken from the two head tube points after they were made to exist, so that the stored length
  // and the stored points describe the same tube. An arbitrary number here could disagree with
  // what a load works out from the points.
  F.HeadTubeLength = PointOf(F, piHTTP).Distance(PointOf(F, piHTBT));

  F.BrandName = QStringLiteral("Alpen Berg");
  F.ModelName = QStringLiteral("Trail; Pro");
  // Holds the three kinds of characters that matter to the line format at once: the semicolon that
  // starts a trailing comment, a line break that would split the line, and the percent sign used
  // by the escapes.
  F.Comment = QStringLiteral("stiff;\r\nlight, 100% sure");
  F.FrameSize = QStringLiteral("M/L");
  F.Author = QStringLiteral("jo_doe");
  F.AuthorEMail = QStringLiteral("jo@example.com");
  F.Year = 2024;
  F.Precision = ppMeasured;
  F.CountryCode = ccEurope;
  F.Protection = plReadOnly;
  // Even link modes leave the text empty and odd ones fill it, so both an empty and a filled
  // settings line pass through the round trip.
  F.WndSettings = m % 2 ? QStringLiteral("W=1;H=2") : QString();

  TShockDataRecord& S = F.Shock;
  // The remainder runs through the enum values 0 to 3, so neighbouring link modes get different
  // shock types, one of them being the custom type with its own curve.
  S.ShockType = static_cast<TShockType>(m % 4);
  S.SpringData.Rate = 87.5;
  S.SpringData.Exponent = 1.1;
  S.SpringData.Diameter = 50;
  S.PullShock = m % 2 == 1;
  // True for m = 1, 5, 9 and so on, which are all odd, so the inside flag is set only together
  // with PullShock. The text has no meaning for it without a pull shock, and the getter in
  // CarriedNumbers masks it the same way.
  S.PullShockInside = m % 4 == 1;
  F.ReverseShock = true;
  F.FixShockLen = m % 3 == 1;
  F.FixShockStroke = m % 2 == 0;
  S.MaxStroke = 57.5;
  S.Preload = 3.5;
  S.AirPos = {true, 120, 40, 16, 50, 0, 12, 110};
  S.AirNeg = {true, 30, 60, 11, 50, 28, 18, 20};
  S.PiggyBack = {true, 30, 45, 25, 1};
  S.Yoke = {20, 1};
  // Set for the custom type alone, matching the getter that counts this flag only for stCustom.
  S.CustomDrawAsAirSpring = S.ShockType == stCustom;
  if (S.ShockType == stCustom) {
    F.ShockCurve.FreeAll();
    const std::pair<double, double> curve[] = {{0, 0}, {20, 900}, {40, 2000}, {60, 3500}};
    for (const auto& [x, y] : curve) F.ShockCurve.Add(x, y);
  }

  F.FCogs = 34;
  F.RCogs = 21;
  F.FCogDef = QStringLiteral("34");
  F.RCogDef = QStringLiteral("10 12 14 16 18 21 24 28 33 39 45 51");
  F.SetChainGuideType(ctSimple);
  F.ChainGuideRoll = cgrBottom;
  F.ChainGuideAttach = 1;
  F.ChainGuideCogs = 14;
  F.ChainGuideCogs2 = 16;
  F.SetLowerChainGuide(true);
  F.LowerChainGuideAttach = 0;
  F.LowerChainGuideCogs = 12;
  F.GearBoxRatio = 1.5;
  // Odd modes get a pitch other than 12.7. Guide teeth are stored as a radius that depends on the
  // pitch, so a reader that ignored the pitch line would return wrong tooth counts for these
  // bikes.
  F.ChainEyeLength = m % 2 ? 12.0 : 12.7;
  F.ChainEyes = 116;
  F.RDType = rdRD;
  F.RDCageLen = 110;
  F.RDCogsUp = 12;
  F.RDCogsDown = 14;
  // Comes after the cogs, the chain and the cage length are set. The slope and offset fields of
  // the derailleur aren't assigned by hand in this function, yet CarriedNumbers compares them
  // after a load.
  F.AutoSetupRD();

  TAccess::RZeroPosition(F) = 40;
  F.RZeroPosRate = 0.3;
  TAccess::FZeroPosition(F) = 30;
  F.FZeroPosRate = 0.2;
  F.SagCalcVersion = 1;

  F.Rider.Mass = 75.5;
  F.Rider.StrengthPct = 1.2;
  F.Rider.Inseam = 820;
  F.Rider.BrakingStrength = 0.4;
  F.CrankLength = 170;
  F.SprungMass = 12.25;
  F.SetHeadtubeType(htIntegr_50);
  F.Steering = {45, 5, 60, -6, 20, 30};
  F.Seat.HOffset = -12.5;
  F.FDiscBrakeDiam = 203;
  F.RDiscBrakeDiam = 180;
  F.DiscStyle = 2;
  F.DiscBrakes = false;
  F.FloaterBrake = true;
  F.FloaterBrakeAttach1 = F.GetRWAttach();
  F.FloaterBrakeAttach2 = 0;
  F.HSStackHeightDown = 5;
  F.HSStackHeightUp = 12;
  // Set just for strut modes, because the text has a line for it only there;
  // LineLayoutFollowsTheTable expects no such line for its bike. With the flag set on another mode
  // the round trip would lose it.
  F.MacPhersonShockFixedToFrame = IsStrutMode(m);
  F.SetElemColor(2, 0x123456);
  F.SetElemColor(108, -1);
  F.SetElemColorGrayScale(true);

  // The number behind the slash is the count of the coordinate pairs that follow, here five pairs
  // and in the next outline three. Keep both in step when editing the strings.
  F.AddElemPoly(TElemPoly::CreateFromString(
      QStringLiteral("0/5:(300.00,100.00)(520.00,80.00)(560.00,300.00)(400.00,420.00)(280.00,260.00) 0 0 1"),
      0));
  F.AddElemPoly(
      TElemPoly::CreateFromString(QStringLiteral("1/3:(-400.00,0.00)(0.00,60.00)(-200.00,80.00) 2 1 0"), 1));
  // The fork at zero travel below the head tube and the chain points of the drivetrain just set, as
  // every load leaves the design.
  {
    const TPointsStackGuard design = F.UseOPointsScoped();
    F.ForkSetToZero(false);
  }
  return fc;
}

// Saving also changes the calculator: it puts the current user into Author2. The comparison of
// Author2 in ExpectSameDesign therefore holds only if the first bike was saved before it is
// compared.
QStringList Save(TFrameCalculator& F) {
  return *F.SavePartToStringListText(smLocalFile);
}

// The lines as the container hands them over: trimmed, empty ones dropped.
QStringList AsInContainer(const QStringList& l) {
  // Joining and splitting again means that a line break left inside a value would turn one line
  // into two here and shift all lines behind it. This is how a missing escape becomes visible.
  return SplitTokens(l.join(QLatin1Char('\n')), u"\n");
}

// Takes the list by value, so the caller can load the same lines again whatever the loader does to
// its argument. Without the ok pointer a refused text fails the test; with it the result is just
// handed back. The calculator is returned in both cases.
std::unique_ptr<TFrameCalculator> Load(QStringList l, int version, bool* ok = nullptr) {
  auto fc = std::make_unique<TFrameCalculator>();
  const bool res = fc->LoadPartFromStringListText(l, version);
  if (ok)
    *ok = res;
  else
    EXPECT_TRUE(res);
  return fc;
}

// One comparable number with its name for the failure message. Flags and enums are converted to
// double as well, which lets a single loop compare everything; the default tolerance practically
// means equality for them.
struct TField {
  const char* Name;
  std::function<double(TFCRef)> Get;
  double Tol = 1e-9;
};

// Every number the line text carries.
const std::vector<TField>& CarriedNumbers() {
  // The tolerances follow from how a value comes back. Plain decimals get 1e-6, angles and lengths
  // that depend on the design points get 1e-3, and the sprung mass gets 0.005, half a unit of the
  // second decimal, because it is written with two decimals as in "12.25". Some getters mask a
  // value by its governing flag: MaxStroke counts as 0 without FixShockStroke, since the text then
  // says AUTO-STROKE and holds no number. A new field of the line text needs an entry here to be
  // covered by the round trip.
  static const std::vector<TField> f = {
      {"LinkMode", [](TFCRef F) { return F.LinkMode(); }},
      {"MaxRTravel", [](TFCRef F) { return F.MaxRTravel; }},
      {"MaxFTravel", [](TFCRef F) { return F.MaxFTravel; }},
      {"Rate", [](TFCRef F) { return F.Shock.SpringData.Rate; }, 1e-3},
      {"Exponent", [](TFCRef F) { return F.Shock.SpringData.Exponent; }, 1e-6},
      {"Diameter", [](TFCRef F) { return F.Shock.SpringData.Diameter; }, 1e-6},
      {"RWSize1", [](TFCRef F) { return F.RWSize1; }, 1e-6},
      {"RWSize2", [](TFCRef F) { return F.RWSize2; }, 1e-6},
      {"FWSize1", [](TFCRef F) { return F.FWSize1; }, 1e-6},
      {"FWSize2", [](TFCRef F) { return F.FWSize2; }, 1e-6},
      {"PullShock", [](TFCRef F) { return F.Shock.PullShock; }},
      {"PullShockInside", [](TFCRef F) { return F.Shock.PullShock && F.Shock.PullShockInside; }},
      {"ReverseShock", [](TFCRef F) { return F.ReverseShock; }},
      {"FixShockLen", [](TFCRef F) { return F.FixShockLen; }},
      {"FixShockStroke", [](TFCRef F) { return F.FixShockStroke; }},
      {"MaxStroke", [](TFCRef F) { return F.FixShockStroke ? F.Shock.MaxStroke : 0.0; }, 1e-6},
      {"FCogs", [](TFCRef F) { return F.FCogs; }},
      {"RCogs", [](TFCRef F) { return F.RCogs; }},
      {"HeadAngle", [](TFCRef F) { return F.HeadAngleOriginal(false); }, 1e-3},
      {"HeadAngleOffset", [](TFCRef F) { return F.HeadAngleOffset; }, 1e-6},
      {"ForkOffsetAtAxle", [](TFCRef F) { return F.ForkOffsetAtAxle; }, 1e-6},
      {"ForkOffsetAtCrown", [](TFCRef F) { return F.ForkOffsetAtCrown; }, 1e-6},
      {"ForkAngleOffset", [](TFCRef F) { return F.ForkAngleOffset; }, 1e-6},
      {"ForkDoubleCrown", [](TFCRef F) { return F.ForkDoubleCrown; }},
      {"ForkUsD", [](TFCRef F) { return F.ForkUsD; }},
      {"HeadTubeLength", [](TFCRef F) { return F.HeadTubeLength; }, 1e-3},
      {"ForkAxleToCrown", [](TFCRef F) { return F.ForkAxleToCrown; }, 1e-6},
      {"ShockAttach1", [](TFCRef F) { return F.ShockAttach1; }},
      {"ShockAttach2", [](TFCRef F) { return F.ShockAttach2; }},
      {"BBAttach", [](TFCRef F) { return F.BBAttach; }},
      {"ShockLinkAttach1", [](TFCRef F) { return F.ShockLinkAttach1; }},
      {"ShockLinkAttach2", [](TFCRef F) { return F.ShockLinkAttach2; }},
      {"ShockType", [](TFCRef F) { return F.Shock.ShockType; }},
      {"Precision", [](TFCRef F) { return F.Precision; }},
      {"CountryCode", [](TFCRef F) { return F.CountryCode; }},
      {"Year", [](TFCRef F) { return F.Year; }},
      {"Protection", [](TFCRef F) { return F.Protection; }},
      {"ChainGuideType", [](TFCRef F) { return F.ChainGuideType(); }},
      {"ChainGuideRoll", [](TFCRef F) { return F.ChainGuideRoll; }},
      {"ChainGuideAttach", [](TFCRef F) { return F.ChainGuideAttach; }},
      {"ChainGuideCogs", [](TFCRef F) { return F.ChainGuideCogs; }},
      {"ChainGuideCogs2", [](TFCRef F) { return F.ChainGuideCogs2; }},
      {"LowerChainGuide", [](TFCRef F) { return F.LowerChainGuide(); }},
      {"LowerChainGuideAttach", [](TFCRef F) { return F.LowerChainGuideAttach; }},
      {"LowerChainGuideCogs", [](TFCRef F) { return F.LowerChainGuideCogs; }},
      {"GearBoxRatio", [](TFCRef F) { return F.GearBoxRatio; }, 1e-6},
      {"AirPos.DOuter", [](TFCRef F) { return F.Shock.AirPos.DOuter; }, 1e-6},
      {"AirPos.P0", [](TFCRef F) { return F.Shock.AirPos.P0; }, 1e-6},
      {"AirPos.L0", [](TFCRef F) { return F.Shock.AirPos.L0; }, 1e-6},
      {"AirPos.SimpleVolume", [](TFCRef F) { return F.Shock.AirPos.SimpleVolume; }},
      {"AirPos.VolStart", [](TFCRef F) { return F.Shock.AirPos.VolStart; }, 1e-6},
      {"AirPos.VolEnd", [](TFCRef F) { return F.Shock.AirPos.VolEnd; }, 1e-6},
      {"AirPos.Area", [](TFCRef F) { return F.Shock.AirPos.Area; }, 1e-6},
      {"AirNeg.DInner", [](TFCRef F) { return F.Shock.AirNeg.DInner; }, 1e-6},
      {"AirNeg.P0", [](TFCRef F) { return F.Shock.AirNeg.P0; }, 1e-6},
      {"AirNeg.L0", [](TFCRef F) { return F.Shock.AirNeg.L0; }, 1e-6},
      {"AirNeg.VolStart", [](TFCRef F) { return F.Shock.AirNeg.VolStart; }, 1e-6},
      {"AirNeg.VolEnd", [](TFCRef F) { return F.Shock.AirNeg.VolEnd; }, 1e-6},
      {"AirNeg.Area", [](TFCRef F) { return F.Shock.AirNeg.Area; }, 1e-6},
      {"Preload", [](TFCRef F) { return F.Shock.Preload; }, 1e-6},
      {"RZeroPosition", [](TFCRef F) { return F.GetRZeroPosition(); }},
      {"RZeroPosRate", [](TFCRef F) { return F.RZeroPosRate; }, 1e-6},
      {"FZeroPosition", [](TFCRef F) { return F.GetFZeroPosition(); }},
      {"FZeroPosRate", [](TFCRef F) { return F.FZeroPosRate; }, 1e-6},
      {"SeatTubeAngle", [](TFCRef F) { return F.SeatTubeAngleO(); }, 1e-3},
      {"SeatTubeLength", [](TFCRef F) { return F.SeatTubeLength(true); }, 1e-3},
      {"SeatTubeOffset", [](TFCRef F) { return F.SeatTubeOffset(true); }, 1e-3},
      {"PiggyBack.Enabled", [](TFCRef F) { return F.Shock.PiggyBack.Enabled; }},
      {"PiggyBack.Height", [](TFCRef F) { return F.Shock.PiggyBack.Height; }, 1e-6},
      {"PiggyBack.Length", [](TFCRef F) { return F.Shock.PiggyBack.Length; }, 1e-6},
      {"PiggyBack.XOffset", [](TFCRef F) { return F.Shock.PiggyBack.XOffset; }, 1e-6},
      {"PiggyBack.Mirror", [](TFCRef F) { return F.Shock.PiggyBack.Mirror; }},
      {"Rider.Mass", [](TFCRef F) { return F.Rider.Mass; }, 1e-6},
      {"Rider.StrengthPct", [](TFCRef F) { return F.Rider.StrengthPct; }, 1e-6},
      {"RDType", [](TFCRef F) { return F.RDType; }},
      {"RDCageLen", [](TFCRef F) { return F.RDCageLen; }, 1e-6},
      {"RDCogsUp", [](TFCRef F) { return F.RDCogsUp; }},
      {"RDCogsDown", [](TFCRef F) { return F.RDCogsDown; }},
      {"RDChainSlope", [](TFCRef F) { return F.RDChainSlope; }, 1e-6},
      {"RDCogsXOffs", [](TFCRef F) { return F.RDCogsXOffs; }, 1e-6},
      {"RDUpOffsetX", [](TFCRef F) { return F.RDUpOffsetX; }, 1e-6},
      {"RDUpOffsetY", [](TFCRef F) { return F.RDUpOffsetY; }, 1e-6},
      {"ChainEyeLength", [](TFCRef F) { return F.ChainEyeLength; }, 1e-6},
      {"ChainEyes", [](TFCRef F) { return F.ChainEyes; }},
      {"FDiscBrakeDiam", [](TFCRef F) { return F.FDiscBrakeDiam; }, 1e-6},
      {"RDiscBrakeDiam", [](TFCRef F) { return F.RDiscBrakeDiam; }, 1e-6},
      {"DiscStyle", [](TFCRef F) { return F.DiscStyle; }},
      {"DiscBrakes", [](TFCRef F) { return F.DiscBrakes; }},
      {"FloaterBrake", [](TFCRef F) { return F.FloaterBrake; }},
      {"FloaterBrakeAttach1", [](TFCRef F) { return F.FloaterBrakeAttach1; }},
      {"FloaterBrakeAttach2", [](TFCRef F) { return F.FloaterBrakeAttach2; }},
      {"HSStackHeightDown", [](TFCRef F) { return F.HSStackHeightDown; }, 1e-6},
      {"HSStackHeightUp", [](TFCRef F) { return F.HSStackHeightUp; }, 1e-6},
      {"Yoke.Length", [](TFCRef F) { return F.Shock.Yoke.Length; }, 1e-6},
      {"Yoke.EndAttach", [](TFCRef F) { return F.Shock.Yoke.EndAttach; }},
      {"SagCalcVersion", [](TFCRef F) { return F.SagCalcVersion; }},
      {"CustomDrawAsAirSpring",
       [](TFCRef F) { return F.Shock.ShockType == stCustom && F.Shock.CustomDrawAsAirSpring; }},
      {"MacPhersonShockFixedToFrame", [](TFCRef F) { return F.MacPhersonShockFixedToFrame; }},
      {"CrankLength", [](TFCRef F) { return F.CrankLength; }, 1e-6},
      {"SprungMass", [](TFCRef F) { return F.SprungMass; }, 0.005},
      {"HeadTubetype", [](TFCRef F) { return F.HeadTubetype(); }},
      {"StemHeight", [](TFCRef F) { return F.Steering.StemHeight; }, 1e-6},
      {"StemSpacerHeight", [](TFCRef F) { return F.Steering.StemSpacerHeight; }, 1e-6},
      {"StemLength", [](TFCRef F) { return F.Steering.StemLength; }, 1e-6},
      {"StemAngleDeg", [](TFCRef F) { return F.Steering.StemAngleDeg; }, 1e-6},
      {"BarRise", [](TFCRef F) { return F.Steering.BarRise; }, 1e-6},
      {"BarBacksweep", [](TFCRef F) { return F.Steering.BarBacksweep; }, 1e-6},
      {"Inseam", [](TFCRef F) { return F.Rider.Inseam; }, 1e-6},
      {"Seat.HOffset", [](TFCRef F) { return F.Seat.HOffset; }, 1e-6},
      {"BrakingStrength", [](TFCRef F) { return F.Rider.BrakingStrength; }, 1e-6},
  };
  return f;
}

struct TTextField {
  const char* Name;
  std::function<QString(TFCRef)> Get;
};

// The counterpart of CarriedNumbers for texts, which must match exactly. Escaped values are
// compared in their decoded form, as the user typed them.
const std::vector<TTextField>& CarriedTexts() {
  static const std::vector<TTextField> f = {
      {"BrandName", [](TFCRef F) { return F.BrandName; }},
      {"ModelName", [](TFCRef F) { return F.ModelName; }},
      {"Author", [](TFCRef F) { return F.Author; }},
      {"Author2", [](TFCRef F) { return F.Author2; }},
      {"AuthorEMail", [](TFCRef F) { return F.AuthorEMail; }},
      {"Comment", [](TFCRef F) { return F.Comment; }},
      {"FrameSize", [](TFCRef F) { return F.FrameSize; }},
      {"FCogDef", [](TFCRef F) { return F.FCogDef; }},
      {"RCogDef", [](TFCRef F) { return F.RCogDef; }},
      {"WndSettings", [](TFCRef F) { return F.WndSettings; }},
  };
  return f;
}

// A is the expected design and B the loaded one; the order matters, because the curve is compared
// only if A has a custom shock and a point is compared only if A has it. An ASSERT in here leaves
// this function but not the calling test, which goes on with its next check.
void ExpectSameDesign(TFrameCalculator& A, TFrameCalculator& B, const QString& where) {
  SCOPED_TRACE(where.toStdString());
  for (const TField& f : CarriedNumbers()) EXPECT_NEAR(f.Get(B), f.Get(A), f.Tol) << f.Name;
  for (const TTextField& f : CarriedTexts()) EXPECT_EQ(f.Get(B), f.Get(A)) << f.Name;
  EXPECT_EQ(B.fElemColors, A.fElemColors);
  if (A.Shock.ShockType == stCustom) {
    ASSERT_EQ(B.ShockCurve.Count(), A.ShockCurve.Count());
    for (int i = 0; i < A.ShockCurve.Count(); ++i) {
      EXPECT_NEAR(B.ShockCurve.Items()[size_t(i)].x, A.ShockCurve.Items()[size_t(i)].x, 1e-6);
      EXPECT_NEAR(B.ShockCurve.Items()[size_t(i)].y, A.ShockCurve.Items()[size_t(i)].y, 1e-6);
    }
  }
  // Fatal on purpose: the loop below indexes both lists with the count of A, so unequal counts
  // would read past the end of the shorter one. The curve comparison above is guarded in the same
  // way.
  ASSERT_EQ(B.ElemPolys->Count(), A.ElemPolys->Count());
  for (int i = 0; i < A.ElemPolys->Count(); ++i) {
    EXPECT_TRUE(B.ElemPolys->At(i)->Equals(*A.ElemPolys->At(i))) << "outline " << i;
    EXPECT_EQ(B.ElemPolys->At(i)->ToString(), A.ElemPolys->At(i)->ToString());
  }
  // The design points; the points derived from them (fork, chain, ground) are rebuilt by each load.
  const TPointsCollection& pa = *A.OPoints();
  const TPointsCollection& pb = *B.OPoints();
  for (const TPointIndex idx : LinkModeTables().StoredDesignPoints()) {
    // A link mode uses just some of the storable points, so an index without a point in the
    // expected design is passed over.
    if (!pa.HasPoint(idx)) continue;
    const std::string name = TPointsCollection::PointIndexToShortName(idx).toStdString();
    ASSERT_TRUE(pb.HasPoint(idx)) << name;
    EXPECT_NEAR(pb.Get3(idx).X, pa.Get3(idx).X, 1e-5) << name;
    EXPECT_NEAR(pb.Get3(idx).Y, pa.Get3(idx).Y, 1e-5) << name;
  }
}

// Goes through three generations: A is built by hand, B is read from A's text and C from B's text.
// A against B shows that no value is lost, and the texts against each other show that nothing
// drifts when a project is loaded and saved again and again.
TEST_F(ProjectTextTest, EveryLinkModeComesBackWithTheSameDesignAndText) {
  for (const TFixtureBike& bike : FixtureBikes()) {
    const QString where = QStringLiteral("mode %1 (%2)").arg(bike.LinkMode).arg(bike.Name);
    auto A = DesignedBike(bike);
    const QStringList first = Save(*A);
    // Through the container, which trims the lines and drops empty ones.
    auto B = Load(AsInContainer(first), TFrameCalculator::GetSaveFileVersion());
    ExpectSameDesign(*A, *B, where);
    // Every line but the points comes back as it was written.
    const QStringList second = Save(*B);
    const int n = A->OPoints()->CountPoints();
    ASSERT_EQ(second.size(), first.size()) << where.toStdString();
    for (int i = 0; i < first.size(); ++i) {
      // Skips the point lines, which start at index 5 and number n. Their coordinates were already
      // compared with a tolerance in ExpectSameDesign, and the text may differ in the last digits.
      if (i >= 5 && i < 5 + n) continue;
      EXPECT_EQ(TrimStr(second[i]), TrimStr(first[i])) << where.toStdString();
    }
    // A saved load reads back to exactly its own text, here as a plain file with untrimmed lines.
    auto C = Load(second, 13);
    EXPECT_EQ(Save(*C), second) << where.toStdString();
  }
}

// Pins the exact spelling of lines, which a round trip alone can't do, since a writer and a reader
// changed together would still agree. A failure here means that files already saved may no longer
// match the layout.
TEST_F(ProjectTextTest, LineLayoutFollowsTheTable) {
  auto A = DesignedBike(FixtureBikes()[5]);
  // The values set here make the expected strings below definite: no custom curve line, texts that
  // need no escape beside the model name, and a pitch of 12.7 for the guide radii.
  A->Shock.ShockType = stCoil;
  A->BrandName = QStringLiteral("Alpen");
  A->Comment = QStringLiteral("Plain words");
  A->ChainEyeLength = 12.7;
  const QStringList l = Save(*A);
  // The title joins brand and model and keeps the semicolon, because nothing follows the text on
  // this line. The Model line further down has a trailing comment, so there the same semicolon
  // must become %3B.
  EXPECT_EQ(l[0], QStringLiteral("Alpen Trail; Pro"));
  EXPECT_EQ(l[1], QStringLiteral("Version 14"));
  EXPECT_EQ(l[2], QStringLiteral("4BarShockQuivert"));
  EXPECT_EQ(l[3], QStringLiteral("150 ;Max wheel travel"));
  const int n = A->OPoints()->CountPoints();
  EXPECT_EQ(l[4], QStringLiteral("%1 ;number of points").arg(n));
  EXPECT_TRUE(l[5].startsWith(QStringLiteral("RW \"\" ")));
  // The current layout writes the outline count as a negative number, followed by one line for
  // each outline. A positive count belongs to the older layout, and a project without outlines
  // writes 0.
  EXPECT_EQ(l[5 + n], QStringLiteral("-2"));
  // Finds a line by its trailing comment and not by index, so lines that exist only for some bikes
  // don't disturb the checks. It returns the first match, or a null string if there is none, which
  // the last two checks use to prove that a line is absent.
  const auto at = [&](const char* comment) {
    for (const QString& s : l)
      if (s.endsWith(QLatin1String(comment))) return s;
    return QString();
  };
  EXPECT_EQ(at(";Rear wheel diameter"), QStringLiteral("27.500 706.000 ;Rear wheel diameter"));
  // The words are the flags DesignedBike sets for link mode 5: odd gives PULL and no fixed stroke,
  // 5 % 4 = 1 gives the inside word, and 5 % 3 = 2 gives NOFIX. AUTO-STROKE stands where a fixed
  // stroke would write its number.
  EXPECT_EQ(at(" ; shock data"), QStringLiteral("PULL REV NOFIX AUTO-STROKE PULLSHOCK-INSIDE ; shock data"));
  EXPECT_EQ(at(";Brand"), QStringLiteral("Alpen ;Brand"));
  EXPECT_EQ(at(";Model"), QStringLiteral("%~Trail%3B Pro ;Model"));
  EXPECT_EQ(at(";Comment"), QStringLiteral("Plain words ;Comment"));
  EXPECT_EQ(at(";Shock attach 2"), QStringLiteral("5 Shock link 2 ;Shock attach 2"));
  // The guide cogs are written as radii, teeth times pitch divided by two pi. With a pitch of
  // 12.7, 14 teeth give 177.8 / 6.2832 = 28.298, 16 give 32.340 and the 12 of the lower guide give
  // 24.255.
  EXPECT_EQ(at(";Chain guide params"),
            QStringLiteral("1,1,1,28.298,32.340,1,0,24.255,1.500 ;Chain guide params"));
  // The third number is the disc style plus one, so style 2 is written as 3. That leaves 0 free
  // for "not given", which SingleLinesReadAsTheirRulesSay reads as style 1. The final 0 is
  // DiscBrakes being off.
  EXPECT_EQ(at(";brake disc"), QStringLiteral("203.000 180.000 3 0;brake disc"));
  EXPECT_EQ(at(";sprung weight"), QStringLiteral("12.25 ;sprung weight"));
  EXPECT_TRUE(at(";colors").startsWith(QStringLiteral("G(0=")));
  // Colours are written in decimal: 0x123456 is 1193046. The leading G comes from the grey scale
  // switch set in DesignedBike.
  EXPECT_TRUE(at(";colors").contains(QStringLiteral("(2=1193046)(3=")));
  // The order differs from that of the struct: the spacer height of 5 stands last, behind the bar
  // values. A writer that simply followed the members would put it after the stem height.
  EXPECT_EQ(at(" ; steering"), QStringLiteral("1 45.000 60.000 -6.000 20.000 30.000 5.000 ; steering"));
  EXPECT_EQ(l.last(), QStringLiteral("0.400 ; braking G"));
  EXPECT_EQ(at(" ; Shock curve"), QString());
  EXPECT_EQ(at(" ; MacPhersonShockFixedToFrame"), QString());
}

TEST_F(ProjectTextTest, UserTextsWithSemicolonsAndLineBreaksStayIntact) {
  // Besides plain separators and line breaks these hold texts that look like escapes themselves. A
  // text that starts with the marker "%~" has to be escaped too, or loading would strip the
  // marker; "%3B stays" has no marker and must not be decoded.
  const QString texts[] = {
      QStringLiteral("a;b"),
      QStringLiteral("line1\r\nline2"),
      QStringLiteral("x\ny\rz"),
      QStringLiteral("100% ;-)"),
      QStringLiteral("%~marker"),
      QStringLiteral("%3B stays"),
      QStringLiteral("%~%3B;%0A"),
      QStringLiteral("plain text"),
      QStringLiteral("Ümlaut; ünd mehr"),
      // No names at all: the container drops the blank title line.
      QString(),
  };
  auto A = DesignedBike(FixtureBikes()[0]);
  // The line count with ordinary texts is the reference: any text that adds or removes a line
  // would move the values behind it to the wrong fields.
  const qsizetype plainCount = Save(*A).size();
  for (const QString& t : texts) {
    SCOPED_TRACE(t.toStdString());
    A->BrandName = t;
    A->ModelName = t;
    A->Comment = t;
    A->FrameSize = t;
    A->WndSettings = t;
    const QStringList l = Save(*A);
    // Nothing shifts: the same number of lines, each free of line breaks.
    EXPECT_EQ(l.size(), plainCount);
    for (const QString& s : l) EXPECT_FALSE(s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')));
    auto B = Load(AsInContainer(l), 13);
    EXPECT_EQ(B->BrandName, t);
    EXPECT_EQ(B->ModelName, t);
    EXPECT_EQ(B->Comment, t);
    EXPECT_EQ(B->FrameSize, t);
    EXPECT_EQ(B->WndSettings, t);
    // The braking value is the last line of the text, so reading it correctly after all the user
    // texts proves that no line in between was shifted.
    EXPECT_NEAR(B->Rider.BrakingStrength, 0.4, 1e-9);
  }
}

TEST_F(ProjectTextTest, EscapedValuesReadAsOneValueAndPlainOnesUnchanged) {
  // A value without a semicolon, line break or percent sign stays as typed, so ordinary files
  // remain readable. The two functions differ in the semicolon: it is harmless on a line of its
  // own but not in a value followed by a comment.
  EXPECT_EQ(EscapeTextValue(QStringLiteral("M/L 19\"")), QStringLiteral("M/L 19\""));
  EXPECT_EQ(EscapeTextLine(QStringLiteral("a;b")), QStringLiteral("a;b"));
  EXPECT_EQ(EscapeTextValue(QStringLiteral("a;b%")), QStringLiteral("%~a%3Bb%25"));
  // Once anything on the line needs an escape, the marker is set and the semicolon is encoded as
  // well, although alone it would have stayed.
  EXPECT_EQ(EscapeTextLine(QStringLiteral("a;b\n")), QStringLiteral("%~a%3Bb%0A"));
  // A "%" of an older file that is not behind the marker is plain text.
  EXPECT_EQ(UnescapeText(QStringLiteral("50%3B sag")), QStringLiteral("50%3B sag"));
  // Behind the marker an incomplete or non-hexadecimal sequence is kept as it stands: "zz" are no
  // hex digits and "%4" is one digit short. Nothing is dropped from the text.
  EXPECT_EQ(UnescapeText(QStringLiteral("%~50%zz%4")), QStringLiteral("50%zz%4"));
}

TEST_F(ProjectTextTest, AuthorNamesAreNotTranslatedButTheCommonWordsAre) {
  auto A = DesignedBike(FixtureBikes()[1]);
  // Two of the names are ordinary interface words. If the author went through a lookup meant for
  // such words, it could come back as something else than what was entered.
  for (const QString& name : {QStringLiteral("jo_doe"), QStringLiteral("Save"), QStringLiteral("Unknown")}) {
    A->Author = name;
    auto B = Load(Save(*A), 14);
    EXPECT_EQ(B->Author, name);
  }
}

TEST_F(ProjectTextTest, SavingMakesTheUserTheSecondAuthor) {
  auto A = DesignedBike(FixtureBikes()[1]);
  // Set to a foreign name first, so the check can't pass just because the field already held the
  // user's name.
  A->Author2 = QStringLiteral("somebody else");
  Save(*A);
  EXPECT_EQ(A->Author2, GetUserNameStr(true, true));
}

// Fixtures of older versions: one per version gate of the line layout.
QStringList ReadFixture(const QString& name, int& version) {
  QFile f(QString::fromUtf8(QUIVERT_TESTDATA_DIR "/project_text/") + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  // Splits by line feed and strips one carriage return from each line, so the fixtures read alike
  // with either kind of line ending. Blank lines inside the file stay, because position decides
  // the meaning of many lines.
  QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  for (QString& s : lines)
    if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
  // A file ending with a line break yields one empty piece at the end; it is removed so that it
  // doesn't count as a line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  // The oldest layout has no version line, so its absence means version 1. Otherwise the number
  // starts behind the eight characters of "Version ".
  version = 1;
  if (lines.size() > 1 && lines[1].startsWith(QLatin1String("Version "))) version = lines[1].mid(8).toInt();
  return lines;
}

// Version is the number ReadFixture must find in the file. It is checked before loading, because a
// file read with the rules of another version would only produce misleading failures in Check.
struct TFixtureCase {
  const char* File;
  int Version;
  std::function<void(TFCRef)> Check;
};

TEST_F(ProjectTextTest, OlderVersionsReadAsTheirLayoutSays) {
  const TFixtureCase cases[] = {
      {"v1_monopivot.txt", 1,
       [](TFCRef F) {
         EXPECT_EQ(F.LinkMode(), 0);
         EXPECT_EQ(F.MaxRTravel, 100);
         EXPECT_EQ(PointOf(F, piSWFR).X, 450);
         EXPECT_EQ(PointOf(F, piSHK2).Y, 210);
         EXPECT_EQ(PointOf(F, piSHK1).X, 180);
         EXPECT_EQ(F.ShockAttach1, 0);
         EXPECT_EQ(F.ShockAttach2, 1);
         EXPECT_EQ(F.ShockLinkAttach1, 3);
         // An ASSERT inside these lambdas ends just the lambda. It protects the access to the
         // first outline in the next line, and the loop then goes on with the next file.
         ASSERT_EQ(F.ElemPolys->Count(), 1);
         EXPECT_EQ(F.ElemPolys->At(0)->Count(), 4);
         EXPECT_NEAR(F.Shock.SpringData.Rate, LbsInToNmm(250), 1e-9);
         EXPECT_EQ(F.RWSize1, 660);  // the larger number of a pair that is not the same wheel
         EXPECT_EQ(F.RWSize2, 559);
         EXPECT_EQ(F.FWSize1, 27);
         EXPECT_EQ(F.FrameSize, QStringLiteral("undefined"));
       }},
      {"v2_fourbar.txt", 2,
       [](TFCRef F) {
         EXPECT_EQ(F.LinkMode(), 3);
         EXPECT_EQ(PointOf(F, piSHK1).X, 620);  // SHFR
         EXPECT_EQ(PointOf(F, piSHK2).Y, 470);  // SHL2
         EXPECT_EQ(PointOf(F, piL1HO).X, 40);
         EXPECT_EQ(F.ShockAttach2, 3);
         EXPECT_EQ(F.Shock.SpringData.Exponent, 0);  // rate line without exponent line
         EXPECT_EQ(F.ElemPolys->Count(), 0);
       }},
      {"v3_gtlts.txt", 3,
       [](TFCRef F) {
         EXPECT_EQ(F.LinkMode(), 3);
         EXPECT_EQ(F.ShockAttach1, 2);
         EXPECT_EQ(F.ShockAttach2, 3);
         EXPECT_TRUE(F.Shock.PullShock);
         EXPECT_TRUE(F.ReverseShock);
         EXPECT_TRUE(F.FixShockLen);
         EXPECT_TRUE(F.FixShockStroke);
         EXPECT_EQ(F.Shock.MaxStroke, 55);
         EXPECT_TRUE(F.Shock.PullShockInside);
         EXPECT_EQ(F.Shock.ShockType, stDualAir);
         // The settings line is taken as a whole, so what looks like a trailing comment belongs to
         // the value. The version 14 fixture below expects the same, and also keeps a "%~" that
         // doesn't stand at the start.
         EXPECT_EQ(F.WndSettings, QStringLiteral("MyWnd;x=1 ;Window settings"));
         EXPECT_EQ(F.Precision, ppGoodPic);
         EXPECT_EQ(F.CountryCode, ccEurope);
         EXPECT_EQ(F.BrandName, QStringLiteral("Old Brand"));
         EXPECT_EQ(F.ModelName, QStringLiteral("LTS 2"));
         EXPECT_FALSE(F.ForkDoubleCrown);
         EXPECT_EQ(F.ForkAxleToCrown, 80 + 370);
       }},
      {"v4_quivert.txt", 4,
       [](TFCRef F) {
         EXPECT_EQ(F.LinkMode(), 2);
         EXPECT_EQ(F.ShockAttach2, 3);
         EXPECT_EQ(F.FCogs, 38);
         EXPECT_EQ(F.RCogs, 17);
         EXPECT_EQ(F.MaxFTravel, 150);
         EXPECT_EQ(F.HeadAngleOffset, 1.5);
         EXPECT_NEAR(F.HeadAngleOriginal(false), 67.5, 1e-3);
         EXPECT_EQ(F.ForkOffsetAtAxle, 45);
         EXPECT_TRUE(F.ForkDoubleCrown);
         EXPECT_TRUE(F.ForkUsD);
         // The expected length is the fork travel plus 370, here 150 + 370 = 520. The version 3
         // case uses the same sum with a travel of 80.
         EXPECT_EQ(F.ForkAxleToCrown, 150 + 370);
         EXPECT_EQ(F.BBAttach, 0);
       }},
      {"v5_idrive.txt", 5,
       [](TFCRef F) {
         EXPECT_EQ(F.LinkMode(), 1);
         EXPECT_EQ(F.ShockAttach2, 1);
         EXPECT_EQ(F.HeadTubeLength, 125);
         EXPECT_EQ(F.ForkAxleToCrown, 530);
       }},
      {"v6_khs.txt", 6,
       [](TFCRef F) {
         EXPECT_EQ(F.LinkMode(), 4);
         EXPECT_EQ(F.ShockAttach1, 0);
         EXPECT_EQ(F.ShockAttach2, 2);
         EXPECT_EQ(PointOf(F, piL1RT).X, 430);  // L1SW
         EXPECT_EQ(PointOf(F, piL2RT).Y, 386);  // L2SW
         ASSERT_EQ(F.ElemPolys->Count(), 3);
         EXPECT_EQ(F.ElemPolys->At(0)->GetType(), 0);
         EXPECT_EQ(F.ElemPolys->At(1)->GetType(), 2);
         EXPECT_EQ(F.ElemPolys->At(2)->GetType(), 1);
       }},
      {"v7_vpp.txt", 7,
       [](TFCRef F) {
         EXPECT_EQ(F.LinkMode(), 4);
         EXPECT_EQ(F.ShockAttach2, 3);
         EXPECT_EQ(F.BBAttach, 0);
         EXPECT_EQ(F.ShockLinkAttach1, 3);
         ASSERT_EQ(F.ElemPolys->Count(), 2);
         EXPECT_EQ(F.ElemPolys->At(0)->GetType(), 2);
       }},
      {"v9_vpp.txt", 9,
       [](TFCRef F) {
         EXPECT_EQ(F.LinkMode(), 4);
         EXPECT_EQ(F.BBAttach, 2);
         EXPECT_EQ(F.ShockLinkAttach1, 3);
         ASSERT_EQ(F.ElemPolys->Count(), 2);
         EXPECT_EQ(F.ElemPolys->At(0)->GetType(), 1);
       }},
      {"v10_shocklink.txt", 10,
       [](TFCRef F) {
         EXPECT_EQ(F.LinkMode(), 5);
         EXPECT_EQ(F.ShockAttach2, 4);
         EXPECT_EQ(F.ShockLinkAttach1, 1);
         EXPECT_NEAR(F.Shock.SpringData.Rate, LbsInToNmm(400), 1e-9);
         EXPECT_EQ(F.RWSize1, 711.2);
         EXPECT_EQ(F.RWSize2, 584);
         EXPECT_EQ(F.FWSize1, 29);  // an inch pair that gives the written diameters
         EXPECT_EQ(F.FWSize2, 2.5);
         EXPECT_EQ(F.Shock.ShockType, stCustom);
         EXPECT_TRUE(F.WndSettings.isEmpty());
         EXPECT_EQ(F.Precision, ppMeasured);
         EXPECT_EQ(F.Author, DecodeAuthorField(QStringLiteral("*1*2*3*4*")));
         EXPECT_EQ(F.Year, 2011);
         EXPECT_EQ(F.Protection, plReadOnly);
         EXPECT_EQ(F.ChainGuideType(), ctSimple);
         EXPECT_EQ(F.ChainGuideRoll, cgrBottom);
         EXPECT_EQ(F.ChainGuideCogs, 14);
         EXPECT_EQ(F.ChainGuideCogs2, 16);
         EXPECT_TRUE(F.LowerChainGuide());
         EXPECT_EQ(F.LowerChainGuideCogs, 12);
         EXPECT_EQ(F.GearBoxRatio, 1);
         EXPECT_EQ(F.Shock.AirPos.DOuter, 50);
         EXPECT_EQ(F.Shock.AirNeg.DOuter, 50);
         EXPECT_EQ(F.Shock.AirPos.DInner, 0);
         EXPECT_EQ(F.Shock.AirNeg.DInner, 28);
         EXPECT_TRUE(F.Shock.AirNeg.SimpleVolume);
         EXPECT_EQ(F.Shock.AirNeg.VolEnd, 31);  // at least its start volume + 1
         EXPECT_EQ(F.ShockCurve.Count(), 4);
         EXPECT_EQ(F.Shock.Preload, 2.5);
         EXPECT_EQ(TAccess::RZeroPosition(F), 90);
         EXPECT_EQ(F.RZeroPosRate, 0.3);
         EXPECT_EQ(TAccess::FZeroPosition(F), 0);
         EXPECT_EQ(F.FZeroPosRate, 0.25);
         EXPECT_NEAR(F.SeatTubeAngleO(), 74, 1e-6);
         EXPECT_NEAR(F.SeatTubeLength(true), 420, 1e-6);
         EXPECT_NEAR(F.SeatTubeOffset(true), 5, 1e-6);
         EXPECT_EQ(F.RCogDef, QStringLiteral("10 21 51"));
         EXPECT_TRUE(F.Shock.PiggyBack.Enabled);
         EXPECT_EQ(F.Shock.PiggyBack.XOffset, 25);
         EXPECT_EQ(F.Rider.Mass, 72.5);
         EXPECT_EQ(F.Rider.StrengthPct, 4);
         EXPECT_EQ(F.RDCageLen, 120);
         EXPECT_EQ(F.RDCogsDown, 14);
         EXPECT_EQ(F.ChainEyes, 118);
         EXPECT_EQ(F.FDiscBrakeDiam, 180);
         EXPECT_EQ(F.RDiscBrakeDiam, 203);
         EXPECT_EQ(F.DiscStyle, 2);
         EXPECT_FALSE(F.DiscBrakes);
         EXPECT_TRUE(F.FloaterBrake);
         EXPECT_EQ(F.FloaterBrakeAttach2, 5);
         EXPECT_EQ(F.HSStackHeightUp, 8);
         // This rate is expected to be 0 whatever the file says; the edited-line test writes 0.600
         // and also gets 0.
         EXPECT_EQ(F.Rider.UseWeightForcePct, 0);
         EXPECT_EQ(F.Shock.Yoke.Length, 500);
         EXPECT_EQ(F.FrameSize, QStringLiteral("L"));
         EXPECT_TRUE(F.Shock.CustomDrawAsAirSpring);
         EXPECT_TRUE(F.fElemColors.Grayscale);
         EXPECT_EQ(F.fElemColors.C1[0], 255);
         EXPECT_EQ(F.fElemColors.C1[1], -1);
         EXPECT_EQ(F.fElemColors.C2[8], 65280);
         EXPECT_EQ(F.SprungMass, 12.5);
         EXPECT_EQ(F.HeadTubetype(), htIntegr_50);
         EXPECT_EQ(F.Steering.StemSpacerHeight, 10);
         EXPECT_EQ(F.Steering.StemAngleDeg, -6);
         EXPECT_EQ(F.Seat.HOffset, -20);
         EXPECT_FALSE(F.UseARCG);
         EXPECT_EQ(F.Rider.BrakingStrength, 0.3);
       }},
      {"v14_strut.txt", 14,
       [](TFCRef F) {
         EXPECT_EQ(F.LinkMode(), 14);
         EXPECT_EQ(F.RWSize1, 700);
         EXPECT_EQ(F.RWSize2, 622);
         EXPECT_TRUE(F.Shock.PullShock);
         EXPECT_FALSE(F.Shock.PullShockInside);
         EXPECT_EQ(F.WndSettings, QStringLiteral("W%~x ;Window settings"));
         EXPECT_EQ(F.Precision, ppManufacturer);
         EXPECT_EQ(F.CountryCode, ccOther);
         EXPECT_EQ(F.BrandName, QStringLiteral("Semi;colon"));
         EXPECT_EQ(F.ModelName, QStringLiteral("Plain"));
         EXPECT_EQ(F.Comment, QStringLiteral("two\r\nlines"));
         EXPECT_EQ(F.FrameSize, QStringLiteral("S;M"));
         EXPECT_EQ(F.Protection, plHideValues);
         EXPECT_EQ(F.ChainGuideType(), ctNone);
         EXPECT_EQ(F.GearBoxRatio, 1);
         EXPECT_EQ(F.LowerChainGuideCogs, 11);
         EXPECT_EQ(F.Shock.AirPos.VolStart, 100);  // no volume part: the defaults
         EXPECT_EQ(F.Shock.AirNeg.L0, 15);
         EXPECT_EQ(F.FDiscBrakeDiam, 160);
         EXPECT_EQ(F.DiscStyle, 1);
         EXPECT_TRUE(F.DiscBrakes);
         EXPECT_EQ(F.HSStackHeightDown, 2);
         EXPECT_EQ(F.HSStackHeightUp, 5);
         EXPECT_TRUE(F.MacPhersonShockFixedToFrame);
         EXPECT_EQ(F.CrankLength, 175);
         EXPECT_FALSE(F.fElemColors.Grayscale);
         EXPECT_EQ(F.fElemColors.C1[1], 255);
         EXPECT_EQ(F.HeadTubetype(), htTaper_5060);
         EXPECT_EQ(F.Rider.BrakingStrength, 0.15);
       }},
  };
  // Each file gets a new calculator, so nothing read from one version can hide a missing default
  // in the next.
  for (const TFixtureCase& c : cases) {
    SCOPED_TRACE(c.File);
    int version = 0;
    QStringList l = ReadFixture(QString::fromLatin1(c.File), version);
    ASSERT_EQ(version, c.Version);
    auto F = Load(l, version);
    c.Check(*F);
  }
}

TEST_F(ProjectTextTest, AListEndingAfterTheOutlinesGivesTheDefaults) {
  auto A = DesignedBike(FixtureBikes()[3]);
  QStringList l = Save(*A);
  const int n = A->OPoints()->CountPoints();
  // Cuts behind the last outline: five head lines, n point lines, one count line and one line per
  // outline. The loader must accept this end and fill everything else with defaults, many of which
  // differ from what DesignedBike had set.
  l = l.mid(0, 5 + n + 1 + A->ElemPolys->Count());
  auto B = Load(l, 14);
  EXPECT_EQ(B->Rider.Mass, 80);
  EXPECT_EQ(B->Rider.BrakingStrength, 0.15);
  EXPECT_EQ(B->CrankLength, 175);
  EXPECT_EQ(B->FrameSize, QStringLiteral("undefined"));
  EXPECT_EQ(B->SprungMass, 10);
  EXPECT_EQ(B->ChainEyes, 110);
  EXPECT_EQ(B->Author2, QStringLiteral("-"));
  EXPECT_EQ(B->AuthorEMail, QStringLiteral("-"));
  EXPECT_EQ(B->ChainGuideType(), ctNone);
  EXPECT_EQ(B->FloaterBrakeAttach1, B->GetRWAttach());
  EXPECT_EQ(B->Steering.BarBacksweep, 35);
  EXPECT_EQ(B->ElemPolys->Count(), 2);
  // Without a stored length the fork is built from its travel, using the same sum as for the old
  // files. It is checked against B's own travel, so it doesn't depend on the default of that
  // field.
  EXPECT_EQ(B->ForkAxleToCrown, B->MaxFTravel + 370);
}

TEST_F(ProjectTextTest, AProjectWithoutOutlinesWritesZeroAndReadsNone) {
  auto A = DesignedBike(FixtureBikes()[0]);
  A->ElemPolys->FreeAll();
  const QStringList l = Save(*A);
  // The count line is written even if there is nothing to count. The rider mass check below shows
  // that the lines behind it are still found.
  EXPECT_EQ(l[5 + A->OPoints()->CountPoints()], QStringLiteral("0"));
  auto B = Load(l, 14);
  EXPECT_EQ(B->ElemPolys->Count(), 0);
  EXPECT_NEAR(B->Rider.Mass, 75.5, 1e-9);
}

// Replaces the line that ends with the comment; the comment stays.
void SetLine(QStringList& l, const QString& comment, const QString& values) {
  // The values replace everything before the comment, so they must bring the space in front of it
  // themselves if the comment starts directly with a semicolon. Only the first matching line is
  // changed, and a comment without a line fails the test instead of silently editing nothing.
  for (QString& s : l) {
    if (s.endsWith(comment)) {
      s = values + comment;
      return;
    }
  }
  ADD_FAILURE() << "no line " << comment.toStdString();
}

// Each edit pairs the trailing comment that identifies a line with the new text in front of it.
// All edits are applied to one freshly saved project before it is loaded and checked.
struct TEditCase {
  const char* Name;
  std::vector<std::pair<const char*, const char*>> Edits;
  std::function<void(TFCRef)> Check;
};

TEST_F(ProjectTextTest, SingleLinesReadAsTheirRulesSay) {
  const TEditCase cases[] = {
      {"rear sag limited to 0.9 of the travel",
       {{";Max wheel travel", "80 "}, {";Zero Pos Rear", "90 0.300 "}},
       [](TFCRef F) {
         // The limit is worked out from the travel in the same text: 0.9 * 80 = 72, so the 90 is
         // cut to 72 while the rate beside it stays as written.
         EXPECT_EQ(TAccess::RZeroPosition(F), 72);
         EXPECT_EQ(F.RZeroPosRate, 0.3);
       }},
      {"negative sag",
       {{";Zero Pos Rear", "-5 0.250 "}, {";Zero Pos Front", "-5 0.250 "}},
       [](TFCRef F) {
         // The rear position may be negative, but the front one is raised to 0, although both
         // lines hold the same values.
         EXPECT_EQ(TAccess::RZeroPosition(F), -5);
         EXPECT_EQ(TAccess::FZeroPosition(F), 0);
       }},
      {"sag without rate takes the comment's first word",
       {{";Zero Pos Rear", "30 "}},
       [](TFCRef F) { EXPECT_EQ(F.RZeroPosRate, 0); }},
      {"zero stroke is no fixed stroke",
       {{" ; shock data", "PUSH NOREV NOFIX STROKE:0.000"}},
       [](TFCRef F) { EXPECT_FALSE(F.FixShockStroke); }},
      {"a stroke beyond any shock is limited",
       {{" ; shock data", "PUSH NOREV NOFIX STROKE:100000000.000"}},
       [](TFCRef F) {
         EXPECT_TRUE(F.FixShockStroke);
         EXPECT_EQ(F.Shock.MaxStroke, 1000);
       }},
      {"brake diameters of 0",
       {{";brake disc", "0.000 0.000 0 1"}},
       [](TFCRef F) {
         // A diameter of 0 stands for the default of 160, and style 0 for style 1. The last number
         // is the separate on/off switch and is taken as it is.
         EXPECT_EQ(F.FDiscBrakeDiam, 160);
         EXPECT_EQ(F.RDiscBrakeDiam, 160);
         EXPECT_EQ(F.DiscStyle, 1);
         EXPECT_TRUE(F.DiscBrakes);
       }},
      {"headset with one value",
       {{";headset stack height", "7.000 "}},
       [](TFCRef F) { EXPECT_EQ(F.HSStackHeightUp, 7); }},
      {"custom curve with one point",
       {{";Shock type", "2 "}, {";Shock link attach 2", "0 Main frame "}},
       [](TFCRef F) {
         // One point doesn't make a curve, so the reader puts a two-point curve in its place that
         // ends at 100 and 1000. The count is asserted first because the next lines use the second
         // item.
         ASSERT_EQ(F.ShockCurve.Count(), 2);
         EXPECT_EQ(F.ShockCurve.Items()[1].x, 100);
         EXPECT_EQ(F.ShockCurve.Items()[1].y, 1000);
       }},
      {"an unknown shock type is a coil",
       {{";Shock type", "7 "}},
       [](TFCRef F) { EXPECT_EQ(F.Shock.ShockType, stCoil); }},
      {"rider weight rate is not kept",
       {{";rider weight rate to use for force calc", "0.600 "}},
       [](TFCRef F) { EXPECT_EQ(F.Rider.UseWeightForcePct, 0); }},
      {"chain pitch and length are limited",
       {{"  ;chain", "99.000 5"}},
       [](TFCRef F) {
         // Both values are pulled to the nearest limit, the pitch of 99 down to 50.8 and the 5
         // links up to 10, instead of refusing the file.
         EXPECT_EQ(F.ChainEyeLength, 50.8);
         EXPECT_EQ(F.ChainEyes, 10);
       }},
      {"a negative rider mass is none",
       {{" ; rider mass", "-80.000"}},
       [](TFCRef F) { EXPECT_EQ(F.Rider.Mass, 0); }},
      {"a rider mass beyond any rider is limited",
       {{" ; rider mass", "17976931348623157000000000000000000000000000000000000000000000000000000000000"}},
       [](TFCRef F) { EXPECT_EQ(F.Rider.Mass, 1000); }},
  };
  for (const TEditCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto A = DesignedBike(FixtureBikes()[4]);
    // With a coil the saved text contains no curve line, whatever type the fixture would have had.
    // The curve case below relies on that and inserts its own line.
    A->Shock.ShockType = stCoil;
    QStringList l = Save(*A);
    for (const auto& [comment, values] : c.Edits)
      SetLine(l, QString::fromLatin1(comment), QString::fromLatin1(values));
    // The case is recognised by the start of its name, so renaming it would leave out the curve
    // line and change what is tested.
    if (QString::fromLatin1(c.Name).startsWith(QLatin1String("custom curve"))) {
      // The curve line follows the attachment of the shock link's end.
      const qsizetype i = l.indexOf(QStringLiteral("0 Main frame ;Shock link attach 2"));
      ASSERT_GE(i, 0);
      l.insert(i + 1, QStringLiteral("(10.000,500.000) ; Shock curve"));
    }
    auto F = Load(l, 14);
    c.Check(*F);
  }
}

TEST_F(ProjectTextTest, ChainGuideTeethSurviveAnyChainPitch) {
  auto A = DesignedBike(FixtureBikes()[2]);
  // The teeth are stored as radii with three decimals, so the reader has to use the pitch of the
  // same file and round. With a pitch of 12, 14 teeth are stored as 26.738; reading that with 12.7
  // would give 13.2 and so 13 teeth. With 6.35 the stored 14.149 gives 14.0001, which must become
  // 14.
  for (const double pitch : {6.35, 12.0, 12.7, 15.875, 50.8}) {
    A->ChainEyeLength = pitch;
    auto B = Load(Save(*A), 14);
    EXPECT_EQ(B->ChainGuideCogs, 14) << pitch;
    EXPECT_EQ(B->ChainGuideCogs2, 16) << pitch;
    EXPECT_EQ(B->LowerChainGuideCogs, 12) << pitch;
  }
}

TEST_F(ProjectTextTest, ReadsLineTextsOfEveryVersionUpToTheCurrentOne) {
  auto A = DesignedBike(FixtureBikes()[6]);
  const QStringList l = Save(*A);
  // From version 11 on the same lines must be readable under each number. The loop below covers
  // the other side: zero, a negative version and one above the current 15 - 1 = 14 are refused,
  // and the ok pointer keeps these expected refusals from failing the test.
  for (const int v : {11, 12, 13, 14}) {
    auto B = Load(l, v);
    EXPECT_EQ(B->LinkMode(), 6) << v;
    EXPECT_EQ(B->BBAttach, A->BBAttach) << v;
  }
  for (const int v : {0, -3, 15}) {
    bool ok = true;
    Load(l, v, &ok);
    EXPECT_FALSE(ok) << v;
  }
}

struct TDamage {
  const char* Name;
  std::function<void(QStringList&, int)> Apply;  // second argument: index of the point-count line
  // Tells whether the project must still save to the same text after the refused load. The shock
  // curve case turns it off, as its bad line stands far behind the points and outlines; there only
  // the refusal and the points stack are checked.
  bool KeepsProject = true;
};

TEST_F(ProjectTextTest, DamagedTextsFailWithoutChangingTheProject) {
  // Builds an outline line whose stated count agrees with its pairs, so that the limit on the
  // number of points is the reason for refusing it and not a wrong count.
  const auto groups = [](int n) {
    return QStringLiteral("0/%1:").arg(n) + QStringLiteral("(1,2)").repeated(n);
  };
  // Counts are placed just past a limit where possible. For the points, l.size() - p is one more
  // than the l.size() - p - 1 lines that follow the count line, so a check that is off by one
  // would read past the end of the list.
  const TDamage cases[] = {
      {"empty list", [](QStringList& l, int) { l.clear(); }},
      {"unknown link mode", [](QStringList& l, int) { l[2] = QStringLiteral("Quadruped"); }},
      {"old link mode in a current file", [](QStringList& l, int) { l[2] = QStringLiteral("KHS"); }},
      {"huge point count",
       [](QStringList& l, int p) { l[p] = QStringLiteral("1000000000 ;number of points"); }},
      {"negative point count", [](QStringList& l, int p) { l[p] = QStringLiteral("-3 ;number of points"); }},
      {"more points than lines",
       [](QStringList& l, int p) { l[p] = QStringLiteral("%1 ;number of points").arg(l.size() - p); }},
      {"list ends inside the points", [](QStringList& l, int p) { l = l.mid(0, p + 3); }},
      {"smallest outline count",
       [](QStringList& l, int p) {
         // The count line of the outlines stands behind the n points, at p + 1 + n. The reader
         // turns negative counts into positive ones, and this smallest int has no positive
         // counterpart in 32 bits.
         l[p + 1 + l[p].section(' ', 0, 0).toInt()] = QStringLiteral("-2147483648");
       }},
      {"more outlines than lines",
       [](QStringList& l, int p) {
         const int at = p + 1 + l[p].section(' ', 0, 0).toInt();
         // Behind this line there are l.size() - at - 1 more, so the count asks for exactly one
         // outline more than the text can hold.
         l[at] = QStringLiteral("-%1").arg(l.size() - at);
       }},
      {"huge old outline count",
       [](QStringList& l, int p) {
         l[p + 1 + l[p].section(' ', 0, 0).toInt()] = QStringLiteral("400000000");
       }},
      {"outline with too many points",
       [&](QStringList& l, int p) {
         // One index further than the count line, which is the first outline itself. It gets one
         // point more than the reader's own limit, so the case follows if that constant is
         // changed.
         l[p + 2 + l[p].section(' ', 0, 0).toInt()] = groups(TProjectTextReader::kMaxOutlinePoints + 1);
       }},
      {"shock curve with too many points",
       [](QStringList& l, int) {
         // The curve line is expected only for the custom type, so the type is switched first.
         // Without this the inserted line would be read as the next ordinary field and the limit
         // wouldn't be reached.
         SetLine(l, QStringLiteral(";Shock type"), QStringLiteral("2 "));
         const qsizetype i = l.indexOf(QStringLiteral("0 Main frame ;Shock link attach 2"));
         l.insert(i + 1, QStringLiteral("(1,2)").repeated(TProjectTextReader::kMaxShockCurvePoints + 1));
       },
       false},
  };
  for (const TDamage& c : cases) {
    SCOPED_TRACE(c.Name);
    auto A = DesignedBike(FixtureBikes()[0]);
    QStringList good = Save(*A);
    auto B = Load(good, 14);
    // The reference is what B itself saves after a good load, not the original lines, because a
    // load may change the last digits of the points.
    const QStringList before = Save(*B);
    QStringList bad = good;
    c.Apply(bad, 4);
    EXPECT_FALSE(B->LoadPartFromStringListText(bad, 14));
    // A refused load must also leave the stack of point selections as it was. A selection left
    // behind would make later calculations on this project work with the wrong points.
    EXPECT_EQ(B->PointsStackDepth(), 0);
    if (c.KeepsProject) {
      EXPECT_EQ(Save(*B), before);
    }
  }
}

TEST_F(ProjectTextTest, GarbageInAnyLineNeverBreaksTheReader) {
  auto A = DesignedBike(FixtureBikes()[13]);
  // The custom type brings the curve line into the text, so that line is replaced by garbage too.
  A->Shock.ShockType = stCustom;
  const QStringList good = Save(*A);
  // Covers an empty line, a bare comment, both ends of the int range, numbers too large for a
  // double, and escapes and brackets that break off in the middle.
  const QString garbage[] = {
      QString(),
      QStringLiteral(";"),
      QStringLiteral("-2147483648 -2147483648 -2147483648 -2147483648 ;x"),
      QStringLiteral("2147483647 2147483647 2147483647 2147483647"),
      QStringLiteral("1") + QString(400, QLatin1Char('0')) + QStringLiteral(",-1e999,((((G(=)"),
      QStringLiteral("%~%%~;\t(1,)(,2)(3"),
  };
  // Each line except the title is replaced in turn by each piece of garbage, with the others left
  // intact, so the reader gets as far as that line.
  for (qsizetype i = 1; i < good.size(); ++i) {
    for (const QString& g : garbage) {
      QStringList l = good;
      l[i] = g;
      auto B = std::make_unique<TFrameCalculator>();
      // The result is ignored on purpose: some garbage is acceptable in some lines and some is
      // not. What must hold either way is a balanced points stack and enum values inside their
      // ranges, since later code may index or switch by them.
      B->LoadPartFromStringListText(l, 14);
      EXPECT_EQ(B->PointsStackDepth(), 0);
      EXPECT_GE(B->DiscStyle, 0);
      EXPECT_LE(B->DiscStyle, 2);
      EXPECT_LE(static_cast<int>(B->Shock.ShockType), static_cast<int>(stCoilAir));
      EXPECT_LE(static_cast<int>(B->Precision), static_cast<int>(ppManufacturer));
    }
  }
}

}  // namespace
