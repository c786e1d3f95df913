#pragma once
// The ranges the user's display settings are held to where they are read (command line, settings
// file): beyond them icons and windows would take gigabytes, or labels would be drawn as boxes.

#include <algorithm>

// "/setdpi=<n>": 50 % to 500 % of the 96 dots per inch of a plain screen.
inline constexpr int kMinForcedDPI = 48;
inline constexpr int kMaxForcedDPI = 480;
// "FontScale", "FontScaleBike", "FontScaleGraph".
inline constexpr double kMinFontScale = 0.5;
inline constexpr double kMaxFontScale = 3.0;

inline int ClampForcedDPI(int dpi) {
  return std::clamp(dpi, kMinForcedDPI, kMaxForcedDPI);
}

// A value that is no number at all (NaN) gives 1.
inline double ClampFontScale(double scale) {
  return scale == scale ? std::clamp(scale, kMinFontScale, kMaxFontScale) : 1.0;
}
