#pragma once
// The ranges of bike values that a user types, where the value has no limit of its own: the same
// numbers wherever the value is typed (the edit grid, the sag calculator, the new-bike parameters).
// Lengths in mm, angles in degrees, masses in kg.

#include "geometry/display_units.h"

struct TValueRange {
  double Lo = 0, Hi = 0;
  constexpr bool Contains(double v) const { return v >= Lo && v <= Hi; }
};

namespace ValueRanges {

// In kg; the edit grid and the sag calculator (its arrows too) take them in the weight unit shown.
inline constexpr TValueRange kRiderMass{5, 1000};
inline constexpr TValueRange kSprungMass{10, 400};
// As the new-bike parameters check them.
inline constexpr TValueRange kHeadAngle{30, 90};
inline constexpr TValueRange kSeatTubeAngle{30, 90};
inline constexpr TValueRange kSeatTubeLength{150, 1000};
inline constexpr TValueRange kSeatTubeOffset{-500, 500};
inline constexpr TValueRange kTopTubeLength{100, 5000};
inline constexpr TValueRange kWheelbase{100, 10000};
inline constexpr TValueRange kForkAxleToCrown{50, 2000};
inline constexpr TValueRange kShockLength{50, 500};
// Values no other place limits: wide enough for any bike, narrow enough that a slip of the keyboard
// (an angle offset of 45 degrees, a crown offset of -10 m) does not make an absurd bike.
inline constexpr TValueRange kHeadAngleOffset{-10, 10};
inline constexpr TValueRange kForkAngleOffset{-10, 10};
inline constexpr TValueRange kForkOffset{-200, 200};
inline constexpr TValueRange kHeadTubeLength{10, 1000};
inline constexpr TValueRange kBBHeight{10, 1000};
inline constexpr TValueRange kBBDrop{-500, 500};
inline constexpr TValueRange kPiggyBackSize{1, 500};
inline constexpr TValueRange kPiggyBackXOffset{-500, 500};

// A mass range as it is typed: in the weight unit shown (kg or lbs).
inline TValueRange ShownWeight(TValueRange Kg) {
  return {WeightToDisplay(Kg.Lo), WeightToDisplay(Kg.Hi)};
}

}  // namespace ValueRanges
