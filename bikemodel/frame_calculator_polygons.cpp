// Outline polygons carried to the current or a calculated position.
#include "bikemodel/frame_calculator.h"

void TFrameCalculator::GetAttachmentPointIndexes(int, TPointIndex& p1, TPointIndex& p2) const {
  p1 = -1;
  p2 = -1;
}
void TFrameCalculator::CalcPolygons1(const TElemPolyCollection&, TElemPolyCollection&, int, int) {}
void TFrameCalculator::CalcPolygons() {}
void TFrameCalculator::CalcPolygons(int, int) {}
void TFrameCalculator::MirrorFrameX() {}
void TFrameCalculator::DelElemPolys(bool, const TByteSet&) {}
