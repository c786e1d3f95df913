#pragma once
// The enabled, pressed and visible states of the project window's controls, computed in one place
// from one snapshot of the window and its bike. Pure: the window applies the result in one loop.

#include <QString>
#include <vector>

#include "foundation/qv_const.h"
#include "projectwindow/bike_view_state.h"

struct TControlSnapshot {
  TProtectionLevel Protection = plNone;
  bool CanUndo = false;
  bool CanRedo = false;
  TToolbarButton1 ModeButton = bPan;
  bool Animating = false;
  bool GridVisible = true;
  bool Loaded = false;
};

// One control by its object name.
struct TControlItem {
  QString Id;
  bool Enabled = true;
  bool Checked = false;
  bool Visible = true;
};

struct TControlState {
  std::vector<TControlItem> Items;
  // The item of Id; an unknown id gives a default item with an empty id.
  TControlItem Get(const QString& Id) const;
};

TControlState ComputeControlState(const TControlSnapshot& S);
