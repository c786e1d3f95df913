// The calculation driver: the whole travel in millimetre steps.
#include "bikemodel/frame_calculator.h"

void TFrameCalculator::CalcAll(int) {}
void TFrameCalculator::CheckShockAttachments(bool) {}
void TFrameCalculator::CheckHorstLinkVPP() {}
void TFrameCalculator::InitCalcAll() {}
void TFrameCalculator::DoCalcAll() {}
void TFrameCalculator::DoCalcGeometry(TSuspensionKind) {}
void TFrameCalculator::ForkSetToZero(bool) {}
void TFrameCalculator::CalcAllForces(int) {}
bool TFrameCalculator::CalcForces(double, double, TForceMode, const Vect3&, double& aRes) {
  aRes = 0.0;
  return false;
}
