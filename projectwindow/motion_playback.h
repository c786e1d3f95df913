#pragma once
// Playback of recorded suspension motion: the recorded samples, the playback clock and the sample
// shown now. Real-time playback follows a clock in seconds; each-position playback shows the next
// sample at every tick. Both start over after the last sample. No timer and no window: the project
// window ticks it and turns the compression percentages into travel positions.

#include <cstddef>
#include <vector>

#include "foundation/qv_const.h"

// One recorded moment; the compressions of its data are percentages of the travel.
struct TMotionSample {
  double TimeSec = 0.0;
  TAnimationData Data;
};

class TMotionPlayback {
 public:
  // The recorded motion, in time order once Start ran.
  std::vector<TMotionSample> Samples;
  TAnimationMode Mode = amDataRealTimeBYB;

  // Clock time of the first tick (-1 before it) and of the last one, seconds.
  double AnimStartTime = -1.0;
  double AnimPlayLastTime = 0.0;
  // Playback time since the first sample, now and at the tick before.
  double AnimPlayTimeSec = 0.0;
  double AnimPlayLastTimeSec = 0.0;
  // 1-based number of the sample shown.
  std::size_t AnimPosition = 1;
  bool AnimPaused = false;
  TAnimationData AnimData;

  // Clock, position and current sample back to the start.
  void Start();
  // One tick at clock time NowSec; false when there is nothing to play.
  bool Tick(double NowSec);
  // Moves the playback to Position (0..1) of the recorded time; other positions are ignored.
  void Seek(double Position);
  // Recorded time from the first to the last sample.
  double AnimMaxTimeSec() const;

 private:
  // The number of the last sample at or before playback time t.
  std::size_t SampleAt(double t) const;
  void Show(std::size_t Position);
};

// A compression percentage of Travel as a whole travel position within 0..Travel.
int TravelFromPct(double Travel, double Pct);
