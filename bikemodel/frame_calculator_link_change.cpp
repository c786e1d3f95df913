// Template parameters and the change of link mode.
#include "bikemodel/frame_calculator.h"

void TFrameCalculator::SetLinkMode(int M, bool) {
  _LinkMode = M;
}
void TFrameCalculator::LinkModeChanged(int, int) {}
