// The catalogue of edit grid fields. Each row reads its value from the bike and writes it back
// through the bike's setters; limits are applied by the grid before a setter sees a value.

#include "projectwindow/edit_field_table.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"
#include "bikemodel/value_ranges.h"
#include "foundation/globals.h"
#include "foundation/language_handler.h"
#include "foundation/pt_index.h"
#include "foundation/str_util.h"
#include "foundation/str_values.h"
#include "geometry/display_units.h"
#include "geometry/wheel_size.h"
#include "projectwindow/edit_grid.h"

namespace {

using B = TFrameCalculator;
using V = TFieldValue;
using G = TEditGrid;
namespace VR = ValueRanges;

// The table stores plain keys, and the row functions call this when a caption or a list is asked
// for. The lookup therefore happens at that moment and not when the static table is built.
QString Tr(const char* key) {
  const QString k = QString::fromLatin1(key);
  return GetLanguageHandler()->GetString(k, k);
}

// The order of the keys carries meaning, as rows such as fldChainGuideType store the picked
// position as a number. There "JackShaft" is position 2, and a key inserted before it would shift
// it and the positions after it.
QStringList TrList(std::initializer_list<const char*> keys) {
  QStringList r;
  for (const char* k : keys) r << Tr(k);
  return r;
}

// The head tube types with their outer diameters; the words between "%" are translated.
QStringList HeadTubeTypeItems() {
  // The position of a line is the type number that HeadTubetype() gives and SetHeadtubeType()
  // takes: 0 is the default tube, 3 the tapered one. The row's setter passes the number on without
  // clamping it, so moving a line here changes what a stored number means.
  QStringList r;
  for (const char* line : {"%Default% (50mm %_OD%)", "1-1/8\" (40mm %_OD%)", "%Integrated% (50mm %_OD%)",
                           "%Tapered% (50-60mm %_OD%)", "1.5\" (60mm %_OD%)"})
    r << GetLanguageHandler()->GetSentence2(QString::fromLatin1(line), u'%');
  return r;
}

// A caption shown as it stands.
QString Literal(const QString& s) {
  // The single double quote in front marks a finished caption. WeightCaption and the "Fixed" rows
  // need it because their text is already translated and put together, so it is no longer a key.
  return QLatin1Char('"') + s;
}

QString WeightCaption(const char* key) {
  // The two-argument arg() fills both places in one pass, so a "%2" inside the translated caption
  // would stay as text. With the caption Rider and the unit kg the result is "Rider [kg], leading
  // quote included.
  return Literal(QStringLiteral("%1 [%2]").arg(Tr(key), GetWeightUnitText()));
}

// Takes enums and bools too, as both convert to double: true becomes 1, an enum its number.
// StringValue is not set, so the setter of such a row has to use Value, through Whole or Flag
// where needed.
V Num(double v) {
  V r;
  r.Value = v;
  return r;
}

// The counterpart of Num; here Value is not set and the setter must take StringValue.
// fldGearBoxRatio works this way although it is a combo: its ratio goes out through RatioToStr and
// comes back through StrToRatio.
V Text(const QString& s) {
  V r;
  r.StringValue = s;
  return r;
}

// Rounds to the nearest whole number, halves away from zero, so 2.9999999 gives 3 where a plain
// cast would give 2, and -1 stays -1. The value has to be finite and within int, since lround
// gives no dependable result for NaN.
int Whole(const V& v) {
  return static_cast<int>(std::lround(v.Value));
}

// Anything further from 0 than 1e-9 counts as on, negative numbers included. This differs from the
// Whole(v) != 0 of fldRearDerailleur: 0.3 is on here but rounds to 0 there. NaN fails the
// comparison and counts as off.
bool Flag(const V& v) {
  return std::abs(v.Value) > 1e-9;
}

// Read-only projects and those with hidden values count alike. The All_Geometry row is marked
// flNever, so protection takes effect on it through this test.
bool Protected(const B& b) {
  return b.Protection != plNone;
}

// The link modes whose shock sits on a link of its own.
bool ShockLinkShown(const B& b) {
  // Both shock link attach rows share this test, so they come and go together. Mode 15 also passes
  // the test of fldMacPhersonShockFixedToFrame, so such a bike has that row as well as these two.
  const int lm = b.LinkMode();
  return lm == 5 || lm == 6 || lm == 7 || lm == 15;
}
// Shown test for the chain eyes, the cage length and both derailleur cog rows. The
// fldRearDerailleur setter changes RDType alone, so the values behind these rows are kept while
// they are hidden.
bool RD(const B& b) {
  return b.RDType == rdRD;
}
// The guide's attachment row and its first cog row depend on this. With ctGearBox both are absent
// while the ratio row remains; with ctJackShaft a second cog row joins them.
bool SimpleOrJackShaft(const B& b) {
  return b.ChainGuideType() == ctSimple || b.ChainGuideType() == ctJackShaft;
}
// Both parts are needed: a pull shock has no rows for the piggyback's size even when Enabled is
// set. The pull shock setter does not clear that flag, so switching back brings the rows back.
bool PiggyBackShown(const B& b) {
  return b.Shock.PiggyBack.Enabled && !b.Shock.PullShock;
}

// Fills the upper bound of a row that needs its limit flag set but has no fixed maximum.
// fldShockYokeLength is the one user, and EditFieldLimits replaces the number with a bound worked
// out from the shock.
constexpr double kNoLimit = 1e300;

// The initialisers are positional, so a dropped entry shifts the rest: id, group, caption key,
// data type, lock kind, editor, combo name, button kind, limit flag, lower and upper bound, then
// the functions for the shown test, caption, reading and writing, the storage kind and the list
// items. A null entry means the row does not use that part, and the bounds count only where the
// limit flag is true. The lambdas capture nothing and get grid and bike as arguments, so one table
// serves any project.
const TEditFieldRow kRows[] = {
    // ---- titles
    {fldBrand, egTitles, "Brand", dtString, flProtected, feText, nullptr, fbOK, false, 0, 0, nullptr, nullptr,
     [](const G&, B& b) { return Text(b.BrandName); }, [](B& b, const V& v) { b.BrandName = v.StringValue; },
     fsStored, nullptr},
    {fldModel, egTitles, "Model", dtString, flProtected, feText, nullptr, fbOK, false, 0, 0, nullptr, nullptr,
     [](const G&, B& b) { return Text(b.ModelName); }, [](B& b, const V& v) { b.ModelName = v.StringValue; },
     fsStored, nullptr},
    {fldComment, egTitles, "Comment", dtString, flProtected, feText, nullptr, fbOK, false, 0, 0, nullptr,
     nullptr, [](const G&, B& b) { return Text(b.Comment); },
     [](B& b, const V& v) { b.Comment = v.StringValue; }, fsStored, nullptr},
    {fldModelYear, egTitles, "ModelYear", dtCombo, flProtected, feList, "cbYear", fbOK, false, 0, 0, nullptr,
     nullptr, [](const G&, B& b) { return Num(double(G::YearItems().indexOf(QString::number(b.Year)))); },
     [](B& b, const V& v) {
       // The reader gives position -1 for a year missing from the list, and this test keeps that
       // from overwriting the year on the way back. value() yields an empty string for a position
       // past the end instead of an invalid access.
       if (v.Value >= 0) b.Year = StrToIntDefZero(G::YearItems().value(Whole(v)));
     },
     fsStored, [](const G&) { return G::YearItems(); }},
    {fldAuthor, egTitles, "Author", dtString, flAlways, feNone, nullptr, fbOK, false, 0, 0, nullptr, nullptr,
     [](const G&, B& b) { return Text(b.Author); }, nullptr, fsReadOnly, nullptr},
    {fldModifiedBy, egTitles, "ModifiedBy", dtString, flAlways, feNone, nullptr, fbOK, false, 0, 0, nullptr,
     nullptr, [](const G&, B& b) { return Text(b.Author2); }, nullptr, fsReadOnly, nullptr},
    // Only the author may protect a project.
    {fldProtection, egTitles, "Protection", dtCombo, flNever, feList, "cbProtection", fbOK, false, 0, 0,
     [](const B& b) { return b.Author != Tr("Unknown"); }, nullptr,
     [](const G&, B& b) { return Num(b.Protection); },
     [](B& b, const V& v) { b.Protection = static_cast<TProtectionLevel>(std::clamp(Whole(v), 0, int(plHideValues))); },
     fsStored,
     [](const G&) {
       // The setter casts the position to TProtectionLevel, so the texts must stay in enum order.
       // Its clamp turns -1 into 0; a further level would need a text here and a new upper end for
       // the clamp.
       return QStringList{B::GetProtectionString(plNone), B::GetProtectionString(plReadOnly),
                          B::GetProtectionString(plHideValues)};
     }},
    {fldFile, egTitles, "File", dtString, flAlways, feNone, nullptr, fbOK, false, 0, 0, nullptr, nullptr,
     [](const G& g, B& b) {
       // Returns before the grid is touched, so a project with no file name needs no grid here.
       if (b.FileName.isEmpty()) return Text(QStringLiteral("-"));
       const TAdvGridEdit* grid = g.Grid();
       // Leaves 8 pixels of the column free but does not go below 40: a column of 200 gives 192,
       // one of 30 gives 40 rather than 22. Eliding in the middle keeps the start of the path and
       // the file extension. The row has no setter, so the shortened text cannot get back into
       // FileName.
       return Text(grid->fontMetrics().elidedText(b.FileName, Qt::ElideMiddle,
                                                  std::max(40, grid->columnWidth(1) - 8)));
     },
     nullptr, fsReadOnly, nullptr},
    // ---- general
    {fldSystemType, egGeneral, "SystemType", dtCombo, flProtected, feList, "cbFrameMode", fbOK, false, 0, 0,
     nullptr, nullptr,
     [](const G&, B& b) { return Num(IsValidLinkMode(b.LinkMode()) ? LinkModeListPos(b.LinkMode()) : -1); },
     [](B& b, const V& v) {
       // The list order is not the link mode order; the bike converts its points.
       if (Whole(v) >= 0 && Whole(v) < LinkModeCount) b.SetLinkMode(LinkModeListOrder()[size_t(Whole(v))], true);
     },
     fsStored,
     [](const G&) {
       // Walks the same LinkModeListOrder that the setter indexes, so a picked position leads to
       // the mode whose name was shown. Sorting or filtering the names here alone would make the
       // setter choose another mode.
       QStringList r;
       for (int m : LinkModeListOrder()) r << GetLinkModeName(m);
       return r;
     }},
    {fldProjectPrecision, egGeneral, "ProjectPrecision", dtCombo, flProtected, feList, "cbPrecision", fbOK, false,
     0, 0, nullptr, nullptr, [](const G&, B& b) { return Num(b.Precision); },
     [](B& b, const V& v) {
       // A position below 0 becomes 0 here, unlike in the year and system type rows, which ignore
       // it and keep the old value.
       b.Precision = static_cast<TProjectPrecision>(std::clamp(Whole(v), 0, int(ppManufacturer)));
     },
     fsStored,
     [](const G&) {
       QStringList r;
       // The setter takes the list position as the enum number, which fits only while ppUnknown is
       // 0 and the values run without gaps up to ppManufacturer. The int counter is needed because
       // a plain enum has no ++.
       for (int p = ppUnknown; p <= ppManufacturer; ++p)
         r << B::GetPrecisionString(static_cast<TProjectPrecision>(p), false);
       return r;
     }},
    {fldFrameSize, egGeneral, "FrameSize", dtString, flProtected, feFrameSize, nullptr, fbOK, false, 0, 0,
     nullptr, nullptr, [](const G&, B& b) { return Text(b.FrameSize); },
     [](B& b, const V& v) { b.FrameSize = v.StringValue; }, fsStored, nullptr},
    {fldShockLinkAttach1, egGeneral, "ShockLinkAttach1", dtCombo, flProtected, feList, "cbShockLinkAttach", fbOK,
     false, 0, 0,
     ShockLinkShown,
     nullptr, [](const G&, B& b) { return Num(b.ShockLinkAttach1); },
     [](B& b, const V& v) { b.ShockLinkAttach1 = Whole(v); }, fsStored,
     [](const G& g) { return g.ShockLinkAttachItems(); }},
    {fldShockLinkAttach2, egGeneral, "ShockLinkAttach2", dtCombo, flProtected, feList, "cbShockLinkAttach", fbOK,
     false, 0, 0,
     ShockLinkShown,
     nullptr, [](const G&, B& b) { return Num(b.ShockLinkAttach2); },
     [](B& b, const V& v) { b.ShockLinkAttach2 = Whole(v); }, fsStored,
     [](const G& g) { return g.ShockLinkAttachItems(); }},
    {fldSprungWeight, egGeneral, "BikeSprungWeight", dtFloat, flProtected, feNumber, nullptr, fbOK, true, VR::kSprungMass.Lo, VR::kSprungMass.Hi,
     nullptr, [](const B&) { return WeightCaption("BikeSprungWeight"); },
     [](const G&, B& b) { return Num(WeightToDisplay(b.SprungMass)); },
     [](B& b, const V& v) { b.SprungMass = WeightFromDisplay(v.Value); }, fsStored, nullptr},
    // ---- geometry: the bike's own operations move the points a value stands for
    {fldTopTubeLength, egGeometry, "TopTubeLength", dtDefault, flProtected, feNumber, nullptr, fbOK, true, VR::kTopTubeLength.Lo, VR::kTopTubeLength.Hi,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.GetTopTubeLength(true)); },
     [](B& b, const V& v) {
       // GrowWBTTLReach takes a change and not a target, so the typed length is compared with the
       // present one first: 615 typed over 600 asks for +15. The wheelbase row hands its
       // difference to the same operation with the same flag.
       const double d = v.Value - b.GetTopTubeLength(true);
       // The tolerance absorbs rounding noise in the computed length, so that writing back the
       // value just read moves no points.
       if (std::abs(d) > 1e-9) b.GrowWBTTLReach(d, true);
     },
     fsStored, nullptr},
    {fldWheelbase, egGeometry, "Wheelbase", dtDefault, flProtected, feNumber, nullptr, fbOK, true, VR::kWheelbase.Lo, VR::kWheelbase.Hi, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.CalcWB(true)); },
     [](B& b, const V& v) {
       // The wheelbase is computed afresh at write time, as the points may have moved since the
       // value was shown. Going from 1200 to 1190 passes on -10.
       const double d = v.Value - b.CalcWB(true);
       if (std::abs(d) > 1e-9) b.GrowWBTTLReach(d, true);
     },
     fsStored, nullptr},
    {fldBBHeight, egGeometry, "BBHeight", dtDefault, flProtected, feNumber, nullptr, fbOK, true, VR::kBBHeight.Lo, VR::kBBHeight.Hi, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.GetBBHeightO()); },
     [](B& b, const V& v) { RaiseDesignBB(b, v.Value - b.GetBBHeightO()); }, fsStored, nullptr},
    {fldBBDrop, egGeometry, "BBDrop", dtDefault, flProtected, feNumber, nullptr, fbOK, true, VR::kBBDrop.Lo, VR::kBBDrop.Hi, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.GetBBDropO()); },
     [](B& b, const V& v) { RaiseDesignBB(b, b.GetBBDropO() - v.Value); }, fsStored, nullptr},
    {fldSeatTubeAngle, egGeometry, "SeatTubeAngle", dtDeg, flProtected, feNumber, nullptr, fbOK, true, VR::kSeatTubeAngle.Lo, VR::kSeatTubeAngle.Hi,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.SeatTubeAngleO()); },
     [](B& b, const V& v) { b.SetSeatTubeAngle(v.Value, true); }, fsStored, nullptr},
    {fldSeatTubeLength, egGeometry, "SeatTubeLength", dtDefault, flProtected, feNumber, nullptr, fbOK, true, VR::kSeatTubeLength.Lo, VR::kSeatTubeLength.Hi, nullptr, nullptr, [](const G&, B& b) { return Num(b.SeatTubeLength(true)); },
     [](B& b, const V& v) { b.SetSeatTubeLength(v.Value, true); }, fsStored, nullptr},
    {fldSeatTubeOffset, egGeometry, "SeatTubeOffset", dtDefault, flProtected, feNumber, nullptr, fbOK, true, VR::kSeatTubeOffset.Lo, VR::kSeatTubeOffset.Hi, nullptr, nullptr, [](const G&, B& b) { return Num(b.SeatTubeOffset(true)); },
     [](B& b, const V& v) { b.SetSeatTubeOffset(v.Value, true); }, fsStored, nullptr},
    {fldAllGeometry, egGeometry, "All_Geometry", dtCustom, flNever, feButton, nullptr, fbOK, false, 0, 0,
     [](const B& b) { return !Protected(b); }, nullptr,
     [](const G&, B&) {
       // The text is a button's label and not a value of the bike, hence the unnamed bike
       // parameter and the missing setter.
       return Text(QStringLiteral("   ") + GetLanguageHandler()->GetSentence(QStringLiteral("All_Geometry")) +
                   QStringLiteral("..."));
     },
     nullptr, fsButton, nullptr},
    // ---- drivetrain
    {fldBBAttach, egDrive, "BBattach", dtCombo, flProtected, feList, "cbShockAttach", fbOK, false, 0, 0,
     [](const B& b) { return b.LinkMode() != 1; }, nullptr, [](const G&, B& b) { return Num(b.BBAttach); },
     [](B& b, const V& v) { b.BBAttach = Whole(v); }, fsStored, [](const G& g) { return g.ShockAttachItems(); }},
    {fldCrankLength, egDrive, "CrankLength", dtDefault, flNever, feNumber, nullptr, fbOK, true, 50, 500, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.CrankLength); }, [](B& b, const V& v) { b.CrankLength = v.Value; },
     fsStored, nullptr},
    {fldDriveSetup, egDrive, "DriveSetup", dtCombo, flNever, feList, "cbDriveSetup", fbOK, false, 0, 0, nullptr,
     nullptr,
     [](const G&, B& b) { return Num(double(std::max<qsizetype>(0, G::DriveSetupItems().indexOf(b.GetGearingString())))); },
     nullptr, fsEditorAction, [](const G&) { return G::DriveSetupItems(); }},
    {fldChainEyes, egDrive, "ChainEyes", dtWord, flNever, feNumber, nullptr, fbOK, true, 10, 1000, RD, nullptr,
     [](const G&, B& b) { return Num(b.ChainEyes); }, [](B& b, const V& v) { b.ChainEyes = Whole(v); }, fsStored,
     nullptr},
    {fldRearDerailleur, egDrive, "RearDerailleur", dtBoolean, flNever, feYesNo, nullptr, fbOK, false, 0, 0,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.RDType); },
     [](B& b, const V& v) { b.RDType = Whole(v) != 0 ? rdRD : rdNone; }, fsStored, nullptr},
    {fldRDCageLength, egDrive, "RDCageLength", dtDefault, flNever, feNumber, nullptr, fbOK, true, 50, 300, RD,
     nullptr, [](const G&, B& b) { return Num(b.RDCageLen); }, [](B& b, const V& v) { b.RDCageLen = v.Value; },
     fsStored, nullptr},
    {fldRDCogs1, egDrive, "RDCogs_#1", dtWord, flNever, feCogs, nullptr, fbOK, true, 4, 16, RD, nullptr,
     [](const G&, B& b) { return Num(b.RDCogsUp); }, [](B& b, const V& v) { b.RDCogsUp = Whole(v); }, fsStored,
     nullptr},
    {fldRDCogs2, egDrive, "RDCogs_#2", dtWord, flNever, feCogs, nullptr, fbOK, true, 4, 16, RD, nullptr,
     [](const G&, B& b) { return Num(b.RDCogsDown); }, [](B& b, const V& v) { b.RDCogsDown = Whole(v); },
     fsStored, nullptr},
    {fldChainGuideType, egDrive, "ChainGuideType", dtCombo, flProtected, feList, "cbChainGuide", fbOK, false, 0,
     0, nullptr, nullptr, [](const G&, B& b) { return Num(b.ChainGuideType()); },
     [](B& b, const V& v) {
       // Adds or removes the chain guide's design point.
       b.SetChainGuideType(static_cast<TChainGuideType>(std::clamp(Whole(v), 0, int(ctGearBox))));
     },
     fsStored, [](const G&) { return TrList({"None", "ChainGuide_Simple", "JackShaft", "GearBox"}); }},
    {fldChainGuideAttach, egDrive, "ChainGuideAttach", dtCombo, flProtected, feList, "cbShockAttach", fbOK, false,
     0, 0, SimpleOrJackShaft, nullptr, [](const G&, B& b) { return Num(b.ChainGuideAttach); },
     [](B& b, const V& v) { b.ChainGuideAttach = Whole(v); }, fsStored,
     [](const G& g) { return g.ShockAttachItems(); }},
    {fldChainGuideRollPos, egDrive, "ChainGuideRollPos", dtCombo, flProtected, feList, "cbChainGuideRoll", fbOK,
     false, 0, 0, [](const B& b) { return b.ChainGuideType() == ctSimple; }, nullptr,
     [](const G&, B& b) { return Num(b.ChainGuideRoll); },
     [](B& b, const V& v) { b.ChainGuideRoll = Whole(v) != 0 ? cgrBottom : cgrTop; }, fsStored,
     [](const G&) { return TrList({"OnTop", "OnBottom"}); }},
    {fldChainGuideCogs, egDrive, "ChainGuideCogs", dtWord, flProtected, feCogs, nullptr, fbOK, false, 0, 0,
     SimpleOrJackShaft,
     [](const B& b) {
       // Only the jack shaft has a second cog row, fldChainGuideCogs2, so the first one is
       // numbered for that type alone. Both types keep their first cog in the same field.
       return QString::fromLatin1(b.ChainGuideType() == ctJackShaft ? "ChainGuideCogs #1" : "ChainGuideCogs");
     },
     [](const G&, B& b) { return Num(b.ChainGuideCogs); }, [](B& b, const V& v) { b.ChainGuideCogs = Whole(v); },
     fsStored, nullptr},
    {fldChainGuideCogs2, egDrive, "ChainGuideCogs #2", dtWord, flProtected, feCogs, nullptr, fbOK, false, 0, 0,
     [](const B& b) { return b.ChainGuideType() == ctJackShaft; }, nullptr,
     [](const G&, B& b) { return Num(b.ChainGuideCogs2); }, [](B& b, const V& v) { b.ChainGuideCogs2 = Whole(v); },
     fsStored, nullptr},
    {fldGearBoxRatio, egDrive, "GearBoxRatio", dtCombo, flProtected, feGearBox, nullptr, fbOKChange, false, 0, 0,
     [](const B& b) { return b.ChainGuideType() == ctJackShaft || b.ChainGuideType() == ctGearBox; },
     [](const B& b) {
       // One stored ratio serves two guide types, and the caption tells which of them is being
       // set.
       return QString::fromLatin1(b.ChainGuideType() == ctJackShaft ? "GearBoxRatio_/_JackShaft" : "GearBoxRatio");
     },
     [](const G&, B& b) { return Text(RatioToStr(b.GearBoxRatio)); },
     [](B& b, const V& v) { b.GearBoxRatio = StrToRatio(v.StringValue); }, fsStored, nullptr},
    {fldLowerChainGuide, egDrive, "LowerChainGuide", dtBoolean, flNever, feYesNo, nullptr, fbOK, false, 0, 0,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.LowerChainGuide()); },
     [](B& b, const V& v) { b.SetLowerChainGuide(Flag(v)); }, fsStored, nullptr},
    {fldLowerChainGuideAttach, egDrive, "ChainGuideAttach", dtCombo, flProtected, feList, "cbShockAttach", fbOK,
     false, 0, 0, [](const B& b) { return b.LowerChainGuide(); }, nullptr,
     [](const G&, B& b) { return Num(b.LowerChainGuideAttach); },
     [](B& b, const V& v) { b.LowerChainGuideAttach = Whole(v); }, fsStored,
     [](const G& g) { return g.ShockAttachItems(); }},
    {fldLowerChainGuideCogs, egDrive, "ChainGuideCogs", dtWord, flProtected, feCogs, nullptr, fbOK, false, 0, 0,
     [](const B& b) { return b.LowerChainGuide(); }, nullptr,
     [](const G&, B& b) { return Num(b.LowerChainGuideCogs); },
     [](B& b, const V& v) { b.LowerChainGuideCogs = Whole(v); }, fsStored, nullptr},
    {fldDiscBrakes, egDrive, "DiscBrakes", dtBoolean, flNever, feYesNo, nullptr, fbOK, false, 0, 0, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.DiscBrakes); }, [](B& b, const V& v) { b.DiscBrakes = Flag(v); },
     fsStored, nullptr},
    {fldFloatingBrake, egDrive, "FloatingBrake", dtBoolean, flNever, feYesNo, nullptr, fbOK, false, 0, 0, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.FloaterBrake); },
     [](B& b, const V& v) { b.FloaterBrake = Flag(v); }, fsStored, nullptr},
    {fldFloaterBrakeAttach, egDrive, "FloaterBrakeAttach", dtCombo, flNever, feList, "cbShockAttach", fbOK, false,
     0, 0, [](const B& b) { return b.FloaterBrake; }, nullptr,
     [](const G&, B& b) { return Num(b.FloaterBrakeAttach2); },
     [](B& b, const V& v) { b.FloaterBrakeAttach2 = Whole(v); }, fsStored,
     [](const G& g) { return g.ShockAttachItems(); }},
    {fldRearDiscDiameter, egDrive, "DiscBrakes_Diameter_Rear", dtDefault, flProtected, feNumber, nullptr, fbOK,
     true, 0, 400, nullptr, nullptr, [](const G&, B& b) { return Num(b.RDiscBrakeDiam); },
     [](B& b, const V& v) { b.RDiscBrakeDiam = v.Value; }, fsStored, nullptr},
    {fldFrontDiscDiameter, egDrive, "DiscBrakes_Diameter_Front", dtDefault, flProtected, feNumber, nullptr, fbOK,
     true, 0, 400, nullptr, nullptr, [](const G&, B& b) { return Num(b.FDiscBrakeDiam); },
     [](B& b, const V& v) { b.FDiscBrakeDiam = v.Value; }, fsStored, nullptr},
    {fldDiscStyle, egDrive, "DiscStyle", dtCombo, flNever, feList, "cbDiscStyle", fbOK, false, 0, 0, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.DiscStyle); },
     [](B& b, const V& v) { b.DiscStyle = std::clamp(Whole(v), 0, 2); }, fsStored,
     [](const G&) { return QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}; }},
    // ---- shock
    {fldRearTravel, egShock, "RearTravel", dtDefault, flProtected, feNumber, nullptr, fbOK, true, 10, 1000,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.MaxRTravel); },
     [](B& b, const V& v) { b.MaxRTravel = Whole(v); }, fsStored, nullptr},
    {fldStroke, egShock, "Stroke", dtDefault, flNever, feNumber, nullptr, fbChange, true, 5, 200, nullptr, nullptr,
     [](const G&, B& b) {
       // GetShockStroke can throw, and without the catch the exception would leave this reader and
       // stop whatever was reading the fields.
       try {
         return Num(b.GetShockStroke());
       } catch (const std::exception&) {
         // NaN and not 0, since 0 would pass for a real stroke. Comparisons such as < and == with
         // NaN are false, so code that handles this value needs std::isnan.
         return Num(std::nan(""));  // no stroke: an empty row
       }
     },
     nullptr, fsEditorAction, nullptr},
    {fldFixedStroke, egShock, "Stroke", dtBoolean, flNever, feYesNo, nullptr, fbOK, false, 0, 0, nullptr,
     [](const B&) { return Literal(QStringLiteral("%1 (%2)").arg(Tr("Fixed"), Tr("Stroke"))); },
     [](const G&, B& b) { return Num(b.FixShockStroke); }, [](B& b, const V& v) { b.FixShockStroke = Flag(v); },
     fsStored, nullptr},
    {fldRearSag, egShock, "RZeroPos_[%]", dtPct, flProtected, feNumber, nullptr, fbOK, true, 0, 0.9, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.RZeroPosRate); },
     [](B& b, const V& v) { b.SetRZeroPosRate(v.Value); }, fsStored, nullptr},
    {fldShockLength, egShock, "Shock_Length", dtDefault, flNever, feNumber, nullptr, fbChange, true, VR::kShockLength.Lo, VR::kShockLength.Hi,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.GetShockLength()); },
     [](B& b, const V& v) {
       // The bike finds the closest position the links reach with the new length.
       if (std::abs(v.Value) > 1 && std::abs(b.Shock.Length - v.Value) >= 0.001) b.ChangeShockLength(v.Value, true, 0);
     },
     fsStored, nullptr},
    {fldFixedShockLength, egShock, "Shock_Length", dtBoolean, flNever, feYesNo, nullptr, fbOK, false, 0, 0,
     nullptr,
     [](const B&) { return Literal(QStringLiteral("%1 (%2 %3)").arg(Tr("Fixed"), Tr("Shock"), Tr("Length"))); },
     [](const G&, B& b) { return Num(b.FixShockLen); }, [](B& b, const V& v) { b.FixShockLen = Flag(v); },
     fsStored, nullptr},
    {fldPullShock, egShock, "PullShock", dtBoolean, flProtected, feYesNo, nullptr, fbOK, false, 0, 0, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.Shock.PullShock); },
     [](B& b, const V& v) { b.Shock.PullShock = Flag(v); }, fsStored, nullptr},
    {fldCoilShockReversed, egShock, "CoilShock_Reversed", dtBoolean, flProtected, feYesNo, nullptr, fbOK, false, 0,
     0,
     [](const B& b) {
       const TShockDataRecord& s = b.Shock;
       // A custom shock counts as a coil unless CustomDrawAsAirSpring is set, so a custom pull
       // shock has this row with the flag off and loses it with the flag on. The outer parentheses
       // matter, as && binds tighter than ||: without them a custom push shock drawn as a coil
       // would pass.
       return s.PullShock && (s.ShockType == stCoil || (s.ShockType == stCustom && !s.CustomDrawAsAirSpring));
     },
     nullptr, [](const G&, B& b) { return Num(b.Shock.PullShockInside); },
     [](B& b, const V& v) { b.Shock.PullShockInside = Flag(v); }, fsStored, nullptr},
    {fldReversed, egShock, "Reversed", dtBoolean, flProtected, feYesNo, nullptr, fbOK, false, 0, 0, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.ReverseShock); }, [](B& b, const V& v) { b.ReverseShock = Flag(v); },
     fsStored, nullptr},
    {fldShockAttach1, egShock, "ShockAttach1", dtCombo, flProtectedOrMode12, feList, "cbShockAttach", fbOK, false,
     0, 0, nullptr, nullptr, [](const G&, B& b) { return Num(b.ShockAttach1); },
     [](B& b, const V& v) { b.ShockAttach1 = Whole(v); }, fsStored, [](const G& g) { return g.ShockAttachItems(); }},
    {fldShockAttach2, egShock, "ShockAttach2", dtCombo, flProtectedOrMode12, feList, "cbShockAttach", fbOK, false,
     0, 0, nullptr, nullptr, [](const G&, B& b) { return Num(b.ShockAttach2); },
     [](B& b, const V& v) { b.ShockAttach2 = Whole(v); }, fsStored, [](const G& g) { return g.ShockAttachItems(); }},
    {fldMacPhersonShockFixedToFrame, egShock, "MacPhersonShockFixedToFrame", dtBoolean, flProtected, feYesNo,
     nullptr, fbOK, false, 0, 0,
     [](const B& b) {
       const int lm = b.LinkMode();
       // This row does not reset the flag when it is hidden, so a set flag alone does not tell
       // that the current link mode offers the choice.
       return lm == 12 || lm == 14 || lm == 15;
     },
     nullptr, [](const G&, B& b) { return Num(b.MacPhersonShockFixedToFrame); },
     [](B& b, const V& v) { b.MacPhersonShockFixedToFrame = Flag(v); }, fsStored, nullptr},
    {fldShockType, egShock, "Type", dtCombo, flNever, feList, "cbShockType", fbOK, false, 0, 0, nullptr, nullptr,
     [](const G&, B& b) { return Num(b.Shock.ShockType); },
     [](B& b, const V& v) { b.Shock.ShockType = static_cast<TShockType>(std::clamp(Whole(v), 0, int(stCoilAir))); },
     fsStored, [](const G&) { return TrList({"CoilShock", "DualAirShock"}); }},
    {fldPiggyBack, egShock, "PiggyBack", dtBoolean, flNever, feYesNo, nullptr, fbOK, false, 0, 0, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.Shock.PiggyBack.Enabled); },
     [](B& b, const V& v) {
       // Length, height and X offset keep their numbers while their rows are hidden, so switching
       // the piggyback on again restores its former size. The mirror row has no shown test and
       // stays in either case.
       if (b.Shock.PiggyBack.Enabled != Flag(v)) b.Shock.PiggyBack.Enabled = Flag(v);
     },
     fsStored, nullptr},
    {fldPiggyBackLength, egShock, "PiggyBackLength", dtDefault, flNever, feNumber, nullptr, fbOK, true, VR::kPiggyBackSize.Lo, VR::kPiggyBackSize.Hi,
     PiggyBackShown, nullptr, [](const G&, B& b) { return Num(b.Shock.PiggyBack.Length); },
     [](B& b, const V& v) { b.Shock.PiggyBack.Length = v.Value; }, fsStored, nullptr},
    {fldPiggyBackHeight, egShock, "PiggyBackHeight", dtDefault, flNever, feNumber, nullptr, fbOK, true, VR::kPiggyBackSize.Lo, VR::kPiggyBackSize.Hi,
     PiggyBackShown, nullptr, [](const G&, B& b) { return Num(b.Shock.PiggyBack.Height); },
     [](B& b, const V& v) { b.Shock.PiggyBack.Height = v.Value; }, fsStored, nullptr},
    {fldPiggyBackXOffset, egShock, "PiggyBackXOffset", dtDefault, flNever, feNumber, nullptr, fbOK, true, VR::kPiggyBackXOffset.Lo, VR::kPiggyBackXOffset.Hi,
     PiggyBackShown, nullptr, [](const G&, B& b) { return Num(b.Shock.PiggyBack.XOffset); },
     [](B& b, const V& v) { b.Shock.PiggyBack.XOffset = v.Value; }, fsStored, nullptr},
    {fldPiggyBackMirror, egShock, "PiggyBackMirror", dtInteger, flNever, feText, nullptr, fbUpDown, false, 0, 0,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.Shock.PiggyBack.Mirror); },
     [](B& b, const V& v) { b.Shock.PiggyBack.Mirror = std::abs(Whole(v) % 4); }, fsStored, nullptr},
    {fldShockYokeLength, egShock, "ShockYokeLength", dtDefault, flNever, feNumber, nullptr, fbOK, true, 0,
     kNoLimit, [](const B& b) { return !b.Shock.PullShock; }, nullptr,
     [](const G&, B& b) { return Num(b.Shock.Yoke.Length); }, [](B& b, const V& v) { b.Shock.Yoke.Length = v.Value; },
     fsStored, nullptr},
    {fldShockYokeEnd, egShock, "ShockYokeEnd", dtInteger, flNever, feNumber, nullptr, fbUpDown, false, 0, 0,
     [](const B& b) { return !b.Shock.PullShock; }, nullptr,
     [](const G&, B& b) { return Num(b.Shock.Yoke.EndAttach + 1); },
     [](B& b, const V& v) { b.Shock.Yoke.EndAttach = Whole(v) < 2 ? 0 : std::min(Whole(v) - 1, 1); }, fsStored,
     nullptr},
    // ---- fork
    {fldForkTravel, egFork, "Travel", dtDefault, flProtected, feNumber, nullptr, fbOK, true, 10, 1000, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.MaxFTravel); }, [](B& b, const V& v) { b.MaxFTravel = Whole(v); },
     fsStored, nullptr},
    {fldFrontSag, egFork, "FZeroPos", dtPct, flProtected, feNumber, nullptr, fbOK, true, 0, 0.9, nullptr,
     [](const B&) { return Literal(QStringLiteral("%1 [%2]").arg(Tr("FZeroPos"), QStringLiteral("%"))); },
     [](const G&, B& b) { return Num(b.FZeroPosRate); }, [](B& b, const V& v) { b.SetFZeroPosRate(v.Value); },
     fsStored, nullptr},
    {fldHeadAngle, egFork, "HeadAngle", dtDeg, flProtected, feNumber, nullptr, fbChange, true, VR::kHeadAngle.Lo, VR::kHeadAngle.Hi, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.HeadAngleOriginal(false)); },
     [](B& b, const V& v) { b.SetHeadAngle(v.Value, false, true); }, fsStored, nullptr},
    {fldHeadAngleOffset, egFork, "HeadAngleOffset", dtDeg, flProtected, feNumber, nullptr, fbComboSet, true, VR::kHeadAngleOffset.Lo, VR::kHeadAngleOffset.Hi,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.HeadAngleOffset); },
     [](B& b, const V& v) { b.HeadAngleOffset = v.Value; }, fsStored, nullptr},
    {fldHeadTubeLength, egFork, "HeadTubeLength", dtDefault, flProtected, feNumber, nullptr, fbOK, true, VR::kHeadTubeLength.Lo, VR::kHeadTubeLength.Hi,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.HeadTubeLength); },
     [](B& b, const V& v) { b.SetHeadTubeLength(v.Value, true); }, fsStored, nullptr},
    {fldHeadTubeType, egFork, "HeadTube_Type", dtCombo, flProtected, feList, "cbHeadtubeType", fbOK, false, 0, 0,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.HeadTubetype()); },
     [](B& b, const V& v) { b.SetHeadtubeType(Whole(v)); }, fsStored,
     [](const G&) { return HeadTubeTypeItems(); }},
    {fldA2C, egFork, "A2C", dtDefault, flNever, feNumber, nullptr, fbChange, true, VR::kForkAxleToCrown.Lo, VR::kForkAxleToCrown.Hi, nullptr, nullptr,
     [](const G&, B& b) { return Num(b.ForkAxleToCrown); }, [](B& b, const V& v) { b.ForkAxleToCrown = v.Value; },
     fsStored, nullptr},
    {fldHSStackHeight, egFork, "HSStackHeight", dtDefault, flProtected, feNumber, nullptr, fbOK, true, 0, 30,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.HSStackHeightDown); },
     [](B& b, const V& v) { b.HSStackHeightDown = v.Value; }, fsStored, nullptr},
    {fldHSStackHeightUpper, egFork, "HSStackHeight_Upper", dtDefault, flProtected, feNumber, nullptr, fbOK, true,
     0, 30, nullptr, nullptr, [](const G&, B& b) { return Num(b.HSStackHeightUp); },
     [](B& b, const V& v) { b.HSStackHeightUp = v.Value; }, fsStored, nullptr},
    {fldForkAngleOffset, egFork, "AngleOffset", dtDeg, flNever, feNumber, nullptr, fbSet, true, VR::kForkAngleOffset.Lo, VR::kForkAngleOffset.Hi, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.ForkAngleOffset); },
     [](B& b, const V& v) { b.ForkAngleOffset = v.Value; }, fsStored, nullptr},
    {fldOffsetAtAxle, egFork, "OffsetAtAxle", dtDefault, flNever, feNumber, nullptr, fbChange, true, VR::kForkOffset.Lo, VR::kForkOffset.Hi,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.ForkOffsetAtAxle); },
     [](B& b, const V& v) { b.ForkOffsetAtAxle = v.Value; }, fsStored, nullptr},
    {fldOffsetAtCrown, egFork, "OffsetAtCrown", dtDefault, flNever, feNumber, nullptr, fbSet, true, VR::kForkOffset.Lo, VR::kForkOffset.Hi, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.ForkOffsetAtCrown); },
     [](B& b, const V& v) { b.ForkOffsetAtCrown = v.Value; }, fsStored, nullptr},
    {fldForkType, egFork, "Type", dtCombo, flNever, feList, "cbForkCrown", fbOK, false, 0, 0, nullptr, nullptr,
     [](const G&, B& b) { return Num(b.ForkDoubleCrown); }, [](B& b, const V& v) { b.ForkDoubleCrown = Flag(v); },
     fsStored, [](const G&) { return TrList({"SingleCrown", "DoubleCrown"}); }},
    {fldForkUSD, egFork, "ForkUSD", dtBoolean, flNever, feYesNo, nullptr, fbOK, false, 0, 0, nullptr, nullptr,
     [](const G&, B& b) { return Num(b.ForkUsD); }, [](B& b, const V& v) { b.ForkUsD = Flag(v); }, fsStored,
     nullptr},
    // ---- wheels: an empty text keeps the sizes
    {fldFrontSize, egWheels, "FrontSize", dtCombo, flNever, feWheelSize, nullptr, fbOK, false, 0, 0, nullptr,
     nullptr,
     [](const G&, B& b) { return Text(WheelSizeToText(GlobalSettings().WheelFormat, false, b.FWSize1, b.FWSize2)); },
     [](B& b, const V& v) {
       // trimmed() makes a text of spaces count as empty too, so a blanked cell does not reach
       // ParseWheelSize. The untrimmed text is what gets parsed.
       if (!v.StringValue.trimmed().isEmpty()) ParseWheelSize(v.StringValue, b.FWSize1, b.FWSize2, false);
     },
     fsStored, nullptr},
    {fldRearSize, egWheels, "RearSize", dtCombo, flNever, feWheelSize, nullptr, fbOK, false, 0, 0, nullptr,
     nullptr,
     [](const G&, B& b) { return Text(WheelSizeToText(GlobalSettings().WheelFormat, false, b.RWSize1, b.RWSize2)); },
     [](B& b, const V& v) {
       // Same rule as for the front wheel, on the rear pair; a change to one of these setters
       // normally belongs in the other.
       if (!v.StringValue.trimmed().isEmpty()) ParseWheelSize(v.StringValue, b.RWSize1, b.RWSize2, false);
     },
     fsStored, nullptr},
    // ---- rider
    {fldRiderWeight, egRider, "RiderWeight", dtFloat, flNever, feNumber, nullptr, fbOK, true, VR::kRiderMass.Lo, VR::kRiderMass.Hi, nullptr,
     [](const B&) { return WeightCaption("RiderWeight"); },
     [](const G&, B& b) { return Num(WeightToDisplay(b.Rider.Mass)); },
     [](B& b, const V& v) { b.Rider.Mass = WeightFromDisplay(v.Value); }, fsStored, nullptr},
    {fldRiderInseam, egRider, "Rider_Inseam", dtDefault, flNever, feNumber, nullptr, fbOK, true, 150, 1500,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.Rider.Inseam); },
     [](B& b, const V& v) { b.Rider.Inseam = v.Value; }, fsStored, nullptr},
    // ---- cockpit
    {fldStemLength, egCockpit, "Stem_Length", dtDefault, flNever, feNumber, nullptr, fbOK, true, -1000, 1000,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.Steering.StemLength); },
     [](B& b, const V& v) { b.Steering.StemLength = v.Value; }, fsStored, nullptr},
    {fldStemAngle, egCockpit, "Stem_Angle", dtDeg, flProtected, feNumber, nullptr, fbOK, true, -60, 60, nullptr,
     nullptr, [](const G&, B& b) { return Num(b.Steering.StemAngleDeg); },
     [](B& b, const V& v) { b.Steering.StemAngleDeg = v.Value; }, fsStored, nullptr},
    {fldStemClampHeight, egCockpit, "Stem_Clamp_Height", dtDefault, flNever, feNumber, nullptr, fbOK, true, 0,
     100, nullptr, nullptr, [](const G&, B& b) { return Num(b.Steering.StemHeight); },
     [](B& b, const V& v) { b.Steering.StemHeight = v.Value; }, fsStored, nullptr},
    {fldStemSpacersHeight, egCockpit, "StemSpacers_Height", dtDefault, flNever, feNumber, nullptr, fbOK, true, 0,
     1000, nullptr, nullptr, [](const G&, B& b) { return Num(b.Steering.StemSpacerHeight); },
     [](B& b, const V& v) { b.Steering.StemSpacerHeight = v.Value; }, fsStored, nullptr},
    {fldHandlebarRise, egCockpit, "Handlebar_Rise", dtDefault, flNever, feNumber, nullptr, fbOK, true, -500, 500,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.Steering.BarRise); },
     [](B& b, const V& v) { b.Steering.BarRise = v.Value; }, fsStored, nullptr},
    {fldHandlebarBacksweep, egCockpit, "Handlebar_Backsweep", dtDeg, flNever, feNumber, nullptr, fbOK, true, -45,
     45, nullptr, nullptr, [](const G&, B& b) { return Num(b.Steering.BarBacksweep); },
     [](B& b, const V& v) { b.Steering.BarBacksweep = v.Value; }, fsStored, nullptr},
    {fldSaddleOffset, egCockpit, "Saddle_Offset", dtDefault, flNever, feNumber, nullptr, fbOK, true, -500, 500,
     nullptr, nullptr, [](const G&, B& b) { return Num(b.Seat.HOffset); },
     [](B& b, const V& v) { b.Seat.HOffset = v.Value; }, fsStored, nullptr},
};

}  // namespace

// Raises the bottom bracket of the design points by r, or lowers it for a negative r. The height
// and drop rows both end here with opposite signs: a height changed from 340 to 350 gives r = 10,
// a drop changed from 10 to 15 gives 10 - 15 = -5.
void RaiseDesignBB(TFrameCalculator& b, double r) {
  // The null test has to stay before HasPoint, since || stops at the first true part. A bike
  // without design points, or without a bottom bracket among them, is left unchanged and no error
  // is raised.
  if (std::abs(r) <= 1e-9 || !b.OPoints() || !b.OPoints()->HasPoint(piBB)) return;
  // The guard needs a name: an unnamed temporary would be destroyed at the end of this line, while
  // this one lasts until the return and covers the calls below.
  auto guard = b.UseOPointsScoped();
  TQvPoint p = b.OPoints()->Get3(piBB);
  p.Y += r;
  // p is a local copy, so the new Y takes effect only when the whole point is handed back here.
  b.ModifyOPoint(piBB, p);
  // Has to follow the move, so that the outlines saved as the zero position belong to the bike
  // with its new bottom bracket.
  if (b.DistortPolysOnEdit) b.SaveCurrentPolysAsZeroPos();
}

// The span refers to the static table and copies nothing, so it and pointers to its rows stay
// valid while the program runs.
std::span<const TEditFieldRow> EditFieldTable() {
  return kRows;
}

// Searches from the top, so of two rows with one id the first would win. An id without a row gives
// null, which callers have to test for as EditFieldLimits does.
const TEditFieldRow* FindEditField(int Id) {
  // The loop variable has to be a reference: the address returned is then that of the row in the
  // table, where a copy would be gone after the return.
  for (const TEditFieldRow& r : kRows)
    if (r.Id == Id) return &r;
  return nullptr;
}

// A yes or no apart from the bounds in the table, needing neither bike nor row. fldShockYokeLength
// is not among the cases; its lower limit is 0.
bool EditFieldPositive(int Id) {
  switch (Id) {
    case fldTopTubeLength:
    case fldWheelbase:
    case fldBBHeight:
    case fldSeatTubeLength:
    case fldHeadTubeLength:
    case fldA2C:
    case fldShockLength:
    case fldPiggyBackLength:
    case fldPiggyBackHeight:
      return true;
    // Unknown ids end here as well, so a newly added length does not count as positive until it
    // gets a case above.
    default:
      return false;
  }
}

// Covers the two up-down rows, whose limit flag is false, so that EditFieldLimits returns false
// for them. The ranges mirror what the rows' setters can store, and a change to either setter
// needs the same change here.
bool EditFieldStoredRange(int Id, double& lo, double& hi) {
  switch (Id) {
    // The setter stores abs(v % 4), so 0 to 3 come back unchanged, while 4 wraps to 0, 5 to 1, and
    // -1 becomes 1.
    case fldPiggyBackMirror:
      lo = 0;
      hi = 3;
      return true;
    // Shown from 1 but stored from 0. A typed 2 stores 1, a typed 5 gives min(5 - 1, 1) and stores
    // 1 too, and anything under 2 stores 0.
    case fldShockYokeEnd:
      lo = 1;
      hi = 2;
      return true;
    default:
      return false;
  }
}

// Gives the bounds in the unit the user types. They start from the table row and are then adjusted
// where the limit depends on the shock or on the weight unit. The bike is read for the yoke alone,
// and lo and hi are written only when the result is true.
bool EditFieldLimits(int Id, TFrameCalculator& b, double& lo, double& hi) {
  const TEditFieldRow* r = FindEditField(Id);
  // Rows without a limit stop here; their bounds of 0 and 0 are fillers, and clamping to them
  // would turn any value into 0.
  if (!r || !r->Limited) return false;
  // The table bounds go in first because the steps below build on them: the yoke replaces the
  // upper one, the weights convert both. For the yoke, a shock of 200 leaves 200 - 75 = 125; one
  // of 60 would give -15, which max() lifts to 0 so that hi does not fall below lo.
  lo = r->Lo;
  hi = r->Hi;
  // The yoke cannot be longer than the shock leaves room for.
  if (Id == fldShockYokeLength) hi = std::max(0.0, b.GetShockLength() - 75);
  // Masses are limited in kg and typed in the weight unit shown.
  if (Id == fldSprungWeight || Id == fldRiderWeight) {
    // The weight rows convert on reading and writing, so their bounds must be converted too. A
    // typed 200 lb is about 91 kg; held against an unconverted limit of 100 it would count as too
    // much.
    const TValueRange shown = ValueRanges::ShownWeight({lo, hi});
    lo = shown.Lo;
    hi = shown.Hi;
  }
  return true;
}
