#pragma once
// Bike-model tests start from the state after start-up: the standard point names registered and
// the link-mode tables built.
// TFrameCalculatorTestAccess reaches the state that only later operations (calculation, link-mode
// change) set otherwise.

#include <memory>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "bikemodel/link_mode_tables.h"
#include "bikemodel/tests/standard_point_lookup.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

// The point names and the link-mode tables.
inline void UseStandardBikeModel() {
  UseStandardPointRegistry();
  InitLinkModeTables(RegisteredPointNameLookup());
}

namespace biketests {

// Radians per degree.
inline constexpr double kDeg = std::numbers::pi / 180.0;

}  // namespace biketests

class TFrameCalculatorTestAccess {
 public:
  static int& LinkMode(TFrameCalculator& FC) { return FC._LinkMode; }
  static int& RZeroPosition(TFrameCalculator& FC) { return FC._RZeroPosition; }
  static int& FZeroPosition(TFrameCalculator& FC) { return FC._FZeroPosition; }
  static TChainGuideType& ChainGuideType(TFrameCalculator& FC) { return FC.fChainGuideType; }
  static std::unique_ptr<TPointsCollectionCollection>& ResultPoints(TFrameCalculator& FC) {
    return FC.FResultPoints;
  }
  static const std::vector<TPointsStackRec>& Stack(const TFrameCalculator& FC) { return FC.FPointsCollStack; }
};
