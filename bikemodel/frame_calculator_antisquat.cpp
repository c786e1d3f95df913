// Anti-squat and anti-rise of the current position.
#include "bikemodel/frame_calculator.h"

bool TFrameCalculator::CanCalcAntiSquat(bool) {
  return false;
}
TQvPoint* TFrameCalculator::GetASIC(bool) {
  return nullptr;
}
TQvPoint* TFrameCalculator::GetASICWithChain() {
  return nullptr;
}
TQvPoint* TFrameCalculator::GetARIC() {
  return nullptr;
}
double TFrameCalculator::GetCurrentASAR(TQvPoint*, int, bool, bool) {
  return 0.0;
}
double TFrameCalculator::GetCurrentASARGeo(TQvPoint*, int, bool) {
  return 0.0;
}
void TFrameCalculator::CreateASDrawingPoints(double, const TQvPoint*, int, TPointIndex, TPointIndex, bool,
                                             TPointIndex, TPointIndex) {}
double TFrameCalculator::GetCurrentAntiSquatNP(bool, int, bool) {
  return 0.0;
}
double TFrameCalculator::GetCurrentAntiSquat(bool, int, bool) {
  return 0.0;
}
double TFrameCalculator::GetCurrentAntiRiseNP() {
  return 0.0;
}
double TFrameCalculator::GetCurrentAntiRise() {
  return 0.0;
}
