#include "projectwindow/redraw_requests.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "appframe/idle_manager.h"

namespace {

// Deferred work kept by name (a newer one replaces a queued one), a clock the test moves, and a
// count of frames.
struct TRedrawWindow {
  std::map<QString, TProcref> idle;
  std::vector<std::pair<QString, TProcref>> delayed;
  bool repeat = false;
  std::uint32_t now = 1000;
  int frames = 0;
  TRedrawRequests redraw{
      {[this](const QString& n, TProcref p, int) { idle[n] = std::move(p); },
       [this](const QString& n, TProcref p, int) { delayed.emplace_back(n, std::move(p)); },
       [this] { repeat = true; }, [] { return true; },
       [this](bool) {
         redraw.FrameStarted();
         ++frames;
         redraw.FrameEnded();
       },
       [this] { return now; }}};

  void RunIdle() {
    auto tasks = std::move(idle);
    idle.clear();
    for (auto& t : tasks) t.second();
  }
  // Runs the delayed actions once; those that ask to repeat stay queued.
  void RunDelayed() {
    auto actions = std::move(delayed);
    delayed.clear();
    for (auto& a : actions) {
      repeat = false;
      a.second();
      if (repeat) delayed.push_back(std::move(a));
    }
  }
};

TEST(RedrawRequestsTest, ABurstOfRequestsGivesOneFrame) {
  TRedrawWindow w;
  for (int i = 0; i < 3; ++i) {
    w.redraw.Request(false);
    w.now += 2;
  }
  EXPECT_EQ(w.idle.size(), 1u);
  w.RunIdle();
  EXPECT_EQ(w.frames, 1);
  EXPECT_FALSE(w.redraw.DrawingDelayed);
}

TEST(RedrawRequestsTest, AStreamOfRequestsStillDrawsAboutEveryHundredMilliseconds) {
  TRedrawWindow w;
  for (int i = 0; i < 50; ++i) {  // one second, the idle task never runs
    w.redraw.Request(false);
    w.now += 20;
  }
  EXPECT_GE(w.frames, 6);
  EXPECT_LE(w.frames, 10);
}

TEST(RedrawRequestsTest, WhileDrawingIsNotAllowedTheRequestWaitsAndDrawsOnceAfter) {
  TRedrawWindow w;
  w.redraw.NoDrawAllowed = true;
  w.redraw.Request(true);
  EXPECT_TRUE(w.redraw.NeedZoomExtents);
  w.RunDelayed();
  w.RunDelayed();
  EXPECT_EQ(w.frames, 0);
  EXPECT_EQ(w.delayed.size(), 1u);
  w.redraw.NoDrawAllowed = false;
  w.RunDelayed();
  EXPECT_EQ(w.frames, 1);
  EXPECT_TRUE(w.delayed.empty());
  EXPECT_FALSE(w.redraw.NeedZoomExtents);
}

// The window's deferral as the program runs it: the idle manager on a clock the test moves, one
// pass tried every millisecond, requests at mouse-move rate.
struct TIdleDrivenWindow {
  std::uint32_t now = 1000;
  TApplicationIdleManager idle{[this] { return now; }, false};
  std::vector<std::uint32_t> frames;
  bool valid = true;
  TRedrawRequests redraw{
      {[this](const QString& n, TProcref p, int w) { idle.AddSingleTask(std::move(p), false, n, w, true); },
       [](const QString&, TProcref, int) {}, [] {}, [this] { return valid; },
       [this](bool) {
         redraw.FrameStarted();
         frames.push_back(now);
         now += 2;  // the frame's own time
         redraw.FrameEnded();
       },
       [this] { return now; }}};

  // Runs the clock for ms milliseconds with a request every `every` ms.
  void Drag(std::uint32_t ms, std::uint32_t every) {
    const std::uint32_t end = now + ms;
    std::uint32_t nextRequest = now;
    while (now < end) {
      if (now >= nextRequest) {
        redraw.Request(false);
        nextRequest += every;
      }
      idle.DoIdle();
      ++now;
    }
  }
};

TEST(RedrawRequestsTest, RequestsAtMouseMoveRateGiveAFrameEveryTenToSixteenMilliseconds) {
  for (const std::uint32_t every : {1u, 5u, 8u}) {
    TIdleDrivenWindow w;
    w.Drag(1000, every);
    ASSERT_GE(w.frames.size(), 2u) << every;
    EXPECT_LE(w.frames.front() - 1000, 16u) << every;
    for (std::size_t i = 1; i < w.frames.size(); ++i) {
      const std::uint32_t gap = w.frames[i] - w.frames[i - 1];
      EXPECT_GE(gap, 10u) << every << " frame " << i;
      EXPECT_LE(gap, 16u) << every << " frame " << i;
    }
  }
}

TEST(RedrawRequestsTest, ATaskThatCouldNotDrawLeavesTheNextRequestATaskOfItsOwn) {
  TIdleDrivenWindow w;
  w.valid = false;  // the window cannot draw yet
  w.Drag(30, 5);
  w.Drag(20, 100);  // every queued task has run and drawn nothing
  EXPECT_TRUE(w.frames.empty());
  w.valid = true;
  w.Drag(20, 100);  // one request, well within the forced redraw's 100 ms
  EXPECT_EQ(w.frames.size(), 1u);
}

}  // namespace
