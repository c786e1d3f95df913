/*
 * Plays recorded samples against a clock the caller supplies. Start sorts the samples and rewinds,
 * and must run before playback because the time search needs ordered samples. Tick then advances
 * the playback time, or steps one sample, while Seek sets the time directly. Both end in Show,
 * which changes the shown number and its data together.
 */
#include "projectwindow/motion_playback.h"

#include <algorithm>
#include <cmath>

void TMotionPlayback::Start() {
  // A log that jumps back in time would leave the time search without order.
  std::stable_sort(Samples.begin(), Samples.end(),
                   [](const TMotionSample& a, const TMotionSample& b) { return a.TimeSec < b.TimeSec; });
  // A negative start time marks that no tick has come yet; AnimData stays blank until the first
  // Tick or Seek fills it.
  AnimStartTime = -1.0;
  AnimPlayLastTime = 0.0;
  AnimPlayTimeSec = 0.0;
  AnimPlayLastTimeSec = 0.0;
  AnimPosition = 1;
  AnimPaused = false;
  AnimData = TAnimationData();
}

double TMotionPlayback::AnimMaxTimeSec() const {
  return Samples.empty() ? 0.0 : std::max(0.0, Samples.back().TimeSec - Samples.front().TimeSec);
}

// Samples must not be empty. With samples at 0, 1 and 2 s and t = 1.5, upper_bound stops at index
// 2, which is also the 1-based number of the sample at 1 s.
std::size_t TMotionPlayback::SampleAt(double t) const {
  const double at = Samples.front().TimeSec + t;
  const auto it = std::upper_bound(Samples.begin(), Samples.end(), at,
                                   [](double v, const TMotionSample& s) { return v < s.TimeSec; });
  return std::max<std::size_t>(1, static_cast<std::size_t>(it - Samples.begin()));
}

void TMotionPlayback::Show(std::size_t Position) {
  AnimPosition = Position;
  AnimData = Samples[Position - 1].Data;
}

bool TMotionPlayback::Tick(double NowSec) {
  if (Samples.empty()) return false;
  AnimPlayLastTimeSec = AnimPlayTimeSec;
  const bool first = AnimStartTime < 0;
  if (first) {
    AnimStartTime = NowSec;
    AnimPlayLastTime = NowSec;
  }
  if (Mode == amDataEachPosBYB) {
    std::size_t next = AnimPosition;
    // The first tick keeps the current number, so that sample 1 is seen before the stepping
    // begins.
    if (!first && !AnimPaused) next = AnimPosition >= Samples.size() ? 1 : AnimPosition + 1;
    Show(next);
    AnimPlayTimeSec = Samples[next - 1].TimeSec - Samples.front().TimeSec;
    return true;
  }
  // A clock that went back counts as standing still.
  if (!AnimPaused) AnimPlayTimeSec += std::max(0.0, NowSec - AnimPlayLastTime);
  // Updated during a pause as well, otherwise resuming would add the whole pause to the playback
  // time.
  AnimPlayLastTime = NowSec;
  const double max = AnimMaxTimeSec();
  // For a 10 s record 10.3 wraps to 0.3, while exactly 10 stays and shows the last sample. A
  // record without duration goes to 0, as fmod by zero gives NaN.
  if (AnimPlayTimeSec > max) AnimPlayTimeSec = max > 0 ? std::fmod(AnimPlayTimeSec, max) : 0.0;
  Show(SampleAt(AnimPlayTimeSec));
  return true;
}

void TMotionPlayback::Seek(double Position) {
  // Written as a negated range test so that NaN is refused too.
  if (Samples.empty() || !(Position >= 0.0 && Position <= 1.0)) return;
  AnimPlayTimeSec = Position * AnimMaxTimeSec();
  Show(SampleAt(AnimPlayTimeSec));
}

int TravelFromPct(double Travel, double Pct) {
  if (!std::isfinite(Pct) || !(Travel > 0)) return 0;
  // Rounding can pass the end: 100 % of 150.5 rounds to 151 and is clamped to 150.
  const double mm = std::round(Travel * Pct / 100.0);
  return static_cast<int>(std::clamp(mm, 0.0, std::floor(Travel)));
}
