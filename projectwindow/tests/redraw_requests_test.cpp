#include "projectwindow/redraw_requests.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Deferred work kept by name (a newer one replaces a queued one), a clock the test moves, and a
// count of frames.
struct TFakeWindow {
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
  TFakeWindow w;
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
  TFakeWindow w;
  for (int i = 0; i < 50; ++i) {  // one second, the idle task never runs
    w.redraw.Request(false);
    w.now += 20;
  }
  EXPECT_GE(w.frames, 6);
  EXPECT_LE(w.frames, 10);
}

TEST(RedrawRequestsTest, WhileDrawingIsNotAllowedTheRequestWaitsAndDrawsOnceAfter) {
  TFakeWindow w;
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

}  // namespace
