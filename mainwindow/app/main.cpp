// The program quivert.

#include "mainwindow/program_main.h"
#include "mainwindow/restart_request.h"

int main(int argc, char** argv) {
  const int rc = RunQuivert(argc, argv);
  StartRequestedRestart();
  return rc;
}
