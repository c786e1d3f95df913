#pragma once
// Coalescing of bike redraw requests of a project window. Requests arrive at mouse-move rate; the
// first one of a burst queues the idle task "QvDraw" and fixes when it runs, later ones add nothing,
// so a steady stream of requests gives a frame about every 10 to 16 ms instead of postponing it.
// A redraw pending for more than 100 ms is drawn at once, should the idle task be held up. While
// drawing is not allowed a request waits in the delayed action "QvDrawWM", which repeats until
// drawing is allowed. No widgets: the window supplies the deferral, the clock and the frame.

#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/procref.h"

class TRedrawRequests {
 public:
  struct THost {
    std::function<void(const QString& Name, TProcref Proc, int MinWait)> AddIdleTask;
    std::function<void(const QString& Name, TProcref Proc, int Delay)> AddDelayedAction;
    // Asks the running delayed action to run again later.
    std::function<void()> RepeatCurrentDelayedAction;
    std::function<bool()> ValidWindow;
    // Refreshes the current values and draws one frame now.
    std::function<void(bool ZoomExtents)> DrawNow;
    std::function<std::uint32_t()> Ticks;
  };
  static constexpr std::uint32_t kForceAfterMs = 100;
  static constexpr int kIdleWaitMs = 10;
  // A frame period of a 60 Hz screen. The idle manager begins a pass at most every 5 ms, so a
  // frame due that much before the period ends is still drawn within it; a request coming later
  // than that after the last frame is drawn at the next pass.
  static constexpr std::uint32_t kFramePeriodMs = 16;
  static constexpr std::uint32_t kIdlePassMs = 5;

  explicit TRedrawRequests(THost host) : fHost(std::move(host)) {}

  // A request of a redraw; ZoomExtents fits the bike into the view.
  void Request(bool ZoomExtents);
  // Called by a frame when it starts: the pending redraw is being served.
  void FrameStarted();
  // Called by a frame when it ends.
  void FrameEnded() { NeedZoomExtents = false; }

  bool NoDrawAllowed = false;
  bool DrawingDelayed = false;
  bool NeedZoomExtents = false;
  // When the pending redraw was first requested, and when the last frame started.
  std::uint32_t LastDrawT = 0;

 private:
  void DrawIfValid(bool ZoomExtents);
  // The wait of a new request: 10 ms, less as the last frame nears a frame period in age.
  int IdleWait(std::uint32_t now) const;
  THost fHost;
  std::uint32_t fLastFrameT = 0;
  bool fFramed = false;
  // "QvDraw" is queued and has not run yet.
  bool fQueued = false;
};
