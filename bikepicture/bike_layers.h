#pragma once
// The layers of the bike picture. Each draws one kind of thing on a pass context from the bike's
// current point set; the pass (bike_drawing.cpp) calls them in order with their switches and
// transparencies. Widths are millimetres scaled with the zoom.

#include "foundation/color_utils.h"
#include "foundation/draw_coord.h"
#include "foundation/point_index.h"

class TBikeDrawContext;
class TElemPoly;

// Millimetres per grid unit: 1 for metric lengths, a 160th of an inch for inches.
double GridUnitFactor();

// --- Grid, wheels, brakes (bike_wheel_layers.cpp).
void DrawGrid(TBikeDrawContext& C);
void DrawWheels(TBikeDrawContext& C);
void DrawBrakeRotors(TBikeDrawContext& C);

// --- Saddle, floating brake, headset, cockpit and fork (bike_front_layers.cpp).
void DrawSaddle(TBikeDrawContext& C);
void DrawFloatingBrakeArms(TBikeDrawContext& C);
void DrawHeadsetSpacers(TBikeDrawContext& C);
void DrawCockpit(TBikeDrawContext& C);
void DrawFork(TBikeDrawContext& C);

// --- Shock between Idx1 and Idx2 (bike_shock_layer.cpp).
void DrawShock(TBikeDrawContext& C, TPointIndex Idx1, TPointIndex Idx2, TColor Colour, bool AsAir);

// --- Element outlines, link bars and point marks (bike_element_layers.cpp, bike_point_marks.cpp).
// Screen points of an outline shifted by (dx, dy) mm; a point closer than 2 pixels to the last one
// taken is left out.
void PolyToScreen(TBikeDrawContext& C, TElemPoly& Poly, bool Smoothed, TArrayOfDrawCoordPoint& Pts, double dx,
                  double dy);
// One outline in its element colour (red when selected, unless KeepColour).
void DrawElemPoly(TBikeDrawContext& C, TElemPoly& Poly, bool Closed, double dx, double dy, bool KeepColour,
                  double WidthMM);
// Selected false: every outline but the selected one; true: the selected one only.
void DrawElemPolys(TBikeDrawContext& C, bool Selected);
void DrawLinkBars(TBikeDrawContext& C);
void DrawPointMarks(TBikeDrawContext& C);

// --- Drivetrain, crank and pedal kickback (bike_drivetrain_layer.cpp).
void DrawDrivetrain(TBikeDrawContext& C);
void DrawCrank(TBikeDrawContext& C);

// --- Geometry dimension lines and labels (bike_geometry_labels.cpp).
// The guide lines of strut and slider designs with their stroke labels.
void DrawSliderGuides(TBikeDrawContext& C);
// Head angle and axle-to-crown, or the head tube axis.
void DrawForkLabels(TBikeDrawContext& C);
void DrawGeometryLabels(TBikeDrawContext& C);
void DrawWheelBase(TBikeDrawContext& C);

// --- Analysis overlays (bike_analysis_layers.cpp).
void DrawAxlePerpendiculars(TBikeDrawContext& C);
void DrawContactPoints(TBikeDrawContext& C);
void DrawInstantCentres(TBikeDrawContext& C);
// Centre of gravity, anti-squat and anti-rise constructions, and every instant centre on request.
void DrawAntiSquat(TBikeDrawContext& C);
void DrawTravelPaths(TBikeDrawContext& C);
