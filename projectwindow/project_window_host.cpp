/*
 * Keeps one program-wide host pointer without owning it; the reference getter falls back to a
 * shared default object.
 */
#include "projectwindow/project_window_host.h"

namespace {
TProjectWindowHost* gHost = nullptr;
}  // namespace

TProjectWindowHost* GetProjectWindowHost() {
  return gHost;
}

TProjectWindowHost& ProjectWindowHost() {
  static TProjectWindowHost none;
  return gHost ? *gHost : none;
}

void SetProjectWindowHost(TProjectWindowHost* Host) {
  gHost = Host;
}
