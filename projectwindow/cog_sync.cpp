/*
 * Passes a gear through a hook set from outside and, in ApplySyncedCogs, writes a gear into the
 * bikes of the registered windows.
 */
#include "projectwindow/cog_sync.h"

#include "bikemodel/frame_calculator.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"

namespace {
std::function<void(int, int)>& SyncHook() {
  static std::function<void(int, int)> hook;
  return hook;
}
}  // namespace

void SetSyncCogsHook(std::function<void(int RC, int FC)> Hook) {
  SyncHook() = std::move(Hook);
}

void HandCogsToMain(int RC, int FC) {
  if (SyncHook()) SyncHook()(RC, FC);
}

void ApplySyncedCogs(int RC, int FC) {
  for (int i = 0; i < ProjectWindowCount(); ++i) {
    TProjectWindow* w = GetProjectWindow(i);
    TFrameCalculator* b = w ? w->Bike() : nullptr;
    // Windows already on this gear are skipped, so they do not react again.
    if (!b || (b->RCogs == RC && b->FCogs == FC)) continue;
    if (b->SetCogs(RC, FC)) w->CogsChanged();
  }
}
