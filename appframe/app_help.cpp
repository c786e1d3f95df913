/*
 * Keeps one opener for the whole process in a function-local static; an empty one means no help is
 * installed.
 */
#include "appframe/app_help.h"

namespace {

THelpOpener& InstalledOpener() {
  static THelpOpener opener;
  return opener;
}

}  // namespace

void SetApplicationHelp(THelpOpener Opener) {
  InstalledOpener() = std::move(Opener);
}

bool OpenApplicationHelp(int HelpContext) {
  if (!InstalledOpener()) return false;
  InstalledOpener()(HelpContext);
  return true;
}
