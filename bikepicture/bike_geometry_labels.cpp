// Dimension lines and labels of the frame geometry in the current travel position.
#include <algorithm>
#include <cmath>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "foundation/format.h"
#include "foundation/length_text.h"
#include "foundation/str_values.h"

namespace {

// The lowest byte is red: 0x0060EE holds red EE, green 60 and blue 00.
constexpr TColor kOrange = 0x0060EE;
constexpr TColor kGrey = 0x808080;
// Bit 0: along the view's vertical axis, bit 1: along its ground axis, bit 2: end markers.
constexpr int kAlongVertical = 1;
constexpr int kAlongGround = 2;
constexpr int kEndMarkers = 4;

QString Len(double x, bool WithUnit = false) {
  return LengthToText(WithUnit, false, false, x);
}

QString Angle(double x) {
  return AngleToStr(true, false, x);
}

QString Hinted(const QString& Text, const char* HintKey) {
  return TBikeDrawContext::JoinHint(Text, QString::fromLatin1(HintKey));
}

// A guide line of a strut or slider, labelled with how much it is shorter or longer than in the
// design position.
void SliderGuide(TBikeDrawContext& C, TPointIndex A, TPointIndex B) {
  // Both points must exist in the current and in the design set, since the label compares the two
  // distances. The line itself appears without the frame geometry option; only the label needs it.
  const TQvPoint *a = C.Pt(A), *b = C.Pt(B);
  const TPointsCollection* design = C.Bike.OPoints();
  if (a == nullptr || b == nullptr || !design->HasPoint(A) || !design->HasPoint(B)) return;
  C.DrawPointLine(a, b, 25, 1, kGrey);
  if (!C.Option(cbFrameGeometry)) return;
  // Current minus design: eyes now 130 apart that were designed 150 apart give -20, a shortening.
  const double change = a->Distance(*b) - design->Get3(A).Distance(design->Get3(B));
  C.AddPointsDimLine(A, B, kOrange, LengthToText(false, false, true, change), 20, 20, false);
}

// ShowsMark in bike_point_marks.cpp tests the same pair of options for steering points, so a
// change here needs the same change there to keep marks and dimension lines together.
bool CockpitShown(const TBikeDrawContext& C) {
  return C.Option(cbSteeringSaddle) && !C.Option(cbHideFrontSuspension);
}

// Draws from the bottom bracket downwards by the current height, with the drop in brackets under
// reversed sign. The two views need different ways to find the direction.
void BBHeightLine(TBikeDrawContext& C) {
  TFrameCalculator& B = C.Bike;
  const TQvPoint* bb = C.Pt(piBB);
  if (bb == nullptr) return;
  const double height = B.GetCurrentBBHeight();
  const QString text = Hinted(Len(height) + QLatin1Char('(') +
                                  LengthToText(false, false, true, -B.GetCurrentBBDrop()) + QLatin1Char(')'),
                              "BBHeight_(_BBDrop_)");
  // The line follows the view's own vertical axis here, so a signed length is enough.
  if (!C.View.GetAbsVertical()) {
    C.AddPointDimLine(piBB, kAlongVertical, kOrange, text, -height, 0, -height / 6);
  } else if (C.Has(piCR) && C.Has(piCF)) {
    // In the absolute view the direction comes from GetVAxle and is followed backwards: with v =
    // (0, 1), a bottom bracket at y = 10 and a height of 340, the line ends at y = -330. If either
    // contact point is absent, nothing is drawn.
    const Vect3 v = B.GetVAxle();
    C.AddDimLine(kOrange, text, false, bb->X, bb->Y, bb->X - height * v[0], bb->Y - height * v[1], 0,
                 -height / 5);
  }
}

// Measures seat to grip along the ground direction g, not straight across. In the absolute view g
// is the x axis.
void CockpitLengthLine(TBikeDrawContext& C) {
  const TQvPoint *seat = C.Pt(piSEAT), *grip = C.Pt(piGRIP), *hof2 = C.Pt(piHOF2);
  if (seat == nullptr || grip == nullptr) return;
  const Vect3 g = C.View.GetAbsVertical() ? Vect3{1, 0, 0} : C.Bike.GetFlatGround();
  // The projection keeps its sign so that the line's far end falls on the grip's side; only the
  // label takes the absolute value. With g = (1, 0), a seat at x = -200 and a grip at x = 450, d
  // is 650.
  const double d = g[0] * (grip->X - seat->X) + g[1] * (grip->Y - seat->Y);
  // The line starts 50 mm above the higher of seat and piHOF2, or above the seat alone when piHOF2
  // is absent.
  const double x = seat->X, y = std::max(seat->Y, hof2 ? hof2->Y : seat->Y) + 50;
  C.AddDimLine(kOrange, Hinted(Len(std::abs(d)), "Cockpit_Length"), true, x, y, x + d * g[0], y + d * g[1], 0,
               25);
}

}  // namespace

// Mode 17 passes two of these tests and gets two guides; modes 14, 15 and 16 get one each.
void DrawSliderGuides(TBikeDrawContext& C) {
  const int mode = C.Bike.LinkMode();
  if (mode == 14 || mode == 15) SliderGuide(C, piMPFR, piMPS2);
  if (mode == 16 || mode == 17) SliderGuide(C, piL2RT, piFRL2);
  if (mode == 17) SliderGuide(C, piL1RT, piHOFR);
}

// DrawFork calls this for filled and unfilled forks alike. Without the frame geometry option only
// the dashed head tube axis is drawn.
void DrawForkLabels(TBikeDrawContext& C) {
  TFrameCalculator& B = C.Bike;
  if (!C.Option(cbFrameGeometry)) {
    C.CN.SetLineStyle(psDash);
    C.DrawPointLine(C.Pt(piHTBT), C.Pt(piHTTP), 1, 1, kOrange);
    C.CN.SetLineStyle(psSolid);
    return;
  }
  C.AddPointsDimLine(piHTHI, piHTLO, kOrange,
                     Hinted(Angle(B.GetCurrentHeadAngleDeg(false, true)), "HeadAngle"), 50, 0, false);
  // The call below fills these with the ends of the measured line, so the dimension line must be
  // added after it.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const double a2c = B.GetCurrentAxleToCrown(x1, y1, x2, y2);
  C.AddDimLine(kOrange, Hinted(Len(a2c), "A2C"), true, x1, y1, x2, y2, 50, 0);
}

// The blocks are ordered by the options they need: those that can do without the drivetrain come
// before the first return, those that need the saddle come after the second. A label moved across
// a return changes when it is shown.
void DrawGeometryLabels(TBikeDrawContext& C) {
  TFrameCalculator& B = C.Bike;
  const bool cockpit = CockpitShown(C);
  const bool drivetrain = !C.Option(cbHideDriveTrain);
  const bool saddle = C.Option(cbSteeringSaddle);
  const TQvPoint* seat = C.Pt(piSEAT);

  C.AddPointsDimLine(
      piSHK1, piSHK2, kOrange,
      Hinted(Format(u"%s (%s)", Len(B.GetCurrentShockLength(nullptr)), Len(B.GetCurrentShockStroke(), true)),
             "Shock_Length_(_Compression_)"),
      0, 15, false);
  const double sta = B.GetCurrentSeatTubeAngleDeg();
  // An effective angle of 0 counts as no value, and the label then falls back to the actual angle
  // alone.
  const double effective = B.GetCurrentEffectiveSeatTubeAngleDeg();
  if (saddle && effective != 0)
    C.AddPointsDimLine(
        piSTBT, piSTVT, kOrange,
        Hinted(Format(u"%s (%s)", Angle(sta), Angle(effective)), "SeatTubeAngle_(_Effective_)"), 0, 75,
        false);
  else
    C.AddPointsDimLine(piSTBT, piSTVT, kOrange, Hinted(Angle(sta), "SeatTubeAngle"), 0, 75, false);
  // Carries the seat tube line on to the saddle, but only when the saddle is above the tube's end
  // point.
  if (const TQvPoint* stvt = C.Pt(piSTVT); saddle && seat && stvt && seat->Y > stvt->Y)
    C.AddPointsDimLine(piSTVT, piSEAT, kOrange, QString(), 0, 0, false);

  const double ttl = B.GetTopTubeLength(false);
  // Zero stands for no value in both: a zero reach is left out of the top tube label, a zero stack
  // gets no line.
  double reach = 0, stack = 0;
  B.GetCurrentReachStack(reach, stack);
  const double t = cockpit ? -25 : 15;
  if (!drivetrain) {
    C.AddPointsDimLine(piSTVT, piHTTT, kOrange, Hinted(Len(ttl), "TopTubeLength"), 0, t, false);
  } else {
    QString text = Len(ttl);
    if (reach != 0) text += QStringLiteral(" (") + Len(reach) + QLatin1Char(')');
    C.AddPointsDimLine(piSTVT, piHTTT, kOrange, Hinted(text, "TopTubeLength_(_Reach_)"), 0, t, false);
  }

  const TCockpitGeometryRec& cp = C.Cockpit;
  if (cockpit && drivetrain) {
    C.AddPointsDimLine(piREST, piRST2, kOrange, QString(), 0, 0, false);
    C.AddPointsDimLine(piRST2, piGRIP, kOrange,
                       Hinted(Len(cp.EffectiveReach, true) + QStringLiteral(" (") + Len(cp.BarStack, true) +
                                  QLatin1Char(')'),
                              "Effective_Reach_(_Bar_Stack_)"),
                       0, 15, false);
    if (const TQvPoint* bb = C.Pt(piBB), *grip = C.Pt(piGRIP); bb && grip)
      C.AddPointsDimLine(
          piBB, piGRIP, kOrange,
          Hinted(Len(cp.Steach, true) + QStringLiteral(" (") + Angle(cp.ErgoAngleDeg) + QLatin1Char(')'),
                 "Steach_(_Ergo_Angle_)"),
          0.15 * (grip->X - bb->X), 0.15 * (grip->Y - bb->Y), false);
  }
  if (cockpit)
    C.AddPointsDimLine(piHOF1, piHOF2, kOrange, Hinted(Len(cp.HandlingOffset, true), "Handling_Offset"), 0,
                       25, true);
  if (!drivetrain) return;

  // The second offset is half the stack less 100, never below zero: a stack of 600 gives 200, one
  // of 150 would give -25 and becomes 0.
  if (stack != 0)
    C.AddPointsDimLine(piBB, piREST, kOrange, Hinted(Len(stack), "Stack"), 20, std::max(stack / 2 - 100, 0.0),
                       false);
  const double chainStay = B.GetCurrentChainStayLength();
  if (!C.Option(cbHideFrontSuspension)) {
    // Wheel base less chain stay: 1200 - 440 = 760. This line and the chain stay line below leave
    // the bottom bracket in opposite directions along the ground axis, so together they span the
    // wheel base.
    const double frontCentre = B.GetCurrentWheelBase() - chainStay;
    C.AddPointDimLine(piBB, kAlongGround | kEndMarkers, kOrange, Hinted(Len(frontCentre), "Front_-_Center"),
                      frontCentre, 0, 15);
  }
  if (!C.Option(cbHideWheel)) BBHeightLine(C);
  // The line's length and the first figure are the chain stay value; the figure in brackets is the
  // straight distance between the two points, which differs when they are not level.
  if (const TQvPoint* bb = C.Pt(piBB), *rw = C.Pt(piRW); bb && rw)
    C.AddPointDimLine(
        piBB, kAlongGround | kEndMarkers, kOrange,
        Hinted(Format(u"%s (%s)", Len(chainStay), Len(bb->Distance(*rw))), "ChainStayLength_(_BBRWD_)"),
        -chainStay, 0, 15);
  if (!saddle || seat == nullptr) return;
  if (const TQvPoint* pedal = C.Pt(piPEDL); pedal && !C.Option(cbPdKb))
    C.AddPointsDimLine(piPEDL, piSEAT, kOrange, Hinted(Len(pedal->Distance(*seat)), "Inseam"),
                       0.3 * (seat->X - pedal->X), 0.3 * (seat->Y - pedal->Y), false);
  CockpitLengthLine(C);
}

void DrawWheelBase(TBikeDrawContext& C) {
  TFrameCalculator& B = C.Bike;
  const QString text = Hinted(Len(B.CalcWB(false)), "WheelBase");
  // The bike's current contact points serve as ends here; in the absolute view the line starts
  // from the design contact point instead.
  if (!C.View.GetAbsVertical()) {
    C.AddPointsDimLine(piCR, piCF, kOrange, text, 0, 15, false);
    return;
  }
  // The design contact point, worked out on a copy of the design points.
  const auto design = TFrameCalculator::_NewPoints(B.OPoints());
  // Must run before piCR is looked up, as it works out the contact points in the copy.
  B.CalcCurrentWCPs(design.get());
  if (!design->HasPoint(piCR)) return;
  const TQvPoint cr = design->Get3(piCR);
  C.AddDimLineXY(kAlongGround, kOrange, text, cr.X, cr.Y, B.CalcWB(false), 0, 15);
}
