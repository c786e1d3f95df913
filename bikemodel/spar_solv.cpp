#include "bikemodel/spar_solv.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "foundation/format.h"

namespace {

// Working values of elimination and back substitution are kept in the widest floating type.
using TExtended = long double;

std::atomic<int> gMemCap{INT_MAX};

QString ErrorText(int code) {
  switch (code) {
    case 1:
      return QStringLiteral("InitStruc must be called");
    case 3:
      return QStringLiteral("Too many equations ");
    case 4:
      return QStringLiteral("Too few equations ");
    case 5:
    case 6:
    case 9:
    case 25:
      return QStringLiteral("Out of Space");
    case 7:
      return QStringLiteral("Row < 1");
    case 8:
      return QStringLiteral("Row > Neq");
    case 10:
      return QStringLiteral("Col < 1");
    case 11:
      return QStringLiteral("Col > Neq");
    case 12:
      return QStringLiteral("System not solved");
    case 13:
      return QStringLiteral("VarNo < 1");
    case 14:
      return QStringLiteral("VarNo >Neq");
    case 15:
      return QStringLiteral("System already solved");
    case 16:
      return QStringLiteral("Empty Row");
    case 17:
      return QStringLiteral("Cols out of Order");
    case 18:
      return QStringLiteral("No RHS");
    case 19:
      return QStringLiteral("Empty Col");
    case 20:
      return QStringLiteral("Row without Variables");
    case 21:
      return QStringLiteral("All-Zero Row");
    case 22:
      return QStringLiteral("All-Zero Column");
    case 23:
      return QStringLiteral("Two Singles");
    case 24:
      return QStringLiteral("Numerically Singular");
    case 26:
      return QStringLiteral("Structurally Singular");
    case 27:
      return QStringLiteral("System spoilt by a failed solve");
    default:
      return QStringLiteral("Unknown error");
  }
}

}  // namespace

int TSparSolv::MemCap() {
  return gMemCap.load(std::memory_order_relaxed);
}

void TSparSolv::SetMemCap(int bytes) {
  gMemCap.store(bytes, std::memory_order_relaxed);
}

bool TSparSolv::SetError(int n1, int n2, int n3) {
  fReason = ErrorText(n1);
  fErrNo1 = n1;
  fErrNo2 = n2;
  fErrNo3 = n3;
  return false;
}

void TSparSolv::GetErrorMsg(QString& S, int& N1, int& N2, int& N3) const {
  S = fReason;
  N1 = fErrNo1;
  N2 = fErrNo2;
  N3 = fErrNo3;
}

// --- memory -------------------------------------------------------------------------------------

bool TSparSolv::MayAllocate(std::int64_t bytes) const {
  const int cap = MemCap();
  if (cap != -1 && cap < bytes + fSparMemUsed) return false;
  // The byte count is an Integer; without a cap it must still not wrap.
  return std::int64_t{fSparMemUsed} + bytes + AllocationRecordSize <= INT_MAX;
}

void TSparSolv::RecordAllocation(std::int64_t bytes) {
  fSparMemUsed += static_cast<int>(bytes) + AllocationRecordSize;
  fMaxMemUsed = std::max(fMaxMemUsed, fSparMemUsed);
}

// Allocates and zeroes an array with Neq + 1 entries; an earlier one is released first.
template <typename T>
bool TSparSolv::AllocArray(std::vector<T>& a) {
  ReleaseItem(a);
  const std::int64_t bytes = std::int64_t{fNeq + 1} * std::int64_t{sizeof(T)};
  if (!MayAllocate(bytes)) return false;
  try {
    a.assign(fNeq + 1, T{});
  } catch (const std::bad_alloc&) {
    return false;
  }
  RecordAllocation(bytes);
  return true;
}

// The allocation record stays counted until ReleaseStruc, as the block is only handed back. The
// vector keeps its capacity: a solver used for one system after another allocates once.
template <typename T>
void TSparSolv::ReleaseItem(std::vector<T>& a) {
  if (a.empty()) return;
  fSparMemUsed -= static_cast<int>(a.size() * sizeof(T));
  a.clear();
}

bool TSparSolv::TopUpFreeList() {
  static_assert(sizeof(ElmRec) == 16);
  constexpr std::int64_t blockBytes = std::int64_t{NodesPerBlock} * std::int64_t{sizeof(ElmRec)};
  if (!MayAllocate(blockBytes)) return false;
  // Slots are reserved now so that handing out a node never reallocates or throws. Dense rows
  // only count their nodes.
  const std::size_t needed = fNodes.size() + static_cast<std::size_t>(fFreshNodes) + NodesPerBlock;
  if (!fDense && fNodes.capacity() < needed) {
    try {
      fNodes.reserve(std::max(needed, 2 * fNodes.capacity()));
    } catch (const std::bad_alloc&) {
      try {
        fNodes.reserve(needed);
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
  }
  fFreshNodes += NodesPerBlock;
  fFreeCount += NodesPerBlock;
  RecordAllocation(blockBytes);
  return true;
}

// Keeps a reserve of free nodes so that one whole row merge or insertion cannot run dry.
bool TSparSolv::TopUpFreeListTo(int reserve) {
  while (fFreeCount < reserve) {
    if (!TopUpFreeList()) return false;
  }
  return true;
}

void TSparSolv::FreeNode(std::int32_t node) {
  fNodes[node].Next = fFreePtr;
  fFreePtr = node;
  ++fFreeCount;
}

// --- life cycle ---------------------------------------------------------------------------------

// The counts drop to nothing; the vectors keep their capacity for the next system.
void TSparSolv::FreeStorage() {
  fNodes.clear();
  fFreePtr = 0;
  fFreeCount = 0;
  fFreshNodes = 0;
  for (auto* a : {&fFirstElm, &fLastElm, &fNextActiveRow, &fColCount, &fRowCount, &fPivRow}) a->clear();
  fColScale.clear();
  fAnswer.clear();
  fPattern.clear();
  // Every allocation was recorded, so handing all of them back leaves nothing counted.
  fSparMemUsed = 0;
  fInitialized = false;
  fDenseFill = false;
}

void TSparSolv::Reset() {
  FreeStorage();
  fMaxMemUsed = 0;
  fFillIns = 0;
  fReason.clear();
  fErrNo1 = fErrNo2 = fErrNo3 = 0;
  fNeq = 0;
  fPivotStep = 0;
  fSolved = false;
  fSpoilt = false;
  fDense = false;
}

bool TSparSolv::InitStruc(int NumEq) {
  // Anything held from an earlier system is freed rather than forgotten.
  Reset();
  if (NumEq > MaxEquations) return SetError(3, NumEq);
  if (NumEq < 1) return SetError(4, NumEq);
  fNeq = NumEq;
  if (!AllocArray(fFirstElm)) return SetError(5);
  if (!AllocArray(fLastElm)) return SetError(6);
  fDense = NumEq <= DenseLimit;
  if (fDense) {
    // At most 63 by 64 values: kept from one system to the next and read only where a pattern
    // bit is set, so never cleared.
    const auto cells = static_cast<size_t>((fNeq + 1) * (fNeq + 2));
    try {
      fPattern.assign(static_cast<size_t>(fNeq + 1), 0);
      if (fDenseVal.size() < cells) fDenseVal.resize(cells);
      // Recording and replaying an elimination takes no further memory.
      fReplay.Pattern.reserve(static_cast<size_t>(fNeq + 1));
      fReplay.Steps.reserve(static_cast<size_t>(fNeq));
      fReplay.Values.reserve(cells);
    } catch (const std::bad_alloc&) {
      return SetError(6);
    }
  } else {
    fNodes.push_back(ElmRec{0, 0, 0.0});  // sentinel: node index 0 means nil
  }
  fInitialized = true;
  return true;
}

void TSparSolv::ReleaseStruc() {
  FreeStorage();
}

// --- filling ------------------------------------------------------------------------------------

bool TSparSolv::AddLHSChecked(int ThisEqu, int ThisVar, double ThisVal) {
  if (!fInitialized) return NotInit();
  if (fSolved) return SetError(15);
  if (fSpoilt) return SetError(27);
  if (ThisVar < 1) return SetError(10, ThisEqu, ThisVar);
  if (ThisVar > fNeq) return SetError(11, ThisEqu, ThisVar);
  return AddElement(ThisEqu, ThisVar, ThisVal);
}

bool TSparSolv::AddRHSChecked(int ThisEqu, double ThisVal) {
  if (!fInitialized) return NotInit();
  if (fSolved) return SetError(15);
  if (fSpoilt) return SetError(27);
  return AddElement(ThisEqu, fNeq + 1, ThisVal);
}

bool TSparSolv::AddElement(int ThisEqu, int ThisVar, double ThisVal) {
  if (ThisEqu < 1) return SetError(7, ThisEqu, ThisVar);
  if (ThisEqu > fNeq) return SetError(8, ThisEqu, fNeq);
  if (fFreeCount < fNeq && !TopUpFreeListTo(fNeq)) return SetError(9);

  if (fDense) {
    fDenseFill = true;
    const std::uint64_t bit = std::uint64_t{1} << ThisVar;
    double& value = DenseAt(ThisEqu, ThisVar);
    if ((fPattern[ThisEqu] & bit) != 0) {
      value += ThisVal;
    } else {
      TakeNode();  // the reserve above holds it
      fPattern[ThisEqu] |= bit;
      value = ThisVal;
    }
    return true;
  }
  std::int32_t first = fFirstElm[ThisEqu];
  if (first == 0) {
    const std::int32_t node = NewNode(ThisVar, ThisVal);
    fFirstElm[ThisEqu] = node;
    if (!fLastElm.empty()) fLastElm[ThisEqu] = node;
    return true;
  }
  // After a first Solve1 attempt the last-node table is gone; the row is walked instead.
  std::int32_t last = first;
  if (!fLastElm.empty()) {
    last = fLastElm[ThisEqu];
  } else {
    while (fNodes[last].Next != 0) last = fNodes[last].Next;
  }
  if (ThisVar > fNodes[last].Column) {
    const std::int32_t node = NewNode(ThisVar, ThisVal);
    fNodes[last].Next = node;
    if (!fLastElm.empty()) fLastElm[ThisEqu] = node;
    return true;
  }
  std::int32_t prev = 0;
  std::int32_t p = first;
  while (fNodes[p].Column < ThisVar) {
    prev = p;
    p = fNodes[p].Next;
  }
  if (fNodes[p].Column == ThisVar) {
    fNodes[p].Value += ThisVal;
    return true;
  }
  const std::int32_t node = NewNode(ThisVar, ThisVal);
  fNodes[node].Next = p;
  if (prev == 0)
    fFirstElm[ThisEqu] = node;
  else
    fNodes[prev].Next = node;
  return true;
}

// --- solving ------------------------------------------------------------------------------------

bool TSparSolv::Solve1() {
  if (!fInitialized) return NotInit();
  if (fSolved) return SetError(15);
  if (fSpoilt) return SetError(27);
  fDenseFill = false;
  fPivotStep = 0;
  ReleaseItem(fLastElm);
  if (!AllocArray(fNextActiveRow) || !AllocArray(fColCount) || !AllocArray(fRowCount) ||
      !AllocArray(fPivRow) || !AllocArray(fColScale))
    return SetError(25, fPivotStep);
  const bool replayed = fDense && Replay();
  if (!replayed) {
    if (fDense) StartRecording();
    if (!CheckStructure()) return false;

    // From here on the entries are rewritten; a failure cannot be undone.
    fSpoilt = true;
    if (!ScaleRowsAndColumns() || !PivotSingles() || !Eliminate()) return false;
    if (fDense) CompileReplay();
  }

  ReleaseItem(fColCount);
  ReleaseItem(fNextActiveRow);
  if (!AllocArray(fAnswer)) return SetError(25, fPivotStep);
  if (!(replayed ? ReplayBackSubstitute() : BackSubstitute())) return false;
  fSpoilt = false;
  fSolved = true;
  return true;
}

template <typename Self, typename F>
void TSparSolv::ForEach(Self& self, int row, int maxCol, F&& f) {
  if (self.fDense) {
    const auto base = static_cast<size_t>(row * (self.fNeq + 2));
    const std::uint64_t upTo = (std::uint64_t{2} << maxCol) - 1;
    for (std::uint64_t m = self.fPattern[row] & upTo; m != 0; m &= m - 1) {
      const int col = std::countr_zero(m);
      f(col, self.fDenseVal[base + static_cast<size_t>(col)]);
    }
    return;
  }
  for (std::int32_t p = self.fFirstElm[row]; p != 0 && self.fNodes[p].Column <= maxCol;
       p = self.fNodes[p].Next)
    f(static_cast<int>(self.fNodes[p].Column), self.fNodes[p].Value);
}

bool TSparSolv::TakeListEntry(int row, int col, double& value) {
  std::int32_t prev = 0;
  std::int32_t p = fFirstElm[row];
  while (p != 0 && fNodes[p].Column < col) {
    prev = p;
    p = fNodes[p].Next;
  }
  if (p == 0 || fNodes[p].Column != col) return false;
  value = fNodes[p].Value;
  const std::int32_t after = fNodes[p].Next;
  if (prev == 0)
    fFirstElm[row] = after;
  else
    fNodes[prev].Next = after;
  FreeNode(p);
  return true;
}

void TSparSolv::CountFillIn(int row, int col) {
  ++fFillIns;
  if (col <= fNeq) ++fColCount[col];
  ++fRowCount[row];
}

bool TSparSolv::SubtractPivotRow(int row, int pivotRow, int pivotCol, TExtended factor) {
  if (fDense) {
    const auto stride = static_cast<size_t>(fNeq + 2);
    const double* pivot = &fDenseVal[static_cast<size_t>(pivotRow) * stride];
    double* target = &fDenseVal[static_cast<size_t>(row) * stride];
    std::uint64_t& pattern = fPattern[row];
    for (std::uint64_t m = fPattern[pivotRow] & ~(std::uint64_t{1} << pivotCol); m != 0; m &= m - 1) {
      const int col = std::countr_zero(m);
      const TExtended change = factor * pivot[col];
      const std::uint64_t bit = std::uint64_t{1} << col;
      if ((pattern & bit) != 0) {
        target[col] = static_cast<double>(target[col] - change);
        continue;
      }
      if (!TakeNode()) return false;
      pattern |= bit;
      target[col] = static_cast<double>(-change);
      CountFillIn(row, col);
    }
    return true;
  }
  // Both lists are in column order.
  std::int32_t tPrev = 0;
  std::int32_t t = fFirstElm[row];
  for (std::int32_t q = fFirstElm[pivotRow]; q != 0; q = fNodes[q].Next) {
    const int col = fNodes[q].Column;
    if (col == pivotCol) continue;
    while (t != 0 && fNodes[t].Column < col) {
      tPrev = t;
      t = fNodes[t].Next;
    }
    const TExtended change = factor * fNodes[q].Value;
    if (t != 0 && fNodes[t].Column == col) {
      fNodes[t].Value = static_cast<double>(fNodes[t].Value - change);
      continue;
    }
    const std::int32_t node = NewNode(col, static_cast<double>(-change));
    if (node == 0) return false;
    fNodes[node].Next = t;
    if (tPrev == 0)
      fFirstElm[row] = node;
    else
      fNodes[tPrev].Next = node;
    tPrev = node;
    CountFillIn(row, col);
  }
  return true;
}

bool TSparSolv::CheckStructure() {
  const int rhsCol = fNeq + 1;
  for (int row = 1; row <= fNeq; ++row) {
    if (fDense ? fPattern[row] == 0 : fFirstElm[row] == 0) return SetError(16, row);
    int lastCol = 0;
    int unordered = 0;
    ForEach(*this, row, rhsCol, [&](int col, double) {
      if (unordered == 0 && col <= lastCol) unordered = col;
      ++fRowCount[row];
      if (col <= fNeq) ++fColCount[col];
      lastCol = col;
    });
    if (unordered != 0) return SetError(17, row, unordered);
    if (lastCol != rhsCol) return SetError(18, lastCol);
  }
  for (int col = 1; col <= fNeq; ++col) {
    if (fColCount[col] == 0) return SetError(19, col);
  }
  for (int row = 1; row <= fNeq; ++row) {
    fNextActiveRow[row] = row + 1;
    if (fRowCount[row] <= 1) return SetError(20, row);
  }
  // All-zero rows are found before anything is scaled, so the entries stay as they were.
  if (const int row = ZeroRow()) return SetError(21, row);
  if (const int col = ZeroColumn()) return SetError(22, col);
  return true;
}

// The first row without a non-zero coefficient, 0 when there is none. The sums of the columns
// gather in the column scales for ZeroColumn; the largest coefficients are kept for the row
// scaling, which comes next.
int TSparSolv::ZeroRow() {
  if (fDense) fRowBiggest.resize(static_cast<size_t>(fNeq + 1));
  for (int row = 1; row <= fNeq; ++row) {
    double biggest = -1;
    ForEach(*this, row, fNeq, [&](int col, double value) {
      biggest = std::max(biggest, std::fabs(value));
      fColScale[col] += std::fabs(value);
    });
    if (biggest <= 0) return row;
    if (fDense) fRowBiggest[static_cast<size_t>(row)] = biggest;
  }
  return 0;
}

int TSparSolv::ZeroColumn() {
  for (int col = 1; col <= fNeq; ++col) {
    if (!(fColScale[col] > 0)) return col;
  }
  std::fill(fColScale.begin(), fColScale.end(), 0.0);
  return 0;
}

// Largest absolute coefficient of a row; -1 when the row holds no coefficient at all. The largest
// double is the largest of the same values widened, so the search runs on doubles.
long double TSparSolv::RowBiggest(int row) const {
  double biggest = -1;
  ForEach(*this, row, fNeq, [&](int, double value) { biggest = std::max(biggest, std::fabs(value)); });
  return biggest;
}

bool TSparSolv::ScaleRowsAndColumns() {
  if (const int col = ScaleRows()) return SetError(22, col);
  return true;
}

// Scales rows and then columns to a largest coefficient of 1; the first column left without one
// stops it (0 when there is none).
int TSparSolv::ScaleRows() {
  // A column's scale is the largest of its row-scaled entries, whatever order the rows come in.
  for (int row = 1; row <= fNeq; ++row) {
    const TExtended biggest = fDense ? fRowBiggest[static_cast<size_t>(row)] : RowBiggest(row);
    ForEach(*this, row, fNeq + 1, [&](int col, double& value) {
      value = static_cast<double>(value / biggest);
      if (col > fNeq) return;
      double& scale = fColScale[col];
      scale = std::max(scale, std::fabs(value));
    });
  }
  // Only an underflow of the row scaling can empty a column here.
  for (int col = 1; col <= fNeq; ++col) {
    if (fColScale[col] == 0) return col;
  }
  for (int row = 1; row <= fNeq; ++row)
    ForEach(*this, row, fNeq, [&](int col, double& value) { value /= fColScale[col]; });
  return 0;
}

// Rows holding a column that no other active row holds are pivoted on it without elimination.
bool TSparSolv::PivotSingles() {
  fNextActiveRow[0] = 1;
  fNextActiveRow[fNeq] = 0;
  bool found = true;
  while (found) {
    found = false;
    int prevRow = 0;
    for (int row = fNextActiveRow[0]; row != 0;) {
      const int nextRow = fNextActiveRow[row];
      int single = 0;
      int second = 0;
      double singleValue = 0;
      ForEach(*this, row, fNeq, [&](int col, double value) {
        if (fColCount[col] != 1) return;
        if (single != 0) {
          if (second == 0) second = col;
          return;
        }
        single = col;
        singleValue = value;
      });
      if (second != 0) return SetError(23, row, second);
      if (single == 0) {
        prevRow = row;
        row = nextRow;
        continue;
      }
      // The column's other holders were pivoted already, so a zero here leaves more columns
      // than rows to determine them: dividing by it would give no answer.
      if (singleValue == 0) return SetError(24, row);
      if (fDense) fReplay.Steps.push_back({row, single, 0, 0, true});
      fPivRow[++fPivotStep] = row;
      ForEach(*this, row, fNeq, [&](int col, double) { --fColCount[col]; });
      fNextActiveRow[prevRow] = nextRow;
      fNextActiveRow[row] = -1;
      fRowCount[row] = single;
      fColCount[single] = -1;
      found = true;
      row = nextRow;
    }
  }
  return true;
}

bool TSparSolv::Eliminate() {
  while (fPivotStep < fNeq) {
    ++fPivotStep;

    // Fewest entries first, the first in list order among equals.
    int pivotRow = 0;
    int pivotPrev = 0;
    int minRowCount = INT_MAX;
    for (int prev = 0, row = fNextActiveRow[0]; row != 0; prev = row, row = fNextActiveRow[row]) {
      if (fRowCount[row] < minRowCount) {
        minRowCount = fRowCount[row];
        pivotRow = row;
        pivotPrev = prev;
      }
    }
    if (pivotRow == 0) return SetError(26, 0);

    const TExtended biggest = RowBiggest(pivotRow);
    if (biggest < 0) return SetError(26, pivotRow);
    if (biggest == 0) return SetError(24, pivotRow);

    // Among the numerically acceptable entries, the column held by the fewest other rows.
    const TExtended threshold = 0.1L * biggest;
    int pivotCol = 0;
    double pivotEntry = 0;
    int bestCount = INT_MAX;
    ForEach(*this, pivotRow, fNeq, [&](int col, double value) {
      --fColCount[col];
      if (std::fabs(TExtended{value}) >= threshold && fColCount[col] < bestCount) {
        bestCount = fColCount[col];
        pivotCol = col;
        pivotEntry = value;
      }
    });
    if (pivotCol == 0) return SetError(24, pivotRow);  // only NaN entries are left
    if (fDense) {
      // The columns that would have won had they passed the threshold.
      std::uint64_t preferred = 0;
      ForEach(*this, pivotRow, fNeq, [&](int col, double) {
        const int count = fColCount[col];
        if (count < bestCount || (count == bestCount && col < pivotCol)) preferred |= std::uint64_t{1} << col;
      });
      fReplay.Steps.push_back({pivotRow, pivotCol, preferred, 0, false});
    }

    fNextActiveRow[pivotPrev] = fNextActiveRow[pivotRow];
    fNextActiveRow[pivotRow] = -1;
    fPivRow[fPivotStep] = pivotRow;
    fRowCount[pivotRow] = pivotCol;
    int numToFind = fColCount[pivotCol];
    fColCount[pivotCol] = -1;
    const TExtended pivotValue = pivotEntry;

    for (int row = fNextActiveRow[0]; row != 0 && numToFind > 0; row = fNextActiveRow[row]) {
      if (fFreeCount < fNeq - fPivotStep && !TopUpFreeListTo(fNeq - fPivotStep))
        return SetError(25, fPivotStep);
      double entry = 0;
      if (!TakeEntry(row, pivotCol, entry)) continue;
      if (fDense) fReplay.Steps.back().Targets |= std::uint64_t{1} << row;
      const TExtended factor = entry / pivotValue;
      --fRowCount[row];
      --numToFind;
      if (!SubtractPivotRow(row, pivotRow, pivotCol, factor)) return SetError(25, fPivotStep);
    }
  }
  return true;
}

bool TSparSolv::BackSubstitute() {
  for (int step = fNeq; step >= 1; --step) {
    if (fDense) {
      // The same sums in the same column order, without asking each entry what it is.
      const int row = fPivRow[step];
      const int col = fRowCount[row];
      const std::uint64_t pattern = fPattern[row];
      const std::uint64_t colBit = std::uint64_t{1} << col;
      const std::uint64_t rhsBit = std::uint64_t{1} << (fNeq + 1);
      const double* values = &DenseAt(row, 0);
      TExtended sumTerm = 0;
      for (std::uint64_t m = pattern & ~(colBit | rhsBit); m != 0; m &= m - 1) {
        const int c = std::countr_zero(m);
        sumTerm += TExtended{values[c]} * fAnswer[c];
      }
      const TExtended coeff = (pattern & colBit) != 0 ? values[col] : 0.0;
      const TExtended rhs = (pattern & rhsBit) != 0 ? values[fNeq + 1] : 0.0;
      if (coeff == 0) return SetError(24, row);
      fAnswer[col] = static_cast<double>((rhs - sumTerm) / coeff);
      continue;
    }
    const int row = fPivRow[step];
    const int col = fRowCount[row];
    TExtended coeff = 0;
    TExtended sumTerm = 0;
    TExtended rhs = 0;
    ForEach(*this, row, fNeq + 1, [&](int c, double value) {
      if (c == col)
        coeff = value;
      else if (c <= fNeq)
        sumTerm += TExtended{value} * fAnswer[c];
      else
        rhs = value;
    });
    if (coeff == 0) return SetError(24, row);
    fAnswer[col] = static_cast<double>((rhs - sumTerm) / coeff);
  }
  return UnscaleAnswers();
}

bool TSparSolv::UnscaleAnswers() {
  // An answer that overflowed or came from NaN entries is no solution.
  for (int step = 1; step <= fNeq; ++step) {
    const int row = fPivRow[step];
    const int col = fRowCount[row];
    fAnswer[col] /= fColScale[col];
    if (!std::isfinite(fAnswer[col])) return SetError(24, row);
  }
  return true;
}

bool TSparSolv::GetAnswerChecked(int ThisVar, double& ThisVal) {
  if (!fInitialized) return NotInit();
  if (!fSolved) return SetError(12);
  if (ThisVar < 1) return SetError(13, ThisVar);
  if (ThisVar > fNeq) return SetError(14, ThisVar, fNeq);
  ThisVal = fAnswer[ThisVar];
  return true;
}

// --- diagnostics --------------------------------------------------------------------------------

void TSparSolv::ShowMat() const {
  if (!fInitialized) return;
  const QString nil = QStringLiteral("   nil");
  for (int row = 1; row <= fNeq; ++row) {
    QString line;
    int col = 1;
    ForEach(*this, row, fNeq + 1, [&](int c, double value) {
      for (; col < c; ++col) line += nil;
      line += Format(u"%6.2f", value);
      ++col;
    });
    for (; col <= fNeq + 1; ++col) line += nil;
    line += u'\n';
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
  }
  std::fflush(stdout);
}

bool TSparSolv::WriteMatrixAsMTX(const QString& filename) const {
  if (!fInitialized) return false;
  QFile file(filename);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
  int count = 0;
  for (int row = 1; row <= fNeq; ++row) ForEach(*this, row, fNeq, [&](int, double) { ++count; });
  QTextStream out(&file);
  out << "%%MatrixMarket matrix coordinate real general\n";
  out << fNeq << ' ' << fNeq << ' ' << count << '\n';
  for (int row = 1; row <= fNeq; ++row) {
    ForEach(*this, row, fNeq, [&](int col, double value) {
      out << row << ' ' << col << ' ' << FloatToStrDefault(value) << '\n';
    });
  }
  out.flush();
  return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}
