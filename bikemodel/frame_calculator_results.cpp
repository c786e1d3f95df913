// Result curves derived from the solved positions.
#include "bikemodel/frame_calculator.h"

void TFrameCalculator::DoCalcGraphs() {}
void TFrameCalculator::UpdateChainResults(int, bool) {}
void TFrameCalculator::UpdateShockCurve() {}
double TFrameCalculator::GetShockForce(double, bool) {
  return 0.0;
}
double TFrameCalculator::GetShockForceForTravel(double, bool) {
  return 0.0;
}
double TFrameCalculator::GetCurrentAS_AX(double, int) {
  return 0.0;
}
double TFrameCalculator::GetCurrentAR_AX(double, int) {
  return 0.0;
}
bool TFrameCalculator::SetCogs(int, int) {
  return false;
}
