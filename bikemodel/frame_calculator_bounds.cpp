// Extents of the bike over the calculated travel.
#include "bikemodel/frame_calculator.h"

void TFrameCalculator::CalcBounds() {}
void TFrameCalculator::GetBounds(double& xm1, double& ym1, double& xx1, double& yx1, bool, bool) {
  xm1 = ym1 = xx1 = yx1 = 0.0;
}
