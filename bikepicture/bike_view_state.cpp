/*
 * Supplies the view state's defaults and the answers derived from its fields and the global render
 * mode; apart from SetOption, nothing here changes the object.
 */
#include "bikepicture/bike_view_state.h"

#include "foundation/globals.h"

TViewport2D TBikeViewState::DefaultViewport() {
  TViewport2D vp;
  vp.Zoom = 1.0;
  vp.XAxle = {1.0, 0.0, 0.0};
  vp.YAxle = {0.0, 1.0, 0.0};
  return vp;
}

TDisplayOptions TBikeViewState::DefaultOptions() {
  return {cbFrameGeometry, cbCPs, cbIC};
}

void TBikeViewState::SetOption(TDisplayOption N, bool b) {
  if (b)
    Options.Include(N);
  else
    Options.Exclude(N);
}

bool TBikeViewState::IsEditMode() const {
  return ModeButton == bMove || ModeButton == bElements || ModeButton == bPolygons || ModeButton == bImages;
}

TPolyFillMode2 TBikeViewState::EffectivePolyFillMode() const {
  if (PolyFillMode == fmSimple3D && GlobalSettings().RenderMode != rmOGL &&
      (ModeButton == bPolygons || ModeButton == bElements))
    return fmFilled;
  return PolyFillMode;
}

int TBikeViewState::ScaleToCurrentMonitorDPI(int n) const {
  // The product is formed in 64 bits so a large n cannot overflow before the division: 5 pixels at
  // 120 DPI give 600 / 96, so 6.
  return static_cast<int>(static_cast<qint64>(n) * MonitorDPI / 96);
}
