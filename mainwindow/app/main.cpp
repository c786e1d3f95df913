// The program quivert.

#include "mainwindow/program_main.h"

int main(int argc, char** argv) {
  return RunQuivert(argc, argv);
}
