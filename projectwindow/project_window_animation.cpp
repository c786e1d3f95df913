// The project window's motion animation: the "Move!" button, the computed motion and the playback
// of recorded motion on the 50 ms timer, and the controls window of the recorded playback.

#include <QAction>
#include <QApplication>
#include <QTimer>

#include "appframe/message_dialogs.h"
#include "appframe/msg_dlg_state.h"
#include "bikemodel/frame_calculator.h"
#include "foundation/language_handler.h"
#include "foundation/logger.h"
#include "foundation/misc_util.h"
#include "projectwindow/bike_view_host.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"

namespace {

bool Recorded(TAnimationMode Mode) {
  return Mode == amDataRealTimeBYB || Mode == amDataEachPosBYB;
}

}  // namespace

bool TProjectWindow::AnimationRunning() const {
  return fAnimTimer && fAnimTimer->isActive();
}

bool TProjectWindow::IsActive() const {
  return IsActiveProjectWindow(this);
}

QWidget* TProjectWindow::BikeImageControl() const {
  return fBikeHost;
}

void TProjectWindow::bMotionClick(bool Down) {
  if (!Down) {
    StopAnimation();
    if (fTmpBtnDown) SetModeButton(*fTmpBtnDown);
    fTmpBtnDown.reset();
    return;
  }
  // The motion is easier to follow in horizontal mode; a window already in it is not asked. Travel
  // is measured along the mode's axes, so the curves and values are calculated anew.
  const QString key = QStringLiteral("AnimShowHorizontal");
  if (!fView.Settings().GetOption(cbHorizontal) &&
      MessageDlgHideAgain(
          GetLanguageHandler()->GetString(
              key, QStringLiteral(
                       "The motion is easier to follow in horizontal mode. Switch to horizontal mode?")),
          mtConfirmation, MsgDlgButtons({mbYes, mbNo}), 0, key) == mrYes) {
    fView.Settings().SetOption(cbHorizontal, true);
    UpdateAll(false);
  }
  fTmpBtnDown = fView.Settings().ModeButton;
  StartAnimation();
}

void TProjectWindow::PlayRecordedMotion(std::vector<TMotionSample> Samples, TAnimationMode Mode) {
  if (!Recorded(Mode)) return;
  CancelAnimation();
  fPlayback.Samples = std::move(Samples);
  fPlayback.Mode = Mode;
  fView.Settings().AnimMode = Mode;
  fTmpBtnDown = fView.Settings().ModeButton;
  StartAnimation();
}

void TProjectWindow::StartAnimation() {
  if (!fBike->Loaded || !fBike->Calculated) {
    fView.Settings().AnimMode = amNone;
    DoUpdateControls();
    return;
  }
  // Recorded motion without samples has nothing to play: the computed motion runs instead.
  if (fView.Settings().AnimMode == amNone ||
      (Recorded(fView.Settings().AnimMode) && fPlayback.Samples.empty()))
    fView.Settings().AnimMode = amAuto;
  fPlayback.Start();
  fView.Settings().AnimTimeSec = 0.0;
  fView.Settings().AnimSpeed = UnsetValue();
  if (fView.Settings().AnimMode == amAuto)
    fMotion.Start(fBike->CalcRTravel, fBike->MaxFTravel, fBike->MaxRTravel);
  SetModeButton(bPan);
  fAnimDrawCounter0 = fDrawCounter;
  fView.Settings().Animating = true;
  fAnimTimer->start();
  // The controls belong to recorded playback; another window's playback keeps them.
  if (Recorded(fView.Settings().AnimMode))
    ShowAnimationControls(this);
  else
    ReleaseAnimationControls(this);
  DoUpdateControls();
}

void TProjectWindow::StopAnimation() {
  if (AnimationRunning()) {
    fAnimTimer->stop();
    ResetTravelPositions();
  }
  ReleaseAnimationControls(this);
  fAnimating = false;
  fView.Settings().Animating = false;
  fView.Settings().AnimMode = amNone;
  DoUpdateControls();
}

void TProjectWindow::CancelAnimation() {
  if (Command(pcMotion)->isChecked()) bMotionClick(false);
  fAnimTimer->stop();
}

void TProjectWindow::AnimSeek(double Position) {
  if (Recorded(fView.Settings().AnimMode)) fPlayback.Seek(Position);
}

void TProjectWindow::AnimTimerTimer(bool Silent) {
  // A window in the background pauses; ticks never queue.
  if (!IsActive() || fAnimating || fDrawing) return;
  if (QApplication::activeModalWidget() || IsModalMsgDlgShowing() || fBike->CalcRTravel < 1) {
    CancelAnimation();
    return;
  }
  fAnimating = true;
  try {
    if (fView.Settings().AnimMode == amAuto) {
      const TMotionTravel t = fMotion.Tick();
      SetRearPos(t.Rear, false);
      SetFrontPos(t.Front, false);
    } else if (Recorded(fView.Settings().AnimMode) &&
               fPlayback.Tick(AnimClock ? AnimClock() : GetTicks() / 1000.0)) {
      const TAnimationData& d = fPlayback.AnimData;
      SetRearPos(TravelFromPct(fBike->CalcRTravel, d.RearCompressionPct), false);
      SetFrontPos(TravelFromPct(fBike->MaxFTravel, d.FrontCompressionPct), false);
      fView.Settings().AnimTimeSec = fPlayback.AnimPlayTimeSec;
      fView.Settings().AnimSpeed = d.Speed;
      if (TAnimationControlsForm* c = AnimationControls(); c && c->Served() == this) c->UpdateProgress();
    }
    if (!Silent) {
      ++fAnimCounter;
      UpdateCurrentValues();
      fAnimating = false;
      DrawQuivertNow(false);
    }
  } catch (const std::exception& e) {
    GetLogger()->Log(e, QStringLiteral("animation"));
  }
  fAnimating = false;
}
