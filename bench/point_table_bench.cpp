// The solver copies a whole point table per travel millimetre and reads points by index; the
// outlines are moved with their element for every solved position and drawn smoothed every frame.

#include <benchmark/benchmark.h>

#include <cmath>

#include "foundation/elem_poly.h"
#include "foundation/points_collection.h"
#include "foundation/pt_index.h"

namespace {

// Creates the registry before the standard names go into it. The benchmarks that read by point
// index or short name call this ahead of their loop, so registration is not timed.
void UseStandardNames() {
  InitPointNameRegistry();
  RegisterStandardPointNames();
}

void BM_PointTableAssign(benchmark::State& state) {
  UseStandardNames();
  TPointsCollection design, position;
  // Fills indices 0 to 59 with a different position each: index 10 gets 15 and -20.
  for (int i = 0; i < 60; ++i) design.Add(i, i * 1.5, -i * 2.0);
  for (auto _ : state) {
    position.Assign(&design);
    benchmark::DoNotOptimize(position.Get(piBB, true, false));
  }
}
BENCHMARK(BM_PointTableAssign);

void BM_ShortNameLookup(benchmark::State& state) {
  UseStandardNames();
  for (auto _ : state) benchmark::DoNotOptimize(TPointsCollection::TranslateShortStringName("HOF2"));
}
BENCHMARK(BM_ShortNameLookup);

TElemPoly Outline(int corners) {
  TElemPoly p(1, 0);
  for (int i = 0; i < corners; ++i) {
    // The corners share the full turn evenly and the first is not repeated at the end. With 12
    // corners the step is 30 degrees, so corner 3 lies at about (0, 120).
    const double a = 2 * 3.141592653589793 * i / corners;
    p.Add(300 * std::cos(a), 120 * std::sin(a));
  }
  return p;
}

void BM_OutlineMoveWith(benchmark::State& state) {
  TElemPoly p = Outline(static_cast<int>(state.range(0)));
  // Smoothed once ahead of the loop, so that the loop times MoveWith alone.
  p.Smoothe();
  const TQvPoint o1 = TQvPoint::Create(0, 0), o2 = TQvPoint::Create(100, 0);
  // Nearly a pure turn: the segment keeps its length of 100 to within 0.001 and swings by about
  // 0.8 degrees around the origin.
  const TQvPoint n1 = TQvPoint::Create(0, 0), n2 = TQvPoint::Create(99.99, 1.4);
  for (auto _ : state) {
    p.MoveWith(&o1, &o2, &n1, &n2);
    benchmark::DoNotOptimize(p.Points().data());
  }
}
BENCHMARK(BM_OutlineMoveWith)->Arg(12)->Arg(60);

void BM_OutlineSmoothing(benchmark::State& state) {
  TElemPoly p = Outline(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.GetSmoothPoints(true));
}
BENCHMARK(BM_OutlineSmoothing)->Arg(12)->Arg(60);

}  // namespace
