// Polygon costs that grow with the dot count: filling the dot buffer, the point test, the area by
// ear clipping, the text form, and overlap tests that reuse cached 2D images.

#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/simple3d_poly.h"

namespace {

// A ring of n dots with every other dot pulled in, so that it is not convex.
std::unique_ptr<TSimple3DPoly> Wavy(int n, double r = 500) {
  auto p = std::make_unique<TSimple3DPoly>(10, 50);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979 * i / n, rr = i % 2 ? r * 0.8 : r;
    p->AddDot(Vect3{rr * std::cos(a), rr * std::sin(a), 0}, true);
  }
  return p;
}

void BM_AddDots(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TSimple3DPoly p(0, 50);
    for (int i = 0; i < n; ++i) p.AddDot(Vect3{double(i), 0, 0}, true);
    benchmark::DoNotOptimize(p.Count());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_AddDots)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

void BM_DotInPoly(benchmark::State& state) {
  auto p = Wavy(static_cast<int>(state.range(0)));
  p->AddHole(Wavy(16, 50), false);
  const Vect3 probe{120, 80, 0};
  for (auto _ : state) benchmark::DoNotOptimize(p->DotInPoly(probe, -1, -1, false, 0.01, false, true));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DotInPoly)->RangeMultiplier(4)->Range(16, 4096)->Complexity();

void BM_AreaByEarClipping(benchmark::State& state) {
  auto p = Wavy(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    p->SetDot(0, p->GetDot(0));  // forget the cached area
    benchmark::DoNotOptimize(p->GetArea(false));
  }
}
BENCHMARK(BM_AreaByEarClipping)->RangeMultiplier(2)->Range(16, 256);

void BM_TextRoundTrip(benchmark::State& state) {
  auto p = Wavy(static_cast<int>(state.range(0)));
  TSimple3DPoly back;
  for (auto _ : state) {
    back.LoadFromString(p->SaveToString());
    benchmark::DoNotOptimize(back.Count());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TextRoundTrip)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

void BM_OverlapsWith(benchmark::State& state) {
  auto a = Wavy(256);
  auto b = Wavy(64, 200);
  const bool cached = state.range(0) != 0;
  a->SetTransformCache(cached);
  b->SetTransformCache(cached);
  for (auto _ : state) benchmark::DoNotOptimize(a->OverlapsWith(*b, Vect3{0, 0, 1}, 0.01, false));
}
BENCHMARK(BM_OverlapsWith)->Arg(0)->Arg(1);

}  // namespace
