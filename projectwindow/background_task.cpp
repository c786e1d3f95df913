/*
 * Spreads a project window's start-up work over idle passes, as a small state machine. Phase 0
 * lets one pass go by, 1 does the regular steps, 2 makes the frame polygon offer, 3 waits for the
 * queued geometry run, 4 shows the author's comment, and 5 repeats the regular steps while the
 * window is active. A flag shared by all tasks keeps two steps from overlapping.
 */
#include "projectwindow/background_task.h"

#include "foundation/format.h"
#include "foundation/language_handler.h"

namespace {

bool gRunning = false;

// Set while one window's step runs; cleared also when the step raises.
class TRunningMark {
 public:
  TRunningMark() { gRunning = true; }
  ~TRunningMark() { gRunning = false; }
  TRunningMark(const TRunningMark&) = delete;
  TRunningMark& operator=(const TRunningMark&) = delete;
};

QString Tr(const QString& Key, const QString& Default) {
  return GetLanguageHandler()->GetString(Key, Default);
}

}  // namespace

bool TBackgroundTask::Running() {
  return gRunning;
}

bool TBackgroundTask::Run() {
  // The flag also stops a nested pass, for example one started by an event loop that runs while
  // Ask waits for its answer.
  if (gRunning || !fHost.MayRun()) return false;
  // Unsigned subtraction survives a wrap of the clock: from 0xFFFFFF00 to 0x00000100 it gives 512,
  // so the delay counts as over.
  if (fHost.Clock() - fT0 < 500) return false;
  TRunningMark mark;
  switch (fPhase) {
    case 0:
      fPhase = 1;
      return false;
    case 1:
      RegularSteps();
      fPhase = 2;
      return false;
    case 2:
      return !FramePolygonOffer();
    case 3:
      return false;  // "afternewgeo" moves on
    case 4:
      MessagesAfterLoading();
      fPhase = 5;
      return false;
    default:
      if (!fHost.IsActiveWindow()) return true;  // its activation wakes it
      RegularSteps();
      // A window still waiting for its first paint is looked at until the paint is forced.
      return fHost.FullyShown() || !fHost.Showing();
  }
}

void TBackgroundTask::RegularSteps() {
  if (!fHost.FullyShown() && fHost.Showing() && fHost.Clock() - fHost.CreateTime() > 3000) {
    fHost.ForceShown();
    fHost.Log(QStringLiteral("forced Shown set on timeout..."));
  }
  if (!TourQueued) {
    TourQueued = true;
    fHost.StartTour();
  }
  if (fHost.GridResized()) fHost.ResizeGrid();
  if (fHost.TakeCurrentValuesPending()) fHost.DrawCurrentValues();
  fHost.ClearZeroPosConverted();
}

bool TBackgroundTask::FramePolygonOffer() {
  if (!fHost.Showing() || fHost.ModalUp()) return false;
  bool yes = false;
  if (AutoCreateFrameShow) {
    // Cleared before asking, so the question comes up at most once for each time the flag is set.
    AutoCreateFrameShow = false;
    if (fHost.BikeLoaded() && !fHost.HasFramePolygon())
      yes = fHost.Ask(fHost.BikeName() + QStringLiteral(" -\r") +
                      Tr(QStringLiteral("AutoCreateFramePolygons"),
                         QStringLiteral("Create frame polygons automatically?")));
  }
  if (!yes) {
    fPhase = 4;
    return true;
  }
  // Set before queueing, so the action's own move to phase 4 cannot be overwritten. If the window
  // is no longer valid when the action runs, the phase stays at 3.
  fPhase = 3;
  fHost.QueueAction(QStringLiteral("afternewgeo"), [this] {
    if (!fHost.ValidWindow()) return;
    fHost.RunGeometry();
    fPhase = 4;
  });
  return true;
}

void TBackgroundTask::MessagesAfterLoading() {
  if (!BikeCommentShow) return;
  const QString comment = fHost.BikeComment();
  if (comment.isEmpty()) return;
  BikeCommentShow = false;
  fHost.ScheduleInfo(
      QLatin1Char('"') + fHost.BikeName() + QStringLiteral("\"\r\r") +
          Format(Tr(QStringLiteral("AuthorComment"), QStringLiteral("Author's comment:\r%s")), comment),
      QStringLiteral("ShowCommentOnLoad"));
}
