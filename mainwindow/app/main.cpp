// The program quivert.

#include "mainwindow/program_main.h"
#include "mainwindow/restart_request.h"
#include "webbrowser/web_library_window.h"
#include "webbrowser/webengine_setup.h"

int main(int argc, char** argv) {
  PrepareWebEngine();
  InstallWebLibraryWindow();
  const int rc = RunQuivert(argc, argv);
  StartRequestedRestart();
  return rc;
}
