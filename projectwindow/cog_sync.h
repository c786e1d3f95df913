#pragma once
// The gear kept the same in every open project: the active window hands its gear to the holder of
// the synchronised gear (the main window), which sets it in the other windows.

#include <functional>

// Filled by the main window; without it a handed gear goes nowhere.
void SetSyncCogsHook(std::function<void(int RC, int FC)> Hook);
void HandCogsToMain(int RC, int FC);
// Sets the gear in every registered window whose bike runs another one (each bike takes its nearest
// listed cogs) and lets those windows react.
void ApplySyncedCogs(int RC, int FC);
