/*
 * Keeps one plot object per graph slot for the whole life of the window and refills it instead of
 * making a new one. Apply puts curves and titles into the plots; Choose then turns a tab kind into
 * a slot, sets up that plot's title, watermark and display options for the bike, and remembers it
 * as the current one. Because the plots persist, whatever one showing sets stays until a later
 * call overwrites it.
 */
#include "projectwindow/project_graphs.h"

#include "bikemodel/frame_calculator.h"
#include "bikemodel/torvex.h"
#include "drawing/torvex_logos.h"
#include "foundation/flag_list.h"
#include "foundation/format.h"
#include "foundation/language_handler.h"

namespace {

QString Tr(const QString& key) {
  return GetLanguageHandler()->GetString(key);
}

// FCogs 32 and RCogs 11 give " (32/11)", appended to titles that depend on the gear.
QString CogsText(const TFrameCalculator& Bike) {
  return Format(u" (%d/%d)", Bike.FCogs, Bike.RCogs);
}

// The names do not pair up: cnmLength becomes nmDefault, while cnmDefault leaves the switch and
// becomes nmFloat.
TNumMode PlotNumMode(TCurveNumMode m) {
  switch (m) {
    case cnmPercent:
      return nmPercent;
    case cnmDefaultSpec1:
      return nmDefaultSpec1;
    case cnmLength:
      return nmDefault;
    case cnmDefault:
      break;
  }
  return nmFloat;
}

// Sets each option either on or off, so nothing switched on by an earlier list lingers in the
// reused plot. XHLR carries a value, and the range is replaced only when that value is not empty.
void ApplyFlags(TGraphDraw& Plot, const QString& Flags) {
  Plot.SetOption(goYShowChangeMode, FlagListHas(Flags, QStringLiteral("YCMP")));
  Plot.SetOption(goYShiftToZero, FlagListHas(Flags, QStringLiteral("YCMPSH")));
  Plot.SetOption(goYShowPct, FlagListHas(Flags, QStringLiteral("YCMPPCT")));
  const QString range = FlagListValue(Flags, QStringLiteral("XHLR"));
  Plot.SetOption(goXHighlightRange, !range.isEmpty());
  if (!range.isEmpty()) Plot.SetXHighlightRange(range);
  Plot.SetOption(goXShowOnlyHighLight, FlagListHas(Flags, QStringLiteral("SHLO")));
}

}  // namespace

TProjectGraphs::TProjectGraphs() {
  for (int s = 0; s < kGraphSlotCount; ++s) {
    const TGraphSlotInfo info = GraphSlotInfo(static_cast<TGraphSlot>(s));
    fPlots[static_cast<size_t>(s)] = std::make_unique<TGraphDraw>(
        info.ContentID, info.Title, QString(), info.XAxle, info.ChangeXY, TGraphDrawOptions{});
  }
  // Missing entries give an empty picture, which draws nothing.
  fLogo = TorvexLogo(TTorvexLogo::Graph);
  fLogoLarge = TorvexLogo(TTorvexLogo::Large);
}

TProjectGraphs::~TProjectGraphs() = default;

// Also overwrites names that Apply or Choose gave, so those must run again for their titles to
// return.
void TProjectGraphs::LoadCaptions() {
  for (int s = 0; s < kGraphSlotCount; ++s) {
    const TGraphSlotInfo info = GraphSlotInfo(static_cast<TGraphSlot>(s));
    TGraphDraw& plot = *fPlots[static_cast<size_t>(s)];
    plot.Name = info.Title;
    plot.XAxle = info.XAxle;
  }
}

void TProjectGraphs::Apply(const TGraphContentSet& Content, const QString& ProjectName) {
  for (int s = 0; s < kGraphSlotCount; ++s) {
    const std::optional<TGraphContent>& c = Content[static_cast<size_t>(s)];
    if (!c) continue;
    TGraphDraw& plot = *fPlots[static_cast<size_t>(s)];
    // The old curves go first; otherwise each refill would add to them.
    plot.RemoveGraph(nullptr);
    plot.ProjectName = ProjectName;
    plot.CommonY = c->CommonY;
    // An empty title keeps the name the plot already has.
    if (!c->Title.isEmpty()) plot.Name = c->Title;
    for (const TGraphCurveSpec& curve : c->Curves) {
      TGraphStyle style =
          TGraphStyle::Create(OwnCurveColor(curve.ColorNo), curve.Width, psSolid, true, curve.ShowYValues)
              .SetIncludeZeroY(curve.IncludeZeroY)
              .SetNumModeY(PlotNumMode(curve.NumModeY));
      if (curve.YMinRange > 0) style.SetYMinRange(curve.YMinRange);
      // Only a plot with point dragging switched on writes into its tables; these never do.
      plot.AddGroup(curve.GroupID, curve.Name, curve.BikeName, curve.YAxle, curve.YAxleDim, style,
                    const_cast<TRealCollection*>(curve.Values), curve.YGroup == 2 ? ggTwo : ggOne,
                    const_cast<TRealCollection*>(curve.Values2));
    }
  }
}

void TProjectGraphs::Clear() {
  fCurrent = nullptr;
  for (auto& p : fPlots) {
    // Other windows comparing with this one show these curves too.
    p->WithdrawFromHosts();
    p->RemoveGraph(nullptr);
  }
}

void TProjectGraphs::SetBrandWatermark(TGraphDraw& Plot, bool Large) {
  Plot.WaterMarkIcon = Large ? fLogoLarge : fLogo;
  Plot.WaterMarkURL = QString::fromLatin1(kBrandWebAddress);
}

TGraphDraw* TProjectGraphs::Choose(TFrameCalculator& Bike, const TGraphShowArgs& Args) {
  // Cleared before the checks, so after an early return Current() is null too and not the plot of
  // the previous tab.
  fCurrent = nullptr;
  const TGraphKindChoice choice = GraphForKind(Args.Kind, Args.Variants, Bike.CanCalcAntiSquat(true));
  if (!choice.Valid) return nullptr;
  TGraphDraw& plot = Plot(choice.Slot);
  plot.RemoveGuests();
  // Only an export at least 600 pixels wide gets the large logo: 599 still takes the small one, as
  // does the screen at any width.
  const bool largeLogo = Args.Exporting && Args.TargetWidth >= 600;
  switch (Args.Kind) {
    case 0:
      plot.WaterMarkIcon = QImage();
      // The distance from gsForces0 is the force mode, so the force slots must stay consecutive
      // and in the order of TForceMode.
      if (!Bike.HasForceResults(static_cast<TForceMode>(choice.Slot - gsForces0))) return nullptr;
      break;
    case 2:
      plot.Name = Tr(QStringLiteral("ChainGrowth")) + CogsText(Bike);
      break;
    case 5:
      plot.Name = Tr(QStringLiteral("PedalKB")) + CogsText(Bike);
      break;
    case -3: {
      const int variant = choice.Slot - gsAntiSquat0;
      if (variant == 0)
        plot.Name = Tr(QStringLiteral("AntiSquat")) + CogsText(Bike);
      else if (variant == 1)
        plot.Name = GetLanguageHandler()->GetSentence(QStringLiteral("AntiSquat_Min_-_Max"));
      else
        plot.Name = Tr(QStringLiteral("AntiSquat")) + QStringLiteral(" / ") + Tr(QStringLiteral("Forces")) +
                    CogsText(Bike);
      // Watermark and message may come from an earlier showing, so both are cleared before this
      // bike's state decides on them.
      plot.RemoveWatermark();
      plot.MiddleMessage.clear();
      if (Bike.CanCalcAntiSquat(true)) {
        // Variant 2 carries the logo for every bike that gets here, the other variants only when
        // the idler test holds.
        if (variant == 2 || IsTorvexIdler(Bike, false)) SetBrandWatermark(plot, largeLogo);
      } else {
        plot.MiddleMessage =
            Tr(QStringLiteral("AntiSquat")) + QStringLiteral(" (a1) ") + Tr(QStringLiteral("Unknown"));
      }
      break;
    }
    case -4:
      plot.Name = Tr(QStringLiteral("CHICO")) + CogsText(Bike);
      break;
    case -5:
      plot.RemoveWatermark();
      if (choice.Slot == gsAntiRise1) SetBrandWatermark(plot, largeLogo);
      break;
    default:
      break;
  }
  // A content id without an entry in the settings yields an empty flag list.
  ApplyFlags(plot, Args.GraphOptions.value(plot.ContentID));
  plot.DrawCrossHair = false;
  plot.CrossHairX = Args.RearPos;
  fCurrent = &plot;
  return fCurrent;
}
