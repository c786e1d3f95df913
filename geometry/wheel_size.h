#pragma once
// Wheel sizes: how a size is written as text, read back from text and turned into rim and tyre
// radii. A size is a pair (Size, Width) in one of two readings:
//  - inch pair (Size at most 50): nominal wheel size 2..50 and tyre width 0..10 in inches (26, 2.3);
//  - millimetre pair (Size above 50): outer tyre diameter 50.8..1270 and rim diameter, from 50.8
//    up to 0.99 x Size (700, 622).

#include <QString>

#include "foundation/qv_const.h"

// The larger of A and B is above 50 and 0.7 A <= B <= 1.4 A.
bool IsMetricTyrePair(double A, double B);
// Rim radius in mm, rounded to one decimal.
double WheelInnerRadius(double Size, double Width);
// Outer tyre radius in mm, at least 50.8.
double WheelOuterRadius(double Size, double Width);

// The size as text in the user's wheel notation (GlobalSettings().WheelFormat); AvoidInch writes outer and
// rim diameter instead of the inch form.
QString WheelSizeToText(bool AvoidInch, double Size, double Width);
QString WheelSizeToText(TWheelFormat wheelFormat, bool AvoidInch, double Size, double Width);
// Reads "26x2.3", "2.3 x 26", "700 / 622", "54 - 622" (tyre height and rim) or "730"; everything
// after the second number is ignored, and a number that cannot be read counts as 0. The result is
// limited to the ranges of its reading. ConvertToInch gives an inch pair for a millimetre text.
void ParseWheelSize(const QString& Text, double& Size, double& Width, bool ConvertToInch);
