/*
 * Supplies the drawing code with the state of the next frame and answers the mouse from what the
 * last one left. FrameState gathers the settings, FrameDrawn takes the result back, and the hit
 * tests, hints and drawn positions read that stored result. They therefore describe the picture on
 * screen, not changes made since it was drawn.
 */
#include "projectwindow/bike_view.h"

#include <algorithm>
#include <cmath>

#include "bikemodel/frame_calculator.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

TBikeView::TBikeView() {
  fVP.Zoom = 1.0;
  fVP.XAxle = {1, 0, 0};
  fVP.YAxle = {0, 1, 0};
}

TBikeViewState TBikeView::FrameState(int MonitorDPI) const {
  TBikeViewState v = fSettings;
  v.VP = fVP;
  v.RearPos = fRearPos;
  v.FrontPos = fFrontPos;
  v.ForceMode = fForceMode;
  v.MonitorDPI = MonitorDPI;
  return v;
}

void TBikeView::FrameDrawn(const TBikeViewState& View, TBikeDrawResult Result) {
  // Assigned directly, not through SetViewport, so drawing a frame does not end the fitted state.
  fVP = View.VP;
  fSettings.ZoomRearOnly = View.ZoomRearOnly;
  fSettings.PolyFillMode = View.PolyFillMode;
  // Read before the result is moved away in the next line.
  fZoomMax = Result.ZoomMax;
  fLastDraw = std::move(Result);
}

QPointF TBikeView::ScreenToWorld(QPointF Screen) const {
  TViewport2D vp = fVP;
  const auto x = float(Screen.x()), y = float(Screen.y());
  return {vp.InvGetX(x, y), vp.InvGetY(x, y)};
}

QPointF TBikeView::ViewDir(QPointF d) const {
  return {fVP.GetVectX(d.x(), d.y()), fVP.GetVectY(d.x(), d.y())};
}

QPointF TBikeView::DrawnPos(TPointIndex P) const {
  const TPointsCollection* drawn = fLastDraw.DrawPointsRealCoord.get();
  if (!drawn || P < 0 || !drawn->HasPoint(P)) return {};
  const TQvPoint p = drawn->Get3(P);
  return {p.X, p.Y};
}

QPointF TBikeView::ShownPos(TPointIndex P) const {
  const QPointF v = DrawnPos(P);
  // Solves the two equations of ViewDir backwards. With the axes (0, 1) and (-1, 0) the
  // determinant is 1, and a drawn (5, 2) comes back as (-2, 5). Parallel axes cannot be undone, so
  // a determinant near zero returns the drawn position as it is.
  const double det = fVP.XAxle[0] * fVP.YAxle[1] - fVP.XAxle[1] * fVP.YAxle[0];
  if (std::abs(det) < 1e-12) return v;
  return {(v.x() * fVP.YAxle[1] - v.y() * fVP.XAxle[1]) / det,
          (v.y() * fVP.XAxle[0] - v.x() * fVP.YAxle[0]) / det};
}

bool TBikeView::DrawnHidden(TPointIndex P) const {
  // An index past the end of the table counts as not hidden.
  return P >= 0 && static_cast<size_t>(P) < fLastDraw.LastPtDrawHidden.size() &&
         fLastDraw.LastPtDrawHidden[P];
}

std::vector<TPointIndex> TBikeView::PointsAt(QPoint Screen, int HalfSize, bool EditOnly, TPointIndex Except,
                                             bool Alt) const {
  std::vector<TPointIndex> found;
  const TPointsCollection* shown = fLastDraw.DrawPointsScreen.get();
  if (!shown) return found;
  std::vector<std::pair<int, TPointIndex>> hits;
  for (int i = 0; i < shown->Limit(); ++i) {
    const auto p = static_cast<TPointIndex>(i);
    if (p == Except || !shown->HasPoint(p) || DrawnHidden(p)) continue;
    if (EditOnly && TFrameCalculator::IsNoEditPoint(p)) continue;
    const TQvPoint s = shown->Get3(p);
    const int dx = int(std::lround(std::abs(s.X - Screen.x())));
    const int dy = int(std::lround(std::abs(s.Y - Screen.y())));
    // Strictly less: a HalfSize of 5 accepts rounded distances up to 4 on each axis. The squared
    // distance is enough for sorting, so (3, 4) is stored as 25.
    if (dx < HalfSize && dy < HalfSize) hits.push_back({dx * dx + dy * dy, p});
  }
  // Stable, so points at equal distance keep their index order and the pick does not flicker
  // between them.
  std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
  if (Alt && hits.size() >= 2) std::swap(hits[0], hits[1]);
  for (const auto& h : hits) found.push_back(h.second);
  return found;
}

bool TBikeView::ShownForHints(TPointIndex P, const TFrameCalculator& Bike) const {
  if (P < 0 || TPointsCollection::PointHidden(P) || DrawnHidden(P)) return false;
  // These two groups return here on their own switch, so the general test below cannot show them
  // while their layer is off.
  if (P == piIC || P == piIFC || P == piARIC || P == piFBIC || P == piCC) return fSettings.GetOption(cbIC);
  if (P == piCR || P == piCF) return fSettings.GetOption(cbCPs);
  return (Bike.OPoints() && Bike.OPoints()->HasPoint(P)) || TPointsCollection::PointFlags(P).Has(fGeometry);
}

QString TBikeView::DimLineHint(QPoint Screen) const {
  if (!fSettings.GetOption(cbFrameGeometry)) return {};
  for (const TDimLineRec& d : fLastDraw.DimLines)
    if (d.Rect.contains(Screen) && !d.Hint.isEmpty()) return d.Hint;
  return {};
}

void TBikeView::PanBy(QPoint Offset) {
  // Even the start of a pan ends the fitted state.
  fFitted = false;
  if (Offset.isNull()) {
    fPanCentre = {fVP.xc, fVP.yc};
    return;
  }
  // The centre moves against the mouse, so the bike follows it; the signs differ because screen y
  // grows downwards. At zoom 2, dragging 10 right and 6 down takes the centre from (100, 50) to
  // (95, 53).
  fVP.xc = fPanCentre.x() - Offset.x() / fVP.Zoom;
  fVP.yc = fPanCentre.y() + Offset.y() / fVP.Zoom;
}
