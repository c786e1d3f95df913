// The force calculation fills, solves and releases one small sparse system per travel millimetre
// and force mode, several hundred per calculation of a bike: the whole round trip has to be cheap.

#include <benchmark/benchmark.h>

#include "bikemodel/spar_solv.h"
#include "bikemodel/tests/equilibrium_systems.h"

namespace {

// One fill, solve and read-out per iteration; with kept, one solver serves every iteration, as the
// force calculation keeps one from position to position.
void SolveRoundTrip(benchmark::State& state, const TSparseSystem& sys, bool kept = false) {
  double sum = 0;
  TSparSolv keptSolver;
  for (auto _ : state) {
    TSparSolv fresh;
    TSparSolv& s = kept ? keptSolver : fresh;
    s.InitStruc(sys.N);
    for (const TCoeff& c : sys.Lhs) s.AddLHS(c.Row, c.Col, c.Value);
    for (int row = 1; row <= sys.N; ++row) s.AddRHS(row, sys.Rhs[row]);
    if (!s.Solve1()) {
      state.SkipWithError("solve failed");
      break;
    }
    for (int i = 1; i <= sys.N; ++i) {
      double x = 0;
      s.GetAnswer(i, x);
      sum += x;
    }
    s.ReleaseStruc();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["equations"] = sys.N;
  state.counters["coefficients"] = static_cast<double>(sys.Lhs.size());
}

// Six links, eight pivots and a slide: 30 equations, about 100 coefficients.
void BM_ForceSystem30(benchmark::State& state) {
  SolveRoundTrip(state, ForceSystem(equilibrium::SixLinksWithSlide(static_cast<unsigned>(state.range(0)))));
}
BENCHMARK(BM_ForceSystem30)->Arg(1)->Arg(2)->Arg(3);

// The four-bar of most bikes: 13 equations; Arg 1 keeps the solver.
void BM_ForceSystem13(benchmark::State& state) {
  SolveRoundTrip(state, ForceSystem(equilibrium::FourBar(1)), state.range(0) != 0);
}
BENCHMARK(BM_ForceSystem13)->Arg(0)->Arg(1);

}  // namespace
