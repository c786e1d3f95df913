// Grid, wheels and brake rotors of the bike picture.
#include <array>
#include <cmath>
#include <numbers>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "bikepicture/disc_style_table.h"
#include "foundation/length_text.h"
#include "geometry/tolerance.h"
#include "geometry/vector_geometry.h"

namespace {

constexpr TColor kRotorGrey = 0xA0A0A0;

int RoundI(double v) {
  return static_cast<int>(std::lrint(v));
}

// One direction of grid lines. Origin: where the view puts the reference point (x00 - xc);
// Centre and Extent: the screen centre and size in pixels along that direction.
template <typename TLine>
void DrawGridLines(TBikeDrawContext& C, const std::array<double, 4>& Steps, int S, double Origin, int Extent,
                   TLine Line) {
  const double step = Steps[size_t(S)];
  const double o = Origin - std::trunc(Origin / step) * step;
  const int n = TruncEps(Extent / C.VP.Zoom / step);
  for (int i = -n; i <= n; ++i) {
    const double u = i * step + o;
    TColor colour = GridColors[size_t(S)];
    // A line on a coarser step takes that step's colour; grid lines run through the reference point.
    const double fromReference = u - Origin;
    for (int k = 3; k > S; --k) {
      const double q = fromReference / Steps[size_t(k)];
      if (std::abs(q - std::round(q)) < 1e-5) {
        colour = GridColors[size_t(k)];
        break;
      }
    }
    Line(RoundI(u * C.VP.Zoom), colour);
  }
}

void DrawWheel(TBikeDrawContext& C, TPointIndex Axle, TColor Colour, double R, double r) {
  const TQvPoint* P = C.Pt(Axle);
  if (P == nullptr) return;
  if (C.Filled && C.CN.CanFill()) {
    C.SetAlpha(44.0 / 255.0);
    C.DrawCircleAt(RoundI(R - r), Colour, (R + r) / 2, P->X, P->Y);
  }
  C.SetAlpha(0.9);
  C.DrawCircleAt(1, Colour, r, P->X, P->Y);
  C.DrawCircleAt(1, Colour, R, P->X, P->Y);
}

void DrawRotorPattern(TBikeDrawContext& C, TPointIndex Centre, double D, double a, const TDiscLines& Disc) {
  const TQvPoint* P = C.Pt(Centre);
  if (P == nullptr) return;
  const int n = Disc.npies == 0 ? 6 : Disc.npies;
  const double h = Disc.rimheight;
  const double pie = 2 * std::numbers::pi / n;
  const auto line = [&](const TDiscLine& l, double r1, double r2) {
    TQvPoint A = TQvPoint::Create(), B = TQvPoint::Create();
    TBikeDrawContext::PolarToXY(P->X, P->Y, r1, a, a + pie, l.x1, A.X, A.Y);
    TBikeDrawContext::PolarToXY(P->X, P->Y, r2, a, a + pie, l.x2, B.X, B.Y);
    C.DrawPointLine(&A, &B, 1, 1, kRotorGrey);
  };
  for (int i = 0; i < n; ++i) {
    for (const TDiscLine& l : Disc.linesrim) line(l, l.y1 * h + D / 2 - h, l.y2 * h + D / 2 - h);
    // Centre lines run from a 25 mm hub out to the rim band.
    for (const TDiscLine& l : Disc.linescenter)
      line(l, (D / 2 - h - 25) * l.y1 + 25, (D / 2 - h - 25) * l.y2 + 25);
    a += pie;
  }
}

}  // namespace

double GridUnitFactor() {
  return GetMetricType() == mtInch ? 0.15875 : 1.0;
}

void DrawGrid(TBikeDrawContext& C) {
  const double unit = GridUnitFactor();
  const std::array<double, 4> steps{1 * unit, 10 * unit, 100 * unit, 500 * unit};
  int s = 0;
  while (s < 4 && steps[size_t(s)] * C.VP.Zoom <= 6) ++s;
  if (s == 4) return;
  C.CN.SetColorSolid(0);
  C.CN.SetAlpha(0.5f);
  const TViewport2D& vp = C.VP;
  DrawGridLines(C, steps, s, vp.x00 - vp.xc, vp.DrawWidth, [&](int offset, TColor colour) {
    const int x = offset + vp.dx;
    if (x < 0 || x >= vp.DrawWidth) return;
    C.CN.SetColorKeepAlpha(TColor32(colour));
    // A one-pixel rectangle is the same line, and far cheaper for a raster canvas.
    C.CN.FillRect(float(x), 0, float(x + 1), float(vp.DrawHeight));
  });
  DrawGridLines(C, steps, s, vp.y00 - vp.yc, vp.DrawHeight, [&](int offset, TColor colour) {
    const int y = vp.dy - offset;
    if (y < 0 || y >= vp.DrawHeight) return;
    C.CN.SetColorKeepAlpha(TColor32(colour));
    C.CN.FillRect(0, float(y), float(vp.DrawWidth), float(y + 1));
  });
}

void DrawWheels(TBikeDrawContext& C) {
  if (C.Option(cbHideWheel)) return;
  TFrameCalculator& bike = C.Bike;
  DrawWheel(C, piRW, bike.GetElemColor(100), bike.GetRWheelOuterRadius(), bike.GetRWheelInnerRadius());
  if (!C.Option(cbHideFrontSuspension))
    DrawWheel(C, piFW, bike.GetElemColor(101), bike.GetFWheelOuterRadius(), bike.GetFWheelInnerRadius());
}

void DrawBrakeRotors(TBikeDrawContext& C) {
  TFrameCalculator& bike = C.Bike;
  if (!bike.DiscBrakes) return;
  const bool front = !C.Option(cbHideFrontSuspension);
  if (front) C.DrawPointCircle(piFW, 1, kRotorGrey, bike.FDiscBrakeDiam / 2);
  C.DrawPointCircle(piRW, 1, kRotorGrey, bike.RDiscBrakeDiam / 2);
  // An unknown style is drawn as style 0; the bike keeps its value.
  const TDiscLines& disc = DiscStyleTable(bike.DiscStyle);
  DrawRotorPattern(C, piRW, bike.RDiscBrakeDiam, DegreeToRad(bike.GetCurrentRWRotationDeg()), disc);
  if (!front) return;
  double a = 0;
  if (!C.View.GetAbsVertical() && C.View.RefPointIndex == piRW) {
    // The front wheel rolls by the change of the wheelbase.
    const TPointsCollection* design = bike.OPoints();
    const TQvPoint *rw = C.Pt(piRW), *fw = C.Pt(piFW);
    const double radius = bike.GetFWheelOuterRadius();
    if (rw && fw && design->HasPoint(piRW) && design->HasPoint(piFW) && std::abs(radius) > 1e-9)
      a = (design->Get3(piRW).Distance(design->Get3(piFW)) - rw->Distance(*fw)) / radius;
  }
  DrawRotorPattern(C, piFW, bike.FDiscBrakeDiam, a, disc);
}
