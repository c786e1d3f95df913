#pragma once
// What one project window shows of its bike, without a widget: the viewport, the travel positions,
// the view settings, the force mode and what the last screen frame left for the mouse (point
// tables, hidden points, dimension lines). It answers the mouse code's questions about screen
// and world positions, hit tests the drawn points, and holds the one rule between travel
// millimetres and travel bar positions.

#include <QPoint>
#include <QPointF>
#include <QString>
#include <vector>

#include "bikepicture/bike_draw_result.h"
#include "bikepicture/bike_view_state.h"
#include "foundation/point_index.h"
#include "foundation/viewport_2d.h"

class TFrameCalculator;

// Travel bars count tenths of a millimetre from full travel at the top (position 0).
inline constexpr int kBarStepsPerMm = 10;
inline int TravelBarMax(int TravelMm) {
  return TravelMm > 0 ? TravelMm * kBarStepsPerMm : 0;
}
inline int TravelBarPosition(int BarMax, int Mm) {
  return BarMax - kBarStepsPerMm * Mm;
}
// The whole millimetre of a bar position, rounded.
inline int TravelBarMillimetres(int BarMax, int Position) {
  return (BarMax - Position + kBarStepsPerMm / 2) / kBarStepsPerMm;
}
// The rear bar counts whole millimetres that are reached.
inline int TravelBarMillimetresDown(int BarMax, int Position) {
  return (BarMax - Position) / kBarStepsPerMm;
}

class TBikeView {
 public:
  TBikeView();

  const TViewport2D& Viewport() const { return fVP; }
  void SetViewport(const TViewport2D& VP) {
    fVP = VP;
    fFitted = false;
  }
  // The last whole-bike fit still stands: nobody zoomed, scrolled or panned since. A view that
  // changes its size then fits the bike again instead of cutting it off.
  bool Fitted() const { return fFitted; }
  void SetFitted() { fFitted = true; }
  // The largest zoom the last frame allowed (less for a bike whose values are hidden).
  double ZoomMax() const { return fZoomMax; }
  // Display switches, tool, mouse mode and the other settings the bike drawing reads.
  TBikeViewState& Settings() { return fSettings; }
  const TBikeViewState& Settings() const { return fSettings; }
  int RearPos() const { return fRearPos; }
  int FrontPos() const { return fFrontPos; }
  void SetRearPos(int Mm) { fRearPos = Mm; }
  void SetFrontPos(int Mm) { fFrontPos = Mm; }
  void SetTravel(bool Front, int Mm) { (Front ? fFrontPos : fRearPos) = Mm; }
  int ForceMode() const { return fForceMode; }
  void SetForceMode(int Mode) { fForceMode = Mode; }

  // The state of the next frame: the settings with viewport, travel positions and force mode.
  TBikeViewState FrameState(int MonitorDPI) const;
  // A screen frame was drawn with View: its viewport and the pass's own choices stay.
  void FrameDrawn(const TBikeViewState& View, TBikeDrawResult Result);
  // What the last screen frame left; empty before the first and after ForgetLastDraw.
  const TBikeDrawResult& LastDraw() const { return fLastDraw; }
  void ForgetLastDraw() { fLastDraw = TBikeDrawResult(); }

  // ---- positions
  QPointF ScreenToWorld(QPointF Screen) const;
  // A world direction along the view's axes.
  QPointF ViewDir(QPointF d) const;
  // A point as the last frame drew it, along the view's axes; (0, 0) when it was not drawn.
  QPointF DrawnPos(TPointIndex P) const;
  // The same turned back to the bike's own axes.
  QPointF ShownPos(TPointIndex P) const;
  // The drawn points within HalfSize pixels of Screen, nearest first; Alt swaps the first two.
  std::vector<TPointIndex> PointsAt(QPoint Screen, int HalfSize, bool EditOnly, TPointIndex Except,
                                    bool Alt) const;
  // The point had a place but no mark in the last frame.
  bool DrawnHidden(TPointIndex P) const;
  // Whether hovering P gives a hint: shown, and an analysis point only while its layer shows.
  bool ShownForHints(TPointIndex P, const TFrameCalculator& Bike) const;
  // The hint of the dimension label under Screen, when the geometry labels show.
  QString DimLineHint(QPoint Screen) const;
  // Pan: a null offset starts at the current centre, others move it by screen pixels.
  void PanBy(QPoint Offset);

 private:
  TViewport2D fVP;
  bool fFitted = false;
  TBikeViewState fSettings;
  int fRearPos = 0;
  int fFrontPos = 0;
  int fForceMode = 0;
  double fZoomMax = 10.0;
  TBikeDrawResult fLastDraw;
  QPointF fPanCentre;
};
