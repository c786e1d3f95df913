#pragma once
// Which result curves of a bike go into which graph of a project window: per graph its curve
// groups (id, legend, values, axis, colour, width, number mode, Y limits), whether both Y groups
// share one scale, and the titles rebuilt on every run. A pure description: the window hands it to
// its plots; tests read it without any widget.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "foundation/color_utils.h"

class TFrameCalculator;
class TRealCollection;

// The graphs of a project window, in the order the window creates them.
enum TGraphSlot : int {
  gsGeo0,
  gsGeo1,
  gsChain,
  gsLevRatio0,
  gsLevRatio1,
  gsLevRatio2,
  gsPedalKB0,
  gsPedalKB1,
  gsPedalKB2,
  gsShockCurve,
  gsForces0,
  gsForces1,
  gsAP,
  gsAntiSquat0,
  gsAntiSquat1,
  gsAntiSquat2,
  gsAntiRise0,
  gsAntiRise1,
  gsAPAngRad,
  gsCHICO,
  gsNatFreq
};
inline constexpr int kGraphSlotCount = gsNatFreq + 1;

// How a graph is created: content id, X axis caption, title, axes exchanged.
struct TGraphSlotInfo {
  QString ContentID;
  QString XAxle;
  QString Title;
  bool ChangeXY = false;
};
// The X axis captions are translated; the axle path's names the length unit.
TGraphSlotInfo GraphSlotInfo(TGraphSlot Slot);

// Number mode of a curve's Y values: plain numbers, fractions shown as percentages, rates per
// millimetre shown per length unit, lengths in millimetres shown in the length unit.
enum TCurveNumMode { cnmDefault, cnmPercent, cnmDefaultSpec1, cnmLength };

// One own curve of a graph.
struct TGraphCurveSpec {
  QString GroupID;
  QString Name;  // legend
  QString BikeName;
  QString YAxle;
  QString YAxleDim;  // unit text
  const TRealCollection* Values = nullptr;
  const TRealCollection* Values2 = nullptr;  // upper edge of a band
  int YGroup = 1;                            // 1 left axis, 2 right axis
  int ColorNo = 1;                           // 1..5 of the own-curve colours
  int Width = 2;
  bool ShowYValues = true;
  TCurveNumMode NumModeY = cnmDefault;
  bool IncludeZeroY = true;
  double YMinRange = 0.0;  // 0: none
};

// The content of one graph that a run refreshes.
struct TGraphContent {
  std::vector<TGraphCurveSpec> Curves;
  bool CommonY = false;
  QString Title;  // empty: the graph keeps its title
};

struct TGraphContentOptions {
  bool OnlyChainGraphs = false;
  bool Gradients = true;   // the setting GraphShowGradients
  QString PedalKBCaption;  // legend of the pedal-kickback curves
};

// Per slot: the new content, or nothing for a graph this run leaves as it is.
using TGraphContentSet = std::array<std::optional<TGraphContent>, kGraphSlotCount>;
TGraphContentSet BuildGraphContent(TFrameCalculator& Bike, const TGraphContentOptions& Options);

// The symbol of the user's length unit in the graphs' units: "mm", "cm", "m" or "in".
QString GraphLengthUnit();

// The own-curve colours 1..5: blue, red, green, grey, purple.
TColor OwnCurveColor(int No);
