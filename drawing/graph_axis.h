#pragma once
// Axis arithmetic of the plots: the choice of grid steps from the step table, the widening of a
// range to whole steps, and the texts of axis labels per number mode and change mode. Labels of
// neighbouring ticks never read the same: a step is never finer than what a mode can write, and
// length labels carry as many decimals as their step needs.

#include <QString>
#include <span>

#include "drawing/num_mode.h"

// 1, 2, 2.5 and 5 times every power of ten from 1e-5 up to 5e9, rising.
std::span<const double> AxisSteps();

// The first step s = entry * factor with s >= minStep and span < n * s (n raised to at least 1);
// 0 when no entry is large enough.
double AxisStep(double span, int n, double factor = 1, double minStep = 0);

// Orders Lo and Hi, chooses the step for Hi - Lo as AxisStep does and widens Lo down and Hi up to
// whole multiples of it (an excess below 1e-5 of a step does not count). Answers the step, or 0 with
// Lo and Hi only ordered when no step fits.
double NiceRange(double& Lo, double& Hi, int n, double factor = 1, double minStep = 0);

// The finest step whose labels in mode still differ: 1 for whole numbers and ordinals, 0.1 degree,
// 0.1 %; 0 where the text takes the decimals it needs.
double MinLabelStep(TNumMode mode);

// A length (mm) in the user's unit without unit name, with the decimals of the rough or the normal
// form, or more when the step (mm) needs them.
QString LengthLabel(double x, double step, bool rough);

// Text of an X axis label at x with grid step s: a length for nmDefault (rough unless the axes are
// exchanged), else the number.
QString XAxisLabel(double x, double step, TNumMode mode, bool changeXY);

// How the labels of one Y group are written.
struct TYLabelRule {
  bool HasStyle = true;  // the group's first curve has a style; without one, plain numbers
  TNumMode Mode = nmFloat;
  bool ChangeMode = false;  // values shown relative to the reference Ref
  bool ShiftToZero = false;
  bool Percent = false;
  double Ref = 0;
  double Step = 0;
  double MetricFactor = 1;  // mm per user length unit, for nmDefaultSpec1
};

// Text of a Y axis label at tick value y. In change mode without shift and percent the tick at the
// reference shows the reference itself and every other tick its signed difference to it.
QString YAxisLabel(double y, const TYLabelRule& rule);
