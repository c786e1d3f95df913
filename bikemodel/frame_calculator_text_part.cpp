// The project's positional line text.
#include "bikemodel/frame_calculator.h"

std::unique_ptr<QStringList> TFrameCalculator::SavePartToStringListText(TSaveMode) {
  return std::make_unique<QStringList>();
}
bool TFrameCalculator::LoadPartFromStringListText(QStringList&, int) { return false; }
