// The main-frame outline that a new bike gets from its template figures: head, top, down and seat
// tube of given thicknesses, joined around the bottom bracket.

#include <cmath>
#include <memory>
#include <numbers>

#include "bikemodel/frame_calculator.h"
#include "foundation/pt_index.h"
#include "foundation/template_params.h"
#include "geometry/circle_tangents.h"
#include "geometry/vector_geometry.h"

namespace {

struct TV {
  double x = 0.0;
  double y = 0.0;
};

TV operator+(TV a, TV b) {
  return {a.x + b.x, a.y + b.y};
}
TV operator-(TV a, TV b) {
  return {a.x - b.x, a.y - b.y};
}
TV operator*(double s, TV a) {
  return {s * a.x, s * a.y};
}

TV Unit(TV d) {
  const double l = std::hypot(d.x, d.y);
  return {d.x / l, d.y / l};
}

// B moved s across D (to the right of it) and t along it.
TV Off(TV B, TV D, double s, double t) {
  D = Unit(D);
  const TV n{D.y, -D.x};
  return B + s * n + t * D;
}

// A tube edge: an endless line.
struct TEdge {
  TV P;
  TV D;  // unit
};

// Where the two edges cross; parallel edges leave the point at the origin.
TV Cross(const TEdge& a, const TEdge& b) {
  double x = 0.0, y = 0.0;
  LineIntersection2D(a.P.x, a.P.y, a.P.x + a.D.x, a.P.y + a.D.y, b.P.x, b.P.y, b.P.x + b.D.x, b.P.y + b.D.y,
                     x, y);
  return {x, y};
}

TV PointOn(const TEdge& e, double dist) {
  return e.P + dist * e.D;
}

bool IsZero(double v) {
  return std::abs(v) <= 1e-5;
}

}  // namespace

void TFrameCalculator::AutoCreateFramePolys(const TTemplateParams& P, bool ClearCurrentFramePolys) {
  const TTemplateFrameShape& shape = P.FrameShape;
  if (IsZero(P.HeadTubeLength) || IsZero(shape.TopTubeThick) || IsZero(shape.DownTubeThick) ||
      IsZero(shape.SeatTubeThick) || IsZero(P.SeatTubeAngle))
    return;
  if (!FPoints) return;

  CalcFrontShockPoints(0, false, true, nullptr);
  // Without head tube or bottom bracket there is nothing to outline; the old outline stays.
  if (!FPoints->HasPoint(piHSBT) || !FPoints->HasPoint(piHTTP) || !FPoints->HasPoint(piBB)) return;
  const TQvPoint hsbtP = FPoints->Get3(piHSBT);
  const TQvPoint httpP = FPoints->Get3(piHTTP);
  const TQvPoint bbP = FPoints->Get3(piBB);
  const TV hsbt{hsbtP.X, hsbtP.Y};
  const TV http{httpP.X, httpP.Y};
  const TV bb{bbP.X, bbP.Y};
  if (std::hypot(http.x - hsbt.x, http.y - hsbt.y) <= 1e-9) return;

  if (ClearCurrentFramePolys) {
    for (int i = CurrentPolys->Count() - 1; i >= 0; --i)
      if (CurrentPolys->At(i)->GetType() == 0) CurrentPolys->AtFree(i);
  }

  auto a = std::make_unique<TElemPoly>(0, 0);
  const auto append = [&a](TV v) { a->Add(v.x, v.y); };
  const auto prepend = [&a](TV v) { a->AddFront(v.x, v.y); };

  // Head tube with its headset stacks.
  const TV d = Unit(http - hsbt);
  const THeadTubeDiameter diam = HeadTubeDiameters[FHeadTubeType];
  const double rt = diam.Top / 2, rb = diam.Bottom / 2;
  const double len = HSStackHeightUp + P.HeadTubeLength;
  const TV p1 = Off(hsbt, d, -rb, HSStackHeightDown + 10);
  const TV p6 = Off(hsbt, d, -rt, len - 10);
  append(p1);
  append(Off(hsbt, d, -rb, HSStackHeightDown));
  append(Off(hsbt, d, rb, HSStackHeightDown));
  append(Off(hsbt, d, rt, len));
  append(Off(hsbt, d, -rt, len));
  append(p6);
  const TEdge e0{p1, Unit(p6 - p1)};

  // Down tube: its lower side touches the bottom bracket circle from below.
  const double bbRadius = 20;
  Vect3 t1{}, t2{};
  PointCircleTangents({p1.x, p1.y, 0}, {bb.x, bb.y, 0}, t1, t2, bbRadius);
  const TV toBB = bb - p1;
  const auto ccw = [&](const Vect3& t) { return toBB.x * (t[1] - p1.y) - toBB.y * (t[0] - p1.x) > 0; };
  const TV touch = ccw(t1) ? TV{t1[0], t1[1]} : TV{t2[0], t2[1]};
  prepend(touch);
  prepend(bb + TV{0, -bbRadius});
  prepend(bb + bbRadius * TV{-0.707, -0.707});
  prepend(bb + TV{-bbRadius, 0});
  prepend(bb + TV{-bbRadius, bbRadius});
  const TEdge e4{p1, Unit(touch - p1)};
  const TEdge e3{Off(p1, e4.D, shape.DownTubeThick, 0), e4.D};

  // Seat tube.
  const double sta = P.SeatTubeAngle * std::numbers::pi / 180.0;
  const TV s0 = bb + TV{P.SeatTubeOffset, 0};
  const TV e{-std::cos(sta), std::sin(sta)};
  const TEdge e5{Off(s0, e, shape.SeatTubeThick / 2, 0), e};
  const TEdge e6{Off(s0, e, -shape.SeatTubeThick / 2, 0), e};
  if (P.SeatTubeOffset > 0.1) prepend(Cross(e3, e6));
  prepend(PointOn(e6, P.SeatTubeLength));
  prepend(PointOn(e5, P.SeatTubeLength));
  const TV s5b = PointOn(e5, P.SeatTubeLength - 50);
  prepend(s5b);

  // Top tube.
  const TV d1 = Unit(s5b - p6);
  const TEdge e2{Off(p6, d1, -shape.TopTubeThick, 0), d1};
  CurrentPolys->Add(std::move(a));

  // The inner triangle between the tubes.
  auto b = std::make_unique<TElemPoly>(0, 1);
  const auto add = [&b](TV v) { b->Add(v.x, v.y); };
  add(Cross(e5, e2));
  const TV x = Cross(e0, e2);
  const TV y = Cross(e3, e2);
  if (!(y.x <= x.x)) {  // also when a crossing is not a number
    add(x);
    add(Cross(e0, e3));
  } else {
    add(y);
  }
  add(Cross(e3, e5));
  CurrentPolys->Add(std::move(b));
}
