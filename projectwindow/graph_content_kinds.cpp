/*
 * Connects the tabs of a project window with the graph slots. GraphTabs lists the tabs in order,
 * and GraphForKind turns a tab's kind and the chosen variants into one slot plus the curve ids by
 * which compared bikes join it. Those ids have to match the group ids that BuildGraphContent
 * writes.
 */
#include "projectwindow/graph_content_kinds.h"

#include <algorithm>

namespace {

// Relies on the variants of a graph being neighbours in TGraphSlot. A variant out of range is
// clamped: with gsLevRatio0 and a count of 3, variant 5 gives gsLevRatio2 and -1 gives
// gsLevRatio0.
TGraphSlot Pick(TGraphSlot first, int variant, int count) {
  return static_cast<TGraphSlot>(first + std::clamp(variant, 0, count - 1));
}

}  // namespace

// An unknown kind leaves Slot at its default, which is a real graph, so callers must look at Valid
// first.
TGraphKindChoice GraphForKind(int Kind, const TGraphVariants& V, bool CanAntiSquatWithChain) {
  TGraphKindChoice c;
  c.Valid = true;
  switch (Kind) {
    case 0:
      c.Slot = Pick(gsForces0, V.ForceGraphMode, 2);
      c.CompareIDs = {QStringLiteral("FY"), QStringLiteral("FY_GRAD")};
      break;
    case 1:
      c.Slot = Pick(gsLevRatio0, V.LevRDiagNo, 3);
      c.CompareIDs = {QStringLiteral("LEVRAT")};  // the id the leverage curves carry
      break;
    case 2:
      c.Slot = gsChain;
      c.CompareIDs = {QStringLiteral("CHAIN"), QStringLiteral("BBRW")};
      break;
    case 3:
      c.Slot = gsAP;
      c.CompareIDs = {QStringLiteral("AP")};
      // The variant changes only the ids here, not the slot.
      if (V.APDiagNo >= 1 && V.APDiagNo <= 3) c.CompareIDs << QStringLiteral("APF");
      break;
    case 4:
      c.Slot = gsAPAngRad;
      c.CompareIDs = {QStringLiteral("APA")};
      break;
    case 5:
      c.Slot = gsPedalKB0;
      c.CompareIDs = {QStringLiteral("PEDALKB")};
      break;
    case -1:
      c.Slot = Pick(gsGeo0, V.ShockComprDiagNo, 2);
      c.CompareIDs = {QStringLiteral("GEO"), QStringLiteral("GEO_GRAD")};
      break;
    case -2:
      c.Slot = gsShockCurve;
      c.CompareIDs = {QStringLiteral("SHOCKCURVE")};
      break;
    case -3:
      c.Slot = Pick(gsAntiSquat0, V.ASDiagNo, 3);
      // The force variant carries force ids. The other two carry the id that depends on the chain,
      // so the flag must agree with the CanCalcAntiSquat(true) that BuildGraphContent asks, or the
      // ids miss the curves.
      if (c.Slot == gsAntiSquat2)
        c.CompareIDs = {QStringLiteral("FY"), QStringLiteral("FY_GRAD")};
      else
        c.CompareIDs = {CanAntiSquatWithChain ? QStringLiteral("ANTISQUAT")
                                              : QStringLiteral("ANTISQUATNOCHAIN")};
      break;
    case -4:
      c.Slot = gsCHICO;
      c.CompareIDs = {QStringLiteral("CHICO")};
      break;
    case -5:
      c.Slot = Pick(gsAntiRise0, V.ARDiagNo, 2);
      c.CompareIDs = {c.Slot == gsAntiRise0 ? QStringLiteral("ANTIRISE") : QStringLiteral("FY")};
      if (c.Slot == gsAntiRise1) c.CompareIDs << QStringLiteral("FY_GRAD");
      break;
    default:
      c.Valid = false;
  }
  return c;
}

const std::vector<TGraphTab>& GraphTabs() {
  static const std::vector<TGraphTab> kTabs = {
      {0, "Forces", "FRC"},
      {1, "LeverageRatio", "LEVRAT"},
      {2, "ChainGrowth", "CHNEXT"},
      {3, "AxlePath", "AXLPTH"},
      {4, "APAng", "AXPRAN"},
      {5, "PedalKB", "PDLKBK"},
      {kMoreInfoKind, "* * * !", "MoreInfo"},
      {-1, "ShockCompression", "SHCOMPR"},
      {-2, "ShockChar", "SHKFRC"},
      {-3, "AntiSquat", "ANTSQU"},
      {-4, "CHICO", "CHNICO"},
      {-5, "AntiRise", "ANTRIS"},
  };
  return kTabs;
}
