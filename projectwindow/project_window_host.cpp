#include "projectwindow/project_window_host.h"

namespace {
TProjectWindowHost*& HostRef() {
  static TProjectWindowHost* host = nullptr;
  return host;
}
}  // namespace

TProjectWindowHost* GetProjectWindowHost() {
  return HostRef();
}

void SetProjectWindowHost(TProjectWindowHost* Host) {
  HostRef() = Host;
}
