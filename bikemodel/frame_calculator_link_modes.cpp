/*
 * Answers questions about the linkage type by handing the calculator's own _LinkMode, or a mode
 * number passed in, to free functions; the leading :: is needed where a member of the same name
 * would otherwise hide them.
 */
#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_modes.h"

QString TFrameCalculator::GetLinkModeID(int n) {
  return ::GetLinkModeID(n);
}

QString TFrameCalculator::GetLinkModeID() const {
  return ::GetLinkModeID(_LinkMode);
}

QString TFrameCalculator::GetLinkModeName(int n) {
  return ::GetLinkModeName(n);
}

QString TFrameCalculator::GetLinkModeName() const {
  return ::GetLinkModeName(_LinkMode);
}

QString TFrameCalculator::GetElementName(int n, bool Translate) const {
  return ::GetElementName(_LinkMode, n, Translate);
}

bool TFrameCalculator::HasIC() const {
  return IsICMode(_LinkMode);
}

int TFrameCalculator::GetRWAttach() const {
  return RearWheelElementByMode(_LinkMode);
}

int TFrameCalculator::ElemCount() const {
  return ElementCountByMode(_LinkMode);
}
