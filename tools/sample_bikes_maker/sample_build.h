#pragma once
// A sample design made into a bike project: points, front end and drivetrain from the design's
// figures, the shock sized, and outlines for the main frame and every moving element.

#include <memory>

#include "bikemodel/frame_calculator.h"
#include "tools/sample_bikes_maker/sample_designs.h"

// A custom shock curve's rate at the end of the stroke against its rate at the start.
inline constexpr double kCustomCurveRateRise = 2;

// Point names and link-mode tables as the program's start-up makes them.
void InitSamplePointNames();

// Not calculated. Raises EInvalidOperation for a point name the program does not know.
std::unique_ptr<TFrameCalculator> MakeSampleProject(const TSampleDesign& design);
