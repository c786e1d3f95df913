#pragma once
// What a project window hands to the main window: a changed shared travel (every window then moves
// to the shared fractions) and a new corner of the current-values panel (kept as the program's
// "LastValuePanelPos"). Without a main window (tests, tools) the hooks do nothing.

#include <functional>

void SetSyncTravelHook(std::function<void()> Hook);
void RunSyncTravel();
void SetValuePanelCornerStoreHook(std::function<void(int Corner)> Hook);
void StoreValuePanelCorner(int Corner);
