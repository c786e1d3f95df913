/*
 * Keeps two replaceable callbacks and calls them when set; an empty one makes the call do nothing.
 */
#include "projectwindow/window_links.h"

namespace {

// The function-local static is built on first use, so setting a hook does not depend on the order
// of static initialisation.
std::function<void()>& SyncHook() {
  static std::function<void()> h;
  return h;
}

std::function<void(int)>& CornerHook() {
  static std::function<void(int)> h;
  return h;
}

bool gSyncRunning = false;

}  // namespace

void SetSyncTravelHook(std::function<void()> Hook) {
  SyncHook() = std::move(Hook);
}

void RunSyncTravel() {
  // Moving the other windows changes their travel, which must not start another round.
  if (!SyncHook() || gSyncRunning) return;
  gSyncRunning = true;
  try {
    SyncHook()();
  } catch (...) {
    // Cleared before rethrowing, or every later sync would be skipped.
    gSyncRunning = false;
    throw;
  }
  gSyncRunning = false;
}

void SetValuePanelCornerStoreHook(std::function<void(int)> Hook) {
  CornerHook() = std::move(Hook);
}

void StoreValuePanelCorner(int Corner) {
  if (CornerHook()) CornerHook()(Corner);
}
