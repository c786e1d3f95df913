#pragma once
// Start-up of the bike model: the step "FrameCalc" builds the link-mode tables once the point
// names are registered; its release step has nothing left to free.

#include "bikemodel/link_mode_tables.h"

// The point-name registry as the link-mode tables read it.
TPointNameLookup RegisteredPointNameLookup();
// The initialisation of "FrameCalc".
void InitFrameCalcUnit();
// Registers the bike model's start-up steps; the main block calls it after
// RegisterFoundationUnits() and before UnitInitStartup().
void RegisterBikeModelUnits();
