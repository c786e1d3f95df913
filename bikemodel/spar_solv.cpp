#include "bikemodel/spar_solv.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <atomic>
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
  // Slots are reserved now so that handing out a node never reallocates or throws.
  const std::size_t needed = fNodes.size() + static_cast<std::size_t>(fFreshNodes) + NodesPerBlock;
  if (fNodes.capacity() < needed) {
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
  // Every allocation was recorded, so handing all of them back leaves nothing counted.
  fSparMemUsed = 0;
  fInitialized = false;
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
}

bool TSparSolv::InitStruc(int NumEq) {
  // Anything held from an earlier system is freed rather than forgotten.
  Reset();
  if (NumEq > MaxEquations) return SetError(3, NumEq);
  if (NumEq < 1) return SetError(4, NumEq);
  fNeq = NumEq;
  if (!AllocArray(fFirstElm)) return SetError(5);
  if (!AllocArray(fLastElm)) return SetError(6);
  fNodes.push_back(ElmRec{0, 0, 0.0});  // sentinel: node index 0 means nil
  fInitialized = true;
  return true;
}

void TSparSolv::ReleaseStruc() {
  FreeStorage();
}

// --- filling ------------------------------------------------------------------------------------

bool TSparSolv::AddLHS(int ThisEqu, int ThisVar, double ThisVal) {
  if (ThisVal == 0) return true;
  if (!fInitialized) return NotInit();
  if (fSolved) return SetError(15);
  if (fSpoilt) return SetError(27);
  if (ThisVar < 1) return SetError(10, ThisEqu, ThisVar);
  if (ThisVar > fNeq) return SetError(11, ThisEqu, ThisVar);
  return AddElement(ThisEqu, ThisVar, ThisVal);
}

bool TSparSolv::AddRHS(int ThisEqu, double ThisVal) {
  if (!fInitialized) return NotInit();
  if (fSolved) return SetError(15);
  if (fSpoilt) return SetError(27);
  return AddElement(ThisEqu, fNeq + 1, ThisVal);
}

bool TSparSolv::AddElement(int ThisEqu, int ThisVar, double ThisVal) {
  if (ThisEqu < 1) return SetError(7, ThisEqu, ThisVar);
  if (ThisEqu > fNeq) return SetError(8, ThisEqu, fNeq);
  if (fFreeCount < fNeq && !TopUpFreeListTo(fNeq)) return SetError(9);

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
  fPivotStep = 0;
  ReleaseItem(fLastElm);
  if (!AllocArray(fNextActiveRow) || !AllocArray(fColCount) || !AllocArray(fRowCount) ||
      !AllocArray(fPivRow) || !AllocArray(fColScale))
    return SetError(25, fPivotStep);
  if (!CheckStructure()) return false;

  // From here on the entries are rewritten; a failure cannot be undone.
  fSpoilt = true;
  if (!ScaleRowsAndColumns() || !PivotSingles() || !Eliminate()) return false;

  ReleaseItem(fColCount);
  ReleaseItem(fNextActiveRow);
  if (!AllocArray(fAnswer)) return SetError(25, fPivotStep);
  if (!BackSubstitute()) return false;
  fSpoilt = false;
  fSolved = true;
  return true;
}

bool TSparSolv::CheckStructure() {
  const int rhsCol = fNeq + 1;
  for (int row = 1; row <= fNeq; ++row) {
    std::int32_t p = fFirstElm[row];
    if (p == 0) return SetError(16, row);
    int lastCol = 0;
    for (; p != 0; p = fNodes[p].Next) {
      const int col = fNodes[p].Column;
      if (col <= lastCol) return SetError(17, row, col);
      ++fRowCount[row];
      if (col <= fNeq) ++fColCount[col];
      lastCol = col;
    }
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
  for (int row = 1; row <= fNeq; ++row) {
    if (RowBiggest(row) <= 0) return SetError(21, row);
  }
  for (int row = 1; row <= fNeq; ++row) {
    for (std::int32_t p = fFirstElm[row]; p != 0 && fNodes[p].Column <= fNeq; p = fNodes[p].Next)
      fColScale[fNodes[p].Column] += std::fabs(fNodes[p].Value);
  }
  for (int col = 1; col <= fNeq; ++col) {
    if (!(fColScale[col] > 0)) return SetError(22, col);
  }
  std::fill(fColScale.begin(), fColScale.end(), 0.0);
  return true;
}

// Largest absolute coefficient of a row; -1 when the row holds no coefficient at all.
long double TSparSolv::RowBiggest(int row) const {
  TExtended biggest = -1;
  for (std::int32_t p = fFirstElm[row]; p != 0 && fNodes[p].Column <= fNeq; p = fNodes[p].Next)
    biggest = std::max(biggest, std::fabs(TExtended{fNodes[p].Value}));
  return biggest;
}

bool TSparSolv::ScaleRowsAndColumns() {
  for (int row = 1; row <= fNeq; ++row) {
    const TExtended biggest = RowBiggest(row);
    for (std::int32_t p = fFirstElm[row]; p != 0; p = fNodes[p].Next)
      fNodes[p].Value = static_cast<double>(fNodes[p].Value / biggest);
  }
  for (int row = 1; row <= fNeq; ++row) {
    for (std::int32_t p = fFirstElm[row]; p != 0 && fNodes[p].Column <= fNeq; p = fNodes[p].Next) {
      double& scale = fColScale[fNodes[p].Column];
      scale = std::max(scale, std::fabs(fNodes[p].Value));
    }
  }
  // Only an underflow of the row scaling can empty a column here.
  for (int col = 1; col <= fNeq; ++col) {
    if (fColScale[col] == 0) return SetError(22, col);
  }
  for (int row = 1; row <= fNeq; ++row) {
    for (std::int32_t p = fFirstElm[row]; p != 0 && fNodes[p].Column <= fNeq; p = fNodes[p].Next)
      fNodes[p].Value /= fColScale[fNodes[p].Column];
  }
  return true;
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
      std::int32_t singleNode = 0;
      for (std::int32_t p = fFirstElm[row]; p != 0 && fNodes[p].Column <= fNeq; p = fNodes[p].Next) {
        const int col = fNodes[p].Column;
        if (fColCount[col] != 1) continue;
        if (single != 0) return SetError(23, row, col);
        single = col;
        singleNode = p;
      }
      if (single == 0) {
        prevRow = row;
        row = nextRow;
        continue;
      }
      // The column's other holders were pivoted already, so a zero here leaves more columns
      // than rows to determine them: dividing by it would give no answer.
      if (fNodes[singleNode].Value == 0) return SetError(24, row);
      fPivRow[++fPivotStep] = row;
      for (std::int32_t p = fFirstElm[row]; p != 0 && fNodes[p].Column <= fNeq; p = fNodes[p].Next)
        --fColCount[fNodes[p].Column];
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
    std::int32_t pivotNode = 0;
    int bestCount = INT_MAX;
    for (std::int32_t p = fFirstElm[pivotRow]; p != 0 && fNodes[p].Column <= fNeq; p = fNodes[p].Next) {
      const int col = fNodes[p].Column;
      --fColCount[col];
      if (std::fabs(TExtended{fNodes[p].Value}) >= threshold && fColCount[col] < bestCount) {
        bestCount = fColCount[col];
        pivotNode = p;
      }
    }
    if (pivotNode == 0) return SetError(24, pivotRow);  // only NaN entries are left

    fNextActiveRow[pivotPrev] = fNextActiveRow[pivotRow];
    fNextActiveRow[pivotRow] = -1;
    fPivRow[fPivotStep] = pivotRow;
    const int pivotCol = fNodes[pivotNode].Column;
    fRowCount[pivotRow] = pivotCol;
    int numToFind = fColCount[pivotCol];
    fColCount[pivotCol] = -1;
    const TExtended pivotValue = fNodes[pivotNode].Value;

    for (int row = fNextActiveRow[0]; row != 0 && numToFind > 0; row = fNextActiveRow[row]) {
      if (!TopUpFreeListTo(fNeq - fPivotStep)) return SetError(25, fPivotStep);
      std::int32_t prev = 0;
      std::int32_t p = fFirstElm[row];
      while (p != 0 && fNodes[p].Column < pivotCol) {
        prev = p;
        p = fNodes[p].Next;
      }
      if (p == 0 || fNodes[p].Column != pivotCol) continue;

      const TExtended factor = fNodes[p].Value / pivotValue;
      const std::int32_t after = fNodes[p].Next;
      if (prev == 0)
        fFirstElm[row] = after;
      else
        fNodes[prev].Next = after;
      FreeNode(p);
      --fRowCount[row];
      --numToFind;

      // Merge the pivot row into this one; both lists are in column order.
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
        if (node == 0) return SetError(25, fPivotStep);
        fNodes[node].Next = t;
        if (tPrev == 0)
          fFirstElm[row] = node;
        else
          fNodes[tPrev].Next = node;
        tPrev = node;
        ++fFillIns;
        if (col <= fNeq) ++fColCount[col];
        ++fRowCount[row];
      }
    }
  }
  return true;
}

bool TSparSolv::BackSubstitute() {
  for (int step = fNeq; step >= 1; --step) {
    const int row = fPivRow[step];
    const int col = fRowCount[row];
    TExtended coeff = 0;
    TExtended sumTerm = 0;
    TExtended rhs = 0;
    for (std::int32_t p = fFirstElm[row]; p != 0; p = fNodes[p].Next) {
      const int c = fNodes[p].Column;
      if (c == col)
        coeff = fNodes[p].Value;
      else if (c <= fNeq)
        sumTerm += TExtended{fNodes[p].Value} * fAnswer[c];
      else
        rhs = fNodes[p].Value;
    }
    if (coeff == 0) return SetError(24, row);
    fAnswer[col] = static_cast<double>((rhs - sumTerm) / coeff);
  }
  // An answer that overflowed or came from NaN entries is no solution.
  for (int step = 1; step <= fNeq; ++step) {
    const int row = fPivRow[step];
    const int col = fRowCount[row];
    fAnswer[col] /= fColScale[col];
    if (!std::isfinite(fAnswer[col])) return SetError(24, row);
  }
  return true;
}

bool TSparSolv::GetAnswer(int ThisVar, double& ThisVal) {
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
  for (int row = 1; row <= fNeq; ++row) {
    QString line;
    std::int32_t p = fFirstElm[row];
    for (int col = 1; col <= fNeq + 1; ++col) {
      if (p != 0 && fNodes[p].Column == col) {
        line += Format(u"%6.2f", fNodes[p].Value);
        p = fNodes[p].Next;
      } else {
        line += QStringLiteral("   nil");
      }
    }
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
  for (int row = 1; row <= fNeq; ++row) {
    for (std::int32_t p = fFirstElm[row]; p != 0 && fNodes[p].Column <= fNeq; p = fNodes[p].Next) ++count;
  }
  QTextStream out(&file);
  out << "%%MatrixMarket matrix coordinate real general\n";
  out << fNeq << ' ' << fNeq << ' ' << count << '\n';
  for (int row = 1; row <= fNeq; ++row) {
    for (std::int32_t p = fFirstElm[row]; p != 0 && fNodes[p].Column <= fNeq; p = fNodes[p].Next)
      out << row << ' ' << fNodes[p].Column << ' ' << FloatToStrDefault(fNodes[p].Value) << '\n';
  }
  out.flush();
  return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}
