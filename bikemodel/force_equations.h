#pragma once
// The equation builders of the force solver, one per group of link modes. Each knows which moving
// elements, joints and sliding contacts its link systems have, solves their equilibrium and stores
// the forces on the points. They return false when the system cannot be solved.

class TForceCalculator;

bool ForceSolveMonoPivot(TForceCalculator& C);
bool ForceSolveFourBar(TForceCalculator& C);
bool ForceSolveFourBarShockLink(TForceCalculator& C);
bool ForceSolveSixBar(TForceCalculator& C);
bool ForceSolveSixBarBBL(TForceCalculator& C);
bool ForceSolveMacPherson(TForceCalculator& C);
bool ForceSolveMacPhersonShockLink(TForceCalculator& C);
bool ForceSolveSlider1(TForceCalculator& C);
bool ForceSolveSlider2(TForceCalculator& C);
