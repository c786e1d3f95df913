// Sag: stored as ratios, turned into travel positions on demand.
#include "bikemodel/frame_calculator.h"

int TFrameCalculator::CalcRSagPosition(double) {
  return 0;
}
int TFrameCalculator::CalcFSagPosition(double) const {
  return 0;
}
double TFrameCalculator::CalcRSagForPosition(int) {
  return 0.0;
}
double TFrameCalculator::CalcFSagForPosition(int) const {
  return 0.0;
}
int TFrameCalculator::GetRZeroPosition() {
  return _RZeroPosition;
}
int TFrameCalculator::GetFZeroPosition() {
  return _FZeroPosition;
}
void TFrameCalculator::SetRZeroPosRate(double) {}
void TFrameCalculator::SetFZeroPosRate(double) {}
void TFrameCalculator::SetRZeroPosition(int) {}
void TFrameCalculator::SetFZeroPosition(int) {}
