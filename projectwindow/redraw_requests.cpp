#include "projectwindow/redraw_requests.h"

#include <algorithm>

void TRedrawRequests::DrawIfValid(bool ZoomExtents) {
  if (fHost.ValidWindow()) fHost.DrawNow(ZoomExtents);
}

int TRedrawRequests::IdleWait(std::uint32_t now) const {
  if (!fFramed) return kIdleWaitMs;
  const std::uint32_t age = now - fLastFrameT;
  const std::uint32_t due = kFramePeriodMs - kIdlePassMs;
  if (age >= due) return 0;
  return std::min(kIdleWaitMs, static_cast<int>(due - age));
}

void TRedrawRequests::Request(bool ZoomExtents) {
  NeedZoomExtents = NeedZoomExtents || ZoomExtents;
  const std::uint32_t now = fHost.Ticks();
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
  if (DrawingDelayed && now - LastDrawT > kForceAfterMs) {
    DrawIfValid(ZoomExtents);
    return;
  }
  if (!DrawingDelayed) LastDrawT = now;
  DrawingDelayed = true;
  // A queued task keeps its time: a newer one would replace it and push the frame back.
  if (fQueued) return;
  fQueued = true;
  // The task reads the zoom request when it runs: a later request of the burst may have added it.
  fHost.AddIdleTask(
      QStringLiteral("QvDraw"),
      [this] {
        fQueued = false;
        DrawIfValid(NeedZoomExtents);
      },
      IdleWait(now));
}

void TRedrawRequests::FrameStarted() {
  DrawingDelayed = false;
  LastDrawT = fHost.Ticks();
  fLastFrameT = LastDrawT;
  fFramed = true;
}
