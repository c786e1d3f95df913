#include "bikemodel/spar_solv.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <Eigen/SparseCore>
#include <Eigen/SparseLU>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "bikemodel/tests/equilibrium_systems.h"

namespace {

// --- systems and reference solves ---------------------------------------------------------------

using namespace equilibrium;

Eigen::MatrixXd Dense(const TSparseSystem& sys) {
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(sys.N, sys.N);
  for (const TCoeff& c : sys.Lhs) a(c.Row - 1, c.Col - 1) += c.Value;
  return a;
}

Eigen::VectorXd B(const TSparseSystem& sys) {
  return Eigen::Map<const Eigen::VectorXd>(sys.Rhs.data() + 1, sys.N);
}

Eigen::SparseMatrix<double> Sparse(const TSparseSystem& sys) {
  std::vector<Eigen::Triplet<double>> t;
  for (const TCoeff& c : sys.Lhs) t.emplace_back(c.Row - 1, c.Col - 1, c.Value);
  Eigen::SparseMatrix<double> a(sys.N, sys.N);
  a.setFromTriplets(t.begin(), t.end());
  return a;
}

struct TError {
  QString Reason;
  int N1 = 0;
  int N2 = 0;
  int N3 = 0;
};

TError LastError(const TSparSolv& s) {
  TError e;
  s.GetErrorMsg(e.Reason, e.N1, e.N2, e.N3);
  return e;
}

::testing::AssertionResult Fill(TSparSolv& s, const TSparseSystem& sys) {
  if (!s.InitStruc(sys.N)) return ::testing::AssertionFailure() << "InitStruc " << LastError(s).N1;
  for (const TCoeff& c : sys.Lhs) {
    if (!s.AddLHS(c.Row, c.Col, c.Value))
      return ::testing::AssertionFailure() << "AddLHS " << LastError(s).N1;
  }
  for (int row = 1; row <= sys.N; ++row) {
    if (!s.AddRHS(row, sys.Rhs[row])) return ::testing::AssertionFailure() << "AddRHS " << LastError(s).N1;
  }
  return ::testing::AssertionSuccess();
}

std::vector<double> Answers(TSparSolv& s) {
  std::vector<double> x(s.Neq());
  for (int i = 1; i <= s.Neq(); ++i) EXPECT_TRUE(s.GetAnswer(i, x[i - 1]));
  return x;
}

// Solves with a fresh solver; nullopt (and the error in *error) when Solve1 fails.
std::optional<Eigen::VectorXd> SparseSolve(const TSparseSystem& sys, TError* error = nullptr,
                                           int* fillIns = nullptr) {
  TSparSolv s;
  EXPECT_TRUE(Fill(s, sys));
  const bool ok = s.Solve1();
  if (error) *error = LastError(s);
  if (fillIns) *fillIns = s.FillIns();
  std::optional<Eigen::VectorXd> result;
  if (ok) {
    const std::vector<double> x = Answers(s);
    result = Eigen::Map<const Eigen::VectorXd>(x.data(), sys.N);
  }
  s.ReleaseStruc();
  EXPECT_EQ(s.SparMemUsed(), 0);
  return result;
}

// Backward error of x, and forward error against a dense pivoted solve within what the condition
// of the matrix (as the dense solve estimates it) allows.
void ExpectMatchesDense(const TSparseSystem& sys) {
  const Eigen::MatrixXd a = Dense(sys);
  const Eigen::VectorXd b = B(sys);
  TError err;
  const std::optional<Eigen::VectorXd> x = SparseSolve(sys, &err);
  ASSERT_TRUE(x.has_value()) << err.Reason.toStdString() << " " << err.N1 << " " << err.N2;
  const Eigen::PartialPivLU<Eigen::MatrixXd> lu(a);
  const Eigen::VectorXd ref = lu.solve(b);
  const double condition = 1 / lu.rcond();
  const double eps = std::numeric_limits<double>::epsilon();
  const double backward = (a * *x - b).norm() / (a.norm() * x->norm() + b.norm());
  EXPECT_LT(backward, 1e-13) << "n=" << sys.N;
  const double forward = (*x - ref).norm() / ref.norm();
  EXPECT_LT(forward, std::max(1e-13, 1e3 * condition * eps)) << "n=" << sys.N << " cond=" << condition;
}

// Random sparse rows with a diagonal that keeps the matrix regular.
TSparseSystem RandomSparse(int n, int perRow, double diagonal, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::uniform_int_distribution<int> column(1, n);
  TSparseSystem sys(n);
  for (int row = 1; row <= n; ++row) {
    sys.Lhs.push_back({row, row, diagonal * (value(rng) < 0 ? -1 : 1)});
    for (int k = 0; k < perRow; ++k) sys.Lhs.push_back({row, column(rng), value(rng)});
    sys.Rhs[row] = 100 * value(rng);
  }
  return sys;
}

// Dense matrix U·diag(s)·V^T with singular values spread evenly (in log) from 1 to 1/condition.
TSparseSystem IllConditioned(int n, double condition, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> normal;
  auto randomMatrix = [&] {
    Eigen::MatrixXd m(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) m(i, j) = normal(rng);
    return m;
  };
  const Eigen::MatrixXd u = randomMatrix().householderQr().householderQ();
  const Eigen::MatrixXd v = randomMatrix().householderQr().householderQ();
  Eigen::VectorXd s(n);
  for (int i = 0; i < n; ++i) s(i) = std::pow(condition, -double(i) / (n - 1));
  const Eigen::MatrixXd a = u * s.asDiagonal() * v.transpose();
  TSparseSystem sys(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) sys.Lhs.push_back({i + 1, j + 1, a(i, j)});
    sys.Rhs[i + 1] = normal(rng);
  }
  return sys;
}

// Unsymmetric five-point grid operator, the kind of large sparse system elimination order matters for.
TSparseSystem Grid(int side, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> value(0.5, 1.5);
  const int n = side * side;
  TSparseSystem sys(n);
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const int row = i * side + j + 1;
      sys.Lhs.push_back({row, row, 4.5});
      if (i > 0) sys.Lhs.push_back({row, row - side, -value(rng)});
      if (i + 1 < side) sys.Lhs.push_back({row, row + side, -value(rng)});
      if (j > 0) sys.Lhs.push_back({row, row - 1, -value(rng)});
      if (j + 1 < side) sys.Lhs.push_back({row, row + 1, -value(rng)});
      sys.Rhs[row] = value(rng) - 1.0;
    }
  }
  return sys;
}

// --- main paths ---------------------------------------------------------------------------------

TEST(SparSolvTest, OneByOneGivesQuotient) {
  const struct { double A, B; } cases[] = {{2, 1}, {-4, 10}, {1e-30, 3}, {7e20, -1}, {0.3, 0}};
  for (const auto& c : cases) {
    TSparSolv s;
    ASSERT_TRUE(s.InitStruc(1));
    ASSERT_TRUE(s.AddLHS(1, 1, c.A));
    ASSERT_TRUE(s.AddRHS(1, c.B));
    ASSERT_TRUE(s.Solve1());
    double x = -1;
    ASSERT_TRUE(s.GetAnswer(1, x));
    EXPECT_DOUBLE_EQ(x, c.B / c.A) << c.A << " " << c.B;
    s.ReleaseStruc();
  }
}

TEST(SparSolvTest, ForceShapedSystemsMatchDenseSolve) {
  const struct {
    const char* Name;
    std::function<TMechanism(unsigned)> Make;
    int Size;
  } cases[] = {{"single pivot", SwingArm, 3},
               {"four-bar", FourBar, 13},
               {"six-bar", SixBar, 25},
               {"six links and a slide", SixLinksWithSlide, 30}};
  for (const auto& c : cases) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(::testing::Message() << c.Name << " seed " << seed);
      const TMechanism m = c.Make(seed);
      const TSparseSystem sys = ForceSystem(m);
      ASSERT_EQ(sys.N, c.Size);
      ASSERT_EQ(m.Unknowns(), c.Size);
      ExpectMatchesDense(sys);
    }
  }
}

TEST(SparSolvTest, RandomSystemsMatchDenseSolve) {
  const struct {
    int N, PerRow;
    double Diagonal;
  } cases[] = {{3, 1, 1.0}, {8, 3, 0.5}, {25, 4, 0.3}, {60, 6, 0.2}, {150, 3, 0.5}, {400, 4, 0.5}};
  for (const auto& c : cases) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(::testing::Message() << "n " << c.N << " seed " << seed);
      ExpectMatchesDense(RandomSparse(c.N, c.PerRow, c.Diagonal, seed));
    }
  }
}

TEST(SparSolvTest, IllConditionedSystemsStayWithinTheirCondition) {
  const struct {
    int N;
    double Condition;
  } cases[] = {{4, 1e6}, {12, 1e9}, {30, 1e8}, {30, 1e11}};
  for (const auto& c : cases) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE(::testing::Message() << "n " << c.N << " cond " << c.Condition << " seed " << seed);
      ExpectMatchesDense(IllConditioned(c.N, c.Condition, seed));
    }
  }
  // Hilbert matrices: ill-conditioned with all entries positive and of one size.
  for (int n : {5, 8}) {
    TSparseSystem sys(n);
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) sys.Lhs.push_back({i, j, 1.0 / (i + j - 1)});
      sys.Rhs[i] = 1;
    }
    ExpectMatchesDense(sys);
  }
}

TEST(SparSolvTest, LargeSparseGridMatchesSparseLU) {
  const TSparseSystem sys = Grid(60, 7);
  int fillIns = 0;
  const std::optional<Eigen::VectorXd> x = SparseSolve(sys, nullptr, &fillIns);
  ASSERT_TRUE(x.has_value());
  Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
  lu.compute(Sparse(sys));
  ASSERT_EQ(lu.info(), Eigen::Success);
  const Eigen::VectorXd ref = lu.solve(B(sys));
  EXPECT_LT((*x - ref).norm() / ref.norm(), 1e-12);
  // Fill-in stays far below the dense n²: the pivot order works.
  EXPECT_GT(fillIns, 0);
  EXPECT_LT(fillIns, sys.N * 200);
}

// Small systems keep their rows as bit patterns, large ones as lists. Equations of their own
// appended to a small system make it large without touching its pivots, scaling or order of
// operations, so both forms must agree to the bit, fill-in included.
TEST(SparSolvTest, SmallAndLargeSystemsEliminateAlike) {
  const struct {
    const char* Name;
    TSparseSystem Sys;
  } cases[] = {{"four-bar", ForceSystem(FourBar(4))},
               {"six-bar", ForceSystem(SixBar(5))},
               {"six links and a slide", ForceSystem(SixLinksWithSlide(6))},
               {"random with fill-in", RandomSparse(40, 5, 0.3, 8)},
               {"ill-conditioned", IllConditioned(30, 1e9, 2)},
               {"largest small one", RandomSparse(TSparSolv::DenseLimit, 4, 0.4, 3)}};
  int allFillIns = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_LE(c.Sys.N, TSparSolv::DenseLimit);
    TSparseSystem padded(c.Sys.N + 50);
    padded.Lhs = c.Sys.Lhs;
    for (int row = 1; row <= padded.N; ++row) {
      if (row > c.Sys.N) padded.Lhs.push_back({row, row, 0.5 * row});
      padded.Rhs[row] = row <= c.Sys.N ? c.Sys.Rhs[row] : 1.0;
    }
    int fillIns = -1;
    int paddedFillIns = -2;
    const Eigen::VectorXd x = *SparseSolve(c.Sys, nullptr, &fillIns);
    const Eigen::VectorXd y = *SparseSolve(padded, nullptr, &paddedFillIns);
    EXPECT_EQ(fillIns, paddedFillIns);
    allFillIns += fillIns;
    for (int i = 0; i < c.Sys.N; ++i) EXPECT_EQ(x(i), y(i)) << i;
  }
  EXPECT_GT(allFillIns, 0);
}

// What a solve leaves to be seen from outside.
struct TOutcome {
  bool Solved = false;
  std::vector<double> X;
  int ErrNo1 = 0, ErrNo2 = 0, ErrNo3 = 0;
  int FillIns = 0, FreeCount = 0, MemUsed = 0, MaxMemUsed = 0;

  bool operator==(const TOutcome&) const = default;
};

TOutcome SolveWith(TSparSolv& s, const TSparseSystem& sys) {
  TOutcome o;
  EXPECT_TRUE(Fill(s, sys));
  o.Solved = s.Solve1();
  if (o.Solved) o.X = Answers(s);
  o.ErrNo1 = s.ErrNo1();
  o.ErrNo2 = s.ErrNo2();
  o.ErrNo3 = s.ErrNo3();
  o.FillIns = s.FillIns();
  o.FreeCount = s.FreeCount();
  o.MemUsed = s.SparMemUsed();
  o.MaxMemUsed = s.MaxMemUsed();
  s.ReleaseStruc();
  return o;
}

// The force calculation solves system after system of one structure with one solver: every solve
// must come out as with a fresh solver, to the bit, also where other values change the pivots or
// make the system fail. Each coefficient in turn is cancelled by its negative (the entry stays, with
// the value 0) between solves of the intact system, and so is each whole row and column; the
// values are shaken up; the two rows of a small system become equal.
TEST(SparSolvTest, SystemsOfOneStructureSolveAsWithAFreshSolver) {
  TSparseSystem twoByTwo(2);
  twoByTwo.Lhs = {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 2}};
  twoByTwo.Rhs = {0, 1, 1};
  TSparseSystem withSingle(3);  // column 2 is held by row 1 alone
  withSingle.Lhs = {{1, 1, 5}, {1, 2, 1}, {2, 1, 1}, {2, 3, 1}, {3, 3, 2}};
  withSingle.Rhs = {0, 1, 1, 4};
  const TSparseSystem bases[] = {ForceSystem(FourBar(2)),
                                 ForceSystem(SixBar(7)),
                                 ForceSystem(SixLinksWithSlide(4)),
                                 RandomSparse(30, 4, 0.3, 12),
                                 twoByTwo,
                                 withSingle};
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> factor(0.05, 20.0);
  TSparSolv kept;
  int failures = 0;
  for (const TSparseSystem& base : bases) {
    std::vector<TSparseSystem> variants;
    for (size_t k = 0; k < base.Lhs.size(); ++k) {
      variants.push_back(base);
      TSparseSystem cancelled = base;
      cancelled.Lhs.push_back({base.Lhs[k].Row, base.Lhs[k].Col, -base.Lhs[k].Value});
      variants.push_back(cancelled);
      TSparseSystem shaken = base;
      for (TCoeff& c : shaken.Lhs) c.Value *= factor(rng);
      variants.push_back(shaken);
    }
    for (int k = 1; k <= base.N; ++k) {
      for (bool row : {true, false}) {
        TSparseSystem cancelled = base;
        for (const TCoeff& c : base.Lhs) {
          if ((row ? c.Row : c.Col) == k) cancelled.Lhs.push_back({c.Row, c.Col, -c.Value});
        }
        variants.push_back(cancelled);
        variants.push_back(base);
      }
    }
    TSparseSystem equalRows = base;
    equalRows.Lhs.push_back({2, 2, -1});
    variants.push_back(equalRows);
    // A coefficient or right-hand side that is not finite, between solves of the intact system.
    for (const double odd :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
      TSparseSystem oddCoefficient = base;
      oddCoefficient.Lhs.push_back({base.Lhs.front().Row, base.Lhs.front().Col, odd});
      TSparseSystem oddRhs = base;
      oddRhs.Rhs[1] = odd;
      for (const TSparseSystem& v : {base, oddCoefficient, base, oddRhs}) variants.push_back(v);
    }
    for (size_t i = 0; i < variants.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "n " << base.N << " variant " << i);
      TSparSolv fresh;
      const TOutcome expected = SolveWith(fresh, variants[i]);
      EXPECT_EQ(SolveWith(kept, variants[i]), expected);
      if (!expected.Solved) ++failures;
    }
  }
  EXPECT_GT(failures, 0);
}

// Rows and columns of wildly different size: the scaling makes the pivots comparable. A row
// multiplied by a power of two leaves every rounding as it was, so the answer stays bit for bit;
// any other row and column factors change the answer only as they must.
TEST(SparSolvTest, ScalingOfRowsAndColumns) {
  const TSparseSystem base = ForceSystem(SixBar(3));
  const Eigen::VectorXd x0 = *SparseSolve(base);
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> exponent(-9, 9);
  for (bool powersOfTwo : {true, false}) {
    SCOPED_TRACE(powersOfTwo ? "rows times powers of two" : "rows and columns times any factor");
    std::vector<double> rowScale(base.N + 1), colScale(base.N + 1, 1.0);
    for (int i = 1; i <= base.N; ++i) {
      rowScale[i] = powersOfTwo ? std::ldexp(1.0, 3 * exponent(rng)) : std::pow(10.0, exponent(rng)) * 1.37;
      if (!powersOfTwo) colScale[i] = std::pow(10.0, exponent(rng)) * 0.71;
    }
    TSparseSystem scaled = base;
    for (TCoeff& c : scaled.Lhs) c.Value *= rowScale[c.Row] * colScale[c.Col];
    for (int i = 1; i <= base.N; ++i) scaled.Rhs[i] *= rowScale[i];
    const Eigen::VectorXd x = *SparseSolve(scaled);
    for (int i = 1; i <= base.N; ++i) {
      const double unscaled = x(i - 1) * colScale[i];
      if (powersOfTwo)
        EXPECT_EQ(unscaled, x0(i - 1)) << i;
      else
        EXPECT_NEAR(unscaled, x0(i - 1), 1e-10 * x0.norm()) << i;
    }
  }
}

// Coefficients arrive in any order, split in parts and with the right-hand side first: each row
// list must come out sorted and summed whether a node goes in front, in the middle or at the end.
TEST(SparSolvTest, EntryOrderAndRepeatedEntries) {
  const TSparseSystem sys = RandomSparse(40, 5, 0.4, 5);
  const Eigen::VectorXd x0 = *SparseSolve(sys);
  std::mt19937 rng(3);
  std::vector<TCoeff> parts;
  for (const TCoeff& c : sys.Lhs) {
    // Every coefficient arrives in three parts.
    parts.push_back({c.Row, c.Col, c.Value * 0.5});
    parts.push_back({c.Row, c.Col, c.Value * 0.25});
    parts.push_back({c.Row, c.Col, c.Value * 0.25});
  }
  std::shuffle(parts.begin(), parts.end(), rng);
  TSparSolv s;
  ASSERT_TRUE(s.InitStruc(sys.N));
  for (int row = sys.N; row >= 1; --row) ASSERT_TRUE(s.AddRHS(row, sys.Rhs[row] / 2));
  for (const TCoeff& c : parts) ASSERT_TRUE(s.AddLHS(c.Row, c.Col, c.Value));
  for (int row = 1; row <= sys.N; ++row) ASSERT_TRUE(s.AddRHS(row, sys.Rhs[row] / 2));
  ASSERT_TRUE(s.Solve1());
  const std::vector<double> x = Answers(s);
  for (int i = 0; i < sys.N; ++i) EXPECT_NEAR(x[i], x0(i), 1e-12 * x0.norm()) << i;
}

TEST(SparSolvTest, ZeroCoefficientsAreNotStored) {
  TSparSolv s;
  EXPECT_TRUE(s.AddLHS(5, 7, 0.0));  // accepted even before InitStruc
  EXPECT_EQ(LastError(s).N1, 0);
  ASSERT_TRUE(s.InitStruc(2));
  EXPECT_TRUE(s.AddLHS(-3, 99, 0.0));  // nothing to store, so nothing to check
  ASSERT_TRUE(s.AddLHS(1, 1, 1));
  ASSERT_TRUE(s.AddLHS(2, 1, 1));
  ASSERT_TRUE(s.AddLHS(2, 2, 0.0));
  ASSERT_TRUE(s.AddRHS(1, 0));
  ASSERT_TRUE(s.AddRHS(2, 0));
  EXPECT_FALSE(s.Solve1());
  const TError e = LastError(s);
  EXPECT_EQ(e.N1, 19);
  EXPECT_EQ(e.N2, 2);
}

// A Solve1 that fails on how the system was filled leaves it as it was: it can be completed and
// solved, also with entries that have to go before existing ones.
TEST(SparSolvTest, StructureFailureCanBeRepaired) {
  const TSparseSystem sys = RandomSparse(12, 3, 0.5, 9);
  const Eigen::VectorXd x0 = *SparseSolve(sys);
  TSparSolv s;
  ASSERT_TRUE(s.InitStruc(sys.N));
  for (const TCoeff& c : sys.Lhs) {
    if (c.Col % 2 == 1) {
      ASSERT_TRUE(s.AddLHS(c.Row, c.Col, c.Value));
    }
  }
  for (int row = 1; row <= sys.N; ++row) ASSERT_TRUE(s.AddRHS(row, sys.Rhs[row]));
  ASSERT_FALSE(s.Solve1());
  EXPECT_EQ(LastError(s).N1, 19);  // the even columns are missing
  for (const TCoeff& c : sys.Lhs) {
    if (c.Col % 2 == 0) {
      ASSERT_TRUE(s.AddLHS(c.Row, c.Col, c.Value));
    }
  }
  ASSERT_TRUE(s.Solve1());
  const std::vector<double> x = Answers(s);
  for (int i = 0; i < sys.N; ++i) EXPECT_NEAR(x[i], x0(i), 1e-12 * x0.norm());

  // "No RHS" is mended by an AddRHS of zero.
  TSparSolv t;
  ASSERT_TRUE(t.InitStruc(2));
  ASSERT_TRUE(t.AddLHS(1, 1, 2));
  ASSERT_TRUE(t.AddLHS(2, 2, 4));
  ASSERT_TRUE(t.AddRHS(1, 6));
  ASSERT_FALSE(t.Solve1());
  EXPECT_EQ(LastError(t).N1, 18);
  ASSERT_TRUE(t.AddRHS(2, 0));
  ASSERT_TRUE(t.Solve1());
  EXPECT_EQ(Answers(t), (std::vector<double>{3, 0}));
}

// --- memory -------------------------------------------------------------------------------------

class SparSolvMemTest : public ::testing::Test {
 protected:
  void SetUp() override { fSaved = TSparSolv::MemCap(); }
  void TearDown() override { TSparSolv::SetMemCap(fSaved); }

 private:
  int fSaved = 0;
};

// Bytes of an Integer array and of a Double array with Neq + 1 entries, and of one node block,
// each with its allocation record.
constexpr int IntArray(int n) {
  return 4 * (n + 1) + 16;
}
constexpr int RealArray(int n) {
  return 8 * (n + 1) + 16;
}
constexpr int Block = 4095 * 16 + 16;

TSparseSystem Small3() {
  TSparseSystem sys(3);
  sys.Lhs = {{1, 1, 2}, {1, 2, 1}, {2, 2, 3}, {2, 3, 1}, {3, 1, 1}, {3, 3, 4}};
  sys.Rhs = {0, 3, 4, 5};
  return sys;
}

TEST_F(SparSolvMemTest, BytesAreCountedAndAllReturned) {
  EXPECT_EQ(TSparSolv::MemCap(), 2147483647);
  TSparSolv s;
  ASSERT_TRUE(s.InitStruc(3));
  EXPECT_EQ(s.SparMemUsed(), 2 * IntArray(3));
  ASSERT_TRUE(Fill(s, Small3()));
  EXPECT_EQ(s.SparMemUsed(), 2 * IntArray(3) + Block);
  EXPECT_EQ(s.FreeCount(), 4095 - 9);
  ASSERT_TRUE(s.Solve1());
  // The last-node array and the two counting arrays went back; their records stay counted.
  const int solved = 2 * IntArray(3) + Block + 4 * IntArray(3) + 2 * RealArray(3) - 3 * 4 * 4;
  EXPECT_EQ(s.SparMemUsed(), solved);
  EXPECT_EQ(s.MaxMemUsed(), solved);
  s.ReleaseStruc();
  EXPECT_EQ(s.SparMemUsed(), 0);
  EXPECT_EQ(s.MaxMemUsed(), solved);
  EXPECT_FALSE(s.Initialized());

  // The free list keeps a reserve of Neq nodes: the largest system takes 11 blocks at once.
  ASSERT_TRUE(s.InitStruc(TSparSolv::MaxEquations));
  ASSERT_TRUE(s.AddLHS(1, 1, 1));
  EXPECT_EQ(s.FreeCount(), 11 * 4095 - 1);
  EXPECT_EQ(s.SparMemUsed(), 2 * IntArray(45000) + 11 * Block);
  // InitStruc again without a release frees everything held before.
  ASSERT_TRUE(s.InitStruc(2));
  EXPECT_EQ(s.SparMemUsed(), 2 * IntArray(2));
  EXPECT_EQ(s.MaxMemUsed(), 2 * IntArray(2));
}

TEST_F(SparSolvMemTest, LargestSystemSolves) {
  const int n = TSparSolv::MaxEquations;
  TSparSolv s;
  ASSERT_TRUE(s.InitStruc(n));
  // A chain x(i) - x(i+1) = 1 closed by x(n) = n: every row but the last has two entries.
  for (int i = 1; i < n; ++i) {
    ASSERT_TRUE(s.AddLHS(i, i, 1));
    ASSERT_TRUE(s.AddLHS(i, i + 1, -1));
    ASSERT_TRUE(s.AddRHS(i, 1));
  }
  ASSERT_TRUE(s.AddLHS(n, n, 1));
  ASSERT_TRUE(s.AddRHS(n, n));
  ASSERT_TRUE(s.Solve1());
  for (int i : {1, 2, n / 2, n - 1, n}) {
    double x = 0;
    ASSERT_TRUE(s.GetAnswer(i, x));
    EXPECT_EQ(x, 2.0 * n - i) << i;
  }
  EXPECT_EQ(s.FillIns(), 0);
}

TEST_F(SparSolvMemTest, NoCapAllowsAnySize) {
  TSparSolv::SetMemCap(-1);
  ExpectMatchesDense(RandomSparse(50, 4, 0.5, 2));
}

// --- errors -------------------------------------------------------------------------------------

// One case per way of failing: the operations before the failing one must succeed, the failing
// one must report its code, message and details. Code 17 ("Cols out of Order") guards the row
// lists, which every insertion keeps sorted, so no sequence of calls reaches it.
struct TErrorCase {
  const char* Name;
  int Cap;                              // memory cap during the case
  std::function<bool(TSparSolv&)> Run;  // false when the failing operation failed
  int N1, N2, N3;
  const char* Reason;
};

bool FillSmall3(TSparSolv& s) {
  return Fill(s, Small3());
}

bool AddAll(TSparSolv& s, std::initializer_list<TCoeff> lhs,
            std::initializer_list<std::pair<int, double>> rhs) {
  for (const TCoeff& c : lhs) {
    if (!s.AddLHS(c.Row, c.Col, c.Value)) return false;
  }
  for (const auto& [row, value] : rhs) {
    if (!s.AddRHS(row, value)) return false;
  }
  return true;
}

const int Max = 2147483647;
// Bytes held by a filled 3-equation system once Solve1 has set up its arrays.
const int Small3AtSolve = 2 * IntArray(3) + Block - 4 * 4 + 4 * IntArray(3) + RealArray(3);

std::vector<TErrorCase> ErrorCases() {
  auto init = [](int n) { return [n](TSparSolv& s) { return s.InitStruc(n); }; };
  auto solve3 = [](std::initializer_list<TCoeff> lhs, std::initializer_list<std::pair<int, double>> rhs) {
    std::vector<TCoeff> l(lhs);
    std::vector<std::pair<int, double>> r(rhs);
    return [l, r](TSparSolv& s) {
      if (!s.InitStruc(3)) return true;
      for (const TCoeff& c : l) EXPECT_TRUE(s.AddLHS(c.Row, c.Col, c.Value));
      for (const auto& [row, value] : r) EXPECT_TRUE(s.AddRHS(row, value));
      return s.Solve1();
    };
  };
  return {
      {"AddRHS before InitStruc", Max, [](TSparSolv& s) { return s.AddRHS(1, 1); }, 1, 0, 0,
       "InitStruc must be called"},
      {"AddLHS before InitStruc", Max, [](TSparSolv& s) { return s.AddLHS(1, 1, 1); }, 1, 0, 0,
       "InitStruc must be called"},
      {"Solve1 before InitStruc", Max, [](TSparSolv& s) { return s.Solve1(); }, 1, 0, 0,
       "InitStruc must be called"},
      {"GetAnswer after ReleaseStruc", Max,
       [](TSparSolv& s) {
         double x;
         EXPECT_TRUE(FillSmall3(s) && s.Solve1());
         s.ReleaseStruc();
         return s.GetAnswer(1, x);
       },
       1, 0, 0, "InitStruc must be called"},
      {"AddLHS after failed InitStruc", Max,
       [](TSparSolv& s) {
         EXPECT_FALSE(s.InitStruc(0));
         return s.AddLHS(1, 1, 1);
       },
       1, 0, 0, "InitStruc must be called"},
      {"too many equations", Max, init(45001), 3, 45001, 0, "Too many equations "},
      {"no equations", Max, init(0), 4, 0, 0, "Too few equations "},
      {"negative count", Max, init(-5), 4, -5, 0, "Too few equations "},
      {"first row array over cap", 4 * 101 - 1, init(100), 5, 0, 0, "Out of Space"},
      {"second row array over cap", 2 * 4 * 101 + 16 - 1, init(100), 6, 0, 0, "Out of Space"},
      {"row 0", Max, [](TSparSolv& s) { return s.InitStruc(3) && s.AddLHS(0, 2, 1); }, 7, 0, 2, "Row < 1"},
      {"negative row of a right-hand side", Max,
       [](TSparSolv& s) { return s.InitStruc(3) && s.AddRHS(-1, 1); }, 7, -1, 4, "Row < 1"},
      {"row past Neq", Max, [](TSparSolv& s) { return s.InitStruc(3) && s.AddLHS(4, 1, 1); }, 8, 4, 3,
       "Row > Neq"},
      {"right-hand side past Neq", Max, [](TSparSolv& s) { return s.InitStruc(3) && s.AddRHS(9, 0); }, 8, 9,
       3, "Row > Neq"},
      {"node block over cap", 2 * IntArray(3) + Block - 16 - 1,
       [](TSparSolv& s) { return s.InitStruc(3) && s.AddLHS(1, 1, 1); }, 9, 0, 0, "Out of Space"},
      {"column 0", Max, [](TSparSolv& s) { return s.InitStruc(3) && s.AddLHS(2, 0, 1); }, 10, 2, 0,
       "Col < 1"},
      {"column past Neq", Max, [](TSparSolv& s) { return s.InitStruc(3) && s.AddLHS(2, 4, 1); }, 11, 2, 4,
       "Col > Neq"},
      {"answer before Solve1", Max,
       [](TSparSolv& s) {
         double x;
         return FillSmall3(s) && s.GetAnswer(1, x);
       },
       12, 0, 0, "System not solved"},
      {"answer after a failed Solve1", Max,
       [](TSparSolv& s) {
         double x;
         EXPECT_FALSE(s.InitStruc(2) &&
                      AddAll(s, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}}, {{1, 1}, {2, 1}}) &&
                      s.Solve1());
         return s.GetAnswer(1, x);
       },
       12, 0, 0, "System not solved"},
      {"variable 0", Max,
       [](TSparSolv& s) {
         double x;
         return FillSmall3(s) && s.Solve1() && s.GetAnswer(0, x);
       },
       13, 0, 0, "VarNo < 1"},
      {"variable past Neq", Max,
       [](TSparSolv& s) {
         double x;
         return FillSmall3(s) && s.Solve1() && s.GetAnswer(4, x);
       },
       14, 4, 3, "VarNo >Neq"},
      {"Solve1 twice", Max, [](TSparSolv& s) { return FillSmall3(s) && s.Solve1() && s.Solve1(); }, 15, 0, 0,
       "System already solved"},
      {"AddLHS after Solve1", Max,
       [](TSparSolv& s) { return FillSmall3(s) && s.Solve1() && s.AddLHS(1, 3, 1); }, 15, 0, 0,
       "System already solved"},
      {"AddRHS after Solve1", Max, [](TSparSolv& s) { return FillSmall3(s) && s.Solve1() && s.AddRHS(1, 1); },
       15, 0, 0, "System already solved"},
      {"empty row", Max, solve3({{1, 1, 1}, {1, 2, 1}, {3, 3, 1}}, {{1, 1}, {3, 1}}), 16, 2, 0, "Empty Row"},
      {"no right-hand side", Max, solve3({{1, 1, 1}, {2, 2, 1}, {3, 3, 1}}, {{1, 1}, {2, 1}}), 18, 3, 0,
       "No RHS"},
      {"column never filled", Max, solve3({{1, 1, 1}, {2, 1, 2}, {3, 3, 1}}, {{1, 1}, {2, 1}, {3, 1}}), 19, 2,
       0, "Empty Col"},
      {"row with only a right-hand side", Max,
       solve3({{1, 1, 1}, {1, 2, 1}, {3, 3, 1}}, {{1, 1}, {2, 1}, {3, 1}}), 20, 2, 0,
       "Row without Variables"},
      {"coefficients summing to zero in a row", Max,
       solve3({{1, 1, 1}, {2, 2, 1}, {2, 2, -1}, {3, 3, 1}, {3, 2, 1}}, {{1, 1}, {2, 1}, {3, 1}}), 21, 2, 0,
       "All-Zero Row"},
      {"coefficients summing to zero in a column", Max,
       solve3({{1, 1, 1}, {1, 2, 1}, {1, 2, -1}, {2, 1, 2}, {3, 3, 1}}, {{1, 1}, {2, 1}, {3, 1}}), 22, 2, 0,
       "All-Zero Column"},
      {"two columns only one row holds", Max,
       solve3({{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}, {3, 1, 2}}, {{1, 1}, {2, 1}, {3, 1}}), 23, 1, 3,
       "Two Singles"},
      {"identical equations", Max,
       [](TSparSolv& s) {
         return s.InitStruc(2) && AddAll(s, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}}, {{1, 1}, {2, 1}}) &&
                s.Solve1();
       },
       24, 2, 0, "Numerically Singular"},
      {"single column whose entry vanished", Max,
       solve3({{1, 1, 5}, {1, 2, 1}, {2, 1, 1}, {2, 1, -1}, {2, 3, 1}, {3, 3, 2}}, {{1, 1}, {2, 1}, {3, 4}}),
       24, 2, 0, "Numerically Singular"},
      // The column scales are the last array Solve1 sets up before it starts.
      {"arrays of Solve1 over cap", Small3AtSolve - 16 - 1,
       [](TSparSolv& s) { return FillSmall3(s) && s.Solve1(); }, 25, 0, 0, "Out of Space"},
      // Two counting arrays of 16 bytes go back before the 32 bytes of the answers are taken.
      {"answer array over cap", Small3AtSolve - 1, [](TSparSolv& s) { return FillSmall3(s) && s.Solve1(); },
       25, 3, 0, "Out of Space"},
      {"row that lost its last coefficient", Max,
       [](TSparSolv& s) {
         return s.InitStruc(4) &&
                AddAll(
                    s,
                    {{1, 1, 1}, {2, 1, 1}, {3, 2, 1}, {3, 3, 1}, {3, 4, 1}, {4, 2, 1}, {4, 3, -1}, {4, 4, 2}},
                    {{1, 1}, {2, 2}, {3, 1}, {4, 0}}) &&
                s.Solve1();
       },
       26, 2, 0, "Structurally Singular"},
      {"AddLHS after a failed elimination", Max,
       [](TSparSolv& s) {
         EXPECT_FALSE(s.InitStruc(2) &&
                      AddAll(s, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}}, {{1, 1}, {2, 1}}) &&
                      s.Solve1());
         return s.AddLHS(2, 2, 1);
       },
       27, 0, 0, "System spoilt by a failed solve"},
      {"Solve1 again after a failed elimination", Max,
       [](TSparSolv& s) {
         EXPECT_FALSE(s.InitStruc(2) &&
                      AddAll(s, {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}}, {{1, 1}, {2, 1}}) &&
                      s.Solve1());
         return s.Solve1();
       },
       27, 0, 0, "System spoilt by a failed solve"},
  };
}

TEST_F(SparSolvMemTest, EveryErrorIsReportedWithItsDetails) {
  for (const TErrorCase& c : ErrorCases()) {
    SCOPED_TRACE(c.Name);
    TSparSolv::SetMemCap(c.Cap);
    TSparSolv s;
    EXPECT_FALSE(c.Run(s));
    const TError e = LastError(s);
    EXPECT_EQ(e.N1, c.N1);
    EXPECT_EQ(e.N2, c.N2);
    EXPECT_EQ(e.N3, c.N3);
    EXPECT_EQ(e.Reason, QString::fromUtf8(c.Reason));
    EXPECT_EQ(s.ErrNo1(), c.N1);
    EXPECT_EQ(s.Reason(), e.Reason);
    s.ReleaseStruc();
    EXPECT_EQ(s.SparMemUsed(), 0);
  }
}

// The same caps one byte higher let the refused allocation through: the limits are exact.
TEST_F(SparSolvMemTest, CapsAreExact) {
  for (const TErrorCase& c : ErrorCases()) {
    if (c.Cap == Max) continue;
    SCOPED_TRACE(c.Name);
    TSparSolv::SetMemCap(c.Cap + 1);
    TSparSolv s;
    if (!c.Run(s)) {
      const TError e = LastError(s);
      EXPECT_TRUE(e.N1 != c.N1 || e.N2 != c.N2) << "still " << e.N1 << " " << e.N2;
    }
  }
}

// A solve that runs out of room for fill-in stops at the pivot step it had reached; refused
// memory is never written.
TEST_F(SparSolvMemTest, FillInOverCap) {
  const TSparseSystem sys = RandomSparse(300, 4, 0.5, 13);
  int fillIns = 0;
  ASSERT_TRUE(SparseSolve(sys, nullptr, &fillIns).has_value());
  TSparSolv s;
  ASSERT_TRUE(Fill(s, sys));
  ASSERT_GT(fillIns, s.FreeCount());  // the free nodes cannot hold the fill-in
  TSparSolv::SetMemCap(s.SparMemUsed() - 4 * 301 + 4 * IntArray(300) + RealArray(300) + 1000);
  ASSERT_FALSE(s.Solve1());
  const TError e = LastError(s);
  EXPECT_EQ(e.N1, 25);
  EXPECT_GT(e.N2, 0);
  EXPECT_LT(e.N2, 300);
  // The cap bounds the allocations; only the last record's bytes may lie beyond it.
  EXPECT_LE(s.SparMemUsed(), TSparSolv::MemCap() + 16);
}

// A failed operation leaves the entries made so far in place.
TEST(SparSolvTest, BadIndexesDoNotDisturbTheSystem) {
  TSparSolv s;
  ASSERT_TRUE(FillSmall3(s));
  EXPECT_FALSE(s.AddLHS(4, 1, 1));
  EXPECT_FALSE(s.AddLHS(1, 0, 1));
  EXPECT_FALSE(s.AddRHS(0, 1));
  ASSERT_TRUE(s.Solve1());
  const Eigen::VectorXd ref = Dense(Small3()).fullPivLu().solve(B(Small3()));
  const std::vector<double> x = Answers(s);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], ref(i), 1e-15);
}

TEST(SparSolvTest, NonFiniteInputGivesNoAnswer) {
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    TSparSolv s;
    ASSERT_TRUE(FillSmall3(s));
    ASSERT_TRUE(s.AddRHS(2, bad));
    EXPECT_FALSE(s.Solve1());
    EXPECT_EQ(LastError(s).N1, 24);
    double x;
    EXPECT_FALSE(s.GetAnswer(1, x));
  }
}

// --- diagnostics --------------------------------------------------------------------------------

TEST(SparSolvTest, ShowMatPrintsEveryColumn) {
  TSparSolv s;
  ASSERT_TRUE(s.InitStruc(2));
  ASSERT_TRUE(AddAll(s, {{1, 1, 1.5}, {2, 1, -1}, {2, 2, 12.5}}, {{1, -2}, {2, 3.25}}));
  ::testing::internal::CaptureStdout();
  s.ShowMat();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "  1.50   nil -2.00\n -1.00 12.50  3.25\n");
}

TEST(SparSolvTest, MatrixMarketDump) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("m.mtx");
  TSparSolv s;
  EXPECT_FALSE(s.WriteMatrixAsMTX(path));  // nothing to write before InitStruc
  ASSERT_TRUE(s.InitStruc(3));
  ASSERT_TRUE(AddAll(s, {{3, 1, 0.25}, {1, 3, -2}, {1, 1, 1}, {2, 2, 1e-7}, {1, 3, 0.5}}, {{1, 9}, {3, 1}}));
  ASSERT_TRUE(s.WriteMatrixAsMTX(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()),
            "%%MatrixMarket matrix coordinate real general\n3 3 4\n1 1 1\n1 3 -1.5\n2 2 1E-7\n3 1 0.25\n");
  EXPECT_FALSE(s.WriteMatrixAsMTX(dir.filePath("missing/m.mtx")));
}

}  // namespace
