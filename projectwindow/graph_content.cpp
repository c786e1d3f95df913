/*
 * Turns a bike's computed results into plain descriptions of graph curves, without touching a
 * widget. GraphSlotInfo gives the part of a graph that is set when it is created, and
 * BuildGraphContent gives the part that each run refreshes, one optional entry per slot. Curves
 * are written as table rows through TCurve, whose chained calls adjust a TGraphCurveSpec before it
 * is copied into the set. The specs hold bare pointers to value collections that belong to the
 * bike, so a content set must not be used after the bike or those results are gone.
 */
#include "projectwindow/graph_content.h"

#include "bikemodel/frame_calculator.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"
#include "foundation/length_text.h"
#include "geometry/display_units.h"
#include "projectwindow/pedal_kickback_caption.h"

namespace {

QString T(const QString& key) {
  return GetLanguageHandler()->GetString(key);
}

QString S(const QString& key) {
  return GetLanguageHandler()->GetSentence(key);
}

// The user's length unit as a symbol: lengths and the rates per length are shown in it.
QString LengthUnit() {
  return GraphLengthUnit();
}

// Bracketed unit captions for the Y axes follow; with inches chosen this one gives "[in]" and the
// next "[in/in]".
QString L() {
  return QStringLiteral("[") + LengthUnit() + QStringLiteral("]");
}

QString LperL() {
  return QStringLiteral("[") + LengthUnit() + QStringLiteral("/") + LengthUnit() + QStringLiteral("]");
}

QString F() {
  return QStringLiteral("[") + GetForceUnitText() + QStringLiteral("]");
}

// Force per length, for rate curves; both halves follow the user's units, so the caption changes
// with either setting.
QString FperL() {
  return QStringLiteral("[") + GetForceUnitText() + QStringLiteral("/") + LengthUnit() + QStringLiteral("]");
}

QString Deg() {
  return QStringLiteral("[\u00B0]");
}

QString Pct() {
  return QStringLiteral("[%]");
}

// Builds one curve; the refinements read as the table of the graph content does.
struct TCurve {
  TGraphCurveSpec s;
  // Takes what every curve must state. Number mode, zero on the axis and minimum range keep the
  // defaults of TGraphCurveSpec, so a row names only its deviations through the calls below.
  TCurve(QString id, QString name, QString bike, QString yAxle, QString unit, const TRealCollection* v,
         int group, int color, int width, bool showY) {
    s.GroupID = std::move(id);
    s.Name = std::move(name);
    s.BikeName = std::move(bike);
    s.YAxle = std::move(yAxle);
    s.YAxleDim = std::move(unit);
    s.Values = v;
    s.YGroup = group;
    s.ColorNo = color;
    s.Width = width;
    s.ShowYValues = showY;
  }
  // Makes the curve a band: the values given to the constructor become the lower edge and these
  // the upper one.
  TCurve& Band(const TRealCollection* upper) {
    s.Values2 = upper;
    return *this;
  }
  // Lengths: shown in the user's unit, as their caption says.
  TCurve& Length() {
    s.NumModeY = cnmLength;
    return *this;
  }
  TCurve& Mode(TCurveNumMode m) {
    s.NumModeY = m;
    return *this;
  }
  TCurve& NoZero() {
    s.IncludeZeroY = false;
    return *this;
  }
  // The range is given in the stored values, not in the displayed ones: for a percent curve 0.25
  // means 25 percentage points.
  TCurve& MinRange(double r) {
    s.YMinRange = r;
    return *this;
  }
  // Lets a chained row go straight into a vector of specs. The spec is copied out here, which
  // matters because the temporary TCurve that the calls return by reference ends with the
  // statement.
  operator TGraphCurveSpec() const { return s; }  // NOLINT: reads as a table row
};

// Hands out a bare pointer while the bike keeps ownership; it is null when the bike holds no
// collection for that result.
const TRealCollection* Disp(const TFrameCalculator& b, TCalcResult c) {
  return b.DispRes[c].get();
}

}  // namespace

TGraphSlotInfo GraphSlotInfo(TGraphSlot Slot) {
  // Indexed directly by the slot's number, so the rows must stay in the order of TGraphSlot; a
  // slot inserted in the enum needs its row at the same place. The index is not checked, so Slot
  // has to be a real enumerator.
  static const struct {
    const char* id;
    const char* key;  // the title's translation key; null: made below
  } kSlots[kGraphSlotCount] = {
      {"SHKCMP", "ShockCompression"},
      {"SHKCMP", nullptr},
      {"CHNEXT", "ChainExtension"},
      {"LEVRAT", "LeverageRatio"},
      {"LEVRAT", "LeverageRatio"},
      {"LEVRAT", "LeverageRatio"},
      {"PDLKBK", nullptr},
      {"PDLKBK", nullptr},
      {"PDLKBK", nullptr},
      {"SHKFRC", "ShockChar"},
      {"FRC", "Forces"},
      {"FRC", "Forces"},
      {"AXLPTH", "MagnAP"},
      {"ANTSQU", "AntiSquat"},
      {"ANTSQU", "AntiSquat"},
      {"ANTSQU", "AntiSquat"},
      {"ANTRIS", "AntiRise"},
      {"ANTRIS", "AntiRise"},
      {"AXPRAN", "APAng"},
      {"CHNICO", "CHICO"},
      {"NATFRQ", nullptr},
  };
  TGraphSlotInfo info;
  info.ContentID = QString::fromLatin1(kSlots[Slot].id);
  if (kSlots[Slot].key) info.Title = T(QString::fromLatin1(kSlots[Slot].key));
  // This graph plots the shock compression results of the axle path kind, so its title joins two
  // translated words.
  if (Slot == gsGeo1)
    info.Title =
        T(QStringLiteral("ShockCompression")) + QStringLiteral(" / ") + T(QStringLiteral("AxlePath"));
  // The three pedal-kickback graphs build their title from caption options instead of a key. Only
  // the third sets NoRWRot, in step with the PedalKBNoRWRot values that BuildGraphContent gives
  // it.
  if (Slot == gsPedalKB0 || Slot == gsPedalKB1 || Slot == gsPedalKB2) {
    TPedalKickbackCaption c;
    c.ShortTotal = true;
    c.NoRWRot = Slot == gsPedalKB2;
    info.Title = PedalKickbackCaption(c);
  }
  // No curves of their own yet.
  if (Slot == gsNatFreq) info.Title = QStringLiteral("Suspension natural frequency");
  info.XAxle = T(QStringLiteral("WheelTravel"));
  // The shock curve runs over the shock's own compression, so the wheel travel caption set just
  // before is replaced.
  if (Slot == gsShockCurve) info.XAxle = T(QStringLiteral("Compression"));
  if (Slot == gsAP) {
    // The axle path's X values are lengths in the user's unit.
    info.XAxle = QStringLiteral("X [") + GraphLengthUnit() + QStringLiteral("]");
    info.ChangeXY = true;
  }
  return info;
}

// Inches are named here directly; every other metric type takes its symbol from the language
// handler.
QString GraphLengthUnit() {
  switch (GetMetricType()) {
    case mtInch:
      return QStringLiteral("in");
    default:
      return GetLanguageHandler()->GetMeasureUnitStr(false, true, mtMM);
  }
}

// Numbers count from 1, so 3 reads kColors[2], the green. Any number outside 1 to 5 falls back to
// the first colour instead of reading past the table.
TColor OwnCurveColor(int No) {
  // Blue in the high byte.
  static constexpr TColor kColors[5] = {0xFF0000, 0x0000FF, 0x008000, 0x808080, 0x800080};
  return No >= 1 && No <= 5 ? kColors[No - 1] : kColors[0];
}

// Fills the slots that this run refreshes. With OnlyChainGraphs the shock compression, leverage,
// shock curve, force and axle path slots stay empty, which tells the window to leave those graphs
// alone, while the chain, kickback, anti-squat, anti-rise and CHICO slots are rebuilt in either
// case. gsForces1 and gsNatFreq receive no content in any run.
TGraphContentSet BuildGraphContent(TFrameCalculator& Bike, const TGraphContentOptions& Options) {
  TGraphContentSet set;
  const bool grad = Options.Gradients;
  const QString name = Bike.GetName();
  // Legend for curves that name their cogs: a bike "A" with 32 and 18 reads "A (32/18)".
  const QString nameCogs = Format(u"%s (%d/%d)", name, Bike.FCogs, Bike.RCogs);
  // Scales the 9.5 minimum ranges of the force gradients to the displayed force unit; a factor of
  // 2 would make them 19.
  const double fdf = ForceDisplayFactor();
  const QString forceGradient = T(QStringLiteral("Force")) + QLatin1Char(' ') + T(QStringLiteral("Gradient"));
  // Creates the slot's content and returns a reference into the set. The set is a fixed array, so
  // references to several slots can be held at once. A second call for the same slot would discard
  // the curves already added.
  auto graph = [&set](TGraphSlot s) -> TGraphContent& { return set[s].emplace(); };

  if (!Options.OnlyChainGraphs) {
    // Both graphs have the same rows; the second reads the AP variants of the results.
    for (int i = 0; i < 2; ++i) {
      TGraphContent& g = graph(i == 0 ? gsGeo0 : gsGeo1);
      g.Curves.push_back(TCurve("GEO", T("ShockCompression"), name, T("Compression"), L(),
                                Disp(Bike, i == 0 ? ShockCompression : ShockCompressionAP), 1, 1, 2, true)
                             .Length());
      // The gradient is a ratio of a different size than the compression, so it goes into Y group
      // 2 with an axis of its own on the right.
      if (grad)
        g.Curves.push_back(TCurve("GEO_GRAD", T("GeoProgr"), name, S("Motion_Ratio"), LperL(),
                                  Disp(Bike, i == 0 ? GradShockCompression : GradShockCompressionAP), 2, 2, 2,
                                  false)
                               .NoZero()
                               .MinRange(0.3));
    }
    const QString lev = T(QStringLiteral("LeverageRatio"));
    graph(gsLevRatio0)
        .Curves.push_back(
            TCurve("LEVRAT", lev, name, QString(), LperL(), Disp(Bike, LevRatio), 1, 1, 2, false)
                .NoZero()
                .MinRange(0.2));
    graph(gsLevRatio1)
        .Curves.push_back(
            TCurve("LEVRAT", lev, name, QString(), LperL(), Disp(Bike, LevRatioAP), 1, 3, 2, false)
                .NoZero()
                .MinRange(0.2));
    // Shows both leverage curves together, in the colours they have in their single graphs. They
    // sit in different Y groups, and CommonY gives the two groups one scale so that their heights
    // can be compared.
    TGraphContent& both = graph(gsLevRatio2);
    both.CommonY = true;
    both.Curves.push_back(
        TCurve("LEVRAT", lev, name, QString(), LperL(), Disp(Bike, LevRatio), 1, 1, 2, false)
            .NoZero()
            .MinRange(1));
    both.Curves.push_back(
        TCurve("LEVRAT", lev, name, QString(), LperL(), Disp(Bike, LevRatioAP), 2, 3, 2, false)
            .NoZero()
            .MinRange(0.2));

    // These two collections are members of the bike itself, so their address is taken instead of
    // going through Disp.
    TGraphContent& shock = graph(gsShockCurve);
    shock.Curves.push_back(
        TCurve("SHOCKCURVE", T("ShockChar"), name, T("F_"), F(), &Bike.ShockCurvePreloaded, 1, 1, 2, false));
    if (grad)
      shock.Curves.push_back(TCurve("SHOCKCURVE_GRAD", T("gradient"), name, "d", FperL(),
                                    &Bike.ShockCurveGradPreloaded, 2, 2, 1, true)
                                 .Mode(cnmDefaultSpec1)
                                 .NoZero()
                                 .MinRange(0.5));

    TGraphContent& forces = graph(gsForces0);
    forces.Curves.push_back(
        TCurve("FY", T("Force"), name, T("F_"), F(), Bike.ResForceDisp.F[fmAngled].get(), 1, 1, 2, false));
    // The force gradient may be null or empty; the graph then shows the force curve alone. The
    // null test has to come before Count.
    const TRealCollection* fyGrad = Bike.ResForceDisp.Grad[fmAngled].get();
    if (grad && fyGrad != nullptr && fyGrad->Count() > 0)
      forces.Curves.push_back(
          TCurve("FY_GRAD", forceGradient, name, S("Wheel_Rate"), FperL(), fyGrad, 2, 2, 2, false)
              .Mode(cnmDefaultSpec1)
              .NoZero()
              .MinRange(9.5 * fdf));

    TGraphContent& ap = graph(gsAP);
    ap.CommonY = true;
    ap.Curves.push_back(
        TCurve("AP", T("AxlePath"), name, T("Rear"), L(), Disp(Bike, APR), 1, 1, 2, true).Length());
    graph(gsAPAngRad)
        .Curves.push_back(TCurve("APA", T("APAng"), name, "a", Deg(), Disp(Bike, APAng), 1, 1, 2, true)
                              .NoZero()
                              .MinRange(10));
  }

  TGraphContent& chain = graph(gsChain);
  chain.CommonY = true;
  chain.Curves.push_back(
      TCurve("CHAIN", T("ChainGrowth"), nameCogs, T("Upper"), L(), Disp(Bike, ChainGrowth), 1, 1, 2, true)
          .Length());
  // The total shares the group id "CHAIN" with the upper run, so a lookup by that id covers both.
  // It depends on the Gradients option although it is a length like the other curve, and CommonY
  // keeps the two comparable.
  if (grad)
    chain.Curves.push_back(TCurve("CHAIN", T("TotalChainGrowth"), nameCogs, T("Total"), L(),
                                  Disp(Bike, TotalChainGrowth), 2, 3, 2, true)
                               .Length());

  TGraphContent& pkb0 = graph(gsPedalKB0);
  pkb0.CommonY = true;
  pkb0.Curves.push_back(
      TCurve("PEDALKB", Options.PedalKBCaption, nameCogs, "a1", Deg(), Disp(Bike, PedalKB), 1, 1, 2, true));
  TGraphContent& pkb1 = graph(gsPedalKB1);
  pkb1.CommonY = true;
  // Drawn as a band from the smallest to the largest kickback, so the legend names the bike
  // without a cog pair.
  pkb1.Curves.push_back(
      TCurve("PEDALKB", Options.PedalKBCaption, name, "a1", Deg(), Disp(Bike, PedalKBMin), 1, 1, 2, true)
          .Band(Disp(Bike, PedalKBMax)));
  TGraphContent& pkb2 = graph(gsPedalKB2);
  pkb2.CommonY = true;
  pkb2.Curves.push_back(
      TCurve("PEDALKB", T("PedalKB"), nameCogs, "a1", Deg(), Disp(Bike, PedalKBNoRWRot), 1, 1, 2, true));

  // Decides which anti-squat results are shown. All three slots are created before the branch, so
  // without chain values the force graph still gets an entry with an empty curve list, which is
  // different from no entry, the sign to leave a graph as it is.
  const bool withChain = Bike.CanCalcAntiSquat(true);
  TGraphContent& as0 = graph(gsAntiSquat0);
  TGraphContent& as1 = graph(gsAntiSquat1);
  TGraphContent& as2 = graph(gsAntiSquat2);
  as0.CommonY = as1.CommonY = true;
  if (withChain) {
    as0.Curves.push_back(
        TCurve("ANTISQUAT", T("AntiSquat"), nameCogs, "a1", Pct(), Disp(Bike, AntiSquat), 1, 1, 2, true)
            .Mode(cnmPercent)
            .NoZero()
            .MinRange(0.25));
    as1.Curves.push_back(
        TCurve("ANTISQUAT", T("AntiSquat"), name, "a1", Pct(), Disp(Bike, AntiSquatMin), 1, 1, 2, true)
            .Band(Disp(Bike, AntiSquatMax))
            .Mode(cnmPercent)
            .NoZero()
            .MinRange(0.25));
    // Forces use Y group 1 and the rates below use group 2, so each pair shares an axis and the
    // two units do not mix. These rates are added whatever the Gradients option says.
    as2.Curves.push_back(
        TCurve("FY", T("AntiSquatForces"), name, "F_AS(x)", F(), Disp(Bike, AS_AXF), 1, 1, 2, false)
            .NoZero());
    as2.Curves.push_back(
        TCurve("FY_T", T("TotalWheelForces"), name, "F_T(x)", F(), Disp(Bike, AS_TXF), 1, 5, 2, false)
            .NoZero());
    as2.Curves.push_back(
        TCurve("FY_GRAD", forceGradient, name, "F_AS'(x)", FperL(), Disp(Bike, AS_AXG), 2, 2, 2, false)
            .Mode(cnmDefaultSpec1)
            .NoZero()
            .MinRange(9.5 * fdf));
    as2.Curves.push_back(
        TCurve("AS_TX", "WR_SUM(X)", name, "WR_SUM(X)", FperL(), Disp(Bike, AS_TXG), 2, 3, 2, false)
            .Mode(cnmDefaultSpec1)
            .MinRange(9.5 * fdf));
  } else {
    // Without chain values both percentage graphs show the same curve, under an id of its own and
    // in colour 4, grey, so that it is not taken for the chain-based one.
    for (TGraphContent* g : {&as0, &as1})
      g->Curves.push_back(TCurve("ANTISQUATNOCHAIN", T("AntiSquatNoChain"), name, "a2", Pct(),
                                 Disp(Bike, AntiSquatNC), 1, 4, 2, true)
                              .Mode(cnmPercent)
                              .NoZero()
                              .MinRange(0.25));
  }
  // The translated text is itself the format string and takes the angle as its argument. The title
  // is rebuilt on each run because it depends on the bike's ForceDeg; the anti-rise forces further
  // down use the same angle.
  const QString angle = AngleToStr(true, false, Bike.ForceDeg);
  as2.Title = Format(T(QStringLiteral("AntiSquatForces")), angle);

  graph(gsAntiRise0)
      .Curves.push_back(
          TCurve("ANTIRISE", T("AntiRise"), name, "ar", Pct(), Disp(Bike, AntiRise), 1, 1, 2, true)
              .Mode(cnmPercent)
              .NoZero()
              .MinRange(0.25));
  // As with the anti-squat forces, the gradient is added whatever the Gradients option says.
  TGraphContent& ar1 = graph(gsAntiRise1);
  ar1.Curves.push_back(
      TCurve("FY", T("AntiRiseForces"), name, "F_AR(x)", F(), Disp(Bike, AR_AXF), 1, 1, 2, false));
  ar1.Curves.push_back(
      TCurve("FY_GRAD", forceGradient, name, "F_AR'(x)", FperL(), Disp(Bike, AR_AXG), 2, 2, 2, false)
          .Mode(cnmDefaultSpec1)
          .NoZero()
          .MinRange(9.5 * fdf));
  ar1.Title = Format(T(QStringLiteral("AntiRiseForces")), angle);

  graph(gsCHICO).Curves.push_back(
      TCurve("CHICO", T("CHICO"), nameCogs, "d", L(), Disp(Bike, CHICO), 1, 1, 2, true)
          .Length()
          .NoZero()
          .MinRange(10));
  return set;
}
