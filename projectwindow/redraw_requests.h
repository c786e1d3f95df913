#pragma once
// Coalescing of bike redraw requests of a project window. Requests arrive at mouse-move rate; they
// collapse into one idle task "QvDraw" (10 ms), and a redraw pending for more than 100 ms is drawn at
// once, so the picture follows at about ten frames per second at least. While drawing is not
// allowed a request waits in the delayed action "QvDrawWM", which repeats until drawing is allowed.
// No widgets: the window supplies the deferral, the clock and the frame.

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
  std::uint32_t LastDrawT = 0;

 private:
  void DrawIfValid(bool ZoomExtents);
  THost fHost;
};
