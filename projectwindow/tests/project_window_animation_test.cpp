// The project window's animation driven like a user: the "Move!" button, speed, stop, recorded
// playback with its controls window, windows in the background and ticks that must give up.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <cmath>
#include <set>

#include "appframe/message_dialogs.h"
#include "bikemodel/frame_calculator.h"
#include "bikepicture/tests/sample_bikes.h"
#include "projectwindow/animation_controls.h"
#include "projectwindow/project_manager.h"
#include "projectwindow/project_window.h"
#include "projectwindow/tests/shown_window.h"
#include "testsupport/modal_driver.h"

namespace {

using projectwindowtests::WaitUntil;

using projectwindowtests::kFourBar;

// Times are in seconds and compressions in percent of the travel, not in millimetres; the window
// turns them into travel when it shows the sample.
TMotionSample Sample(double Time, double RearPct, double FrontPct, double Speed = 0.0) {
  TMotionSample s;
  s.TimeSec = Time;
  s.Data.RearCompressionPct = RearPct;
  s.Data.FrontCompressionPct = FrontPct;
  s.Data.Speed = Speed;
  return s;
}
const QString kHorizontalKey = QStringLiteral("AnimShowHorizontal");

// Each test opens real windows and calls their timer handler itself, so the number of ticks is
// exact. TearDown removes what outlives a window: the active-window function, the playback
// controls and the stored dialog answers.
class ProjectWindowAnimationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { projectwindowtests::InitBikeModel(); }
  // With an answer stored, starting the animation asks nothing; otherwise the question about
  // horizontal mode would block the test.
  void SetUp() override { WriteMsgDlgAutoResult(kHorizontalKey, mrNo); }
  void TearDown() override {
    // Goes first: a test may have set a function that refers to its own local variable, which is
    // gone by now, so it must not be called while the windows are deleted.
    SetActiveProjectWindowFunc(nullptr);
    // From the last to the first, so that a window leaving the list does not shift those still to
    // be deleted.
    for (int i = ProjectWindowCount() - 1; i >= 0; --i) delete GetProjectWindow(i);
    FreeAnimationControls();
    ClearMsgDlgAnswers();
  }

  static TProjectWindow* OpenShown() {
    return projectwindowtests::OpenShownWindow(projectwindowtests::SampleBikeFiles().value(kFourBar));
  }
  static QToolButton* Button(TProjectWindow* w, const char* name) { return w->findChild<QToolButton*>(name); }
  static void Ticks(TProjectWindow* w, int n) {
    for (int i = 0; i < n; ++i) w->AnimTimerTimer(false);
  }
};

TEST_F(ProjectWindowAnimationTest, TheMoveButtonAnimatesChangesSpeedAndReturnsToTheToolThatWasDown) {
  TProjectWindow* w = OpenShown();
  ASSERT_NE(w, nullptr);
  w->SetModeButton(bPolygons);
  QToolButton* motion = Button(w, "bMotion");
  QTest::mouseClick(motion, Qt::LeftButton);
  ASSERT_TRUE(w->AnimationRunning());
  EXPECT_TRUE(motion->isChecked());
  EXPECT_EQ(w->ModeButton(), bPan);  // no editing while it moves
  const QStringList topValues = w->CurrValues();
  const int frames = w->DrawCounter();
  // Sets keep the distinct positions: more than five for the rear show that it really moves, and
  // the last element, the largest, must not exceed the travel.
  std::set<int> rear, front;
  for (int i = 0; i < 60; ++i) {
    w->AnimTimerTimer(false);
    rear.insert(w->View().RearPos());
    front.insert(w->View().FrontPos());
  }
  EXPECT_GT(rear.size(), 5u);
  EXPECT_GT(front.size(), 1u);
  EXPECT_LE(*rear.rbegin(), w->Bike()->CalcRTravel);
  EXPECT_EQ(w->AnimCounter(), 60);
  EXPECT_EQ(w->DrawCounter(), frames + 60);  // one frame per tick
  EXPECT_NE(w->CurrValues(), topValues);
  // "+" makes the phase step 1.2 times larger, "-" 1.5 times smaller.
  QTest::mouseClick(Button(w, "bAnimFaster"), Qt::LeftButton);
  QTest::mouseClick(Button(w, "bAnimFaster"), Qt::LeftButton);
  // From a step of 1: 1 x 1.2 x 1.2 = 1.44, and then 1.44 / 1.5 = 0.96.
  EXPECT_DOUBLE_EQ(w->Motion().DPhase, 1.44);
  QTest::mouseClick(Button(w, "bAnimSlower"), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(w->Motion().DPhase, 0.96);
  const double phase = w->Motion().Phase;
  w->AnimTimerTimer(false);
  EXPECT_DOUBLE_EQ(w->Motion().Phase, phase + 0.96);
  // Stopping: top-out and the polygons tool again.
  QTest::mouseClick(motion, Qt::LeftButton);
  EXPECT_FALSE(w->AnimationRunning());
  EXPECT_FALSE(motion->isChecked());
  EXPECT_EQ(w->View().RearPos(), 0);
  EXPECT_EQ(w->View().FrontPos(), 0);
  EXPECT_EQ(w->ModeButton(), bPolygons);
  // The shape tools have no command here: the control refresh keeps them.
  w->DoUpdateControls();
  EXPECT_EQ(w->ModeButton(), bPolygons);
}

TEST_F(ProjectWindowAnimationTest, TheMoveButtonSwitchesHorizontalModeOnAndOffForCurvesAndDrawingAlike) {
  TProjectWindow* w = OpenShown();
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(w->View().Settings().GetOption(cbHorizontal));
  // The answer the user gave with "do not show again" stands.
  w->bMotionClick(true);
  EXPECT_FALSE(w->View().Settings().GetOption(cbHorizontal));
  w->bMotionClick(false);
  EXPECT_TRUE(w->Bike()->AbsVertical);
  WriteMsgDlgAutoResult(kHorizontalKey, mrYes);
  int calcs = w->CalcCount();
  w->bMotionClick(true);
  EXPECT_TRUE(w->View().Settings().GetOption(cbHorizontal));
  EXPECT_TRUE(w->AnimationRunning());
  w->bMotionClick(false);
  // The travel is calculated along the ground from now on, not only drawn so.
  EXPECT_GT(w->CalcCount(), calcs);
  EXPECT_FALSE(w->Bike()->AbsVertical);
  // Refreshing the values must not put the bike back to vertical travel; the drawing and the
  // curves would then disagree.
  w->UpdateCurrentValues();
  EXPECT_FALSE(w->Bike()->AbsVertical);
  // Already horizontal: nothing is asked and nothing changes; the mode stays as the user set it.
  ClearMsgDlgAnswers();
  calcs = w->CalcCount();
  {
    testsupport::TModalDriver none({});  // any question fails the test
    w->bMotionClick(true);
    EXPECT_TRUE(w->AnimationRunning());
    w->bMotionClick(false);
    EXPECT_EQ(none.Handled(), 0);
  }
  EXPECT_TRUE(w->View().Settings().GetOption(cbHorizontal));
  EXPECT_EQ(w->CalcCount(), calcs);
  EXPECT_FALSE(w->Bike()->AbsVertical);
}

TEST_F(ProjectWindowAnimationTest, RecordedMotionTurnsPercentagesIntoTravelAndItsControlsPauseSeekAndStop) {
  TProjectWindow* w = OpenShown();
  ASSERT_NE(w, nullptr);
  double now = 500.0;
  // The playback reads its time from this function. It holds now by reference, so adding to now
  // lets time pass without waiting.
  w->AnimClock = [&now] { return now; };
  const std::vector<TMotionSample> samples = {Sample(0.0, 50.0, 25.0, 12.0), Sample(1.0, 100.0, 0.0, 15.0),
                                              Sample(2.0, 10.0, 100.0, 18.0)};
  w->SetModeButton(bMove);
  w->PlayRecordedMotion(samples, amDataRealTimeBYB);
  ASSERT_TRUE(w->AnimationRunning());
  EXPECT_EQ(w->View().Settings().AnimMode, amDataRealTimeBYB);
  EXPECT_EQ(w->ModeButton(), bPan);
  TAnimationControlsForm* c = AnimationControls();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(c->pos(), w->BikeImageControl()->mapToGlobal(QPoint(200, 20)));
  const int rTravel = w->Bike()->CalcRTravel, fTravel = w->Bike()->MaxFTravel;
  // The first tick is the start of the playback, whatever the clock reads: 500 s counts as 0, so
  // the sample at 0.0 is shown, with the rear at 50 % and the front at 25 % of their travel.
  w->AnimTimerTimer(false);
  EXPECT_EQ(w->View().RearPos(), int(std::lround(rTravel * 0.5)));
  EXPECT_EQ(w->View().FrontPos(), int(std::lround(fTravel * 0.25)));
  // At 1.25 s the sample of 1.0 s is held, not blended with the next one: the rear stays at 100 %
  // where a blend would give 77.5 %, and the speed is 15 rather than 15.75.
  now += 1.25;
  w->AnimTimerTimer(false);
  EXPECT_EQ(w->View().RearPos(), rTravel);
  EXPECT_EQ(w->View().FrontPos(), 0);
  EXPECT_DOUBLE_EQ(w->AnimPlayTimeSec(), 1.25);
  EXPECT_DOUBLE_EQ(w->View().Settings().AnimSpeed, 15.0);
  // Paused, the clock runs on but the bike stays.
  c->findChild<QToolButton*>("sbPause")->click();
  EXPECT_TRUE(w->AnimPaused());
  now += 1.0;
  w->AnimTimerTimer(false);
  EXPECT_EQ(w->View().RearPos(), rTravel);
  // A click at the end of the bar seeks to the last sample.
  QWidget* bar = c->findChild<QWidget*>("pbProgress");
  // The far right of the bar means the whole length, 2 s, whose sample has the rear at 10 % and
  // the front at 100 %. No second click on pause is needed for the seek to show.
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width(), 2));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width(), 2));
  w->AnimTimerTimer(false);
  EXPECT_EQ(w->View().RearPos(), int(std::lround(rTravel * 0.1)));
  EXPECT_EQ(w->View().FrontPos(), fTravel);
  // Stop: top-out, controls hidden; the tool stays pan as the window's own button was not used.
  c->findChild<QToolButton*>("sbStop")->click();
  EXPECT_FALSE(w->AnimationRunning());
  EXPECT_FALSE(c->isVisible());
  EXPECT_EQ(w->View().RearPos(), 0);
  EXPECT_EQ(w->View().Settings().AnimMode, amNone);
  EXPECT_FALSE(w->Command(pcMotion)->isChecked());
}

TEST_F(ProjectWindowAnimationTest, EachPositionPlaybackShowsOneSamplePerTick) {
  TProjectWindow* w = OpenShown();
  ASSERT_NE(w, nullptr);
  std::vector<TMotionSample> samples;
  // The percentage serves as time too: the samples lie 20 s apart, yet this mode moves on with
  // each tick and does not wait for them.
  for (double pct : {20.0, 40.0, 60.0}) samples.push_back(Sample(pct, pct, pct));
  w->PlayRecordedMotion(samples, amDataEachPosBYB);
  std::vector<int> rear;
  // Three samples and four ticks: the fourth tick starts again with the first sample, so the rear
  // goes 20, 40, 60, 20 %.
  for (int i = 0; i < 4; ++i) {
    w->AnimTimerTimer(false);
    rear.push_back(w->View().RearPos());
  }
  const int t = w->Bike()->CalcRTravel;
  EXPECT_EQ(rear, (std::vector<int>{TravelFromPct(t, 20), TravelFromPct(t, 40), TravelFromPct(t, 60),
                                    TravelFromPct(t, 20)}));
  w->CancelAnimation();
  EXPECT_FALSE(AnimationControls()->isVisible());
}

// The controls window is shared by the project windows and serves one at a time. Starting and
// stopping computed motion in b must not hide it while it serves a; its stop button then stops a.
TEST_F(ProjectWindowAnimationTest, AnotherWindowsComputedMotionLeavesThePlaybackControlsAlone) {
  TProjectWindow* a = OpenShown();
  TProjectWindow* b = OpenShown();
  ASSERT_TRUE(a && b);
  a->PlayRecordedMotion({Sample(0.0, 10.0, 10.0), Sample(1.0, 20.0, 20.0)}, amDataEachPosBYB);
  TAnimationControlsForm* c = AnimationControls();
  ASSERT_TRUE(c && c->isVisible());
  b->bMotionClick(true);
  b->bMotionClick(false);
  EXPECT_TRUE(c->isVisible());
  c->findChild<QToolButton*>("sbStop")->click();
  EXPECT_FALSE(a->AnimationRunning());
  EXPECT_FALSE(c->isVisible());
  // Closing the window the controls serve hides them.
  a->PlayRecordedMotion({Sample(0.0, 10.0, 10.0)}, amDataRealTimeBYB);
  EXPECT_TRUE(c->isVisible());
  delete a;
  EXPECT_FALSE(c->isVisible());
  // The controls outlive the window, so they must let go of it, or a later click would reach a
  // deleted object.
  EXPECT_EQ(c->Served(), nullptr);
}

TEST_F(ProjectWindowAnimationTest, AWindowInTheBackgroundDoesNotMoveUntilItIsActiveAgain) {
  TProjectWindow* a = OpenShown();
  TProjectWindow* b = OpenShown();
  ASSERT_TRUE(a && b);
  TProjectWindow* active = b;
  // The function reads active at each call, so assigning a to it below switches the active window.
  SetActiveProjectWindowFunc([&active] { return active; });
  EXPECT_FALSE(a->IsActive());
  a->bMotionClick(true);
  ASSERT_TRUE(a->AnimationRunning());
  const double phase = a->Motion().Phase;
  Ticks(a, 40);
  EXPECT_EQ(a->View().RearPos(), 0);
  EXPECT_EQ(a->AnimCounter(), 0);
  EXPECT_DOUBLE_EQ(a->Motion().Phase, phase);
  EXPECT_TRUE(a->AnimationRunning());  // paused, not stopped
  active = a;
  Ticks(a, 40);
  // 40 and not 80: the ticks spent in the background were not counted, and the motion goes on from
  // the phase where it waited.
  EXPECT_EQ(a->AnimCounter(), 40);
  EXPECT_GT(a->View().RearPos(), 0);
  a->bMotionClick(false);
}

// The first pass shows a modal dialog, the second sets the travel to 0. In both, the next tick
// must stop the motion before it counts a frame, release the button and give back the move tool.
TEST_F(ProjectWindowAnimationTest, AModalWindowOrABikeWithoutTravelCancelsTheAnimation) {
  TProjectWindow* w = OpenShown();
  ASSERT_NE(w, nullptr);
  for (const bool modal : {true, false}) {
    w->SetModeButton(bMove);
    QTest::mouseClick(Button(w, "bMotion"), Qt::LeftButton);
    ASSERT_TRUE(w->AnimationRunning());
    QDialog dialog;
    const testsupport::TShownByTest shown(&dialog);
    const int travel = w->Bike()->CalcRTravel;
    if (modal) {
      dialog.setModal(true);
      dialog.show();
    } else {
      w->Bike()->CalcRTravel = 0;
    }
    w->AnimTimerTimer(false);
    w->Bike()->CalcRTravel = travel;
    EXPECT_FALSE(w->AnimationRunning()) << modal;
    EXPECT_FALSE(Button(w, "bMotion")->isChecked()) << modal;
    EXPECT_EQ(w->ModeButton(), bMove) << modal;
    EXPECT_EQ(w->AnimCounter(), 0) << modal;
  }
}

}  // namespace
