// The shock absorber of the bike picture: an air shock as shaft and air can, a coil shock as shaft,
// body and zigzag spring, each with an optional yoke and piggyback reservoir.
#include <algorithm>
#include <cmath>
#include <utility>

#include "bikepicture/bike_draw_context.h"
#include "bikepicture/bike_layers.h"
#include "geometry/mechanism_math.h"

namespace {

constexpr double kEye = 25;  // eye size: the ends are pulled in by it or by its half
constexpr double kNeck = 5;  // coil shock shaft and reservoir neck
constexpr double kYoke = 20;

int RoundI(double v) {
  return static_cast<int>(std::lrint(v));
}

TQvPoint Along(const TQvPoint& P, const Vect3& u, double d) {
  return TQvPoint::Create(P.X + d * u[0], P.Y + d * u[1]);
}

// Draws one shock in one colour. Air and Coil work on copies of the two eyes: Yoke comes first
// because it may move an eye and shorten the length, then PiggyBack and the body are placed from
// the eyes that remain. It holds references to the context and the bike's shock data, so it must
// not outlive them.
class TShockPainter {
 public:
  TShockPainter(TBikeDrawContext& aC, TColor Colour) : C(aC), fShock(aC.Bike.Shock), fColour(Colour) {}

  void Air(TPointIndex Idx1, TPointIndex Idx2);
  void Coil(TPointIndex Idx1, TPointIndex Idx2);

 private:
  // Draws the yoke and makes its end the new eye; L becomes the length left for the shock.
  void Yoke(TQvPoint& P, TQvPoint& Q, double& L);
  void PiggyBack(const TQvPoint& A, const TQvPoint& B, double SideOffset);
  void Line(const TQvPoint& A, const TQvPoint& B, double WidthMM, int MinPx) {
    C.DrawPointLineCopy(A, B, WidthMM, MinPx, fColour);
  }

  TBikeDrawContext& C;
  const TShockDataRecord& fShock;
  TColor fColour;
};

void TShockPainter::Yoke(TQvPoint& P, TQvPoint& Q, double& L) {
  // L is written only when a yoke is drawn, so callers must set it to the full length beforehand.
  if (fShock.PullShock) return;
  // A yoke longer than the eyes allow is drawn shortened; the shock data keep their value.
  const double y = std::min(std::max(fShock.Yoke.Length, 0.0), P.Distance(Q) - 75);
  // The limit leaves 75 mm between the eyes: 150 apart with a 100 mm yoke gives 75. Eyes closer
  // than that make y negative, and no yoke is drawn.
  if (y < 0.1) return;
  TQvPoint& eye = fShock.Yoke.EndAttach != 0 ? Q : P;
  const TQvPoint& other = &eye == &Q ? P : Q;
  const TQvPoint end = QvPointTowards(eye, other, y);
  Line(eye, end, kYoke, 1);
  // Moved only after the bar is drawn, since the bar starts at the old eye.
  eye = end;
  L = fShock.Length - y;
}

void TShockPainter::PiggyBack(const TQvPoint& A, const TQvPoint& B, double SideOffset) {
  const TShockPiggyBack& pb = fShock.PiggyBack;
  if (fShock.PullShock || !pb.Enabled) return;
  const TQvPoint a = QvPointTowards(A, B, kEye / 2);
  const TQvPoint b = QvPointTowards(B, a, kEye / 2);
  const Vect3 d = a.DiffVectTo(b, true);
  const Vect3 n = {-d[1], d[0], 0};
  // Mirror carries two choices: the half picks the end, the remainder the side. A value of 3 gives
  // the second end and the negative side.
  const int m = pb.Mirror / 2;
  TQvPoint O, N;
  double along = 0;
  // Air has already swapped the eyes of a reversed shock, so the flip here brings its reservoir
  // back to the same eye.
  if ((m == 0) != C.Bike.ReverseShock) {
    // The negative distance steps back out to the eye itself. With A at 0, B at 200, an offset of
    // 40 and a length of 100, O is 200, N is 160 and the reservoir ends at 60.
    O = QvPointTowards(b, a, -kEye / 2);
    N = QvPointTowards(O, a, pb.XOffset);
    along = -pb.Length;
  } else {
    O = QvPointTowards(a, b, -kEye / 2);
    N = QvPointTowards(O, b, pb.XOffset);
    along = pb.Length;
  }
  N = Along(N, n, pb.Mirror % 2 == 0 ? SideOffset : -SideOffset);
  const TQvPoint R = Along(N, d, along);
  C.SetShadeParameter();
  Line(O, N, kNeck, 1);
  if (m != 0)
    Line(R, N, RoundI(pb.Height), 1);
  else
    Line(N, R, RoundI(pb.Height), 1);
  C.ClearShadeParameter();
}

void TShockPainter::Air(TPointIndex Idx1, TPointIndex Idx2) {
  const TQvPoint *p1 = C.Pt(Idx1), *p2 = C.Pt(Idx2);
  if (p1 == nullptr || p2 == nullptr) return;
  C.SetShadeParameter();
  TQvPoint P = *p1, Q = *p2;
  // Swapped before the yoke, so the yoke's end also counts from the swapped eyes.
  if (C.Bike.ReverseShock) std::swap(P, Q);
  double L = fShock.Length;
  Yoke(P, Q, L);
  PiggyBack(P, Q, fShock.AirPos.DOuter / 2 + fShock.PiggyBack.Height / 2 + 5);
  Line(P, Q, RoundI(fShock.AirNeg.DInner), 1);
  const Vect3 u = P.DiffVectTo(Q, true);
  const TQvPoint canStart = Along(P, u, kEye);
  // The can covers part of the shaft: for L = 200 it runs from 25 to 100 mm, for a pull shock from
  // 25 to 150.
  const TQvPoint canEnd = Along(P, u, fShock.PullShock ? 0.75 * L : L / 2);
  C.DrawPointLine(&canStart, &canEnd, RoundI(fShock.AirPos.DOuter), 1, fColour);
  C.ClearShadeParameter();
}

void TShockPainter::Coil(TPointIndex Idx1, TPointIndex Idx2) {
  C.ClearShadeParameter();
  const TQvPoint *p1 = C.Pt(Idx1), *p2 = C.Pt(Idx2);
  if (p1 == nullptr || p2 == nullptr) return;
  TQvPoint P = *p1, Q = *p2;
  double L = fShock.Length;
  Yoke(P, Q, L);
  const double diameter = fShock.SpringData.Diameter;
  PiggyBack(P, Q, diameter / 2 + fShock.PiggyBack.Height / 2 + 5);
  const bool outside = fShock.PullShock && !fShock.PullShockInside;
  // A very short shock still gets one spring segment.
  const int n = std::max(1, outside ? 15 : RoundI(L / 12));

  // Set only for a pull shock with its spring outside, and read only in that case.
  TQvPoint E;
  if (outside) {
    if (C.Bike.ReverseShock) std::swap(P, Q);
    // The shaft runs on through the second eye to give the spring room: a 200 mm shock puts E 350
    // mm from the first eye.
    E = Along(P, P.DiffVectTo(Q, true), fShock.Length + 150);
    Line(P, E, kNeck, 1);
  } else {
    Line(P, Q, kNeck, 1);
    Line(P, QvPointTowards(P, Q, 0.6 * L), 15, 2);
  }

  TQvPoint S, T;
  if (!fShock.PullShock) {
    P = QvPointTowards(P, Q, kEye);
    Q = QvPointTowards(Q, P, kEye);
    S = P;
    T = Q;
  } else if (fShock.PullShockInside) {
    // g is how far the shock is pulled beyond its length. Both ends move in by it, so the spring
    // gets shorter: with L = 200, eyes 200 apart leave 150 mm of spring and eyes 230 apart leave
    // 230 - 2 * 55 = 120.
    const double g = P.Distance(Q) - L;
    P = QvPointTowards(P, Q, kEye + g);
    Q = QvPointTowards(Q, P, kEye + g);
    S = P;
    T = Q;
  } else {
    // E keeps its distance from P, so pulling the eyes apart brings this end closer to it and
    // shortens the spring.
    Q = QvPointTowards(Q, E, kEye);
    S = Q;
    T = E;
  }
  const int px = C.ScreenX(P.X, P.Y), py = C.ScreenY(P.X, P.Y);
  double dx = C.ScreenX(Q.X, Q.Y) - px, dy = C.ScreenY(Q.X, Q.Y) - py;
  const double length = std::hypot(dx, dy);
  // Ends that fall on the same pixel leave the direction at zero, which avoids a division by zero
  // and draws the coils without sideways swing.
  if (length > 1e-9) {
    dx /= length;
    dy /= length;
  }
  // In ghost mode the colour and line style already set on the canvas stay in force.
  if (!C.GhostMode) {
    C.CN.SetColorKeepAlpha(TColor32(fColour));
    C.CN.SetLineStyle(psSolid);
  }
  C.SetScaledLineWidth(C.Own.PolyFillMode != fmNone ? 5 : 1, 1);

  const int sx = C.ScreenX(S.X, S.Y), sy = C.ScreenY(S.X, S.Y);
  const int tx = C.ScreenX(T.X, T.Y), ty = C.ScreenY(T.X, T.Y);
  // Half the coil width in pixels, less 5 mm of diameter: 60 mm at zoom 2 gives 55.
  const double side = (diameter - 5) * C.VP.Zoom / 2;
  TArrayOfDrawCoordPoint spring(static_cast<size_t>(n) + 1);
  spring.front() = TDrawCoordPoint::Create(float(sx), float(sy));
  spring.back() = TDrawCoordPoint::Create(float(tx), float(ty));
  // Inner points alternate sides, odd ones one way and even ones the other, while both ends stay
  // on the axis. With n = 1 the loop does not run and the spring is a straight line.
  for (int i = 1; i < n; ++i) {
    const int x = sx + RoundI(double(tx - sx) * i / n), y = sy + RoundI(double(ty - sy) * i / n);
    const double s = i % 2 == 1 ? 1 : -1;
    spring[size_t(i)] =
        TDrawCoordPoint::Create(float(RoundI(x - s * dy * side)), float(RoundI(y + s * dx * side)));
  }
  C.CN.Lines(spring, false);
}

}  // namespace

void DrawShock(TBikeDrawContext& C, TPointIndex Idx1, TPointIndex Idx2, TColor Colour, bool AsAir) {
  // DXF output gets a plain bar in place of the detailed shock.
  if (C.Engine(dtDXF)) {
    C.DrawLink(Idx1, Idx2, 10, Colour);
    return;
  }
  const TShockDataRecord& shock = C.Bike.Shock;
  TShockPainter painter(C, Colour);
  if (AsAir || shock.ShockType == stDualAir || (shock.ShockType == stCustom && shock.CustomDrawAsAirSpring))
    painter.Air(Idx1, Idx2);
  else
    painter.Coil(Idx1, Idx2);
  // Coil changes the line width for the spring, so it is set back for what is drawn next.
  C.SetScaledLineWidth(1, 1);
}
