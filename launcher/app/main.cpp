// The launcher startquivert.

#include "launcher/launcher_main.h"

int main(int argc, char** argv) {
  return RunStartQuivert(argc, argv);
}
