/*
 * Plays small made-up recordings through TMotionPlayback, with clock readings passed to Tick as
 * plain numbers, so no test waits for real time. A test fills Samples, calls Start once and then
 * lets Tick or Seek move on; play time, position and the sample data shown are read back after
 * each step.
 */
#include "projectwindow/motion_playback.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace {

// Samples every 0.5 s from t0; the rear compresses 10 % more at each.
TMotionPlayback Recording(TAnimationMode Mode, double t0 = 100.0) {
  // With the default t0 the samples lie at 100.0 to 102.0 s, so play time, counted from the first
  // sample, runs from 0 to 2.0 s.
  TMotionPlayback p;
  p.Mode = Mode;
  for (int i = 0; i < 5; ++i) {
    TMotionSample s;
    s.TimeSec = t0 + 0.5 * i;
    s.Data.RearCompressionPct = 10.0 * i;
    s.Data.FrontCompressionPct = 5.0 * i;
    p.Samples.push_back(s);
  }
  p.Start();
  return p;
}

struct TPctCase {
  double Travel;
  double Pct;
  int Mm;
};

TEST(MotionPlayback, PercentagesBecomeWholeTravelPositionsWithinTheTravel) {
  // 33.3 % of 140 is 46.62 and rounds to 47, but 140.6 at 100 % gives 140, not 141: the result
  // stays within the travel. Not-a-number counts as 0.
  const TPctCase cases[] = {
      {140, 50, 70},   {140, 0, 0},       {140, 100, 140},
      {140, 33.3, 47}, {140, 120, 140},   {140, -5, 0},
      {0, 50, 0},      {140.6, 100, 140}, {140, std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const TPctCase& c : cases) EXPECT_EQ(TravelFromPct(c.Travel, c.Pct), c.Mm) << c.Travel << " " << c.Pct;
}

TEST(MotionPlayback, RealTimeFollowsTheClockPausesAndStartsOver) {
  TMotionPlayback p = Recording(amDataRealTimeBYB);
  EXPECT_DOUBLE_EQ(p.AnimMaxTimeSec(), 2.0);
  ASSERT_TRUE(p.Tick(50.0));  // the first tick starts the clock
  // AnimPosition counts from 1: it is one more than the index of the sample shown.
  EXPECT_EQ(p.AnimPosition, 1u);
  EXPECT_DOUBLE_EQ(p.AnimPlayTimeSec, 0.0);
  p.Tick(51.25);
  EXPECT_DOUBLE_EQ(p.AnimPlayTimeSec, 1.25);
  EXPECT_EQ(p.AnimPosition, 3u);  // the sample at 1.0 s
  EXPECT_DOUBLE_EQ(p.AnimData.RearCompressionPct, 20.0);
  // Paused time does not count.
  p.AnimPaused = true;
  // The paused tick still takes over the clock reading, so the next one adds 55.5 - 55.0 = 0.5 s
  // and not the whole pause.
  p.Tick(55.0);
  EXPECT_DOUBLE_EQ(p.AnimPlayTimeSec, 1.25);
  p.AnimPaused = false;
  p.Tick(55.5);
  EXPECT_DOUBLE_EQ(p.AnimPlayTimeSec, 1.75);
  EXPECT_EQ(p.AnimPosition, 4u);
  // Past the end it starts over.
  p.Tick(56.0);
  // 1.75 + 0.5 = 2.25 s is 0.25 s past the end, and that rest carries over into the new round.
  EXPECT_DOUBLE_EQ(p.AnimPlayTimeSec, 0.25);
  EXPECT_EQ(p.AnimPosition, 1u);
}

TEST(MotionPlayback, EachPositionShowsTheNextSampleAtEveryTick) {
  TMotionPlayback p = Recording(amDataEachPosBYB);
  std::vector<size_t> seen;
  for (int i = 0; i < 7; ++i) {
    p.Tick(1000.0);  // the clock does not matter
    seen.push_back(p.AnimPosition);
  }
  EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 3, 4, 5, 1, 2}));
  // Play time follows the sample shown: the second one lies 0.5 s after the first.
  EXPECT_DOUBLE_EQ(p.AnimPlayTimeSec, 0.5);
  p.AnimPaused = true;
  p.Tick(0.0);
  EXPECT_EQ(p.AnimPosition, 2u);
}

TEST(MotionPlayback, SeekMovesWithinTheRecordingOnly) {
  TMotionPlayback p = Recording(amDataRealTimeBYB);
  p.Tick(0.0);
  // Seek takes a share of the whole length: 0.75 * 2.0 s = 1.5 s.
  p.Seek(0.75);
  EXPECT_DOUBLE_EQ(p.AnimPlayTimeSec, 1.5);
  EXPECT_EQ(p.AnimPosition, 4u);
  EXPECT_DOUBLE_EQ(p.AnimData.RearCompressionPct, 30.0);
  for (double outside : {-0.1, 1.01, std::numeric_limits<double>::quiet_NaN()}) {
    p.Seek(outside);
    EXPECT_DOUBLE_EQ(p.AnimPlayTimeSec, 1.5) << outside;
  }
  // Playing goes on from there.
  p.Tick(0.25);
  EXPECT_DOUBLE_EQ(p.AnimPlayTimeSec, 1.75);
}

TEST(MotionPlayback, NothingToPlayWithoutSamplesAndUnorderedLogsPlayInTimeOrder) {
  TMotionPlayback empty;
  empty.Start();
  EXPECT_FALSE(empty.Tick(1.0));
  EXPECT_DOUBLE_EQ(empty.AnimMaxTimeSec(), 0.0);
  empty.Seek(0.5);  // harmless
  TMotionPlayback p;
  p.Samples.resize(3);
  // The earliest sample is the middle one, so its 11 % must show first once Start has run.
  for (int i = 0; i < 3; ++i) p.Samples[i].TimeSec = std::array{2.0, 1.0, 3.0}[i];
  p.Samples[1].Data.RearCompressionPct = 11;
  p.Start();
  p.Tick(0.0);
  EXPECT_DOUBLE_EQ(p.AnimData.RearCompressionPct, 11.0);
  EXPECT_DOUBLE_EQ(p.AnimMaxTimeSec(), 2.0);
}

}  // namespace
