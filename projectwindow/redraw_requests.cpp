#include "projectwindow/redraw_requests.h"

void TRedrawRequests::DrawIfValid(bool ZoomExtents) {
  if (fHost.ValidWindow()) fHost.DrawNow(ZoomExtents);
}

void TRedrawRequests::Request(bool ZoomExtents) {
  NeedZoomExtents = NeedZoomExtents || ZoomExtents;
  const std::uint32_t elapsed = fHost.Ticks() - LastDrawT;
  if (NoDrawAllowed) {
    fHost.AddDelayedAction(
        QStringLiteral("QvDrawWM"),
        [this, ZoomExtents] {
          if (!fHost.ValidWindow()) return;
          if (NoDrawAllowed)
            fHost.RepeatCurrentDelayedAction();
          else
            fHost.DrawNow(ZoomExtents);
        },
        10);
  }
  if (DrawingDelayed && elapsed > kForceAfterMs) {
    DrawIfValid(ZoomExtents);
    return;
  }
  if (!DrawingDelayed) LastDrawT = fHost.Ticks();
  DrawingDelayed = true;
  fHost.AddIdleTask(
      QStringLiteral("QvDraw"), [this, ZoomExtents] { DrawIfValid(ZoomExtents); }, kIdleWaitMs);
}

void TRedrawRequests::FrameStarted() {
  DrawingDelayed = false;
  LastDrawT = fHost.Ticks();
}
