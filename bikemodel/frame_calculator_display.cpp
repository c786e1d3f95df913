// Display copies of the result curves and the current forces as text.
#include "bikemodel/frame_calculator.h"

void TFrameCalculator::CreateDisplayResults() {}
bool TFrameCalculator::HasForceResults(TForceMode F) const {
  return ResForce.F[F] && ResForce.F[F]->Count() > 0;
}
QString TFrameCalculator::GetCurrentForcesAsText() {
  return QString();
}
