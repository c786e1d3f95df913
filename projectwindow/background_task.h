#pragma once
// The work a project window does once it is really on screen and the program is idle: forcing the
// first paint when the window system never reported it, the guided tour, the grid layout, the
// current values, the offer to create frame outlines for a new bike and the author's comment. One
// step per idle pass, in phases; the window fills the hooks, tests drive it with their own clock.

#include <QString>
#include <cstdint>
#include <functional>

class TBackgroundTask {
 public:
  struct THost {
    std::function<std::uint32_t()> Clock;  // milliseconds
    // Not starting up, child idle work allowed, the window still valid.
    std::function<bool()> MayRun;
    std::function<bool()> Showing;
    std::function<bool()> FullyShown;
    std::function<std::uint32_t()> CreateTime;
    // The first paint never came: activation, fitted redraw of bike and graphs.
    std::function<void()> ForceShown;
    std::function<void()> StartTour;
    std::function<bool()> GridResized;
    std::function<void()> ResizeGrid;
    // Takes the pending flag of the current values; true when it was set.
    std::function<bool()> TakeCurrentValuesPending;
    std::function<void()> DrawCurrentValues;
    std::function<void()> ClearZeroPosConverted;
    std::function<bool()> ModalUp;
    std::function<bool()> BikeLoaded;
    std::function<bool()> HasFramePolygon;
    std::function<QString()> BikeName;
    std::function<QString()> BikeComment;
    // Yes/No question; true for Yes.
    std::function<bool(const QString& Text)> Ask;
    // Queues the named action; it runs later from the window's delayed actions.
    std::function<void(const QString& Name, std::function<void()> Action)> QueueAction;
    std::function<bool()> ValidWindow;
    std::function<void()> RunGeometry;
    // Queues an information message with its hide-again value.
    std::function<void(const QString& Text, const QString& HideAgain)> ScheduleInfo;
    std::function<bool()> IsActiveWindow;
    std::function<void(const QString&)> Log;
  };

  explicit TBackgroundTask(THost Host) : fHost(std::move(Host)) {}

  // The first show: the 500 ms start delay counts from here.
  void Start() { fT0 = fHost.Clock(); }
  // One idle pass. True when the task has nothing to do until the user or the window system does
  // something (the window shown, activated, a modal window closed): its idle event may rest.
  bool Run();

  int Phase() const { return fPhase; }
  // The hooks the window filled in (a test gives it another clock).
  THost& Host() { return fHost; }
  bool AutoCreateFrameShow = false;
  bool BikeCommentShow = false;
  bool TourQueued = false;
  // Some window's task is running a step.
  static bool Running();

 private:
  void RegularSteps();
  // False while the offer waits for the window or a modal window.
  bool FramePolygonOffer();
  void MessagesAfterLoading();

  THost fHost;
  std::uint32_t fT0 = 0;
  int fPhase = 0;
};
