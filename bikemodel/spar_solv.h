#pragma once
// Solver for one square, sparse system of linear equations A·x = b, entered coefficient by
// coefficient; the force calculation builds one per travel position and force mode. Only non-zero
// coefficients are stored, in sorted row lists; rows and columns are scaled and the elimination
// chooses pivots by a threshold rule that keeps fill-in small. Systems of up to DenseLimit equations
// keep their rows as bit patterns over a dense block instead of lists: the same steps in the same
// order, without walking lists. A solver kept from one such system to the next of the same
// structure replays the last elimination as long as every pivot choice comes out the same: the
// answers, errors and counts are those of a fresh solve, to the bit.
//
// Life cycle: InitStruc, AddLHS/AddRHS (every row needs a coefficient and an AddRHS call, every
// column a coefficient), Solve1, GetAnswer, ReleaseStruc. Nothing raises: every operation returns
// false on failure and keeps the error (GetErrorMsg). A Solve1 that fails on how the system was
// filled (codes 16 to 22), or finds no room for its working arrays (25 at pivot step 0), leaves the
// entries untouched, so rows can be completed and the solve repeated; a later failure spoils the
// entries, and every further AddLHS, AddRHS or Solve1 reports code 27.

#include <QString>
#include <cstdint>
#include <vector>

class TSparSolv {
 public:
  static constexpr int MaxEquations = 45000;
  static constexpr int NodesPerBlock = 4095;
  // Up to this many equations (and the right-hand side) a row's pattern fits one 64-bit word.
  static constexpr int DenseLimit = 62;
  static_assert(DenseLimit * (DenseLimit + 2) <= NodesPerBlock,
                "a full dense system and its reserve fit a block");
  // Bytes counted for every allocation record on top of the allocation itself.
  static constexpr int AllocationRecordSize = 16;

  // Process-wide cap on the bytes one solver may hold (SparMemUsed); -1 means no cap.
  static int MemCap();
  static void SetMemCap(int bytes);

  bool InitStruc(int NumEq);
  // Inline: a force system takes a few dozen coefficients.
  bool AddLHS(int ThisEqu, int ThisVar, double ThisVal) {
    if (ThisVal == 0) return true;
    if (ThisVar >= 1 && ThisVar <= fNeq && AddDense(ThisEqu, ThisVar, ThisVal)) return true;
    return AddLHSChecked(ThisEqu, ThisVar, ThisVal);
  }
  bool AddRHS(int ThisEqu, double ThisVal) {
    return AddDense(ThisEqu, fNeq + 1, ThisVal) || AddRHSChecked(ThisEqu, ThisVal);
  }
  bool Solve1();
  // Inline: the force calculation reads a dozen answers per system.
  bool GetAnswer(int ThisVar, double& ThisVal) {
    if (!fInitialized || !fSolved || ThisVar < 1 || ThisVar > fNeq) return GetAnswerChecked(ThisVar, ThisVal);
    ThisVal = fAnswer[static_cast<size_t>(ThisVar)];
    return true;
  }
  void ReleaseStruc();
  void GetErrorMsg(QString& S, int& N1, int& N2, int& N3) const;

  // Diagnostics: the whole matrix to standard output, and the left-hand side as a MatrixMarket
  // coordinate file (false when the file cannot be written or nothing is initialised).
  void ShowMat() const;
  bool WriteMatrixAsMTX(const QString& filename) const;

  int SparMemUsed() const { return fSparMemUsed; }
  int MaxMemUsed() const { return fMaxMemUsed; }
  int FillIns() const { return fFillIns; }
  const QString& Reason() const { return fReason; }
  int ErrNo1() const { return fErrNo1; }
  int ErrNo2() const { return fErrNo2; }
  int ErrNo3() const { return fErrNo3; }
  int Neq() const { return fNeq; }
  int FreeCount() const { return fFreeCount; }
  bool Initialized() const { return fInitialized; }
  bool Solved() const { return fSolved; }

 private:
  // Node of a row list; Next is an index into fNodes, 0 ends the list.
  struct ElmRec {
    std::int32_t Next;
    std::int32_t Column;
    double Value;
  };

  bool SetError(int n1, int n2 = 0, int n3 = 0);
  bool NotInit() { return SetError(1); }

  bool MayAllocate(std::int64_t bytes) const;
  void RecordAllocation(std::int64_t bytes);
  template <typename T>
  bool AllocArray(std::vector<T>& a);
  template <typename T>
  void ReleaseItem(std::vector<T>& a);
  bool TopUpFreeList();
  bool TopUpFreeListTo(int reserve);
  // A node taken from the free list; dense rows take the count only.
  bool TakeNode() {
    if (fFreeCount == 0 && !TopUpFreeList()) return false;
    --fFreeCount;
    return true;
  }
  // Inline: the force calculation fills a system for every position and force mode.
  std::int32_t NewNode(int column, double value) {
    if (fFreeCount == 0 && !TopUpFreeList()) return 0;
    std::int32_t node;
    if (fFreePtr != 0) {
      node = fFreePtr;
      fFreePtr = fNodes[node].Next;
      fNodes[node] = ElmRec{0, column, value};
    } else {
      fNodes.push_back(ElmRec{0, column, value});
      --fFreshNodes;
      node = static_cast<std::int32_t>(fNodes.size() - 1);
    }
    --fFreeCount;
    return node;
  }
  void FreeNode(std::int32_t node);

  // Calls f(column, value) for the entries of row up to column maxCol, in column order.
  template <typename Self, typename F>
  static void ForEach(Self& self, int row, int maxCol, F&& f);
  double& DenseAt(int row, int col) { return fDenseVal[static_cast<size_t>(row * (fNeq + 2) + col)]; }
  // Removes the entry of row in col; false when there is none.
  bool TakeEntry(int row, int col, double& value) {
    if (!fDense) return TakeListEntry(row, col, value);
    const std::uint64_t bit = std::uint64_t{1} << col;
    if ((fPattern[row] & bit) == 0) return false;
    fPattern[row] &= ~bit;
    value = DenseAt(row, col);
    ++fFreeCount;
    return true;
  }
  bool TakeListEntry(int row, int col, double& value);
  // Row minus factor times the pivot row (without its pivot column); false when out of nodes.
  bool SubtractPivotRow(int row, int pivotRow, int pivotCol, long double factor);
  void CountFillIn(int row, int col);

  // The common case of a dense system being filled: everything in range and the node reserve at
  // hand. False leaves everything to the checked forms.
  bool AddDense(int ThisEqu, int ThisVar, double ThisVal) {
    if (!fDenseFill || ThisEqu < 1 || ThisEqu > fNeq) return false;
    const std::uint64_t bit = std::uint64_t{1} << ThisVar;
    double& value = DenseAt(ThisEqu, ThisVar);
    std::uint64_t& pattern = fPattern[static_cast<size_t>(ThisEqu)];
    if ((pattern & bit) != 0) {
      value += ThisVal;
    } else {
      --fFreeCount;
      pattern |= bit;
      value = ThisVal;
    }
    return true;
  }
  bool GetAnswerChecked(int ThisVar, double& ThisVal);
  bool AddLHSChecked(int ThisEqu, int ThisVar, double ThisVal);
  bool AddRHSChecked(int ThisEqu, double ThisVal);
  bool AddElement(int ThisEqu, int ThisVar, double ThisVal);
  bool CheckStructure();
  int ZeroRow();
  int ZeroColumn();
  long double RowBiggest(int row) const;
  bool ScaleRowsAndColumns();
  int ScaleRows();
  void StartRecording();
  void CompileReplay();
  bool Replay();
  bool ReplaySteps();
  bool ReplayBackSubstitute();
  // Divides the answers by their column scales; false when one is not finite.
  bool UnscaleAnswers();
  bool PivotSingles();
  bool Eliminate();
  bool BackSubstitute();
  void FreeStorage();
  void Reset();

  int fSparMemUsed = 0;
  int fMaxMemUsed = 0;
  int fFillIns = 0;
  QString fReason;
  int fErrNo1 = 0;
  int fErrNo2 = 0;
  int fErrNo3 = 0;
  int fNeq = 0;
  int fPivotStep = 0;
  bool fInitialized = false;
  bool fSolved = false;
  // Set once Solve1 has begun to rewrite the entries.
  bool fSpoilt = false;
  bool fDense = false;
  // A checked entry went into this dense system and no Solve1 came since: the system is
  // initialised, neither solved nor spoilt, and the first node block keeps the reserve.
  bool fDenseFill = false;

  // Node pool: index 0 is a sentinel; fFreshNodes counts reserved slots not yet handed out,
  // which belong to the free list as well (FreeCount covers both).
  std::vector<ElmRec> fNodes;
  std::int32_t fFreePtr = 0;
  int fFreeCount = 0;
  int fFreshNodes = 0;

  std::vector<std::int32_t> fFirstElm;
  std::vector<std::int32_t> fLastElm;
  std::vector<std::int32_t> fNextActiveRow;
  std::vector<std::int32_t> fColCount;
  std::vector<std::int32_t> fRowCount;
  std::vector<std::int32_t> fPivRow;
  std::vector<double> fColScale;
  std::vector<double> fAnswer;

  // Dense rows: bit c of a pattern is set when the row holds column c; the values lie row by row
  // with Neq + 2 columns and are read only where the pattern says.
  std::vector<std::uint64_t> fPattern;
  std::vector<double> fDenseVal;
  std::vector<double> fRowBiggest;

  // One pivot step of a dense elimination: Preferred holds the columns that would have been
  // taken had they passed the threshold, Targets the rows the pivot row was subtracted from; a
  // single is a row pivoted without elimination.
  struct TReplayStep {
    int Row;
    int Col;
    std::uint64_t Preferred;
    std::uint64_t Targets;
    bool Single;
  };
  // The recorded elimination as lists of value cells (row * (Neq + 2) + column), worked out once
  // from the structure, so that a replay does the same arithmetic without walking patterns.
  struct TCell {
    std::int32_t At;
    std::int32_t Col;
  };
  struct TRowCells {
    std::int32_t Begin, LhsEnd, End;  // into Cells: coefficients, then the right-hand side
  };
  struct TStepCells {
    std::int32_t Row, Col, PivotAt;
    bool Single;
    std::int32_t RowBegin, RowEnd;        // into Cells: the pivot row's coefficients at this step
    std::int32_t PrefBegin, PrefEnd;      // into Cells: the preferred columns
    std::int32_t TargetBegin, TargetEnd;  // into Targets
  };
  // The pivot row cells (into Ops) subtracted from one target row: [Begin, Mid) onto entries it
  // holds, [Mid, End) as fill-in. Shift leads from a pivot row cell to the target's.
  struct TTargetCells {
    std::int32_t Shift, EntryAt, Begin, Mid, End;
  };
  struct TBackCells {
    std::int32_t Row, Col, CoeffAt, RhsAt;  // -1: no such entry
    std::int32_t Begin, End;                // into Cells: the other coefficients
  };
  // The elimination of the last dense system, kept over InitStruc and ReleaseStruc: the force
  // calculation solves systems of one structure position after position.
  struct TReplay {
    bool Valid = false;
    int Neq = 0;
    std::vector<std::uint64_t> Pattern;
    std::vector<TReplayStep> Steps;
    std::vector<double> Values;  // the entries as they came, for a replay that has to give up
    std::vector<std::uint64_t> FinalPattern;
    int Takes = 0;
    int Fills = 0;
    std::vector<TCell> Cells;
    std::vector<TRowCells> Rows;
    std::vector<TStepCells> StepCells;
    std::vector<TTargetCells> Targets;
    std::vector<std::int32_t> Ops;
    std::vector<TBackCells> Back;
  } fReplay;
};
