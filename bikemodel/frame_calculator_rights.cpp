// What the user may do with a project another author protected.
#include "bikemodel/frame_calculator.h"

bool TFrameCalculator::Modifyable() const {
  return Protection == plNone;
}
bool TFrameCalculator::Uploadable() const {
  return true;
}
bool TFrameCalculator::ProtectionChangeable() const {
  return true;
}
bool TFrameCalculator::ValuesExportable() const {
  return true;
}
