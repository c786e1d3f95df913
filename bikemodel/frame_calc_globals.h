#pragma once
// What the bike model reads once per program and keeps: the shared saddle outline
// (TFrameCalculator::SaddlePoly) and the precision names (TFrameCalculator::GetPrecisionString).

// Forgets both, as before the first project: for tests that see them read.
void ResetFrameCalcGlobals();

// Empties the cache of the precision names only (frame_calculator_names.cpp).
void ForgetPrecisionNames();
