#pragma once
// Plain geometry of a bike side view, free of the project object: the ground line under the two
// tyres, distances along and across it, the front end built from the front axle and the cockpit
// points. TFrameCalculator feeds these with the points and figures of one point set.

#include "bikemodel/frame_calculator.h"
#include "foundation/points_collection.h"
#include "foundation/qv_const.h"
#include "foundation/qv_point.h"
#include "geometry/vectors.h"

// Ground frame of a point set: DirX runs from the rear to the front contact point, DirY is DirX
// turned by +90 degrees (up), Origin is the rear contact point. All zero when it cannot be made.
struct TGroundFrame {
  Vect3 DirX{};
  Vect3 DirY{};
  Vect3 Origin{};

  // Angle of DirX in radians (0 for an unmade frame).
  double AngleRad() const;
  // P2 - P1 along DirX (forward) and along DirY (up).
  void FlatDistance(double x1, double y1, double x2, double y2, double& resx, double& resy) const;
};

// Contact points of tyres of the given outer radii about the axles: the touch points of the lower
// common tangent, or with AbsVertical the points straight below the axles.
void WheelContactPoints(const TQvPoint& RW, const TQvPoint& FW, double RearRadius, double FrontRadius,
                        bool AbsVertical, TQvPoint& CR, TQvPoint& CF);
// Foot of P on the line CR-CF; false, Foot untouched, when the line has no direction.
bool GroundFoot(const TQvPoint& CR, const TQvPoint& CF, const TQvPoint& P, TQvPoint& Foot);
TGroundFrame MakeGroundFrame(const TQvPoint& CR, const TQvPoint& CF);
// The frame with the unit direction Dir as DirX, from Origin.
TGroundFrame GroundFrameAlong(const Vect3& Dir, const Vect3& Origin);

// The project figures the fork construction reads.
struct TForkFigures {
  double AxleToCrown = 0.0;
  double OffsetAtAxle = 0.0;
  double OffsetAtCrown = 0.0;
  double AngleOffsetDeg = 0.0;
  double HeadTubeLength = 0.0;
  double StackDown = 0.0;
  double StackUp = 0.0;
  double MaxTravel = 0.0;
  bool UpsideDown = false;
  double RimRadius = 0.0;
};

// Builds head tube, headset, steerer, crown, lower legs and the front axle from the topped-out
// axle F with the steering axis at AxisAngleDeg to the backward horizontal of the drawing, the
// axle moved up the legs by Travel. Stores HSBT, HTBT, HTLO, HTHI, HTTP, HSTP, HST2, CRLO, FW,
// LLLO, LLHI and CRHI into Dst, in that order.
void BuildFrontEndFromAxle(const TQvPoint& F, double AxisAngleDeg, double Travel, const TForkFigures& Fork,
                           TPointsCollection& Dst);

// A stem angle whose stem would run along the steering axis (angle + 90 a multiple of 180 after
// rounding) cannot be built and becomes 0.
double UsableStemAngleDeg(double StemAngleDeg);
// Stores STM1, HOF1, STM2, BAR1, GRIP, HOF2 and RST2 into Dst. Axis is the unit steering axis
// pointing up, HST2 the top of the steerer, Ground the frame that bar rise and backsweep follow.
void BuildCockpitPoints(const Vect3& Axis, const TQvPoint& HST2, const TQvPoint& BB,
                        const TGroundFrame& Ground, const TSteeringRec& Cockpit, TPointsCollection& Dst);
// Cockpit figures of a set holding the cockpit points, HSBT, HST2 and BB; DirX is the ground
// direction. Without SEAT the cockpit length stays 0. False, Res cleared, when a point is missing.
bool CockpitFiguresOf(const TPointsCollection& PC, const Vect3& DirX, TCockpitGeometryRec& Res);
