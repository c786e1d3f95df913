#include "dialogs/app_dialogs.h"

bool TAppDialogs::EditShockCurve(QWidget* /*Owner*/, TRealCollection& /*Values*/) {
  return false;
}
