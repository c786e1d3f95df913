#include "projectwindow/polygon_keys.h"

bool PolygonKeyCommand(TProjectWindow&, const QString&) {
  // No outline, element or picture is selected without their tools.
  return false;
}
