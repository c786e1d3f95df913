// Replay of the last dense elimination. Pivot order and fill-in follow from the structure alone,
// but for the choice of the pivot column among the coefficients that pass the threshold, which the
// recorded preferences settle. The recording is turned into lists of value cells once; a replay
// then does the arithmetic of a full solve, operation by operation in the same order, and checks
// that every pivot choice comes out the same.
#include <algorithm>
#include <bit>
#include <cmath>

#include "bikemodel/spar_solv.h"

namespace {

// As in the full elimination.
using TExtended = long double;

}  // namespace

void TSparSolv::StartRecording() {
  fReplay.Valid = false;
  fReplay.Neq = fNeq;
  fReplay.Pattern.assign(fPattern.begin(), fPattern.end());
  fReplay.Steps.clear();
}

// Follows the recorded steps through the patterns: which cells each step reads and writes.
void TSparSolv::CompileReplay() {
  TReplay& r = fReplay;
  const int stride = fNeq + 2;
  const std::uint64_t rhsBit = std::uint64_t{1} << (fNeq + 1);
  const std::uint64_t lhsMask = (rhsBit - 1) & ~std::uint64_t{1};
  auto at = [stride](int row, int col) { return static_cast<std::int32_t>(row * stride + col); };
  auto addCells = [&](int row, std::uint64_t columns) {
    for (std::uint64_t m = columns; m != 0; m &= m - 1)
      r.Cells.push_back({at(row, std::countr_zero(m)), std::countr_zero(m)});
  };
  auto cellCount = [&] { return static_cast<std::int32_t>(r.Cells.size()); };
  r.Cells.clear();
  r.Rows.assign(static_cast<size_t>(fNeq + 1), {});
  for (int row = 1; row <= fNeq; ++row) {
    TRowCells& rc = r.Rows[static_cast<size_t>(row)];
    rc.Begin = cellCount();
    addCells(row, r.Pattern[static_cast<size_t>(row)] & lhsMask);
    rc.LhsEnd = cellCount();
    addCells(row, r.Pattern[static_cast<size_t>(row)] & rhsBit);
    rc.End = cellCount();
  }

  std::vector<std::uint64_t>& pattern = r.FinalPattern;
  pattern = r.Pattern;
  r.Takes = r.Fills = 0;
  r.StepCells.clear();
  r.Targets.clear();
  r.Ops.clear();
  for (const TReplayStep& step : r.Steps) {
    TStepCells s{step.Row, step.Col, at(step.Row, step.Col), step.Single, 0, 0, 0, 0, 0, 0};
    const std::uint64_t pivotPattern = pattern[static_cast<size_t>(step.Row)];
    s.RowBegin = cellCount();
    addCells(step.Row, pivotPattern & lhsMask);
    s.RowEnd = s.PrefBegin = cellCount();
    addCells(step.Row, step.Preferred);
    s.PrefEnd = cellCount();
    s.TargetBegin = static_cast<std::int32_t>(r.Targets.size());
    const std::uint64_t colBit = std::uint64_t{1} << step.Col;
    const std::uint64_t subtracted = pivotPattern & ~colBit;
    for (std::uint64_t m = step.Targets; m != 0; m &= m - 1) {
      const int row = std::countr_zero(m);
      std::uint64_t& target = pattern[static_cast<size_t>(row)];
      target &= ~colBit;
      ++r.Takes;
      TTargetCells t{(row - step.Row) * stride, at(row, step.Col), static_cast<std::int32_t>(r.Ops.size()), 0,
                     0};
      for (std::uint64_t c = subtracted & target; c != 0; c &= c - 1)
        r.Ops.push_back(at(step.Row, std::countr_zero(c)));
      t.Mid = static_cast<std::int32_t>(r.Ops.size());
      for (std::uint64_t c = subtracted & ~target; c != 0; c &= c - 1) {
        r.Ops.push_back(at(step.Row, std::countr_zero(c)));
        ++r.Fills;
      }
      t.End = static_cast<std::int32_t>(r.Ops.size());
      target |= subtracted;
      r.Targets.push_back(t);
    }
    s.TargetEnd = static_cast<std::int32_t>(r.Targets.size());
    r.StepCells.push_back(s);
  }

  r.Back.clear();
  for (auto step = r.Steps.rbegin(); step != r.Steps.rend(); ++step) {
    const std::uint64_t p = pattern[static_cast<size_t>(step->Row)];
    const std::uint64_t colBit = std::uint64_t{1} << step->Col;
    TBackCells b{step->Row,
                 step->Col,
                 (p & colBit) != 0 ? at(step->Row, step->Col) : -1,
                 (p & rhsBit) != 0 ? at(step->Row, fNeq + 1) : -1,
                 cellCount(),
                 0};
    addCells(step->Row, p & lhsMask & ~colBit);
    b.End = cellCount();
    r.Back.push_back(b);
  }
  r.Valid = true;
}

// Eliminates as the last dense system with the same structure did, as long as every pivot choice
// comes out the same; otherwise the entries are put back and false leaves the solve to the full
// elimination.
bool TSparSolv::Replay() {
  if (!fReplay.Valid || fReplay.Neq != fNeq || fReplay.Pattern != fPattern) return false;
  const auto cells = static_cast<size_t>((fNeq + 1) * (fNeq + 2));
  fReplay.Values.assign(fDenseVal.begin(), fDenseVal.begin() + static_cast<std::ptrdiff_t>(cells));
  const int freeCount = fFreeCount;
  const int fillIns = fFillIns;
  fSpoilt = true;
  if (ReplaySteps()) return true;

  fSpoilt = false;
  std::copy(fReplay.Values.begin(), fReplay.Values.end(), fDenseVal.begin());
  fPattern = fReplay.Pattern;
  fFreeCount = freeCount;
  fFillIns = fillIns;
  fPivotStep = 0;
  for (auto* a : {&fNextActiveRow, &fColCount, &fRowCount, &fPivRow}) std::fill(a->begin(), a->end(), 0);
  std::fill(fColScale.begin(), fColScale.end(), 0.0);
  return false;
}

bool TSparSolv::ReplaySteps() {
  TReplay& r = fReplay;
  // The dense reserve always covers the fill-in; were it short, the full elimination would top it up.
  if (fFreeCount < r.Fills) return false;
  double* v = fDenseVal.data();
  const TCell* cells = r.Cells.data();

  // The checks of ZeroRow and ZeroColumn and the scaling of ScaleRows. A column of the full solve
  // fails them when it holds a NaN or nothing that stays non-zero once scaled; a NaN anywhere
  // leaves the sum of all absolute values NaN.
  double absSum = 0;
  for (int row = 1; row <= fNeq; ++row) {
    const TRowCells& rc = r.Rows[static_cast<size_t>(row)];
    double biggest = -1;
    for (std::int32_t i = rc.Begin; i < rc.LhsEnd; ++i) {
      const double a = std::fabs(v[cells[i].At]);
      biggest = std::max(biggest, a);
      absSum += a;
    }
    if (biggest <= 0) return false;
    // Dividing by 1 changes no value; rows of unit coefficients are common in force systems.
    if (biggest != 1) {
      const TExtended scale = biggest;
      for (std::int32_t i = rc.Begin; i < rc.End; ++i)
        v[cells[i].At] = static_cast<double>(v[cells[i].At] / scale);
    }
    for (std::int32_t i = rc.Begin; i < rc.LhsEnd; ++i) {
      double& colScale = fColScale[static_cast<size_t>(cells[i].Col)];
      colScale = std::max(colScale, std::fabs(v[cells[i].At]));
    }
  }
  if (std::isnan(absSum)) return false;
  for (int col = 1; col <= fNeq; ++col) {
    if (fColScale[static_cast<size_t>(col)] == 0) return false;
  }
  for (int row = 1; row <= fNeq; ++row) {
    const TRowCells& rc = r.Rows[static_cast<size_t>(row)];
    for (std::int32_t i = rc.Begin; i < rc.LhsEnd; ++i) {
      const double colScale = fColScale[static_cast<size_t>(cells[i].Col)];
      if (colScale != 1) v[cells[i].At] /= colScale;
    }
  }

  for (const TStepCells& s : r.StepCells) {
    fPivRow[++fPivotStep] = s.Row;
    fRowCount[s.Row] = s.Col;
    const double pivotEntry = v[s.PivotAt];
    if (s.Single) {
      if (pivotEntry == 0) return false;
      continue;
    }
    double rowBiggest = -1;
    for (std::int32_t i = s.RowBegin; i < s.RowEnd; ++i)
      rowBiggest = std::max(rowBiggest, std::fabs(v[cells[i].At]));
    const TExtended biggest = rowBiggest;
    if (!(biggest > 0)) return false;
    const TExtended threshold = 0.1L * biggest;
    if (!(std::fabs(TExtended{pivotEntry}) >= threshold)) return false;
    for (std::int32_t i = s.PrefBegin; i < s.PrefEnd; ++i) {
      if (std::fabs(TExtended{v[cells[i].At]}) >= threshold) return false;
    }
    const TExtended pivotValue = pivotEntry;
    for (std::int32_t k = s.TargetBegin; k < s.TargetEnd; ++k) {
      const TTargetCells& t = r.Targets[static_cast<size_t>(k)];
      const TExtended factor = pivotValue == 1 ? TExtended{v[t.EntryAt]} : v[t.EntryAt] / pivotValue;
      for (std::int32_t i = t.Begin; i < t.Mid; ++i) {
        const std::int32_t p = r.Ops[static_cast<size_t>(i)];
        double& target = v[p + t.Shift];
        target = static_cast<double>(target - factor * v[p]);
      }
      for (std::int32_t i = t.Mid; i < t.End; ++i) {
        const std::int32_t p = r.Ops[static_cast<size_t>(i)];
        v[p + t.Shift] = static_cast<double>(-(factor * v[p]));
      }
    }
  }
  fPattern = r.FinalPattern;
  fFreeCount += r.Takes - r.Fills;
  fFillIns += r.Fills;
  return true;
}

// BackSubstitute over the recorded cells: the same sums in the same column order. Divisions by 1
// (common after the scaling) are left out here and in the elimination, as they change nothing.
bool TSparSolv::ReplayBackSubstitute() {
  const double* v = fDenseVal.data();
  const TCell* cells = fReplay.Cells.data();
  for (const TBackCells& b : fReplay.Back) {
    TExtended sumTerm = 0;
    for (std::int32_t i = b.Begin; i < b.End; ++i)
      sumTerm += TExtended{v[cells[i].At]} * fAnswer[cells[i].Col];
    const TExtended coeff = b.CoeffAt >= 0 ? v[b.CoeffAt] : 0.0;
    const TExtended rhs = b.RhsAt >= 0 ? v[b.RhsAt] : 0.0;
    if (coeff == 0) return SetError(24, b.Row);
    fAnswer[b.Col] = static_cast<double>(coeff == 1 ? rhs - sumTerm : (rhs - sumTerm) / coeff);
  }
  return UnscaleAnswers();
}
