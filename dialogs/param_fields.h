#pragma once
// The fields of the Parameters page as a table, without widgets: which parameter groups open each
// field, the range it is checked against, when it may stay empty, and which fields a change empties.

#include <QString>
#include <array>
#include <functional>
#include <span>

#include "projectwindow/param_groups.h"

enum TParamField {
  pfRTravel,
  pfFTravel,
  pfHeadAngle,
  pfSTAngle,
  pfChainstay,
  pfShockLength,
  pfShockStroke,
  pfTTL,
  pfWB,
  pfSTLength,
  pfSTOffset,
  pfForkA2C,
  pfHTLength,
  pfBBHeight,
  pfBBDrop,
  pfReach,
  pfStack,
  pfRWSize,
  pfFWSize,
  pfTTThick,
  pfDTThick,
  pfSTThick,
  pfHeadtubeType,
  pfNewFrame,
  pfDistortPolys
};
inline constexpr int kParamFieldCount = pfDistortPolys + 1;

// When a field may be left empty (or zero).
enum TParamEmptyRule {
  erNever,
  erAlways,
  erWhenStrokeGiven,   // rear travel: the shock stroke replaces it
  erWhenRTravelGiven,  // shock stroke: the rear travel replaces it
  erWhenClosed         // shock length
};

struct TParamFieldInfo {
  TParamField Field;
  const char* Control;   // object name of the control
  const char* LabelKey;  // translation key of its label (empty: none of its own)
};
const TParamFieldInfo& ParamFieldInfo(TParamField F);

// The field is open (editable) for these groups; NewFrameTicked: the box "Create frame polygons" is
// ticked, which the thickness and head-tube fields need.
bool ParamFieldOpen(TParamField F, TParamGroups Groups, bool NewFrameTicked);
// The box "Distort polygons on editing" and the refresh button are shown at all.
bool DistortBoxShown(TParamGroups Groups);
bool RefreshButtonShown(TParamGroups Groups);

// One checked field: its range and empty rule, in the order of the checks.
struct TParamCheck {
  TParamField Field;
  const char* Key;  // the key the error names
  double Min;       // mm or degrees; the wheelbase's minimum is the chainstay + 100
  double Max;
  TParamEmptyRule Empty;
};
std::span<const TParamCheck> ParamChecks();

// What the check needs of one field.
struct TParamFieldState {
  bool Open = true;
  bool Empty = false;    // trimmed text empty
  double Value = 0.0;    // mm or degrees; 0 for an empty text
  bool Readable = true;  // false: the text is no value of the field (Reason says why)
  QString Reason;
};
// The error text of the first field that fails (" <label> - min ... max\r"), empty when all pass;
// Failed, when given, receives that field.
QString CheckParamFields(const std::function<TParamFieldState(TParamField)>& State,
                         TParamField* Failed = nullptr);

// Fields emptied when F changed, and whether the page then asks for a refresh.
struct TParamLink {
  TParamField Changed;
  int Count;  // of Emptied
  std::array<TParamField, 2> Emptied;
  bool Note;
};
const TParamLink* ParamLinkOf(TParamField F);

// Length fields that are emptied on leaving when they hold 0; the offset and the drop may be 0.
bool EmptiedWhenZero(TParamField F);
