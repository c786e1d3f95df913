// The program quivert.

#include "mainwindow/program_main.h"
#include "webbrowser/web_library_window.h"
#include "webbrowser/webengine_setup.h"

int main(int argc, char** argv) {
  PrepareWebEngine();
  InstallWebLibraryWindow();
  return RunQuivert(argc, argv);
}
