#pragma once
// The enabled, pressed and visible states of the project window's commands, computed in one place
// from one snapshot of the window and its bike. Pure: the window applies the result in one loop.

#include <array>

#include "bikepicture/bike_view_state.h"
#include "foundation/qv_const.h"
#include "projectwindow/project_commands.h"

struct TControlSnapshot {
  TProtectionLevel Protection = plNone;
  bool CanUndo = false;
  bool CanRedo = false;
  TToolbarButton1 ModeButton = bPan;
  bool Animating = false;
  bool GridVisible = true;
  bool Loaded = false;
  bool CustomShockCurve = false;  // the shock's force comes from the user's curve
  bool HasPolys = false;          // the bike has element outlines
  bool DistortPolys = false;      // dragging a pivot distorts the outlines
  bool EditVisible = true;        // the edit panel is open
  bool SyncRear = false;          // travel shared with the other windows
  bool SyncFront = false;
};

struct TControlItem {
  bool Enabled = true;
  bool Checked = false;
  bool Visible = true;
  bool Known = false;  // set by ComputeControlState
};

struct TControlState {
  std::array<TControlItem, kProjectCommandCount> Items{};
  // The coordinate read-out beside the tools.
  bool CoordsVisible = true;
  // The cog strip gives its room to the outline and element tools.
  bool CogsVisible = true;
  // The state of a command; throws std::logic_error for one ComputeControlState left out.
  const TControlItem& Get(TProjectCommandId Id) const;
};

TControlState ComputeControlState(const TControlSnapshot& S);
// The command of a mouse tool; false for the tools that have none.
bool ToolCommand(TToolbarButton1 B, TProjectCommandId& Id);
