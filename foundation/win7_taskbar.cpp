/*
 * Answers every taskbar request with false and keeps no state.
 */
#include "foundation/win7_taskbar.h"

bool InitWin7Taskbar() {
  return Win7TaskbarAvailable();
}

bool Win7TaskbarAvailable() {
  return false;
}

bool SetTaskbarProgress(quintptr, qint64, qint64) {
  return false;
}
