#pragma once
// Finds the rear travel at which the shock eyes SHK1-SHK2 are a wanted distance apart, by stepping
// the position solver along the travel. The bike project uses it to change the design shock length.

#include "bikemodel/geo_calculator.h"

struct TShockLengthSearch {
  // Length of the position reached (the design length when nothing moved).
  double Length = 0.0;
  // Travel of that position.
  double Travel = 0.0;
  // The wanted length was reached within 0.001.
  bool Reached = false;
  // Some position was solved, so the current set holds a moved bike.
  bool Moved = false;
};

// The wanted length is limited to 10..1000. Starts from the design position (DesignLength is its eye
// distance) and steps the travel by 1 mm, reversing and quartering the step when the length error
// grows or changes sign, until the error is below 0.001, the step below 1e-6, the solver fails or
// 10000 rounds have passed. The solver writes into its bike's current set.
TShockLengthSearch SearchShockLength(TGeoCalculator& Solver, double DesignLength, double NewLength);
