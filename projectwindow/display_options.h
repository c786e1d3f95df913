#pragma once
// The rules of the project window's display options: which current values each option lists, and
// what a click on an option switches besides it (wheels hidden and contact points exclude each
// other, the drivetrain hidden drops the constructions that need it). Pure: the window shows the
// result in its option list.

#include "bikepicture/bike_view_state.h"
#include "bikepicture/current_values.h"

struct TOptionState {
  TDisplayOptions Checked = TBikeViewState::DefaultOptions();
  TDisplayOptions Disabled;
  TBikeValues Values = InitialBikeValues();
};

// Sets option N and the current values that follow it; switching the anti-squat construction on
// also switches the instant centre on when that option is enabled and off.
void SetOptionRule(TOptionState& S, TDisplayOption N, bool On);

struct TOptionClick {
  bool Handled = false;      // the item was enabled and toggled
  bool FrontToZero = false;  // the wheels were hidden: the front travel goes back to 0
};

// A click on item Item (its check toggles); Item -1 is a refresh from code, which only makes the
// values follow the options.
TOptionClick OptionClickRule(TOptionState& S, int Item);

// The frame-geometry values of the current-values panel.
TBikeValues FrameGeometryValues();
