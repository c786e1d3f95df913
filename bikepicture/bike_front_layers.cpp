// Saddle, floating brake arms, headset spacers, cockpit and fork of the bike picture.
#include <algorithm>
#include <cmath>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "foundation/elem_poly.h"
#include "geometry/circle_tangents.h"

namespace {

constexpr TColor kGrey = 0x808080;
constexpr TColor kLightGrey = 0xC0C0C0;
constexpr TColor kSpacerGrey = 0x606060;
constexpr TColor kAxleColour = 0x604040;
// Stem edges and bar edges both start on this circle, so it has to stay the radius used in both
// places.
constexpr double kClampRadius = 16;  // bar clamp of the stem around STM2
constexpr double kGripRadius = 11;
// Half the drawn width across the steerer, in mm; the cockpit outline runs this far to either side
// of the axis.
constexpr double kHalfSteerer = 15;

TQvPoint At(const TQvPoint& P, double x, double y) {
  return TQvPoint::Create(P.X + x, P.Y + y);
}

// The point where the tangent from Corner touches the clamp circle around Centre, on the lower
// (Lower) or upper side; false when the corner lies inside the circle.
bool ClampTangentPoint(const TQvPoint& Corner, const TQvPoint& Centre, bool Lower, TQvPoint& T) {
  // Works from the right triangle of corner, centre and touch point: alpha is its angle at the
  // corner and back the tangent's length. With d = 20 the sine of alpha is 16/20 = 0.8 and back is
  // sqrt(400 - 256) = 12. Going back mm from the corner towards the centre, turned by plus or
  // minus alpha, gives the two candidates.
  const double d = Corner.Distance(Centre);
  // Keeps the asin argument at 1 or below and the root real; T is left as it was, so callers may
  // use it only after true.
  if (d < kClampRadius || d <= 0) return false;
  const double wx = (Corner.X - Centre.X) / d, wy = (Corner.Y - Centre.Y) / d;
  const double alpha = std::asin(kClampRadius / d);
  const double back = std::sqrt(d * d - kClampRadius * kClampRadius);
  TQvPoint touch[2];
  for (int side = 0; side < 2; ++side) {
    const double a = side == 0 ? alpha : -alpha;
    const double rx = wx * std::cos(a) - wy * std::sin(a), ry = wx * std::sin(a) + wy * std::cos(a);
    touch[side] = TQvPoint::Create(Corner.X - back * rx, Corner.Y - back * ry);
  }
  // Which turn gives the lower point depends on where the corner lies, so the two are told apart
  // by Y.
  const bool firstLower = touch[0].Y < touch[1].Y;
  T = touch[(firstLower == Lower) ? 0 : 1];
  return true;
}

}  // namespace

void DrawSaddle(TBikeDrawContext& C) {
  const TElemPoly* saddle = TFrameCalculator::SaddlePoly();
  const TQvPoint* seat = C.Pt(piSEAT);
  if (saddle == nullptr || seat == nullptr) return;
  // The shared outline is not smoothed in place.
  const auto copy = TElemPoly::CreateFromPoly(*saddle);
  // Set before the call, which is told to keep the colour.
  C.SetColorSolid(kGrey);
  DrawElemPoly(C, *copy, true, seat->X, seat->Y, true, 1);
}

// Elements 106 and 107 are drawn as plain bars only while the bike has no outline for them. Both
// bars end at piFBPV, so without that point neither appears.
void DrawFloatingBrakeArms(TBikeDrawContext& C) {
  TFrameCalculator& bike = C.Bike;
  if (!bike.HasPoly(106) && C.Has(piFBRW) && C.Has(piFBPV))
    C.DrawLink(piFBRW, piFBPV, 10, bike.GetElemColor(106));
  if (!bike.HasPoly(107) && C.Has(piFBMT) && C.Has(piFBPV))
    C.DrawLink(piFBMT, piFBPV, 10, bike.GetElemColor(107));
}

// The table index is capped at the last row, so a head tube type past the end takes the last
// diameters instead of reading outside the table.
void DrawHeadsetSpacers(TBikeDrawContext& C) {
  TFrameCalculator& bike = C.Bike;
  const THeadTubeDiameter widths =
      HeadTubeDiameters[std::min<size_t>(bike.HeadTubetype(), HeadTubeDiameters.size() - 1)];
  C.SetShadeParameter();
  C.SetAlpha(0.5);
  if (std::abs(bike.HSStackHeightDown) > 1e-9) C.DrawLink(piHTBT, piHSBT, widths.Bottom, kSpacerGrey);
  if (std::abs(bike.HSStackHeightUp) > 1e-9) C.DrawLink(piHSTP, piHTTP, widths.Top, kSpacerGrey);
  // Opacity and shading go back to plain here, or the layers drawn next would inherit them.
  C.SetAlpha(1);
  C.ClearShadeParameter();
}

void DrawCockpit(TBikeDrawContext& C) {
  C.SetAlpha(1);
  C.CN.SetLineStyle(psDash);
  C.DrawPointLine(C.Pt(piHST2), C.Pt(piSTM1), 1, 1, kGrey);
  C.DrawPointLine(C.Pt(piSTM1), C.Pt(piSTM2), 1, 1, kGrey);
  C.DrawPointLine(C.Pt(piSTM2), C.Pt(piGRIP), 1, 1, kGrey);
  // Reset before the early returns below, so none of them can leave the canvas dashing.
  C.CN.SetLineStyle(psSolid);

  C.SetColorSolid(kLightGrey);
  const TQvPoint* top = C.Pt(piHST2);
  const TQvPoint* bottom = C.Pt(piHSBT);
  if (top == nullptr || bottom == nullptr) return;
  const Vect3 u = top->DiffVectTo(*bottom, true);
  // A vertical steerer gives u = (0, -1) and the normal (1, 0), so beside(15, 10) lies 15 mm
  // towards positive x and 10 mm above the top point.
  const double nx = -u[1], ny = u[0];
  const double s = C.Bike.Steering.StemSpacerHeight;
  const double h = C.Bike.Steering.StemHeight;
  // Points beside the steerer: Side mm across it, Up mm up along it.
  const auto beside = [&](double Side, double Up) {
    return At(*top, Side * nx - Up * u[0], Side * ny - Up * u[1]);
  };
  const auto line = [&](const TQvPoint& A, const TQvPoint& B, TColor Colour) {
    C.DrawPointLine(&A, &B, 1, 1, Colour);
  };
  line(beside(kHalfSteerer, 0), beside(kHalfSteerer, s + h), kLightGrey);
  // On this side only the spacers get an edge; the stretch from s to s + h stays open because the
  // stem leaves there.
  if (std::abs(s) > 1e-9) line(beside(-kHalfSteerer, 0), beside(-kHalfSteerer, s), kLightGrey);
  line(beside(-kHalfSteerer, s), beside(kHalfSteerer, s), kGrey);
  line(beside(-kHalfSteerer, s + h), beside(kHalfSteerer, s + h), kLightGrey);

  const TQvPoint* clamp = C.Pt(piSTM2);
  if (clamp == nullptr) return;
  TQvPoint t;
  const TQvPoint lowerCorner = beside(-kHalfSteerer, s), upperCorner = beside(-kHalfSteerer, s + h);
  // Lower corner goes with lower tangent and upper with upper, so the stem's edges do not cross. A
  // corner inside the clamp circle gets no edge.
  if (ClampTangentPoint(lowerCorner, *clamp, true, t)) line(lowerCorner, t, kLightGrey);
  if (ClampTangentPoint(upperCorner, *clamp, false, t)) line(upperCorner, t, kLightGrey);

  const TQvPoint* grip = C.Pt(piGRIP);
  if (grip == nullptr) return;
  Vect3 a1, a2, b1, b2;
  if (!CircleTangents(clamp->V(), grip->V(), a1, kClampRadius, kGripRadius, a2, b1, b2, false)) return;
  line(TQvPoint::Create(a1), TQvPoint::Create(b1), kLightGrey);
  line(TQvPoint::Create(a2), TQvPoint::Create(b2), kLightGrey);
}

void DrawFork(TBikeDrawContext& C) {
  TFrameCalculator& bike = C.Bike;
  // With a double crown the legs reach up to the upper crown instead of the lower one.
  const TPointIndex crown = bike.ForkDoubleCrown ? piCRHI : piCRLO;
  if (C.Filled) {
    C.SetShadeParameter();
    C.SetAlpha(0.5);
    // Stanchion width grows by 1 mm for each full 10 mm of travel above 100 and stays within 30 to
    // 40: travel 168 gives 68 / 10 = 6 and so 36, travel 80 gives 28 and is raised to 30.
    const int m = std::clamp((bike.MaxFTravel - 100) / 10 + 30, 30, 40);
    const TColor stanchion = bike.GetElemColor(111), leg = bike.GetElemColor(112);
    // The wider leg is drawn second in both designs. Upside down it sits at the crown and meets
    // the stanchion at piLLHI; otherwise it covers the lower part of a stanchion that runs the
    // whole way.
    if (bike.ForkUsD) {
      C.DrawLink(piLLHI, piLLLO, m, stanchion);
      C.SetAlpha(0.67);
      C.DrawLink(crown, piLLHI, m + 6, leg);
    } else {
      C.DrawLink(crown, piLLLO, m, stanchion);
      C.SetAlpha(0.67);
      C.DrawLink(piLLHI, piLLLO, m + 6, leg);
    }
    C.SetAlpha(0.4);
    const THeadTubeDiameter widths =
        HeadTubeDiameters[std::min<size_t>(bike.HeadTubetype(), HeadTubeDiameters.size() - 1)];
    const TColor crownColour = bike.GetElemColor(113);
    // Dividing by 2.0 keeps the half millimetre of an odd width: m = 35 gives 17.5 + 2 = 19.5.
    C.DrawOffsetLink(piHSBT, piCRLO, 30, 1, widths.Bottom / 2, m / 2.0 + 2, -15, crownColour);
    if (bike.ForkDoubleCrown)
      C.DrawOffsetLink(piHSTP, piCRHI, 20, 1, widths.Top / 2, m / 2.0 + 2, 10, crownColour);
  } else {
    C.AddPointsDimLine(piLLLO, crown, kGrey, QString(), 0, 0, false);
  }
  // The fork parts above are translucent; the labels and the axle circle must not be.
  C.SetAlpha(1);
  DrawForkLabels(C);
  C.ClearShadeParameter();
  C.DrawPointCircle(piFW, 5, kAxleColour, 10);
}
