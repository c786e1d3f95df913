#pragma once
// Force modes of the force solver; the first index of a point's force data.

enum TForceMode : unsigned char { fmAngled, fmAPTangent, fmSquat, fmCurrent };

inline constexpr int kForceModeCount = fmCurrent + 1;
