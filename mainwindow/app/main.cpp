// The program quivert.

#include "mainwindow/browser_plugin_loader.h"
#include "mainwindow/program_main.h"
#include "mainwindow/restart_request.h"
#include "webbrowser/webengine_setup.h"

// The requested restart waits until RunQuivert has returned, and its exit code is kept for the
// caller.
int main(int argc, char** argv) {
  PrepareWebEngineSandbox();
  UseBrowserPlugin();
  const int rc = RunQuivert(argc, argv);
  StartRequestedRestart();
  return rc;
}
