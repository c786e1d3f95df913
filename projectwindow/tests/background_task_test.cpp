#include "projectwindow/background_task.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

namespace {

// A window as the task sees it, with a clock the test moves.
struct TTaskWindow {
  std::uint32_t Now = 10000;
  bool Showing = true;
  bool Modal = false;
  bool HasFrame = false;
  bool AnswerYes = false;
  bool Active = true;
  bool Shown = true;
  bool ThrowOnTour = false;
  QString Comment = QStringLiteral("Stiff & <b>light</b>");
  QStringList Events;
  std::function<void()> Queued;

  TBackgroundTask::THost Host() {
    TBackgroundTask::THost h;
    h.Clock = [this] { return Now; };
    h.MayRun = [] { return true; };
    h.Showing = [this] { return Showing; };
    h.FullyShown = [this] { return Shown; };
    h.CreateTime = [] { return std::uint32_t(0); };
    h.ForceShown = [this] { Events << "forced"; };
    h.StartTour = [this] {
      Events << "tour";
      if (ThrowOnTour) throw std::runtime_error("tour");
    };
    h.GridResized = [] { return false; };
    h.ResizeGrid = [] {};
    h.TakeCurrentValuesPending = [] { return false; };
    h.DrawCurrentValues = [] {};
    h.ClearZeroPosConverted = [this] { Events << "zeropos"; };
    h.ModalUp = [this] { return Modal; };
    h.BikeLoaded = [] { return true; };
    h.HasFramePolygon = [this] { return HasFrame; };
    h.BikeName = [] { return QStringLiteral("Trail One"); };
    h.BikeComment = [this] { return Comment; };
    h.Ask = [this](const QString& Text) {
      Events << "ask:" + Text;
      return AnswerYes;
    };
    h.QueueAction = [this](const QString& Name, std::function<void()> Action) {
      Events << "queued:" + Name;
      Queued = std::move(Action);
    };
    h.ValidWindow = [] { return true; };
    h.RunGeometry = [this] { Events << "geometry"; };
    h.ScheduleInfo = [this](const QString& Text, const QString& HideAgain) {
      Events << "info:" + Text + "|" + HideAgain;
    };
    h.IsActiveWindow = [this] { return Active; };
    h.Log = [this](const QString& Text) { Events << "log:" + Text; };
    return h;
  }
};

void Passes(TBackgroundTask& T, int n) {
  for (int i = 0; i < n; ++i) T.Run();
}

TEST(BackgroundTaskTest, NothingHappensInTheFirstHalfSecond) {
  TTaskWindow w;
  TBackgroundTask t(w.Host());
  t.AutoCreateFrameShow = true;
  t.Start();
  w.Now += 499;
  Passes(t, 10);
  EXPECT_EQ(t.Phase(), 0);
  EXPECT_TRUE(w.Events.isEmpty());
  w.Now += 1;
  Passes(t, 1);
  EXPECT_EQ(t.Phase(), 1);
}

TEST(BackgroundTaskTest, ThePhasesRunInOrderAndOfferAndCommentComeOnce) {
  TTaskWindow w;
  TBackgroundTask t(w.Host());
  t.AutoCreateFrameShow = true;
  t.BikeCommentShow = true;
  t.Start();
  w.Now += 600;
  Passes(t, 3);  // 0 -> 1 -> 2 -> 4
  EXPECT_EQ(t.Phase(), 4);
  Passes(t, 5);
  EXPECT_EQ(t.Phase(), 5);
  EXPECT_EQ(w.Events.filter("ask:").size(), 1);
  EXPECT_EQ(w.Events.filter("ask:").value(0), "ask:Trail One -\rCreate frame polygons automatically?");
  const QStringList info = w.Events.filter("info:");
  ASSERT_EQ(info.size(), 1);
  // The comment goes into the message as it is; the message shows it as text.
  EXPECT_TRUE(info[0].startsWith("info:\"Trail One\"\r\r")) << info[0].toStdString();
  EXPECT_TRUE(info[0].contains("Stiff & <b>light</b>"));
  EXPECT_TRUE(info[0].endsWith("|ShowCommentOnLoad"));
  EXPECT_EQ(w.Events.filter("tour").size(), 1);
  EXPECT_GE(w.Events.filter("zeropos").size(), 2);  // phases 1 and 5
}

TEST(BackgroundTaskTest, YesRunsTheGeometryFromTheQueuedAction) {
  TTaskWindow w;
  w.AnswerYes = true;
  TBackgroundTask t(w.Host());
  t.AutoCreateFrameShow = true;
  t.Start();
  w.Now += 600;
  Passes(t, 3);
  EXPECT_EQ(t.Phase(), 3);
  EXPECT_TRUE(w.Events.contains("queued:afternewgeo"));
  Passes(t, 3);
  EXPECT_EQ(t.Phase(), 3);  // waits for the action
  ASSERT_TRUE(w.Queued);
  w.Queued();
  EXPECT_TRUE(w.Events.contains("geometry"));
  EXPECT_EQ(t.Phase(), 4);
}

TEST(BackgroundTaskTest, TheOfferWaitsWhileAModalWindowIsUpAndSkipsBikesWithAFrame) {
  TTaskWindow w;
  w.Modal = true;
  TBackgroundTask t(w.Host());
  t.AutoCreateFrameShow = true;
  t.Start();
  w.Now += 600;
  Passes(t, 5);
  EXPECT_EQ(t.Phase(), 2);
  EXPECT_TRUE(w.Events.filter("ask:").isEmpty());
  w.Modal = false;
  w.HasFrame = true;
  Passes(t, 1);
  EXPECT_EQ(t.Phase(), 4);
  EXPECT_TRUE(w.Events.filter("ask:").isEmpty());
}

TEST(BackgroundTaskTest, TwoWindowsNeverRunAStepInTheSamePassAndAFailureClearsTheMark) {
  TTaskWindow a;
  TTaskWindow b;
  TBackgroundTask tb(b.Host());
  tb.Start();
  b.Now += 600;
  // A's step runs B's pass from inside (as a nested event loop would), then fails.
  TBackgroundTask::THost h = a.Host();
  h.StartTour = [&] {
    tb.Run();
    throw std::runtime_error("tour");
  };
  TBackgroundTask ta(h);
  ta.Start();
  a.Now += 600;
  ta.Run();  // phase 0 -> 1
  EXPECT_THROW(ta.Run(), std::runtime_error);
  EXPECT_EQ(tb.Phase(), 0);  // B did nothing while A ran
  EXPECT_FALSE(TBackgroundTask::Running());
  tb.Run();
  EXPECT_EQ(tb.Phase(), 1);
}

TEST(BackgroundTaskTest, ABackgroundWindowDoesNoRegularSteps) {
  TTaskWindow w;
  w.Active = false;
  TBackgroundTask t(w.Host());
  t.Start();
  w.Now += 600;
  Passes(t, 4);
  ASSERT_EQ(t.Phase(), 5);
  const int steps = int(w.Events.filter("zeropos").size());
  Passes(t, 4);
  EXPECT_EQ(w.Events.filter("zeropos").size(), steps);
}

// The task tells when it has nothing to do until the window or the user does something, so that its
// idle event can rest; while it waits for time to pass (the start delay, the forced first paint) it
// asks to be run again.
TEST(BackgroundTaskTest, SaysWhenOnlySomethingTheWindowDoesCanGiveItWork) {
  TTaskWindow w;
  w.Shown = false;
  w.Modal = true;
  TBackgroundTask t(w.Host());
  t.AutoCreateFrameShow = true;
  t.Start();
  EXPECT_FALSE(t.Run());  // within the first half second
  w.Now += 600;
  EXPECT_FALSE(t.Run());  // 0 -> 1
  EXPECT_FALSE(t.Run());  // 1 -> 2
  EXPECT_TRUE(t.Run());   // the offer waits for the modal window, whose closing wakes the task
  EXPECT_EQ(t.Phase(), 2);
  w.Modal = false;
  EXPECT_FALSE(t.Run());  // the offer, answered No: 2 -> 4
  EXPECT_FALSE(t.Run());  // 4 -> 5
  EXPECT_FALSE(t.Run());  // the first paint never came: it is forced and looked at again
  EXPECT_TRUE(w.Events.contains("forced"));
  w.Shown = true;
  EXPECT_TRUE(t.Run());
  w.Active = false;
  EXPECT_TRUE(t.Run());  // its activation wakes it
  w.Active = true;
  w.Showing = false;
  EXPECT_TRUE(t.Run());
}

}  // namespace
