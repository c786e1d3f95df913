#pragma once
// The graph tabs of a project window: which plot a tab kind shows with the window's chosen
// variants, and which curve ids of compared bikes join it.

#include <QStringList>
#include <vector>

#include "projectwindow/graph_content.h"

// The chosen variant of each graph that has several.
struct TGraphVariants {
  int ForceGraphMode = 0;
  int LevRDiagNo = 0;
  int PkbDiagNO = 0;
  int ARDiagNo = 0;
  int ASDiagNo = 0;
  int ShockComprDiagNo = 0;
  int APDiagNo = 0;
};

struct TGraphKindChoice {
  bool Valid = false;  // an unknown kind shows no plot
  TGraphSlot Slot = gsGeo0;
  QStringList CompareIDs;
};

// Kinds 0..5: forces, leverage ratio, chain growth, axle path, axle path radius and angle, pedal
// kickback; -1..-5: shock compression, shock curve, anti-squat, chainline-IC offset, anti-rise.
// Any other kind shows no plot. CanAntiSquatWithChain picks the anti-squat curve id. The
// pedal-kickback tab always shows variant 0.
TGraphKindChoice GraphForKind(int Kind, const TGraphVariants& V, bool CanAntiSquatWithChain);

// The tab after pedal kickback: a kind of its own that shows no plot, only the empty graph area.
inline constexpr int kMoreInfoKind = 6;

// The tab kinds in tab order, with their captions' translation keys and the content ids that the
// window-settings line names them by.
struct TGraphTab {
  int Kind;
  const char* CaptionKey;
  const char* ContentID;
};
const std::vector<TGraphTab>& GraphTabs();
