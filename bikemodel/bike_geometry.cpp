/*
 * Computes side-view points and figures by stepping along unit directions and projecting onto
 * them. The functions keep no state: results go to the caller's references, a returned frame or
 * the given collection. Contact points lead to a ground frame, whose axes place the bars. The
 * front end stores the steerer top that the cockpit starts from, and the cockpit figures are read
 * from the stored points, so a set is built in that order: front end, cockpit, figures.
 */
#include "bikemodel/bike_geometry.h"

#include <algorithm>
#include <cmath>

#include "foundation/pt_index.h"
#include "geometry/circle_tangents.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

namespace {

// L is a true distance only if Dir has unit length; a negative L steps backwards.
Vect3 Along(const Vect3& P, const Vect3& Dir, double L) {
  return VectAddScaled(P, Dir, L);
}

// Turned by +90 degrees (from +X towards +Y).
Vect3 TurnedLeft(const Vect3& V) {
  return {-V[1], V[0], 0.0};
}

}  // namespace

double TGroundFrame::AngleRad() const {
  return std::atan2(DirX[1], DirX[0]);
}

void TGroundFrame::FlatDistance(double x1, double y1, double x2, double y2, double& resx,
                                double& resy) const {
  const Vect3 d{x2 - x1, y2 - y1, 0.0};
  // With DirX (0.6, 0.8) and DirY (-0.8, 0.6), a step of (10, 0) gives 6 along and -8 across. An
  // all-zero frame gives 0 for both.
  resx = VectDot(d, DirX);
  resy = VectDot(d, DirY);
}

void WheelContactPoints(const TQvPoint& RW, const TQvPoint& FW, double RearRadius, double FrontRadius,
                        bool AbsVertical, TQvPoint& CR, TQvPoint& CF) {
  if (AbsVertical) {
    CR = TQvPoint::Create(RW.X, RW.Y - RearRadius);
    CF = TQvPoint::Create(FW.X, FW.Y - FrontRadius);
    return;
  }
  Vect3 t1a, t2a, t1b, t2b;
  // Tangent 2 of the open pair lies on the right of RW -> FW: under the wheels.
  CircleTangents(RW.V(), FW.V(), t1a, RearRadius, FrontRadius, t2a, t1b, t2b, false);
  CR = TQvPoint::Create(t2a);
  CF = TQvPoint::Create(t2b);
}

bool GroundFoot(const TQvPoint& CR, const TQvPoint& CF, const TQvPoint& P, TQvPoint& Foot) {
  const double dx = CF.X - CR.X, dy = CF.Y - CR.Y;
  double x = 0.0, y = 0.0;
  // The second line passes through P at right angles to the first, so they meet at the foot. For a
  // ground line from (0, 0) to (10, 0) and P (4, 7) that is (4, 0).
  if (!LineIntersectionDir2D(CR.X, CR.Y, dx, dy, P.X, P.Y, -dy, dx, x, y)) return false;
  Foot = TQvPoint::Create(x, y);
  return true;
}

TGroundFrame GroundFrameAlong(const Vect3& Dir, const Vect3& Origin) {
  TGroundFrame g;
  g.DirX = Dir;
  g.DirY = TurnedLeft(Dir);
  g.Origin = Origin;
  return g;
}

TGroundFrame MakeGroundFrame(const TQvPoint& CR, const TQvPoint& CF) {
  Vect3 d = VectSub(CF.V(), CR.V());
  if (!VectNormalize(d)) return {};
  return GroundFrameAlong(d, CR.V());
}

void BuildFrontEndFromAxle(const TQvPoint& F, double AxisAngleDeg, double Travel, const TForkFigures& Fork,
                           TPointsCollection& Dst) {
  const double ha = DegreeToRad(AxisAngleDeg);
  const Vect3 axis{-std::cos(ha), std::sin(ha), 0.0};
  // The axis points up and backwards, so its left turn points backwards and down: at 65 degrees
  // about (-0.91, -0.42). A positive offset thus leads from the axle back to the steering axis,
  // and forward offsets need a minus sign.
  const Vect3 out = TurnedLeft(axis);
  const Vect3 f = F.V();
  const Vect3 hsbt = Along(Along(f, out, Fork.OffsetAtAxle), axis, Fork.AxleToCrown);
  const Vect3 htbt = Along(hsbt, axis, Fork.StackDown);
  // HTLO and HTHI overshoot the head tube length by 100 at each end: for a length of 120, HTHI
  // lies 220 above HTBT.
  const Vect3 htlo = Along(htbt, axis, -100.0);
  const Vect3 hthi = Along(htlo, axis, Fork.HeadTubeLength + 200.0);
  // The frame's head tube is measured from the bottom of the lower headset stack.
  const Vect3 http = Along(hsbt, axis, Fork.HeadTubeLength);
  const Vect3 hstp = Along(http, axis, Fork.StackUp);
  const Vect3 crlo = Along(hsbt, out, -Fork.OffsetAtCrown);
  const Vect3 legs = RotateVectXY(axis, DegreeToRad(-Fork.AngleOffsetDeg));
  const Vect3 fw = Along(f, legs, Travel);
  // Travel shortens the distance from crown to lower leg end: an axle to crown of 550 at 150
  // travel leaves 400.
  const Vect3 lllo = Along(crlo, legs, -(Fork.AxleToCrown - Travel));
  // Upside down, the length shrinks as the fork compresses: 160 maximum at 60 travel gives 150.
  // Otherwise it does not depend on travel.
  const double upper = Fork.UpsideDown ? Fork.MaxTravel - Travel + 50.0 : Fork.RimRadius - 20.0;
  const Vect3 llhi = Along(lllo, legs, upper);
  const Vect3 crhi = Along(hstp, out, -Fork.OffsetAtCrown);

  Dst.Add(piHSBT, hsbt);
  Dst.Add(piHTBT, htbt);
  Dst.Add(piHTLO, htlo);
  Dst.Add(piHTHI, hthi);
  Dst.Add(piHTTP, http);
  Dst.Add(piHSTP, hstp);
  Dst.Add(piHST2, hstp);
  Dst.Add(piCRLO, crlo);
  Dst.Add(piFW, fw);
  Dst.Add(piLLLO, lllo);
  Dst.Add(piLLHI, llhi);
  Dst.Add(piCRHI, crhi);
}

double UsableStemAngleDeg(double StemAngleDeg) {
  // Rounding catches near misses too: 90.3 becomes 180 and yields 0, while 89 becomes 179 and is
  // kept. Without this the tangent taken for the stem rise would grow without useful bound near
  // 90.
  const double r = RoundEven(StemAngleDeg + 90.0);
  return std::fmod(r, 180.0) == 0.0 ? 0.0 : StemAngleDeg;
}

void BuildCockpitPoints(const Vect3& Axis, const TQvPoint& HST2, const TQvPoint& BB,
                        const TGroundFrame& Ground, const TSteeringRec& Cockpit, TPointsCollection& Dst) {
  const Vect3 p = VectPerp(Axis);  // forward
  const Vect3 stm1 = Along(HST2.V(), Axis, Cockpit.StemHeight / 2 + Cockpit.StemSpacerHeight);
  // StemLength is measured square to the steering axis, not along the sloping stem, hence the
  // tangent.
  const double rise = std::tan(DegreeToRad(Cockpit.StemAngleDeg)) * Cockpit.StemLength;
  // A negative sum of rises does not pull HOF1 down; it stays at least 75 above STM1. Rises of -8
  // and 20 put it at 87.
  const Vect3 hof1 = Along(stm1, Axis, std::max(rise + Cockpit.BarRise, 0.0) + 75.0);
  const Vect3 stm2 = Along(Along(stm1, p, Cockpit.StemLength), Axis, rise);
  const Vect3 bar1 = Along(stm2, Ground.DirY, Cockpit.BarRise);
  const Vect3 grip = Along(bar1, Ground.DirX, -Cockpit.BarBacksweep);
  // Drops the grip onto the line through HOF1 square to the steering axis.
  const Vect3 hof2 = Along(hof1, p, VectDot(VectSub(grip, hof1), p));
  const Vect3 bb = BB.V();
  // Lifts BB along the ground's up direction to the height of the grip, which gives the corner of
  // a right triangle with BB and the grip.
  const Vect3 rst2 = Along(bb, Ground.DirY, VectDot(VectSub(grip, bb), Ground.DirY));

  Dst.Add(piSTM1, stm1);
  Dst.Add(piHOF1, hof1);
  Dst.Add(piSTM2, stm2);
  Dst.Add(piBAR1, bar1);
  Dst.Add(piGRIP, grip);
  Dst.Add(piHOF2, hof2);
  Dst.Add(piRST2, rst2);
}

bool CockpitFiguresOf(const TPointsCollection& PC, const Vect3& DirX, TCockpitGeometryRec& Res) {
  // Cleared before the check, so a failed call leaves no figures from an earlier one.
  Res = TCockpitGeometryRec{};
  for (TPointIndex i : {piSTM1, piGRIP, piRST2, piHSBT, piHST2, piBB}) {
    if (!PC.HasPoint(i)) return false;
  }
  const Vect3 stm1 = PC.Get3(piSTM1).V(), grip = PC.Get3(piGRIP).V(), rst2 = PC.Get3(piRST2).V();
  const Vect3 bb = PC.Get3(piBB).V();
  const Vect3 n = TurnedLeft(VectDiff(PC.Get3(piHST2).V(), PC.Get3(piHSBT).V(), true));
  Res.HandlingOffset = VectDot(VectSub(stm1, grip), n);
  // For points built by BuildCockpitPoints on a valid frame, these two are the legs and Steach the
  // hypotenuse: 600 and 450 give 750.
  Res.BarStack = VectDistance2D(rst2, bb);
  Res.EffectiveReach = VectDistance2D(rst2, grip);
  Res.Steach = VectDistance2D(grip, bb);
  Res.ErgoAngleDeg = RadToDegree(VectAngleBetween(VectDiff(grip, bb, true), DirX));
  if (PC.HasPoint(piSEAT)) Res.CockpitLength = VectDot(VectSub(grip, PC.Get3(piSEAT).V()), DirX);
  return true;
}
