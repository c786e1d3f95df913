#include "bikepicture/bike_view_setup.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

#include "geometry/vector_geometry.h"

namespace {

int RoundI(double v) {
  return static_cast<int>(std::lrint(v));
}

// The reference point in the current set, or in the design set; (0, 0) when the bike lacks it.
TQvPoint RefPoint(const TPointsCollection* Points, TPointIndex Ref) {
  if (Points == nullptr || !Points->HasPoint(Ref)) return TQvPoint::Create(0, 0);
  return Points->Get3(Ref);
}

// The ground point below the bottom bracket in the design position.
TQvPoint DesignBBGround(TFrameCalculator& Bike) {
  const auto design = TFrameCalculator::_NewPoints(Bike.OPoints());
  Bike.CalcCurrentWCPs(design.get());
  return design->HasPoint(piBBGR) ? design->Get3(piBBGR) : TQvPoint{};
}

// The ground frame of the current set, or of a copy of the design set.
void GroundAxes(TFrameCalculator& Bike, bool Design, Vect3& X, Vect3& Y) {
  Vect3 origin;
  if (!Design) {
    Bike.GetFlatGround(X, Y, origin);
    return;
  }
  const TPointsStackGuard design = Bike.PushPointsScoped(TFrameCalculator::_NewPoints(Bike.OPoints()));
  Bike.GetFlatGround(X, Y, origin);
}

void FitToBike(TFrameCalculator& Bike, TViewport2D& VP, const TViewSetUpArgs& Args, bool& ZoomRearOnly) {
  double xm = 0, ym = 0, xx = 0, yx = 0;
  Bike.GetBounds(xm, ym, xx, yx, Args.FitWheels, ZoomRearOnly);
  // The bounds widen for the tyres sideways only; in a wide, low view the tyres would leave the
  // picture at the bottom, so the whole circles are fitted.
  if (Args.FitWheels && Bike.OPoints() != nullptr) {
    const auto fitWheel = [&](TPointIndex Axle, double R) {
      if (!Bike.OPoints()->HasPoint(Axle)) return;
      const TQvPoint a = Bike.OPoints()->Get3(Axle);
      ym = std::min(ym, a.Y - R);
      yx = std::max(yx, a.Y + R);
    };
    fitWheel(piRW, Bike.GetRWheelOuterRadius());
    if (!ZoomRearOnly) fitWheel(piFW, Bike.GetFWheelOuterRadius());
  }
  ZoomRearOnly = false;
  for (const TPointIndex p : Args.Sw.Paths) {
    if (p < 0 || p >= static_cast<int>(Bike.PtBounds.size())) continue;
    const TPtBoundsRec& b = Bike.PtBounds[size_t(p)];
    if (b.mn.IsNIL() || b.mx.IsNIL()) continue;
    xm = std::min(xm, b.mn.X);
    ym = std::min(ym, b.mn.Y);
    xx = std::max(xx, b.mx.X);
    yx = std::max(yx, b.mx.Y);
  }
  // A bike without extent keeps the zoom it has.
  if (!(xx - xm > 0) || !(yx - ym > 0)) return;
  const double bw = xx - xm, bh = yx - ym;
  const auto zoomFor = [&](double W, double H) {
    return std::min(std::min(W / bw, H / bh) / 1.2 / Args.Own.ZoomFactor, Args.ZoomMax);
  };
  VP.Zoom = zoomFor(VP.DrawWidth, VP.DrawHeight);
  VP.xc = (xm + xx) / 2;
  VP.yc = (ym + yx) / 2;
  const QRect keep = Args.Own.KeepClear.intersected(QRect(0, 0, VP.DrawWidth, VP.DrawHeight));
  if (keep.isEmpty()) return;
  // The bike fitted to the whole view would lie partly under the panel: it goes beside or below
  // (above) the panel instead, whichever leaves it larger. Under the panel the bike's dimension
  // texts would have nowhere to go, so only a bike that would shrink to a quarter of its size
  // (a small view with a large panel, which the user can fold) stays under it.
  const QRectF box(VP.DrawWidth / 2.0 - bw * VP.Zoom / 2, VP.DrawHeight / 2.0 - bh * VP.Zoom / 2,
                   bw * VP.Zoom, bh * VP.Zoom);
  if (!box.intersects(QRectF(keep))) return;
  const double beside = zoomFor(VP.DrawWidth - keep.width(), VP.DrawHeight);
  const double below = zoomFor(VP.DrawWidth, VP.DrawHeight - keep.height());
  const double zoom = std::max(beside, below);
  if (!(zoom > 0) || zoom < VP.Zoom / 4) return;
  const bool leftPanel = keep.center().x() < VP.DrawWidth / 2.0;
  const bool topPanel = keep.center().y() < VP.DrawHeight / 2.0;
  VP.Zoom = zoom;
  if (beside >= below)
    VP.xc -= (leftPanel ? 1 : -1) * keep.width() / 2.0 / zoom;
  else
    VP.yc += (topPanel ? 1 : -1) * keep.height() / 2.0 / zoom;
}

bool IsWheelPoint(TPointIndex p) {
  return p == piRW || p == piFW || p == piCR || p == piCF;
}

}  // namespace

TPointsStackGuard SelectDrawPoints(TFrameCalculator& Bike, const TBikeViewState& Own) {
  if (Own.IsEditMode()) {
    TPointsCollection* shown = Bike.Points() ? Bike.Points() : Bike.OPoints();
    TPointsStackGuard guard = Bike.PushPointsScoped(TFrameCalculator::_NewPoints(shown));
    Bike.CalcChainPoints(nullptr);
    if (Own.FWMoving)
      Bike.CalcFrontShockPoints();
    else
      Bike.CalcFrontShockPoints(Own.FrontPos, false, false, nullptr);
    return guard;
  }
  TPointsStackGuard guard = Bike.UseResultScoped(Own.RearPos, Own.FrontPos, false);
  if (Own.FWMoving) Bike.CalcFrontShockPoints();
  return guard;
}

void SetUpView(TFrameCalculator& Bike, TDrawing& CN, TViewport2D& VP, const TViewSetUpArgs& Args,
               bool& ZoomRearOnly) {
  const TBikeViewState& own = Args.Own;
  const TDrawingEngineType engine = CN.DrawingEngine();
  const TPointIndex ref = Args.Sw.RefPointIndex;
  bool fit = Args.ZoomExtents && !Args.Ghost;
  if (Args.Ghost) {
    // The ghost stands on the master's reference point.
    if (Bike.Points() && Bike.Points()->HasPoint(ref)) {
      const TQvPoint p = Bike.Points()->Get3(ref);
      VP.x0 = p.X;
      VP.y0 = p.Y;
    }
  } else if (engine == dtDXF || engine == dtSVG) {
    if (engine == dtSVG) {
      double xm = 0, ym = 0, xx = 0, yx = 0;
      Bike.GetBounds(xm, ym, xx, yx, true, false);
      CN.Resize(RoundI(xx - xm + 200), RoundI(yx - ym + 500));
      VP.x0 = xm - 100;
      VP.y0 = yx + 500;
    } else {
      const TQvPoint p = RefPoint(Bike.Points(), ref);
      VP.x0 = p.X;
      VP.y0 = p.Y;
    }
    VP.x00 = VP.y00 = VP.xc = VP.yc = 0;
    VP.dx = VP.dy = 0;
    VP.Zoom = 10000;
    fit = false;
  } else if (!(own.WheelMoving && IsWheelPoint(ref))) {
    const TQvPoint p = RefPoint(Bike.Points(), ref);
    const TQvPoint o = RefPoint(Bike.OPoints(), ref);
    VP.x0 = p.X;
    VP.y0 = p.Y;
    // Levelled on the ground, the bike sinks on the screen as its bottom bracket drops.
    if (!Args.Sw.GetAbsVertical() && !own.PointMoving() && !IsWheelPoint(ref) && ref != piBBGR) {
      const TQvPoint designGround = DesignBBGround(Bike);
      TPointsCollection* points = Bike.Points();
      if (designGround.NotNIL && points && points->HasPoint(piBBGR))
        VP.dy -= RoundI((designGround.Y - points->Get3(piBBGR).Y) * VP.Zoom);
    }
    const TQvPoint& anchor = own.PointMoving() ? p : o;
    VP.x00 = anchor.X;
    VP.y00 = anchor.Y;
  }
  if (!own.WheelMoving) {
    Vect3 x, y;
    GroundAxes(Bike, Args.Sw.GetAbsVertical(), x, y);
    // Without contact points there is no ground line: the view keeps its axes.
    if (Vect3Length(x) > 1e-9 && Vect3Length(y) > 1e-9) {
      VP.XAxle = x;
      VP.YAxle = y;
    }
  }
  if (fit) FitToBike(Bike, VP, Args, ZoomRearOnly);
}

void FillDrawPoints(TFrameCalculator& Bike, const TViewport2D& VP, TPointsCollection& Screen,
                    TPointsCollection& RealCoord) {
  Screen.FreeAll();
  RealCoord.FreeAll();
  TPointsCollection* points = Bike.Points();
  if (points == nullptr) return;
  const int count = points->CountPoints();
  for (int i = 0; i < count; ++i) {
    const int index = points->IndexAt(i);
    const TQvPoint* p = points->GetAt(i);
    if (index < 0 || p == nullptr) continue;
    Screen.Add(index, double(RoundI(VP.GetX(p->X, p->Y))), double(RoundI(VP.GetY(p->X, p->Y))));
    RealCoord.Add(index, VP.GetVectX(p->X, p->Y), VP.GetVectY(p->X, p->Y));
  }
}
